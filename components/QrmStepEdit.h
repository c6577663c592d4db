// The "Edit number properties" dialog of a float edit (Ctrl + double-click
// on the edit): the display formats, the full-precision switch, the
// auto-select switch and the step. Changes apply to the edit at once; Cancel
// gives it back what it had when the dialog opened.
#pragma once

#include <QDialog>
#include <QPointer>
#include <string>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace orb {

class TQrmFloatEdit;

class TQrmStepEditForm : public QDialog {
  Q_OBJECT

 public:
  // Owned by Edit; frees itself when it closes. Filled from Edit, whose
  // settings it remembers for Cancel.
  explicit TQrmStepEditForm(TQrmFloatEdit& Edit);
  ~TQrmStepEditForm() override;

  QGroupBox* GroupBox1;
  QLabel* Label1;
  QLineEdit* RealPartEdit;
  QLabel* Label2;
  QLineEdit* ImagPartEdit;
  QCheckBox* ScientificBox;
  QCheckBox* AutoSelectBox;
  QGroupBox* GroupBox2;
  QLabel* Label3;
  QLineEdit* IncrementEdit;
  QPushButton* OkButton;
  QPushButton* CancelButton;

  // Out of line: QPointer needs the complete TQrmFloatEdit.
  TQrmFloatEdit* Edit() const;

  // The increment text applied to the edit; the edit's own text of the step
  // comes back into IncrementEdit when it differs (rounding, the zero rule).
  void ApplyIncrement();
  void OkButtonClick();
  void CancelButtonClick();

  // Esc is Cancel.
  void reject() override;

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;
  // Any way of closing ends the edit's StepEditorActive; the close box, like
  // OK, keeps what was changed.
  void closeEvent(QCloseEvent* Event) override;

 private:
  void Release();

  QPointer<TQrmFloatEdit> edit_;
  bool savedAutoSelect_;
  bool savedScientific_;
  std::string savedReFormat_;
  std::string savedImFormat_;
  std::string savedIncrement_;
};

}  // namespace orb
