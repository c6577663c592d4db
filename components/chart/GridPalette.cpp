/*
 * Maps grid values to colours, either by a linear blend between a bottom and a top colour or by
 * lookup in a palette list, and maps a point back to a grid cell. MakeColorRange computes the base
 * channels, channel deltas, minimum and reciprocal range once; RangeColor, RangePixels and
 * BuildRangePalette reuse them, so the range must be made again when its limits change.
 * FiniteMinMax finds the limits while skipping NaN and infinities. Every channel goes through
 * RoundHost, so each path rounds alike.
 */
#include "components/chart/GridPalette.h"

#include <algorithm>
#include <cmath>

namespace orb {

namespace {

// The host's Round: to nearest, ties to even. Adding and removing 1.5·2^52
// rounds a double of magnitude below 2^51 exactly so in the default rounding
// mode, which is never changed at run time (and no -ffast-math folds it away),
// and it stays inline in the pixel loops.
inline int RoundHost(double x) {
  // The shift is 1.5·2^52; after adding it no fraction bits remain, so 2.5 rounds to 2 and 3.5 to
  // 4.
  constexpr double kShift = 6755399441055744.0;
  const double shifted = x + kShift;
  return static_cast<int>(shifted - kShift);
}

// Each channel is base plus the rounded share of its delta: base 0, delta 255, t 0.5 gives 127.5,
// which rounds to 128.
TColor Channels(const TGridColorRange& r, double t) {
  return ColorFromChannels(r.Base[0] + RoundHost(t * r.Delta[0]),
                           r.Base[1] + RoundHost(t * r.Delta[1]),
                           r.Base[2] + RoundHost(t * r.Delta[2]));
}

}  // namespace

// With no finite value min and max are left as they were and false is returned; {NaN, 3, -inf, 1}
// gives 1 and 3.
bool FiniteMinMax(std::span<const double> values, double& min, double& max) {
  bool any = false;
  double lo = 0, hi = 0;
  for (double v : values) {
    if (!std::isfinite(v)) continue;
    if (!any) {
      lo = hi = v;
      any = true;
    } else {
      lo = std::min(lo, v);
      hi = std::max(hi, v);
    }
  }
  if (any) min = lo, max = hi;
  return any;
}

TGridColorRange MakeColorRange(TColor bottom, TColor top, double min, double max) {
  TGridColorRange r;
  r.Min = min;
  r.Range = max - min;
  // A zero, NaN or infinite range gives InvRange 0, which RangeColor reads as a range with no
  // spread.
  r.InvRange = (r.Range != 0 && !std::isnan(r.Range)) ? 1.0 / r.Range : 0;
  const int b[3] = {ColorRed(bottom), ColorGreen(bottom), ColorBlue(bottom)};
  const int t[3] = {ColorRed(top), ColorGreen(top), ColorBlue(top)};
  for (int c = 0; c < 3; ++c) {
    r.Base[c] = b[c];
    r.Delta[c] = t[c] - b[c];
  }
  return r;
}

bool BuildRangePalette(TPaletteList& palette, const TGridColorRange& range, int steps) {
  // A range that is not positive and finite returns false with the palette untouched.
  if (!(range.Range > 0) || !std::isfinite(range.Range)) return false;
  // At least two steps, so g is defined and both ends are present: Min 10, Range 20, steps 3 gives
  // values 10, 20 and 30 at t 0, 0.5 and 1.
  steps = std::max(steps, 2);
  const double g = 1.0 / (steps - 1);
  palette.resize(static_cast<std::size_t>(steps));
  for (int i = 0; i < steps; ++i) {
    // The last entry is the maximum itself, free of rounding in Range·g·i.
    palette[static_cast<std::size_t>(i)] = {
        i == steps - 1 ? range.Min + range.Range : range.Range * g * i + range.Min,
        Channels(range, g * i)};
  }
  return true;
}

TColor RangeColor(const TGridColorRange& range, TColor top, double v) {
  // With no spread every value takes the top colour.
  if (range.InvRange == 0) return top;
  double t = (v - range.Min) * range.InvRange;
  // The negated test also catches NaN, so a NaN value, like any value below the minimum, gets the
  // bottom colour.
  if (!(t >= 0)) t = 0;
  if (t > 1) t = 1;
  return Channels(range, t);
}

void RangePixels(const TGridColorRange& range, std::span<const double> values, std::uint32_t* out) {
  const double min = range.Min, inv = range.InvRange;
  const double dr = range.Delta[0], dg = range.Delta[1], db = range.Delta[2];
  const int br = range.Base[0], bg = range.Base[1], bb = range.Base[2];
  for (std::size_t k = 0; k < values.size(); ++k) {
    const double v = values[k];
    // v != v holds only for NaN, whose pixel is 0 and so fully transparent; with InvRange 0 every
    // other value gets the bottom colour.
    if (v != v) {
      out[k] = 0;
      continue;
    }
    double t = (v - min) * inv;
    t = t >= 0 ? (t > 1 ? 1 : t) : 0;
    const std::uint32_t r = static_cast<std::uint32_t>(br + RoundHost(t * dr)) & 0xFFu;
    const std::uint32_t g = static_cast<std::uint32_t>(bg + RoundHost(t * dg)) & 0xFFu;
    const std::uint32_t b = static_cast<std::uint32_t>(bb + RoundHost(t * db)) & 0xFFu;
    // Alpha fills the top byte, then red, green and blue; masking each channel with 0xFF keeps it
    // within its byte.
    out[k] = 0xFF000000u | (r << 16) | (g << 8) | b;
  }
}

TColor RangeCustomColor(const TPaletteList& palette, double min, TColor bottom, double v) {
  if (palette.empty()) return bottom;
  const double n = static_cast<double>(palette.size());
  const double d = palette.back().Value - palette.front().Value;
  const double h = d != 0 ? n / d : n;
  // Bucket index is the truncated share of the palette's span: five entries spanning 0 to 10, min
  // 0 and v 4.5 give h 0.5 and entry 2; values below min and NaN give entry 0, values past the end
  // give the last.
  const double k = std::trunc(h * (v - min));
  const std::size_t last = palette.size() - 1;
  std::size_t index = 0;
  if (k >= static_cast<double>(last))
    index = last;
  else if (k > 0)
    index = static_cast<std::size_t>(k);
  return palette[index].Color;
}

TColor CustomColor(const TPaletteList& palette, TColor bottom, double v) {
  if (palette.empty()) return bottom;
  // Returns the first entry whose Value reaches v, so entries must ascend for a threshold lookup;
  // a larger value or NaN takes the last entry.
  for (const TPaletteEntry& e : palette)
    if (e.Value >= v) return e.Color;
  return palette.back().Color;
}

int GridHitIndex(double x, double y, int rows, int cols) {
  if (rows <= 0 || cols <= 0 || !std::isfinite(x) || !std::isfinite(y)) return -1;
  // Cell centres sit at whole coordinates and halves round up; rows count from the bottom, so rows
  // 3, cols 4, x 1.4, y 0.2 gives column 1, stored row 2 and index 9.
  const double c = std::floor(x + 0.5);
  const double r = std::floor(y + 0.5);
  if (c < 0 || c >= cols) return -1;
  const double row = rows - 1 - r;
  if (row < 0 || row >= rows) return -1;
  return static_cast<int>(c) + cols * static_cast<int>(row);
}

}  // namespace orb
