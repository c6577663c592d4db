/*
 * Pins down the plain rules behind the number edit and the slider. These are complex clamping, the
 * spin step derived from a parsed increment, which typed characters and pasted texts count as
 * number input, the edit's minimum height, and the spin button's rectangle. For the slider they
 * are the state setters, the mouse-to-value mapping, the hit test and the drawn pixel extent. Each
 * rule is a free function over plain values, so the tests feed tables of inputs and compare exact
 * results.
 */
#include <gtest/gtest.h>

#include "components/NumberInputRules.h"

namespace orb {
namespace {

// SameCplx is used instead of ==, because the clamp table's NaN case only passes if a NaN part
// compares equal to a NaN part.
void ExpectCplx(const TCplx& Actual, const TCplx& Expected) {
  EXPECT_TRUE(SameCplx(Actual, Expected)) << "(" << Actual.re << ", " << Actual.im << ") expected ("
                                          << Expected.re << ", " << Expected.im << ")";
}

TEST(FloatEditRules, ClampIsPartByPartAndOffForEqualLimits) {
  struct Case {
    TCplx z, min, max, clamped;
  };
  // Real and imaginary parts are clamped separately, so {3, 20} within {0, 0}..{10, 10} keeps 3
  // and loses only the imaginary excess.
  const Case cases[] = {
      {{15, 0}, {0, 0}, {10, 0}, {10, 0}},
      {{5, 0}, {0, 0}, {10, 0}, {5, 0}},
      {{-3, 0}, {0, 0}, {10, 0}, {0, 0}},
      // Inside negative limits a value stays where it is; the order by
      // magnitude would have moved it to -1.
      {{-5, 0}, {-10, 0}, {-1, 0}, {-5, 0}},
      {{-0.5, 0}, {-10, 0}, {-1, 0}, {-1, 0}},
      {{3, 20}, {0, 0}, {10, 10}, {3, 10}},
      {{12, -4}, {0, -2}, {10, 10}, {10, -2}},
      // Equal limits switch clamping off.
      {{15, 7}, {2, 1}, {2, 1}, {15, 7}},
      // Limits the wrong way round: each test on the unclamped value, so
      // the upper limit is applied last.
      {{5, 0}, {10, 0}, {0, 0}, {0, 0}},
      {{NaN, 0}, {0, 0}, {10, 0}, {NaN, 0}},
  };
  for (const Case& c : cases) ExpectCplx(ClampCplx(c.z, c.min, c.max), c.clamped);
}

TEST(FloatEditRules, IntegerStepsRoundHalvesToEvenAndZeroBecomesOne) {
  struct Case {
    TCplx parsed;
    bool integer;
    TCplx step;
  };
  // Integer rounding sends halves to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. Any
  // result of zero, including {0, 0.5} rounded to {0, 0} and an unrounded zero, becomes the step
  // 1, while a negative non-integer step stays as it is.
  const Case cases[] = {
      {{0.1, 0}, false, {0.1, 0}}, {{0.1, 0}, true, {1, 0}},  // rounds to 0, and a zero step is 1
      {{2.5, 0}, true, {2, 0}},    {{3.5, 0}, true, {4, 0}},        {{2.5, 3.5}, true, {2, 4}},
      {{-0.4, 0}, true, {1, 0}},   {{0, 0.5}, true, {1, 0}},        {{0, 0.6}, true, {0, 1}},
      {{0, 0}, false, {1, 0}},     {{-0.25, 0}, false, {-0.25, 0}},
  };
  for (const Case& c : cases) ExpectCplx(StepIncrement(c.parsed, c.integer), c.step);
}

TEST(FloatEditRules, TypingAcceptsNumberCharactersAndControlKeysButEnter) {
  // The control characters in this string are accepted alongside the digits, signs, "i" and the
  // separator.
  for (const char32_t c : std::u32string(U"+-0123456789i.\b\x1b\x03\x16\x18\x7f"))
    EXPECT_TRUE(IsFloatEditChar(c, '.')) << int(c);
  // Carriage return, exponent letters, space, comma under a '.' separator, "I", "j" and the
  // Unicode minus are refused when typed, even though paste accepts exponents.
  for (const char32_t c : std::u32string(U"\reE ,aI*/j\u00e9\u2212"))
    EXPECT_FALSE(IsFloatEditChar(c, '.')) << int(c);
  // The second argument decides which of '.' and ',' is the decimal separator, and the other one
  // is refused.
  EXPECT_TRUE(IsFloatEditChar(U',', ','));
  EXPECT_FALSE(IsFloatEditChar(U'.', ','));
}

TEST(FloatEditRules, PasteTakesNumberTextOnly) {
  struct Case {
    std::u32string text;
    char sep;
    bool accepted;
  };
  // Surrounding whitespace is trimmed and exponents are allowed, but a space or carriage return
  // inside the text, words such as INF, and text that is empty or blank are refused.
  const Case cases[] = {
      {U"12.5", '.', true},
      {U"  -3-4i\n", '.', true},
      {U"1.5E-3", '.', true},
      {U"2.5e+7-1.25E-3i", '.', true},
      {U"1,5", ',', true},
      {U"1,5", '.', false},
      {U"abc", '.', false},
      {U"12 5", '.', false},
      {U"INF", '.', false},
      {U"", '.', false},
      {U" \t ", '.', false},
      {U"1\r2", '.', false},
      // Number characters that make no number get through, and read as 0.
      {U"+-", '.', true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(IsNumberPasteText(c.text, c.sep), c.accepted)
        << std::string(c.text.begin(), c.text.end());
}

TEST(FloatEditRules, MinimumHeightAndButtonPlace) {
  // Font 13, system font 16, one-pixel borders: 13 + 13 div 4 + 4 + 2.
  EXPECT_EQ(FloatEditMinHeight(13, 16, 1), 22);
  // Here too the quarter is 13 div 4 = 3, giving 16 + 3 + 4 + 2 = 25. A one-pixel-wider border
  // adds 4 more, giving 29.
  EXPECT_EQ(FloatEditMinHeight(16, 13, 1), 25);
  EXPECT_EQ(FloatEditMinHeight(16, 13, 2), 29);
  // The host's place inside a 2-pixel 3-D border: (W - 15 - 5, 0) of the
  // client area, height H - 5.
  const TPixelRect r = SpinButtonRect(90, 24, 2, 15);
  EXPECT_EQ(r.Left, 72);
  EXPECT_EQ(r.Top, 2);
  EXPECT_EQ(r.Width, 15);
  EXPECT_EQ(r.Height, 19);
  // A height of 3 - 5 would be negative, so it is held at 0.
  EXPECT_EQ(SpinButtonRect(90, 3, 2, 15).Height, 0);
}

// Range is checked as Max - Min on every state, so each setter must keep it in step.
void ExpectSlider(const TSliderState& S, double Min, double Max, double Position, double Span) {
  EXPECT_EQ(S.Min, Min);
  EXPECT_EQ(S.Max, Max);
  EXPECT_EQ(S.Range, Max - Min);
  EXPECT_EQ(S.Position, Position);
  EXPECT_EQ(S.Span, Span);
}

TEST(SliderAlgebra, SettersKeepTheSliderInsideTheRange) {
  TSliderState s;
  // A fresh state runs from 0 to 100 with the slider at 0 covering the whole range.
  ExpectSlider(s, 0, 100, 0, 100);

  s = {};
  SetSliderMax(s, -5);  // never below 0
  ExpectSlider(s, 0, 0, 0, 0);

  s = {};
  SetSliderPosition(s, 90);
  // Moving to 90 leaves only 100 - 90 = 10 for the span.
  ExpectSlider(s, 0, 100, 90, 10);
  SetSliderPosition(s, 150);
  // The position is clamped to the range, and the span shrinks to the 0 that is left.
  ExpectSlider(s, 0, 100, 100, 0);
  SetSliderPosition(s, -20);
  ExpectSlider(s, 0, 100, 0, 0);

  s = {};
  SetSliderMin(s, 50);
  ExpectSlider(s, 50, 100, 50, 50);
  // A minimum above the maximum pushes the maximum up with it, collapsing position and span.
  SetSliderMin(s, 200);  // the maximum follows
  ExpectSlider(s, 200, 200, 200, 0);

  s = {};
  SetSliderMin(s, -50);
  // A lower minimum does not move a position that is still inside the range.
  ExpectSlider(s, -50, 100, 0, 100);

  s = {};
  SetSliderRange(s, 20);
  ExpectSlider(s, 0, 20, 0, 20);
  SetSliderMin(s, 10);
  SetSliderRange(s, 5);
  // The range is measured from the current minimum, giving Max = 10 + 5 = 15, and the span is cut
  // to fit.
  ExpectSlider(s, 10, 15, 10, 5);

  s = {};
  SetSliderPosition(s, 40);
  SetSliderSpan(s, 150);
  // The span is capped at Max - Position = 60, and a negative span becomes 0.
  ExpectSlider(s, 0, 100, 40, 60);
  SetSliderSpan(s, -3);
  ExpectSlider(s, 0, 100, 40, 0);
  SetSliderSpan(s, 25);
  SetSliderMax(s, 50);  // position stays, span shrinks to what is left
  ExpectSlider(s, 0, 50, 40, 10);
}

TEST(SliderAlgebra, NaNChangesNothing) {
  TSliderState s;
  SetSliderPosition(s, 30);
  SetSliderSpan(s, 20);
  // Each setter is tried in turn on the same state, and a NaN argument must leave every field
  // unchanged.
  for (auto set :
       {&SetSliderMax, &SetSliderMin, &SetSliderRange, &SetSliderPosition, &SetSliderSpan}) {
    set(s, NaN);
    ExpectSlider(s, 0, 100, 30, 20);
  }
}

TEST(SliderAlgebra, MouseMapsOnlyWhereThereIsARangeAndAWidth) {
  TSliderState s;
  // Pixel 50 of 200 is a quarter of the range 0..100, which gives 25.
  EXPECT_EQ(SliderValueAt(s, 50, 200), 25.0);
  EXPECT_EQ(SliderValueAt(s, 0, 200), 0.0);
  EXPECT_EQ(SliderValueAt(s, 200, 200), 100.0);
  SetSliderMin(s, -100);
  // With Min -100 the range is 200, so a quarter of it lands at -100 + 50 = -50.
  EXPECT_EQ(SliderValueAt(s, 50, 200), -50.0);
  // A zero width, an infinite or NaN pixel, an empty range and an infinite range all give no value
  // instead of a number.
  EXPECT_FALSE(SliderValueAt(s, 50, 0));
  EXPECT_FALSE(SliderValueAt(s, INF, 200));
  EXPECT_FALSE(SliderValueAt(s, NaN, 200));

  TSliderState empty;
  SetSliderMin(empty, 100);  // Min = Max: no range
  EXPECT_FALSE(SliderValueAt(empty, 10, 200));
  EXPECT_FALSE(SliderPixels(empty, 200, 4));

  TSliderState huge;
  SetSliderMax(huge, INF);
  EXPECT_FALSE(SliderValueAt(huge, 10, 200));
  EXPECT_FALSE(SliderPixels(huge, 200, 0));
  TSliderState wide;
  SetSliderMin(wide, -1.5e308);
  SetSliderMax(wide, 1.5e308);  // the range overflows to INF
  EXPECT_FALSE(SliderValueAt(wide, 10, 200));
  EXPECT_FALSE(SliderPixels(wide, 200, 0));
}

TEST(SliderAlgebra, PressOnTheSliderDragsAndBesideItJumps) {
  TSliderState s;
  SetSliderPosition(s, 20);
  SetSliderSpan(s, 10);
  // Both ends of the slider, 20 and 30 here, count as a hit.
  EXPECT_TRUE(SliderHit(s, 20));
  EXPECT_TRUE(SliderHit(s, 25));
  EXPECT_TRUE(SliderHit(s, 30));
  EXPECT_FALSE(SliderHit(s, 19.9));
  EXPECT_FALSE(SliderHit(s, 30.1));
}

TEST(SliderAlgebra, DrawnExtent) {
  struct Case {
    double position, span;
    int width, spanMin;
    int left, right;
  };
  // Pixel ends come from position x width / range and (position + span) x width / range,
  // truncated. For example, 25 and 75 of 100 over 200 pixels give 50 and 150.
  const Case cases[] = {
      {0, 100, 200, 0, 0, 200},
      {25, 50, 200, 0, 50, 150},
      // 57 x 100 / 100 is exactly 57, where 0.57 x 100 would truncate to 56.
      {57, 10, 100, 0, 57, 67},
      {10, 1, 37, 0, 3, 3},        // Trunc(3.7), Trunc(0.37)
      {10, 1, 37, 4, 3, 7},        // at least SpanMin wide
      {100, 0, 200, 6, 194, 200},  // moved left to end at the right edge
      {98, 2, 200, 10, 190, 200},
  };
  for (const Case& c : cases) {
    TSliderState s;
    SetSliderPosition(s, c.position);
    SetSliderSpan(s, c.span);
    const auto p = SliderPixels(s, c.width, c.spanMin);
    ASSERT_TRUE(p) << c.position;
    EXPECT_EQ(p->Left, c.left) << c.position << " " << c.span;
    EXPECT_EQ(p->Right, c.right) << c.position << " " << c.span;
  }
  // With zero width there is no extent to draw.
  EXPECT_FALSE(SliderPixels(TSliderState{}, 0, 0));
}

}  // namespace
}  // namespace orb
