// Tick choice of the chart axes as plain arithmetic: where the ticks of a
// range go, given how many pixels the axis has and how much room a label
// needs. The axis painter asks these; tests reach them without a widget.
#pragma once

#include <functional>
#include <vector>

namespace orb {

// The smallest of 1, 2 and 5 times a power of ten that is >= Raw (1 for a
// raw step that is no positive finite number).
double NiceStep(double raw);
// The nice step after Step.
double NextNiceStep(double step);

// The multiples of Step in [Lo, Hi], each computed as k * Step so that no
// rounding error accumulates; values within a hair of zero are zero. Empty
// for more than 5000 of them.
std::vector<double> StepMultiples(double lo, double hi, double step);

// How many pixels along the axis the label of a value needs, gap included.
using TLabelExtent = std::function<double(double value)>;

// Whether the range [Lo, Hi] of a logarithmic axis holds fewer than two
// powers of ten, so that decade ticks alone would label it once or never.
bool IsNarrowLogRange(double lo, double hi);

// Ticks of a logarithmic axis over a narrow range [Lo, Hi] (0 < Lo < Hi)
// drawn on Length pixels: of the round multiples (1, 2, 5 times a power of
// ten) and the mantissa sets 1..9, 1-2-5 and 1 times the powers of ten, the
// set with the most ticks whose neighbours' labels keep apart on the
// logarithmic scale. Empty when not even one tick fits.
std::vector<double> NarrowLogTicks(double lo, double hi, double length, const TLabelExtent& extent);

}  // namespace orb
