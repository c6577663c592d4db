// Settings typed into the forms, checked against what they mean: one rule
// per field (its caption, the values it takes, what a text that is no
// number does), one message form for every field ("Alpha must be greater
// than 0 and less than 1"), and the bookkeeping of an edit whose setting
// applies when editing finishes, so that a rejected text gives way to the
// value still in force.
#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "numeric/MathCore.h"

class QLineEdit;
class QSpinBox;

namespace orb {

// What a text that is no number does to a setting.
enum TNoNumberAction : int {
  naRaise,    // the conversion error, naming the field; the value stays
  naKeep,     // nothing: the value stays and the edit shows it again
  naDefault,  // the setting takes its default
};

struct TSettingRule {
  // The field as its caption names it, without the colon.
  const char* Field;
  // The limits; -INF and INF for none. A limit is inside unless marked open.
  double Min;
  double Max;
  bool MinOpen = false;
  bool MaxOpen = false;
  // Whole numbers only, read with the integer conversion.
  bool Integer = false;
  TNoNumberAction NoNumber = naRaise;
  // The value a text that is no number gives with naDefault.
  double Default = 0;
};

// "greater than 0 and less than 1", "from 10 to 10000", "at least 1",
// "greater than 0", "a finite number".
std::string SettingRangeText(const TSettingRule& Rule);
// Finite, within the limits, and whole where the rule asks for it.
bool SettingInRange(const TSettingRule& Rule, double Value);
// Value when in range; otherwise raises "<Field> must be <range>".
double CheckSetting(const TSettingRule& Rule, double Value);
// The number Text holds (an integer for an integer rule), unchecked against
// the limits; nothing when it holds none.
std::optional<double> ParseSetting(const TSettingRule& Rule, std::string_view Text);
// Text read and checked: a text that is no number raises "<Field> : <the
// conversion error>" whatever the rule's NoNumber (a caller that has a
// fallback asks ParseSetting first).
double ReadSetting(const TSettingRule& Rule, std::string_view Text);

// Whether a number format (FormatFloat's sections "positive;negative;zero")
// shows the number: its first section, which also stands for the sections
// left empty, holds a digit placeholder, "0" or "#", outside its quoted
// literals. Without one every number prints as the literal text. An empty
// format, the general format, shows it; a negative or zero section may be
// text of its own ("0.00;;-").
bool FormatShowsDigits(std::string_view Format);
// Raises "<Field> must hold a digit placeholder (0 or #)" unless
// FormatShowsDigits.
void CheckNumberFormat(const char* Field, std::string_view Format);

// ---- common rules
// A significance level, a probability strictly between 0 and 1.
inline constexpr TSettingRule kAlphaRule{"Alpha", 0, 1, true, true};

// An edit whose setting applies when editing finishes. It remembers the text
// in force, so that a text that is rejected is replaced by it and a text
// that did not change applies nothing.
class TSettingEdit {
 public:
  // Show gives the text of a default value that the edit then shows
  // (naDefault); by default the shortest text of the number.
  TSettingEdit(QLineEdit* Edit, const TSettingRule& Rule,
               std::function<QString(double)> Show = nullptr);

  const TSettingRule& Rule() const { return rule_; }
  // The edit's text is now the one in force (the form wrote it).
  void TakeShown();
  // The text in force.
  const QString& Shown() const { return shown_; }

  // The value the edit's text asks for, which is then in force; nothing when
  // the text is the one in force or a text that is no number is kept
  // (naKeep). A value out of range, or a text that is no number under
  // naRaise, puts the text in force back and raises the message.
  std::optional<double> Read();

 private:
  QLineEdit* edit_;
  TSettingRule rule_;
  std::function<QString(double)> show_;
  QString shown_;
};

// For an edit whose setting goes in while it is typed and is checked when
// editing finishes: a text that reads InForce, or a number in Rule's range,
// stays; otherwise the edit shows InForce again (without a change signal)
// and the reason is raised, except for a text that is no number under
// naKeep or an empty text, which go without a word.
void FinishSettingText(QLineEdit& Edit, const TSettingRule& Rule, const std::string& InForce);
// The same for a number format: one that FormatShowsDigits stays; otherwise
// the edit shows InForce again and CheckNumberFormat raises.
void FinishFormatText(QLineEdit& Edit, const char* Field, const std::string& InForce);

// The value of a spin box whose text holds a number of the rule's range;
// otherwise the box shows the value in force again and the message is
// raised (a spin box takes text below its minimum, on its way to a number,
// without a word).
int SpinBoxSetting(QSpinBox& Box, const TSettingRule& Rule);
// Reports a text left in Box that is not in its range when the box loses
// the focus, through the program's exception handler, before the box puts
// its value back.
void CheckSpinBoxOnExit(QSpinBox& Box, const TSettingRule& Rule);

}  // namespace orb
