/*
 * Works on plain values with no widget attached. The float-edit helpers compare, clamp and step
 * complex values and filter keys and pasted text. The slider setters change a TSliderState in
 * place; each one except SetSliderSpan ends in ClampPositionAndSpan, so the invariants hold after
 * every call. SliderValueAt and SliderPixels convert between value units and pixels under the same
 * precondition, Maps.
 */
#include "components/NumberInputRules.h"

#include <algorithm>
#include <cmath>

namespace orb {

namespace {

// Plain == finds NaN unequal to itself, so a NaN value would always look changed.
bool SameDouble(double A, double B) { return A == B || (IsNan(A) && IsNan(B)); }

bool IsBlank(char32_t C) { return C == U' ' || C == U'\t' || C == U'\r' || C == U'\n'; }

// Rounds toward zero into the int32 range; finite arguments only.
int PixelOf(double X) { return Trunc(X); }

}  // namespace

bool SameCplx(const TCplx& A, const TCplx& B) {
  return SameDouble(A.re, B.re) && SameDouble(A.im, B.im);
}

TCplx ClampCplx(const TCplx& Z, const TCplx& Min, const TCplx& Max) {
  if (SameCplx(Min, Max)) return Z;
  TCplx r = Z;
  // Each test looks at Z, not at r: with Min 5, Max 2 and Z 3, the first test gives 5 and the
  // later one 2.
  if (Z.re < Min.re) r.re = Min.re;
  if (Z.im < Min.im) r.im = Min.im;
  if (Z.re > Max.re) r.re = Max.re;
  if (Z.im > Max.im) r.im = Max.im;
  return r;
}

TCplx StepIncrement(const TCplx& Parsed, bool IntegerIncrement) {
  TCplx step = Parsed;
  // Rounding comes before the zero test, so 0.4 with IntegerIncrement becomes 0 and then 1 + 0i.
  if (IntegerIncrement) step = TCplx{RoundHalfEven(step.re), RoundHalfEven(step.im)};
  if (step.re == 0 && step.im == 0) step = TCplx{1.0, 0.0};
  return step;
}

bool IsFloatEditChar(char32_t Key, char DecimalSep) {
  // Tested first, because carriage return lies below 0x20 and would otherwise pass as a control
  // character.
  if (Key == U'\r') return false;
  if (Key < 0x20 || Key == 0x7F) return true;
  // The cast makes a separator byte above 127 compare as its code rather than as a negative value.
  return Key == U'+' || Key == U'-' || Key == U'i' || (Key >= U'0' && Key <= U'9') ||
         Key == static_cast<unsigned char>(DecimalSep);
}

bool IsNumberPasteText(std::u32string_view Text, char DecimalSep) {
  while (!Text.empty() && IsBlank(Text.front())) Text.remove_prefix(1);
  while (!Text.empty() && IsBlank(Text.back())) Text.remove_suffix(1);
  if (Text.empty()) return false;
  return std::all_of(Text.begin(), Text.end(), [DecimalSep](char32_t c) {
    // The test against 0x20 shuts out the control characters that typing may enter, such as a tab
    // inside the text.
    return c == U'E' || c == U'e' || (c >= 0x20 && IsFloatEditChar(c, DecimalSep));
  });
}

int FloatEditMinHeight(int FontHeight, int SystemFontHeight, int BorderHeight) {
  // For example, FontHeight 16, SystemFontHeight 13 and BorderHeight 1 give 16 + 3 + 4 + 2 = 25.
  return FontHeight + std::min(SystemFontHeight, FontHeight) / 4 + 4 * BorderHeight + 2;
}

TPixelRect SpinButtonRect(int Width, int Height, int Frame, int ButtonWidth) {
  TPixelRect r;
  r.Left = Width - ButtonWidth - Frame - 1;
  r.Top = Frame;
  r.Width = ButtonWidth;
  // A tiny edit would give a negative height: Height 3 and Frame 2 give -2, clamped to 0.
  r.Height = std::max(0, Height - 2 * Frame - 1);
  return r;
}

// ---------------------------------------------------------------------------

namespace {

void ClampPositionAndSpan(TSliderState& S) {
  // Position is clamped first, so the span's upper limit uses the clamped position.
  S.Position = ClampRange(S.Min, S.Position, S.Max);
  S.Span = ClampRange(0.0, S.Span, std::max(0.0, S.Max - S.Position));
}

}  // namespace

void SetSliderMax(TSliderState& S, double Value) {
  if (IsNan(Value)) return;
  S.Max = std::max(0.0, Value);
  // Min 10 with a new Max of 5 gives Min 5 and Range 0.
  S.Min = std::min(S.Min, S.Max);
  S.Range = S.Max - S.Min;
  ClampPositionAndSpan(S);
}

void SetSliderMin(TSliderState& S, double Value) {
  if (IsNan(Value)) return;
  S.Min = Value;
  // Min 150 against Max 100 pushes Max up to 150, with Range 0.
  S.Max = std::max(S.Min, S.Max);
  S.Range = S.Max - S.Min;
  ClampPositionAndSpan(S);
}

void SetSliderRange(TSliderState& S, double Value) {
  if (IsNan(Value)) return;
  // A negative Value puts Max below Min, and SetSliderMax then pulls Min down: Min 10 with Value
  // -4 gives Min = Max = 6.
  SetSliderMax(S, S.Min + Value);
}

void SetSliderPosition(TSliderState& S, double Value) {
  if (IsNan(Value)) return;
  S.Position = Value;
  ClampPositionAndSpan(S);
}

void SetSliderSpan(TSliderState& S, double Value) {
  if (IsNan(Value)) return;
  S.Span = ClampRange(0.0, Value, std::max(0.0, S.Max - S.Position));
}

namespace {

bool Maps(const TSliderState& S, int Width) {
  // Range > 0 keeps both mappings from dividing by zero.
  return Width > 0 && S.Range > 0 && std::isfinite(S.Range) && std::isfinite(S.Min);
}

}  // namespace

std::optional<double> SliderValueAt(const TSliderState& S, double X, int Width) {
  if (!Maps(S, Width) || !std::isfinite(X)) return std::nullopt;
  // For example, Min 0, Range 100, Width 200 and X 50 give 25.
  const double v = S.Min + X / Width * S.Range;
  if (!std::isfinite(v)) return std::nullopt;
  return v;
}

bool SliderHit(const TSliderState& S, double V) {
  return S.Position <= V && V <= S.Position + S.Span;
}

std::optional<TSliderPixels> SliderPixels(const TSliderState& S, int Width, int SpanMin) {
  if (!Maps(S, Width)) return std::nullopt;
  // With Min 0, Range 100, Width 200, Position 25 and Span 10, left is 50 and span 20.
  const double left = (S.Position - S.Min) * Width / S.Range;
  const double span = Width * S.Span / S.Range;
  if (!std::isfinite(left) || !std::isfinite(span)) return std::nullopt;
  // Position and span lie inside [Min, Max], so both are within [0, Width]
  // up to rounding; the clamp only keeps the conversion defined.
  TSliderPixels p;
  p.Left = PixelOf(ClampRange(0.0, left, double(Width)));
  const int w = PixelOf(ClampRange(0.0, span, double(Width)));
  // With SpanMin 6, a drawn width of 2 and Left 198 in Width 200, Right would be 204; the shift
  // below then gives Left 194 and Right 200.
  p.Right = w < SpanMin ? p.Left + SpanMin : p.Left + w;
  if (p.Right > Width) {
    p.Left = Width - SpanMin;
    p.Right = Width;
  }
  return p;
}

}  // namespace orb
