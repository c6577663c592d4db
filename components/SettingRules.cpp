/*
 * Checks typed setting values against a TSettingRule and words every refusal alike, "<Field> must
 * be <range>" or "<Field> : <conversion error>". ParseSetting only converts and SettingInRange
 * only tests, while ReadSetting and CheckSetting raise. The edit helpers put the text in force
 * back into the widget before they raise, and TSettingEdit keeps that text between reads.
 * CheckSpinBoxOnExit installs a focus-out filter, owned by the box, that reports through
 * HandleException.
 */
#include "components/SettingRules.h"

#include <QEvent>
#include <QLineEdit>
#include <QObject>
#include <QSignalBlocker>
#include <QSpinBox>
#include <cmath>

#include "components/ExceptionHandler.h"
#include "numeric/MathCore.h"
#include "numeric/NumberText.h"

namespace orb {

namespace {

std::string Number(double X) { return FloatToStrGeneral(X, 15, 0); }

std::string LowerText(const TSettingRule& R) {
  return (R.MinOpen ? "greater than " : "at least ") + Number(R.Min);
}

std::string UpperText(const TSettingRule& R) {
  return (R.MaxOpen ? "less than " : "at most ") + Number(R.Max);
}

QString GeneralText(double X) { return QString::fromStdString(Number(X)); }

}  // namespace

// Two closed limits give "from 10 to 10000"; an open one splits the text, so kAlphaRule gives
// "greater than 0 and less than 1". Without finite limits only the kind of number is left to say.
std::string SettingRangeText(const TSettingRule& R) {
  const bool lower = std::isfinite(R.Min);
  const bool upper = std::isfinite(R.Max);
  if (lower && upper) {
    if (!R.MinOpen && !R.MaxOpen) return "from " + Number(R.Min) + " to " + Number(R.Max);
    return LowerText(R) + " and " + UpperText(R);
  }
  if (lower) return LowerText(R);
  if (upper) return UpperText(R);
  return R.Integer ? "a whole number" : "a finite number";
}

// NaN and infinities fail first, and an infinite limit then passes every finite V. An integer rule
// refuses 2.5, since trunc gives 2.
bool SettingInRange(const TSettingRule& R, double V) {
  if (!std::isfinite(V)) return false;
  if (R.Integer && std::trunc(V) != V) return false;
  if (R.MinOpen ? !(V > R.Min) : !(V >= R.Min)) return false;
  if (R.MaxOpen ? !(V < R.Max) : !(V <= R.Max)) return false;
  return true;
}

double CheckSetting(const TSettingRule& R, double V) {
  if (!SettingInRange(R, V)) ERaise(std::string(R.Field) + " must be " + SettingRangeText(R));
  return V;
}

std::optional<double> ParseSetting(const TSettingRule& R, std::string_view Text) {
  if (R.Integer) {
    try {
      return StrToInt(Text);
    } catch (const std::exception&) {
      return std::nullopt;
    }
  }
  double v = 0;
  if (!TryStrToFloat(Text, v)) return std::nullopt;
  return v;
}

double ReadSetting(const TSettingRule& R, std::string_view Text) {
  if (const std::optional<double> v = ParseSetting(R, Text)) return CheckSetting(R, *v);
  // The raising conversion runs again only for its message; the range message after it covers a
  // text that conversion accepts though the parse refused it.
  try {
    if (R.Integer)
      (void)StrToInt(Text);
    else
      (void)StrToFloat(Text);
  } catch (const std::exception& e) {
    ERaise(std::string(R.Field) + " : " + e.what());
  }
  ERaise(std::string(R.Field) + " must be " + SettingRangeText(R));
}

// A ';' ends the scan and quoted digits are literal: "0.00;;-" passes at its first character,
// while "\"0\" items" fails.
bool FormatShowsDigits(std::string_view Format) {
  if (Format.empty()) return true;
  char quote = 0;
  for (const char ch : Format) {
    if (quote != 0) {
      if (ch == quote) quote = 0;
    } else if (ch == '"' || ch == '\'') {
      quote = ch;
    } else if (ch == ';') {
      break;
    } else if (ch == '0' || ch == '#') {
      return true;
    }
  }
  return false;
}

void CheckNumberFormat(const char* Field, std::string_view Format) {
  if (!FormatShowsDigits(Format))
    ERaise(std::string(Field) + " must hold a digit placeholder (0 or #)");
}

TSettingEdit::TSettingEdit(QLineEdit* Edit, const TSettingRule& Rule,
                           std::function<QString(double)> Show)
    : edit_(Edit), rule_(Rule), show_(Show ? std::move(Show) : GeneralText) {
  // The text already shown counts as in force, so a first Read applies nothing until it changes.
  TakeShown();
}

void TSettingEdit::TakeShown() { shown_ = edit_->text(); }

std::optional<double> TSettingEdit::Read() {
  const QString text = edit_->text();
  // After a refusal the edit holds shown_ again, so reading once more stays quiet.
  if (text == shown_) return std::nullopt;
  const std::string typed = text.toStdString();
  const std::optional<double> parsed = ParseSetting(rule_, typed);
  // naKeep restores the text in force; naDefault writes the default's text and adopts it.
  if (!parsed && rule_.NoNumber != naRaise) {
    if (rule_.NoNumber == naKeep) {
      edit_->setText(shown_);
      return std::nullopt;
    }
    edit_->setText(show_(rule_.Default));
    TakeShown();
    return rule_.Default;
  }
  // On any refusal the edit shows the text in force before the exception goes on.
  try {
    const double v = ReadSetting(rule_, typed);
    shown_ = text;
    return v;
  } catch (...) {
    edit_->setText(shown_);
    throw;
  }
}

namespace {

void ShowInForce(QLineEdit& Edit, const std::string& InForce) {
  // The text of the value in force is no edit of the user's.
  const QSignalBlocker block(&Edit);
  Edit.setText(QString::fromStdString(InForce));
}

}  // namespace

void FinishSettingText(QLineEdit& Edit, const TSettingRule& Rule, const std::string& InForce) {
  const std::string typed = Edit.text().toStdString();
  if (typed == InForce) return;
  const std::optional<double> v = ParseSetting(Rule, typed);
  if (v && SettingInRange(Rule, *v)) return;
  ShowInForce(Edit, InForce);
  // naDefault gets no default here: its non-number is raised by ReadSetting, like naRaise.
  if (typed.empty() || (!v && Rule.NoNumber == naKeep)) return;
  ReadSetting(Rule, typed);
}

void FinishFormatText(QLineEdit& Edit, const char* Field, const std::string& InForce) {
  const std::string typed = Edit.text().toStdString();
  // CheckNumberFormat sees only a failing text, so it raises once the edit is put back.
  if (FormatShowsDigits(typed)) return;
  ShowInForce(Edit, InForce);
  CheckNumberFormat(Field, typed);
}

int SpinBoxSetting(QSpinBox& Box, const TSettingRule& Rule) {
  const std::optional<double> v = ParseSetting(Rule, Box.cleanText().toStdString());
  if (v && SettingInRange(Rule, *v) && *v >= Box.minimum() && *v <= Box.maximum()) {
    Box.setValue(static_cast<int>(*v));
    return Box.value();
  }
  const std::string typed = Box.cleanText().toStdString();
  // setValue clamps the default to the box's range, hence the value is read back from the box.
  if (!v && Rule.NoNumber == naDefault) {
    Box.setValue(static_cast<int>(Rule.Default));
    return Box.value();
  }
  // Shows the value in force again.
  Box.setValue(Box.value());
  if (!v) {
    if (Rule.NoNumber == naKeep) return Box.value();
    ReadSetting(Rule, typed);
  }
  // Example: a rule of at least 1, a box from 1 to 100 and the text 250 pass here and get "must be
  // from 1 to 100".
  CheckSetting(Rule, *v);
  // Within the rule but not the box's range.
  ERaise(std::string(Rule.Field) + " must be from " + std::to_string(Box.minimum()) + " to " +
         std::to_string(Box.maximum()));
}

namespace {

class TSpinBoxExitCheck : public QObject {
 public:
  // Parented to the box, so it is deleted with it.
  TSpinBoxExitCheck(QSpinBox& Box, const TSettingRule& Rule) : QObject(&Box), rule_(Rule) {}

  bool eventFilter(QObject* Watched, QEvent* Event) override {
    if (Event->type() == QEvent::FocusOut) {
      auto* box = static_cast<QSpinBox*>(Watched);
      const QString text = box->cleanText();
      const std::optional<double> v = ParseSetting(rule_, text.toStdString());
      // Only a non-number or a text outside the box's range is checked; a text inside the box but
      // outside the rule passes here.
      if (!(v && *v >= box->minimum() && *v <= box->maximum())) {
        try {
          SpinBoxSetting(*box, rule_);
        } catch (...) {
          // Reported here so that no exception leaves the event filter.
          HandleException();
        }
      }
    }
    return false;
  }

 private:
  TSettingRule rule_;
};

}  // namespace

void CheckSpinBoxOnExit(QSpinBox& Box, const TSettingRule& Rule) {
  Box.installEventFilter(new TSpinBoxExitCheck(Box, Rule));
}

}  // namespace orb
