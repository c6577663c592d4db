/*
 * Tests the setting rules: range texts built from a rule's bounds and open ends, range checks,
 * parsing text into a value, and reading from line edits and spin boxes. Each error is checked by
 * its exact text, which names the rule's field, so the wording is part of what is tested. As the
 * cases use them, a rule gives a field name, a min and a max, whether each bound is exclusive,
 * whether the value must be an integer, and, in two cases, what to do with text that is no number,
 * plus a default.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QSpinBox>

#include "components/SettingRules.h"
#include "support/ErrorMessage.h"

namespace orb {
namespace {

using testing::ErrorMessage;

TEST(SettingRules, RangeTextsAndLimits) {
  struct Case {
    TSettingRule rule;
    const char* range;
    double inside, outside;
  };
  // An infinite bound drops its half of the text; with both bounds infinite the value only has to
  // be finite, so INF is outside.
  const Case cases[] = {
      {{"Alpha", 0, 1, true, true}, "greater than 0 and less than 1", 0.5, 1},
      {{"r", 0, 1, true, false}, "greater than 0 and at most 1", 1, 0},
      {{"p", 0, 1, false, true}, "at least 0 and less than 1", 0, 1},
      {{"Bins", 20, 150, false, false, true}, "from 20 to 150", 150, 20.5},
      {{"Size", 1, INF, false, false, true}, "at least 1", 1e9, 0},
      {{"Tolerance", 0, INF, true, false}, "greater than 0", 1e-300, 0},
      {{"Shift", -INF, 0, false, true}, "less than 0", -1, 0},
      {{"Mean", -INF, INF}, "a finite number", 1e308, INF},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SettingRangeText(c.rule), c.range);
    EXPECT_TRUE(SettingInRange(c.rule, c.inside)) << c.range;
    EXPECT_FALSE(SettingInRange(c.rule, c.outside)) << c.range;
    // NaN is outside every rule.
    EXPECT_FALSE(SettingInRange(c.rule, NaN)) << c.range;
    EXPECT_EQ(ErrorMessage([&] { CheckSetting(c.rule, c.outside); }),
              std::string(c.rule.Field) + " must be " + c.range);
  }
}

TEST(SettingRules, ReadingNamesTheFieldOfATextThatIsNoNumber) {
  EXPECT_EQ(ReadSetting(kAlphaRule, " 0.05"), 0.05);
  EXPECT_EQ(ErrorMessage([] { ReadSetting(kAlphaRule, "abc"); }),
            "Alpha : 'abc' is not a valid floating point value");
  EXPECT_EQ(ErrorMessage([] { ReadSetting(kAlphaRule, "1308"); }),
            "Alpha must be greater than 0 and less than 1");
  static constexpr TSettingRule n{"N", 1, INF, false, false, true};
  EXPECT_EQ(ErrorMessage([] { ReadSetting(n, "2.5"); }), "N : '2.5' is not a valid integer value");
  // ParseSetting returns no value for a text that is no integer, and it takes -3 without the range
  // check, though N's minimum is 1.
  EXPECT_FALSE(ParseSetting(n, "2.5"));
  EXPECT_EQ(ParseSetting(n, "-3"), -3.0);
}

TEST(SettingRules, AnEditGivesWayToTheValueInForce) {
  QLineEdit edit("0.05");
  TSettingEdit alpha(&edit, kAlphaRule);
  // The edit's starting text counts as nothing typed, so Read gives no value.
  EXPECT_FALSE(alpha.Read());  // nothing typed
  edit.setText("0.1");
  EXPECT_EQ(alpha.Read(), 0.1);
  edit.setText("-1");
  EXPECT_EQ(ErrorMessage([&] { alpha.Read(); }), "Alpha must be greater than 0 and less than 1");
  // A rejected text raises the error and is replaced by the last accepted value, 0.1.
  EXPECT_EQ(edit.text(), "0.1");
  edit.setText("x");
  EXPECT_EQ(ErrorMessage([&] { alpha.Read(); }), "Alpha : 'x' is not a valid floating point value");
  EXPECT_EQ(edit.text(), "0.1");

  QLineEdit kept("2");
  TSettingEdit keep(&kept, {"Step", 0, INF, true, false, false, naKeep});
  kept.setText("x");
  // With naKeep a text that is no number yields no value and no error, and the edit goes back to
  // 2.
  EXPECT_FALSE(keep.Read());
  EXPECT_EQ(kept.text(), "2");

  QLineEdit fallback("0.5");
  TSettingEdit def(&fallback, {"r", 0, 1, true, false, false, naDefault, 0.35});
  fallback.setText("");
  // With naDefault an empty text gives the rule's default 0.35 and writes it back into the edit.
  EXPECT_EQ(def.Read(), 0.35);
  EXPECT_EQ(fallback.text(), "0.35");
}

TEST(SettingRules, ASpinBoxShowsTheValueInForce) {
  QSpinBox box;
  box.setRange(10, 10000);
  box.setValue(1000);
  constexpr TSettingRule rule{"How many numbers", 10, 10000, false, false, true};
  // The box has not yet taken the typed 5, so value() stays 1000; SpinBoxSetting reads the text,
  // so 5 fails the range and the box shows 1000 again.
  box.findChild<QLineEdit*>()->setText("5");  // on its way to a number, for the box
  EXPECT_EQ(box.value(), 1000);
  EXPECT_EQ(ErrorMessage([&] { SpinBoxSetting(box, rule); }),
            "How many numbers must be from 10 to 10000");
  EXPECT_EQ(box.text(), "1000");
  box.findChild<QLineEdit*>()->setText("250");
  EXPECT_EQ(SpinBoxSetting(box, rule), 250);
}

TEST(SettingRules, ANumberFormatMustShowDigits) {
  // Digits inside quotes do not count, and an empty format counts as showing digits; a format
  // whose first section before a semicolon has no 0 or # fails.
  for (const char* f : {"", "0.0000", "#,##0.00", "0.00E+00", "\"x = \"0.0", "0.00;;-", "'abc'#"})
    EXPECT_TRUE(FormatShowsDigits(f)) << f;
  for (const char* f : {"abc", "\"0.00\"", "'#'", ";0.00", "x;0"})
    EXPECT_FALSE(FormatShowsDigits(f)) << f;
  EXPECT_EQ(ErrorMessage([] { CheckNumberFormat("String format", "abc"); }),
            "String format must hold a digit placeholder (0 or #)");
}

}  // namespace
}  // namespace orb
