/*
 * Builds and runs the number-properties dialog of a float edit, as a child of that edit that
 * deletes itself on close. The constructor records the edit's auto-select, scientific, format and
 * increment settings and fills the fields without firing their change handlers. It then connects
 * the fields so that most changes reach the edit at once. OK and the close box keep what was
 * applied, while Cancel and Escape put the recorded values back before closing. Close and
 * destruction both call Release, which clears the edit's stepEditorActive_, and each handler
 * checks edit_ before using it.
 */
#include "components/QrmStepEdit.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "components/ExceptionHandler.h"
#include "components/FormStyle.h"
#include "components/QrmComCtrls.h"
#include "components/SettingRules.h"

namespace orb {

namespace {

QString Q(const std::string& S) { return QString::fromStdString(S); }

}  // namespace

TQrmFloatEdit* TQrmStepEditForm::Edit() const { return edit_; }

// The parent is the edit, so the dialog is destroyed with the edit at the latest. The saved values
// are read here, before any field can apply a change.
TQrmStepEditForm::TQrmStepEditForm(TQrmFloatEdit& Edit)
    : QDialog(&Edit),
      GroupBox1(new QGroupBox("Number formating", this)),
      Label1(new QLabel("Real part:", GroupBox1)),
      RealPartEdit(new QLineEdit(GroupBox1)),
      Label2(new QLabel("Imaginary part:", GroupBox1)),
      ImagPartEdit(new QLineEdit(GroupBox1)),
      ScientificBox(new QCheckBox("Scientific", GroupBox1)),
      AutoSelectBox(new QCheckBox("Auto select", GroupBox1)),
      GroupBox2(new QGroupBox("Up/Down step size", this)),
      Label3(new QLabel("Increment:", GroupBox2)),
      IncrementEdit(new QLineEdit(GroupBox2)),
      OkButton(new QPushButton("OK", this)),
      CancelButton(new QPushButton("Cancel", this)),
      edit_(&Edit),
      savedAutoSelect_(Edit.AutoSelect()),
      savedScientific_(Edit.Scientific()),
      savedReFormat_(Edit.ReFormat()),
      savedImFormat_(Edit.ImFormat()),
      savedIncrement_(Edit.Increment()) {
  setObjectName("StepEditForm");
  setWindowTitle("Edit number properties");
  // Closing deletes the dialog, so closeEvent and then the destructor both reach Release.
  setAttribute(Qt::WA_DeleteOnClose);
  SetPixelFont(this, 11);

  RealPartEdit->setObjectName("RealPartEdit");
  ImagPartEdit->setObjectName("ImagPartEdit");
  ScientificBox->setObjectName("ScientificBox");
  AutoSelectBox->setObjectName("AutoSelectBox");
  IncrementEdit->setObjectName("IncrementEdit");
  OkButton->setObjectName("OkButton");
  CancelButton->setObjectName("CancelButton");
  RealPartEdit->setToolTip("Formatting of the real part of the complex number");
  ImagPartEdit->setToolTip("Formatting of the imaginary part of the complex number");
  ScientificBox->setToolTip("Use full precision");
  AutoSelectBox->setToolTip("Auto selects text when the control gets focus");
  IncrementEdit->setToolTip("Complex/real increment");

  auto* formats = new QGridLayout(GroupBox1);
  formats->addWidget(Label1, 0, 0);
  formats->addWidget(RealPartEdit, 0, 1);
  formats->addWidget(Label2, 1, 0);
  formats->addWidget(ImagPartEdit, 1, 1);
  auto* switches = new QHBoxLayout;
  switches->addWidget(ScientificBox);
  switches->addWidget(AutoSelectBox);
  switches->addStretch(1);
  formats->addLayout(switches, 2, 0, 1, 2);
  auto* step = new QGridLayout(GroupBox2);
  step->addWidget(Label3, 0, 0);
  step->addWidget(IncrementEdit, 0, 1);
  // Both label columns as wide, so that the edits line up.
  const int labels = std::max(Label2->sizeHint().width(), Label3->sizeHint().width());
  formats->setColumnMinimumWidth(0, labels);
  step->setColumnMinimumWidth(0, labels);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(OkButton);
  buttons->addWidget(CancelButton);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(GroupBox1);
  layout->addWidget(GroupBox2);
  layout->addStretch(1);
  layout->addLayout(buttons);
  // A dialog border: the client keeps its designed size.
  setFixedSize(274, 208);

  // Filled without the change handlers: nothing is applied by opening.
  {
    const QSignalBlocker b1(RealPartEdit), b2(ImagPartEdit), b3(IncrementEdit);
    RealPartEdit->setText(Q(Edit.ReFormat()));
    ImagPartEdit->setText(Q(Edit.ImFormat()));
    IncrementEdit->setText(Q(Edit.Increment()));
  }
  // setChecked does not emit clicked, so setting the check boxes here applies nothing either.
  ScientificBox->setChecked(Edit.Scientific());
  RealPartEdit->setEnabled(!Edit.Scientific());
  ImagPartEdit->setEnabled(!Edit.Scientific());
  AutoSelectBox->setChecked(Edit.AutoSelect());

  // A format applies as it is typed once it shows digits: the edit's text is
  // its value, and a format of literal text only would replace the number.
  // When editing finishes such a text is reported and the format in force
  // shown again.
  connect(RealPartEdit, &QLineEdit::textChanged, this, Guarded([this] {
            const std::string f = RealPartEdit->text().toStdString();
            if (edit_ && FormatShowsDigits(f)) edit_->SetReFormat(f);
          }));
  connect(ImagPartEdit, &QLineEdit::textChanged, this, Guarded([this] {
            const std::string f = ImagPartEdit->text().toStdString();
            if (edit_ && FormatShowsDigits(f)) edit_->SetImFormat(f);
          }));
  connect(RealPartEdit, &QLineEdit::editingFinished, this, Guarded([this] {
            FinishFormatText(*RealPartEdit, "Real part", edit_ ? edit_->ReFormat() : "");
          }));
  connect(ImagPartEdit, &QLineEdit::editingFinished, this, Guarded([this] {
            FinishFormatText(*ImagPartEdit, "Imaginary part", edit_ ? edit_->ImFormat() : "");
          }));
  // While Scientific is on, both format edits are disabled, the same as at opening.
  connect(ScientificBox, &QCheckBox::clicked, this, Guarded([this] {
            const bool on = ScientificBox->isChecked();
            RealPartEdit->setEnabled(!on);
            ImagPartEdit->setEnabled(!on);
            if (edit_) edit_->SetScientific(on);
          }));
  connect(AutoSelectBox, &QCheckBox::clicked, this, Guarded([this] {
            if (edit_) edit_->SetAutoSelect(AutoSelectBox->isChecked());
          }));
  // Only IncrementEdit is filtered: its text applies when it loses focus or gets Enter, not as it
  // is typed like the formats.
  IncrementEdit->installEventFilter(this);
  // Enter in a format edit closes as OK does; in IncrementEdit it applies
  // the step and moves on to OK (see eventFilter).
  OkButton->setDefault(true);
  connect(OkButton, &QPushButton::clicked, this, Guarded([this] { OkButtonClick(); }));
  connect(CancelButton, &QPushButton::clicked, this, Guarded([this] { CancelButtonClick(); }));
}

TQrmStepEditForm::~TQrmStepEditForm() { Release(); }

void TQrmStepEditForm::Release() {
  if (edit_) edit_->stepEditorActive_ = false;
}

// The edit may reshape the increment it is given. The field is rewritten only when the edit's text
// differs, which spares a textChanged that changes nothing.
void TQrmStepEditForm::ApplyIncrement() {
  if (!edit_) return;
  edit_->SetIncrement(IncrementEdit->text().toStdString());
  const QString shown = Q(edit_->Increment());
  if (shown != IncrementEdit->text()) IncrementEdit->setText(shown);
}

// Clicking OK takes the focus, so a pending increment has already been applied by the focus-out
// filter; OK itself only closes.
void TQrmStepEditForm::OkButtonClick() { close(); }

// Puts back all five values recorded by the constructor, whatever was applied since, and then
// closes.
void TQrmStepEditForm::CancelButtonClick() {
  if (edit_) {
    edit_->SetAutoSelect(savedAutoSelect_);
    edit_->SetScientific(savedScientific_);
    edit_->SetReFormat(savedReFormat_);
    edit_->SetImFormat(savedImFormat_);
    edit_->SetIncrement(savedIncrement_);
  }
  close();
}

// Escape and any other rejection of the dialog act as Cancel.
void TQrmStepEditForm::reject() { CancelButtonClick(); }

bool TQrmStepEditForm::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == IncrementEdit) {
    // Leaving the field applies the increment, and the event still passes on.
    if (Event->type() == QEvent::FocusOut) {
      ApplyIncrement();
    } else if (Event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(Event)->key();
      // Returning true swallows the key, so the default OK button does not also take the Enter and
      // close the dialog.
      if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        ApplyIncrement();
        OkButton->setFocus();
        return true;
      }
    }
  }
  return QDialog::eventFilter(Watched, Event);
}

void TQrmStepEditForm::closeEvent(QCloseEvent* Event) {
  // Not QDialog's: that would reject, and the close box is no Cancel.
  Release();
  // Accepting lets the close go ahead, and WA_DeleteOnClose then deletes the dialog.
  Event->accept();
}

}  // namespace orb
