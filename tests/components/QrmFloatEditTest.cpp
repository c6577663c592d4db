/*
 * Drives the float edit control with synthesized key, focus, mouse, clipboard and drop events and
 * direct calls, then checks its text, limits, increments, formats, stored settings and beep count.
 * Each test gets a fresh fixture that holds a scripted-dialog scope and an edit named Edit1. The
 * scope counts beeps, records error messages and hands each modal form to the OnModal callback,
 * which drives it in place of a user. The helpers deliver events synchronously with
 * QApplication::sendEvent, so every assertion sees the effect of the event before it.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <memory>

#include "components/QrmComCtrls.h"
#include "components/QrmStepEdit.h"
#include "numeric/NumberText.h"
#include "support/ErrorMessage.h"
#include "support/ScriptedDialogs.h"
#include "support/TempSettings.h"

namespace orb {
namespace {

// Sends only a KeyPress, with no release. The text argument is what the control reads as typed
// characters, so navigation keys such as Up pass empty text.
void Key(QWidget& W, int K, const QString& Text = {}, Qt::KeyboardModifiers Mods = Qt::NoModifier) {
  QKeyEvent press(QEvent::KeyPress, K, Mods, Text);
  QApplication::sendEvent(&W, &press);
}

void Type(QWidget& W, const QString& Text) {
  // Key code 0 carries each character as text alone, so the control must judge the character by
  // its text.
  for (const QChar c : Text) Key(W, 0, QString(c));
}

// Tab is the reason a user most often leaves a field. Leaving the control is what triggers
// clamping to the limits.
void FocusOut(QWidget& W) {
  QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
  QApplication::sendEvent(&W, &out);
}

// The button state is NoButton on release because the button is no longer held; on press and
// double-click it is the pressed button.
void Mouse(QWidget& W, QEvent::Type T, Qt::MouseButton B, Qt::KeyboardModifiers M) {
  const QPointF at(5, 5);
  QMouseEvent e(T, at, W.mapToGlobal(at), B, T == QEvent::MouseButtonRelease ? Qt::NoButton : B, M);
  QApplication::sendEvent(&W, &e);
}

// Press, release, double-click, release is the order Qt delivers for a real double click, with
// Ctrl held throughout.
void CtrlDoubleClick(QWidget& W) {
  Mouse(W, QEvent::MouseButtonPress, Qt::LeftButton, Qt::ControlModifier);
  Mouse(W, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::ControlModifier);
  Mouse(W, QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::ControlModifier);
  Mouse(W, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::ControlModifier);
}

// Drop handlers within reach of a test.
struct TDroppableEdit : TQrmFloatEdit {
  using TQrmFloatEdit::dragEnterEvent;
  using TQrmFloatEdit::dropEvent;
};

// Members are constructed in declaration order, so the scripted-dialog scope exists before the
// edit and outlives it.
class FloatEdit : public ::testing::Test {
 protected:
  // The name Edit1 is what appears in the "Editor is already active!" error.
  FloatEdit() { edit_.setObjectName("Edit1"); }
  std::string Text() const { return edit_.text().toStdString(); }

  // Counts beeps recorded by the scope since the fixture was made.
  int Beeps() { return dialogs_->Beeps; }

  testing::TScriptedDialogsScope dialogs_;
  TQrmFloatEdit edit_;
};

// Both limits default to 0, yet stepping reaches 0.10 and -0.10, so equal zero limits do not
// clamp. The arrow buttons step exactly like the Up and Down keys.
TEST_F(FloatEdit, AFreshControlShowsZeroAndStepsByATenth) {
  EXPECT_EQ(Text(), "0.00");
  EXPECT_EQ(edit_.Increment(), "0.1");
  EXPECT_EQ(edit_.MinValue(), "0");
  EXPECT_EQ(edit_.MaxValue(), "0");
  EXPECT_EQ(edit_.ReFormat(), "0.00#;-0.00#");
  EXPECT_EQ(edit_.ImFormat(), "+0.00#i;-0.00#i");
  EXPECT_EQ(edit_.RegistryPath(), "\\Software\\Corvanta\\Orbanum");
  EXPECT_TRUE(edit_.EditorEnabled());
  EXPECT_EQ(edit_.width(), 90);
  Key(edit_, Qt::Key_Up);
  EXPECT_EQ(Text(), "0.10");
  Key(edit_, Qt::Key_Down);
  Key(edit_, Qt::Key_Down);
  EXPECT_EQ(Text(), "-0.10");
  edit_.UpDownButton()->UpButton()->click();
  edit_.UpDownButton()->UpButton()->click();
  EXPECT_EQ(Text(), "0.10");
  edit_.UpDownButton()->DownButton()->click();
  EXPECT_EQ(Text(), "0.00");
}

TEST_F(FloatEdit, TheButtonRepeatsAfter400ThenEvery100Milliseconds) {
  for (TTimerSpeedButton* b :
       {edit_.UpDownButton()->UpButton(), edit_.UpDownButton()->DownButton()}) {
    EXPECT_TRUE(b->autoRepeat());
    EXPECT_EQ(b->autoRepeatDelay(), 400);
    EXPECT_EQ(b->autoRepeatInterval(), 100);
    EXPECT_EQ(b->focusPolicy(), Qt::NoFocus);
  }
  EXPECT_EQ(edit_.UpDownButton()->width(), 15);
  // The buttons take no focus and name the edit as their focus control.
  EXPECT_EQ(edit_.UpDownButton()->FocusControl(), &edit_);
}

// Turning on integer increments rounds the default 0.1 to 1, so Up from 0 gives 1.00.
TEST_F(FloatEdit, IntegerIncrementTurnsTheTenthIntoOne) {
  edit_.SetIntegerIncrement(true);
  EXPECT_EQ(edit_.Increment(), "1");
  Key(edit_, Qt::Key_Up);
  EXPECT_EQ(Text(), "1.00");
  // Halves go to the even integer.
  edit_.SetIncrement("2.5");
  // The imaginary part of -2.5+0.5i is dropped, and the real part rounds half to even, giving -2.
  EXPECT_EQ(edit_.Increment(), "2");
  edit_.SetIncrement("3.5");
  EXPECT_EQ(edit_.Increment(), "4");
  edit_.SetIncrement("-2.5+0.5i");
  EXPECT_EQ(edit_.Increment(), "-2");
}

TEST_F(FloatEdit, IntPositionRoundsHalvesToEven) {
  struct Case {
    double position;
    int rounded;
  };
  for (const Case c : {Case{2.5, 2}, Case{3.5, 4}, Case{-2.5, -2}, Case{2.51, 3}, Case{0.5, 0}}) {
    edit_.SetReFormat("0.000");
    edit_.SetPosition(c.position);
    EXPECT_EQ(edit_.IntPosition(), c.rounded) << c.position;
  }
  edit_.SetIntPosition(7);
  EXPECT_EQ(edit_.Position(), 7.0);
}

// An increment of 0 or one that does not parse falls back to 1. A complex increment such as 1-2i
// is kept as written.
TEST_F(FloatEdit, ZeroAndUnparsableIncrementsStepByOne) {
  edit_.SetIncrement("0");
  EXPECT_EQ(edit_.Increment(), "1");
  edit_.SetIncrement("0.25");
  EXPECT_EQ(edit_.Increment(), "0.25");
  edit_.SetIncrement("abc");
  EXPECT_EQ(edit_.Increment(), "1");
  edit_.SetIncrement("1-2i");
  EXPECT_EQ(edit_.Increment(), "1-2i");
}

// With limits [0, 10], 15 becomes the formatted 10.00 when focus leaves. A value inside the range
// keeps its typed text unformatted.
TEST_F(FloatEdit, LeavingTheControlClampsOnlyAValueOutsideTheLimits) {
  edit_.SetMinValue("0");
  edit_.SetMaxValue("10");
  edit_.setText("15");
  FocusOut(edit_);
  EXPECT_EQ(Text(), "10.00");
  edit_.setText("5");
  FocusOut(edit_);
  EXPECT_EQ(Text(), "5");  // as typed
  edit_.setText("-3");
  FocusOut(edit_);
  EXPECT_EQ(Text(), "0.00");
  // Stepping stops at the limits too.
  edit_.SetValue("9.95");
  Key(edit_, Qt::Key_Up);
  // A step from 9.95 by 0.1 gives 10.05, which is held at the limit 10.00.
  EXPECT_EQ(Text(), "10.00");
}

// The limits apply to the real part, and the imaginary part is held to [0, 0]. Setting the limits
// after the value still clamps it: -0.5 becomes -1.00, and -20+3i becomes -10.00.
TEST_F(FloatEdit, LimitsClampPartByPartSoNegativeRangesKeepTheirValues) {
  edit_.SetPosition(-5);
  edit_.SetMinValue("-10");
  edit_.SetMaxValue("-1");
  EXPECT_EQ(Text(), "-5.00");
  edit_.SetValue("-0.5");
  EXPECT_EQ(Text(), "-1.00");
  edit_.SetValue("-20+3i");
  EXPECT_EQ(Text(), "-10.00");  // both parts limited: the imaginary one to [0, 0]
}

// A text that does not parse, including the empty text, leaves the shown value unchanged. A new
// real format re-renders the current value at once. Scientific mode waits for the next value, then
// shows 15 significant digits, and 1e-7 shows as 1E-7.
TEST_F(FloatEdit, ValuesFormatsAndScientific) {
  edit_.SetValue("3-4i");
  EXPECT_EQ(Text(), "3.00-4.00i");
  EXPECT_EQ(edit_.CurrentValue().re, 3.0);
  EXPECT_EQ(edit_.CurrentValue().im, -4.0);
  edit_.SetValue("abc");  // does not parse: the text stays
  EXPECT_EQ(Text(), "3.00-4.00i");
  edit_.SetValue("");
  EXPECT_EQ(Text(), "3.00-4.00i");
  edit_.SetReFormat("0.0000");
  EXPECT_EQ(Text(), "3.0000-4.00i");
  // Full precision shows with the next value: one third to 15 digits.
  edit_.SetScientific(true);
  EXPECT_EQ(Text(), "3.0000-4.00i");
  edit_.SetValue("0.333333333333333333");
  EXPECT_EQ(Text(), "0.333333333333333");
  edit_.SetPosition(1e-7);
  EXPECT_EQ(Text(), "1E-7");
}

// "+-" is made only of number characters but is no number, so it reads as 0 and Up steps from
// there to 0.10.
TEST_F(FloatEdit, TextOfNumberCharactersThatIsNoNumberReadsAsZero) {
  edit_.setText("+-");
  EXPECT_EQ(edit_.CurrentValue().re, 0.0);
  EXPECT_EQ(edit_.CurrentValue().im, 0.0);
  Key(edit_, Qt::Key_Up);
  EXPECT_EQ(Text(), "0.10");
}

// Each of the five refused keys beeps once: e, Return, Enter, Space and a. The accepted typing and
// the Backspace add no beeps, so the count stays 5.
TEST_F(FloatEdit, RefusedKeysBeepAndChangeNothing) {
  edit_.setText("12");
  edit_.setCursorPosition(2);
  Key(edit_, Qt::Key_E, "e");
  Key(edit_, Qt::Key_Return, "\r");
  Key(edit_, Qt::Key_Enter, "\r");
  Key(edit_, Qt::Key_Space, " ");
  Key(edit_, Qt::Key_A, "a");
  EXPECT_EQ(Text(), "12");
  EXPECT_EQ(Beeps(), 5);
  Type(edit_, ".5i");
  EXPECT_EQ(Text(), "12.5i");
  Key(edit_, Qt::Key_Backspace, "\b");
  EXPECT_EQ(Text(), "12.5");
  EXPECT_EQ(Beeps(), 5);
}

// Return is swallowed with one beep instead of triggering the default button. The plain QLineEdit
// on the same dialog shows that the setup does press the default button when the key is let
// through.
TEST_F(FloatEdit, EnterDoesNotPressTheDialogsDefaultButton) {
  QDialog dialog;  // shown, since hidden buttons are never pressed
  auto* ok = new QPushButton("OK", &dialog);
  ok->setDefault(true);
  int clicks = 0;
  QObject::connect(ok, &QPushButton::clicked, [&] { ++clicks; });
  auto* edit = new TQrmFloatEdit(&dialog);
  auto* plain = new QLineEdit(&dialog);
  dialog.show();
  Key(*edit, Qt::Key_Return, "\r");
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(Beeps(), 1);
  // The same key in a plain edit does reach the button.
  Key(*plain, Qt::Key_Return, "\r");
  EXPECT_EQ(clicks, 1);
}

// With auto-select on, a focus-in selects the whole text.
TEST_F(FloatEdit, AutoSelectSelectsTheTextOnEntering) {
  EXPECT_TRUE(edit_.AutoSelect());
  edit_.setText("12.5");
  QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
  QApplication::sendEvent(&edit_, &in);
  EXPECT_EQ(edit_.selectedText(), "12.5");
  FocusOut(edit_);
  // Clearing the selection first means the second check sees only what the new focus-in does.
  edit_.deselect();
  edit_.SetAutoSelect(false);
  QFocusEvent again(QEvent::FocusIn, Qt::TabFocusReason);
  QApplication::sendEvent(&edit_, &again);
  EXPECT_FALSE(edit_.hasSelectedText());
}

// Both the Up key and a direct DownClick are refused on a read-only control, each with one beep.
TEST_F(FloatEdit, UpAndDownBeepWhenReadOnly) {
  edit_.setReadOnly(true);
  Key(edit_, Qt::Key_Up);
  edit_.DownClick();
  EXPECT_EQ(Text(), "0.00");
  EXPECT_EQ(Beeps(), 2);
}

// "abc" is refused with a beep. " 25\n" is accepted as 25 once its surrounding whitespace is
// dropped, and it is inserted at the cursor after "1", giving "125".
TEST_F(FloatEdit, PasteTakesNumbersOnlyOnEveryPath) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  edit_.setText("1");
  edit_.setCursorPosition(1);
  clipboard->setText("abc");
  Key(edit_, Qt::Key_V, "\x16", Qt::ControlModifier);
  EXPECT_EQ(Text(), "1");
  EXPECT_EQ(Beeps(), 1);
  clipboard->setText(" 25\n");
  Key(edit_, Qt::Key_V, "\x16", Qt::ControlModifier);
  EXPECT_EQ(Text(), "125");

  // The context menu's Paste follows the same rule.
  std::unique_ptr<QMenu> menu(edit_.CreateNumberContextMenu());
  // The menu's paste action is found by its object name "edit-paste".
  QAction* paste = nullptr;
  for (QAction* a : menu->actions())
    if (a->objectName() == "edit-paste") paste = a;
  ASSERT_NE(paste, nullptr);
  // "x1" is refused, making the second beep. "0" is then inserted at the end, giving "1250".
  clipboard->setText("x1");
  paste->trigger();
  EXPECT_EQ(Text(), "125");
  EXPECT_EQ(Beeps(), 2);
  clipboard->setText("0");
  paste->trigger();
  EXPECT_EQ(Text(), "1250");

  // Dropped text too (the handlers called directly: a sent drop event
  // reaches no widget without a drag in progress).
  TDroppableEdit target;
  // The drop handlers are called directly on this separate edit, whose text is "1".
  target.setText("1");
  QMimeData words;
  words.setText("twelve");
  QDragEnterEvent wordEnter(QPoint(3, 3), Qt::CopyAction, &words, Qt::LeftButton, Qt::NoModifier);
  target.dragEnterEvent(&wordEnter);
  // Non-numeric text is rejected when the drag enters, and dropping it anyway leaves the text
  // unchanged.
  EXPECT_FALSE(wordEnter.isAccepted());
  QDropEvent wordDrop(QPointF(3, 3), Qt::CopyAction, &words, Qt::LeftButton, Qt::NoModifier);
  target.dropEvent(&wordDrop);
  EXPECT_EQ(target.text(), "1");
  QMimeData number;
  number.setText("7");
  QDragEnterEvent numberEnter(QPoint(3, 3), Qt::CopyAction, &number, Qt::LeftButton,
                              Qt::NoModifier);
  target.dragEnterEvent(&numberEnter);
  EXPECT_TRUE(numberEnter.isAccepted());
  // Dropped near the left edge, the 7 lands before the existing 1, giving "71".
  QDropEvent numberDrop(QPointF(1, 3), Qt::CopyAction, &number, Qt::LeftButton, Qt::NoModifier);
  target.dropEvent(&numberDrop);
  EXPECT_EQ(target.text(), "71");
}

// With the editor disabled, the Ctrl+V and Ctrl+X keys change nothing, and the menu disables Paste
// and Cut but keeps Copy enabled.
TEST_F(FloatEdit, CutAndPasteNeedEditorEnabled) {
  edit_.SetEditorEnabled(false);
  edit_.setText("123");
  edit_.selectAll();
  QGuiApplication::clipboard()->setText("9");
  Key(edit_, Qt::Key_V, "\x16", Qt::ControlModifier);
  Key(edit_, Qt::Key_X, "\x18", Qt::ControlModifier);
  EXPECT_EQ(Text(), "123");
  std::unique_ptr<QMenu> menu(edit_.CreateNumberContextMenu());
  for (QAction* a : menu->actions()) {
    const QString name = a->objectName();
    if (name == "edit-paste" || name == "edit-cut") {
      EXPECT_FALSE(a->isEnabled()) << name.toStdString();
    } else if (name == "edit-copy") {
      EXPECT_TRUE(a->isEnabled());
    }
  }
  edit_.SetEditorEnabled(true);
  // The selection from selectAll is still in place, so the cut takes all three digits and puts
  // them on the clipboard.
  Key(edit_, Qt::Key_X, "\x18", Qt::ControlModifier);
  EXPECT_EQ(Text(), "");
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "123");
}

// The values land in the group read back below, which ends in the control's object name.
TEST_F(FloatEdit, SettingsGoToTheSubkeyNamedAfterTheControl) {
  testing::TTempSettings settings;
  {
    TQrmFloatEdit edit;
    edit.setObjectName("EditAlpha");
    edit.SetRegistryPath("\\Software\\Corvanta\\Orbanum\\Page1");
    edit.SetValue("2.5");
    edit.SetIncrement("0.5");
    edit.SetReFormat("0.0");
    edit.WriteToRegistry();  // off: nothing is written
    EXPECT_TRUE(settings.Read()->allKeys().isEmpty());
    edit.SetStoreInRegistry(true);
    edit.SetScientific(true);
  }  // the destructor writes
  // The destructor wrote every property, including the ImFormat still at its default.
  const auto stored = settings.Read();
  stored->beginGroup("Orbanum/Page1/EditAlpha");
  EXPECT_EQ(stored->value("Value").toString(), "2.5");
  EXPECT_TRUE(stored->value("Scientific").toBool());
  EXPECT_EQ(stored->value("ReFormat").toString(), "0.0");
  EXPECT_EQ(stored->value("ImFormat").toString(), "+0.00#i;-0.00#i");
  EXPECT_EQ(stored->value("Increment").toString(), "0.5");

  TQrmFloatEdit again;
  again.setObjectName("EditAlpha");
  again.SetRegistryPath("\\Software\\Corvanta\\Orbanum\\Page1");
  // Loaded reads nothing while storing is off; once it is on, it restores the value, the formats,
  // the increment and the scientific flag.
  again.Loaded();  // off: nothing is read
  EXPECT_EQ(again.text(), "0.00");
  again.SetStoreInRegistry(true);
  again.Loaded();
  EXPECT_TRUE(again.Scientific());
  EXPECT_EQ(again.ReFormat(), "0.0");
  EXPECT_EQ(again.Increment(), "0.5");
  EXPECT_EQ(again.text(), "2.5");
  // Missing values keep what the control has.
  TQrmFloatEdit other;
  // EditBeta has no stored group, so Loaded keeps the control's own value and increment.
  other.setObjectName("EditBeta");
  other.SetRegistryPath("\\Software\\Corvanta\\Orbanum\\Page1");
  other.SetStoreInRegistry(true);
  other.SetValue("4");
  other.Loaded();
  EXPECT_EQ(other.text(), "4.00");
  EXPECT_EQ(other.Increment(), "0.1");
  // Turning storing off keeps this control's destructor from writing EditBeta back to the
  // settings.
  other.SetStoreInRegistry(false);
}

// A directory at the settings file's path makes the write fail.
TEST_F(FloatEdit, AFailingSettingsWriteRaisesButNeverLeavesTheDestructor) {
  testing::TTempSettings settings;
  // A folder where the settings file should be makes the write fail.
  ASSERT_TRUE(QDir().mkpath(settings.FileName()));
  auto edit = std::make_unique<TQrmFloatEdit>();
  edit->setObjectName("EditAlpha");
  edit->SetStoreInRegistry(true);
  // The failing write raises an error whose message contains "Cannot write the settings".
  EXPECT_NE(
      testing::ErrorMessage([&] { edit->WriteToRegistry(); }).find("Cannot write the settings"),
      std::string::npos);
  // reset runs the destructor, which writes again because storing is still on, and no exception
  // may escape it.
  EXPECT_NO_THROW(edit.reset());
}

// A format of literal text alone would replace the edit's number (its text
// is its value): typing waits for a digit placeholder, and when editing
// ends such a format is reported and the format in force shown again.
TEST_F(FloatEdit, AFormatWithoutDigitsNeverReplacesTheNumber) {
  // In the dialog, "abc" typed into the real-part field leaves the edit untouched. When editing
  // ends, the field shows the format in force again and one error is recorded. The quoted literal
  // 'i' fails the same way for the imaginary part. The valid "0.0000" then applies, and OK keeps
  // it, so 2.5 shows as 2.5000.
  edit_.SetValue("2.5");
  dialogs_->OnModal = [&](QWidget& w) {
    auto& form = dynamic_cast<TQrmStepEditForm&>(w);
    form.RealPartEdit->setText("abc");
    EXPECT_EQ(Text(), "2.50");
    EXPECT_EQ(edit_.ReFormat(), "0.00#;-0.00#");
    emit form.RealPartEdit->editingFinished();
    EXPECT_EQ(form.RealPartEdit->text(), "0.00#;-0.00#");
    form.ImagPartEdit->setText("'i'");
    emit form.ImagPartEdit->editingFinished();
    EXPECT_EQ(form.ImagPartEdit->text(), "+0.00#i;-0.00#i");
    form.RealPartEdit->setText("0.0000");
    emit form.RealPartEdit->editingFinished();
    form.OkButton->click();
  };
  edit_.OpenStepEditor();
  EXPECT_EQ(Text(), "2.5000");
  EXPECT_EQ(dialogs_->Errors,
            (std::vector<QString>{"Real part must hold a digit placeholder (0 or #)",
                                  "Imaginary part must hold a digit placeholder (0 or #)"}));
}

// A Ctrl double-click opens the form exactly once. Opening it again while it is active raises an
// error that names the control. Each change applies to the edit at once, and Cancel restores all
// of them.
TEST_F(FloatEdit, CtrlDoubleClickOpensTheNumberPropertiesWhichCancelRestores) {
  edit_.SetValue("2");
  int opened = 0;
  dialogs_->OnModal = [&](QWidget& w) {
    ++opened;
    auto& form = dynamic_cast<TQrmStepEditForm&>(w);
    EXPECT_EQ(form.windowTitle(), "Edit number properties");
    EXPECT_EQ(form.size(), QSize(274, 208));
    EXPECT_EQ(form.RealPartEdit->text(), "0.00#;-0.00#");
    EXPECT_EQ(form.ImagPartEdit->text(), "+0.00#i;-0.00#i");
    EXPECT_EQ(form.IncrementEdit->text(), "0.1");
    EXPECT_FALSE(form.ScientificBox->isChecked());
    EXPECT_TRUE(form.AutoSelectBox->isChecked());
    EXPECT_TRUE(edit_.StepEditorActive());
    EXPECT_EQ(testing::ErrorMessage([&] { edit_.OpenStepEditor(); }),
              "Edit1: Editor is already active!");
    // Changes apply at once.
    form.RealPartEdit->setText("0.0");
    EXPECT_EQ(Text(), "2.0");
    form.ScientificBox->click();
    EXPECT_TRUE(edit_.Scientific());
    // The scientific checkbox disables the real-format field.
    EXPECT_FALSE(form.RealPartEdit->isEnabled());
    form.AutoSelectBox->click();
    EXPECT_FALSE(edit_.AutoSelect());
    form.IncrementEdit->setText("0");
    // Return in the increment field applies the increment, so 0 becomes 1 in both the edit and the
    // field, and focus moves to OK.
    Key(*form.IncrementEdit, Qt::Key_Return, "\r");
    EXPECT_EQ(edit_.Increment(), "1");
    EXPECT_EQ(form.IncrementEdit->text(), "1");
    EXPECT_EQ(form.focusWidget(), form.OkButton);
    form.CancelButton->click();
  };
  CtrlDoubleClick(edit_);
  EXPECT_EQ(opened, 1);
  EXPECT_FALSE(edit_.StepEditorActive());
  EXPECT_EQ(edit_.ReFormat(), "0.00#;-0.00#");
  EXPECT_FALSE(edit_.Scientific());
  EXPECT_TRUE(edit_.AutoSelect());
  EXPECT_EQ(edit_.Increment(), "0.1");
  EXPECT_EQ(Text(), "2.00");

  // OK and the close box keep the changes.
  dialogs_->OnModal = [&](QWidget& w) {
    auto& form = dynamic_cast<TQrmStepEditForm&>(w);
    form.IncrementEdit->setText("0.5");
    // The increment is applied explicitly here, because no Return is pressed before OK.
    form.ApplyIncrement();
    form.OkButton->click();
  };
  edit_.OpenStepEditor();
  EXPECT_EQ(edit_.Increment(), "0.5");
  EXPECT_FALSE(edit_.StepEditorActive());
  dialogs_->OnModal = [&](QWidget& w) {
    auto& form = dynamic_cast<TQrmStepEditForm&>(w);
    form.ImagPartEdit->setText("+0i;-0i");
    // Closing the form with the close box keeps its changes, as OK does.
    form.close();
  };
  edit_.OpenStepEditor();
  EXPECT_EQ(edit_.ImFormat(), "+0i;-0i");
  EXPECT_FALSE(edit_.StepEditorActive());
  // Flushing the deferred deletes removes the closed form, after which the edit has no form
  // children left.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(edit_.findChildren<TQrmStepEditForm*>().isEmpty());
}

// Ctrl is held only on the press and release, and the double-click itself has no modifier, so the
// form must not open. OnModal fails the test if it does.
TEST_F(FloatEdit, PlainClicksDoNotOpenTheNumberProperties) {
  dialogs_->OnModal = [](QWidget&) { ADD_FAILURE() << "opened"; };
  Mouse(edit_, QEvent::MouseButtonPress, Qt::LeftButton, Qt::ControlModifier);
  Mouse(edit_, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::ControlModifier);
  Mouse(edit_, QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::NoModifier);
  Mouse(edit_, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoModifier);
}

}  // namespace
}  // namespace orb
