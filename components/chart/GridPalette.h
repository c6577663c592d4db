// The colour arithmetic of the matrix grid series, as plain functions: the
// range mapping between two colours, the range palette, the pixel colour of
// a value for each palette style, and the cell under a point. Colours are the
// host's stored values (Colors.h).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "components/Colors.h"

namespace orb {

// palRange: colours interpolated between the bottom and the top colour over
// the data range. palRangeCustom: the palette's entries as equal-width bins
// from the recorded minimum. palCustom: the entries as upper thresholds.
enum TGridPaletteStyle : int { palRange, palRangeCustom, palCustom };

struct TPaletteEntry {
  double Value;
  TColor Color;
};
// In ascending order of Value for the styles that use it.
using TPaletteList = std::vector<TPaletteEntry>;

// The data range of the last range-palette build and the channels of the two
// colours: the bottom colour's red, green and blue, and top minus bottom.
struct TGridColorRange {
  double Min = 0;
  double Range = 0;
  double InvRange = 0;  // 1 / Range while Range is neither 0 nor NaN
  int Base[3] = {0, 0, 0};
  int Delta[3] = {0, 0, 0};
};

// Smallest and largest finite value; false when there is none.
bool FiniteMinMax(std::span<const double> values, double& min, double& max);

TGridColorRange MakeColorRange(TColor bottom, TColor top, double min, double max);

// Steps entries (Steps below 2 counts as 2) from the bottom colour at the
// minimum to the top colour at the maximum: Value = Range·i/(Steps-1) + Min,
// each channel Base + Round(i/(Steps-1)·Delta) with the host's Round (ties to
// even). False, and Palette untouched, when the range is not above 0.
bool BuildRangePalette(TPaletteList& palette, const TGridColorRange& range, int steps);

// palRange: Base + Round(t·Delta) with t = (v - Min)/Range clamped to [0, 1],
// so no channel ever wraps; Top for a zero range.
TColor RangeColor(const TGridColorRange& range, TColor top, double v);
// RangeColor of each value as a QImage pixel (0xAARRGGBB), for a range that
// is not 0; NaN gives a transparent pixel. Out must hold Values.size().
void RangePixels(const TGridColorRange& range, std::span<const double> values, std::uint32_t* out);
// palRangeCustom: entry Trunc(n/d·(v - Min)) clamped to the palette, where d
// is the span of the entries' values (n/d = n when d = 0); Bottom for an
// empty palette.
TColor RangeCustomColor(const TPaletteList& palette, double min, TColor bottom, double v);
// palCustom: the first entry whose Value >= v, else the last; Bottom for an
// empty palette.
TColor CustomColor(const TPaletteList& palette, TColor bottom, double v);

// The row-major element index of a Rows x Cols grid drawn with column j at
// horizontal value j and row 0 at the top (vertical value Rows - 1), at the
// axis values (X, Y) of a point; -1 outside. Cells are found by rounding
// down from half a cell left of and below their centre, so that a point left
// of or below the image misses.
int GridHitIndex(double x, double y, int rows, int cols);

}  // namespace orb
