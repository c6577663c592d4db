// The arithmetic of the numeric input controls, without a widget: the
// clamping and stepping of a float edit's value, its key and paste filters,
// the geometry of its spin button, and the slider algebra, mouse mapping and
// drawn extent of a position panel.
#pragma once

#include <optional>
#include <string_view>

#include "numeric/MathCore.h"

namespace orb {

// ---------------------------------------------------------------------------
// Float edit.

// Equal parts, where NaN equals NaN: "nothing changed" for a value that
// cannot be ordered.
bool SameCplx(const TCplx& A, const TCplx& B);

// Z limited part by part to [Min, Max] (each test on the unclamped Z, so a
// Min above Max ends at Max); no limit at all when Min and Max are equal.
TCplx ClampCplx(const TCplx& Z, const TCplx& Min, const TCplx& Max);

// The step of the up/down actions made from a parsed increment: with
// IntegerIncrement both parts rounded to the nearest integer (halves to
// even); a step equal to zero becomes 1 + 0i.
TCplx StepIncrement(const TCplx& Parsed, bool IntegerIncrement);

// The characters that typing may enter: "+", "-", the digits, "i", the
// decimal separator, and control characters other than Enter (carriage
// return).
bool IsFloatEditChar(char32_t Key, char DecimalSep);

// Text that may be pasted or dropped into a float edit: after the blanks at
// both ends, at least one character, and only what typing may enter plus the
// exponent letters "E" and "e" (as written at full precision). Text of those
// characters that is still no number (say "+-") gets through and reads as 0.
bool IsNumberPasteText(std::u32string_view Text, char DecimalSep);

// The least height of a float edit: the font's height, a quarter of the
// smaller of the system font's and the font's height, four window borders and 2.
int FloatEditMinHeight(int FontHeight, int SystemFontHeight, int BorderHeight);

struct TPixelRect {
  int Left = 0, Top = 0, Width = 0, Height = 0;
};
// The spin button inside an edit of Width x Height whose frame is Frame
// pixels wide: at the right, one pixel clear of the frame, top to bottom
// inside the frame.
TPixelRect SpinButtonRect(int Width, int Height, int Frame, int ButtonWidth);

// ---------------------------------------------------------------------------
// Position panel.

// The slider of a position panel in value units. Every setter below keeps
// Min <= Max, 0 <= Max, Range = Max - Min, Min <= Position <= Max and
// 0 <= Span <= Max - Position. A NaN argument changes nothing.
struct TSliderState {
  double Min = 0;
  double Max = 100;
  double Range = 100;
  double Position = 0;
  double Span = 100;
};

// Max := max(0, Value), Min := min(Min, Max), then range, position and span.
void SetSliderMax(TSliderState& S, double Value);
// Min := Value, Max := max(Min, Max), then range, position and span.
void SetSliderMin(TSliderState& S, double Value);
// Max := Min + Value through SetSliderMax.
void SetSliderRange(TSliderState& S, double Value);
// Position clamped to [Min, Max], then the span to what is left above it.
void SetSliderPosition(TSliderState& S, double Value);
void SetSliderSpan(TSliderState& S, double Value);

// The value under pixel X of a panel Width pixels wide: Min + X / Width x
// Range. Nothing for a panel without width, an empty or non-finite range,
// or a result that is not finite.
std::optional<double> SliderValueAt(const TSliderState& S, double X, int Width);

// Whether a press at value V falls on the slider (and so starts a drag)
// rather than beside it (a jump).
bool SliderHit(const TSliderState& S, double V);

// The drawn extent [Left, Right) of the slider in a panel Width pixels wide:
// Left = Trunc((Position - Min) x Width / Range), Right = Left +
// Trunc(Width x Span / Range), at least SpanMin wide, moved left to end at
// Width when it would pass it. Nothing where SliderValueAt maps nothing.
struct TSliderPixels {
  int Left = 0, Right = 0;
};
std::optional<TSliderPixels> SliderPixels(const TSliderState& S, int Width, int SpanMin);

}  // namespace orb
