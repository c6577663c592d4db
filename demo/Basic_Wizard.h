// The frame of the program's statistics wizards: a bold header line, pages
// without tabs, and Help, Back, Next and Cancel below them. It keeps the
// number format of the reports and the distance of their tab stops, renders
// a report into a rich-text view, and drives the page scheme of
// TWizardNavigator through the hooks a wizard overrides.
//
// A wizard is a plain widget: shown on its own it is a window, and a page
// can hold it as a child (hiding Cancel).
#pragma once

#include <QWidget>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>

#include "demo/WizardNavigation.h"
#include "demo/WizardReport.h"
#include "numeric/Orbanum.h"
#include "numeric/Qrm.h"

class QCheckBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTextCursor;
class QTextEdit;

namespace orb {

class TfrmBasicWizard : public QWidget {
  Q_OBJECT

 public:
  explicit TfrmBasicWizard(QWidget* parent = nullptr);
  ~TfrmBasicWizard() override;

  QWidget* Panel2 = nullptr;  // the header, 41 high
  QLabel* lblHeader = nullptr;
  // The pages, whose tabs are never shown.
  QStackedWidget* PageControl = nullptr;
  QWidget* Panel1 = nullptr;  // the buttons, 40 high
  QPushButton* btnHelp = nullptr;
  QPushButton* btnBack = nullptr;
  QPushButton* btnNext = nullptr;
  QPushButton* btnCancel = nullptr;

  // The number format of every value in the reports, "0.0000" at creation.
  const std::string& FmtString() const { return fmtString_; }
  void SetFmtString(std::string Value) { fmtString_ = std::move(Value); }
  // The distance of the reports' tab stops, computed at the first show from
  // the width of "+" followed by FmtString in the form's font; a later
  // format does not change it.
  int TabWidth() const { return tabWidth_; }
  // The paragraph at Cursor gets TabCount stops: 0, TabWidth, 2·TabWidth...
  void SetTabStops(QTextCursor& Cursor, int TabCount) const;

  // Back enabled beyond the first page; with the page scheme also Next's
  // state and caption.
  virtual void UpdateButtons();

  // The first show (also run by the first showEvent, once per instance):
  // TabWidth, then with the page scheme the first page and its header.
  virtual void FormShow();

  // The page scheme, when the wizard installed one.
  const TWizardNavigator* Navigator() const { return navigator_ ? &*navigator_ : nullptr; }

 public slots:
  // With the page scheme: on to the next page, computing, reporting or
  // drawing as the scheme says; a failure is shown to the user.
  virtual void btnNextClick();
  virtual void btnBackClick();
  // Closes the form.
  void btnCancelClick();

 protected:
  void showEvent(QShowEvent* event) override;

  // A new page of PageControl with this object name.
  QWidget* AddPage(const char* Name);
  // Installs the page scheme of a wizard.
  void SetWizardTexts(TWizardTexts Texts);
  // The page and header the scheme is on, then UpdateButtons.
  void ShowNavigatorState();

  // ---- the hooks of the page scheme
  // Whether Next may leave the input page.
  virtual bool DataUsable() const { return false; }
  // Applies input that is typed but not yet taken (an edit still focused).
  virtual void CommitInput() {}
  // The component's computation, run by Next on the options page before the
  // page changes.
  virtual void RecalcComponent() {}
  virtual void BuildReport() {}
  virtual void DrawChart(int /*ChartIndex*/) {}

  // Fills RichEdit with the report that Build writes: disabled, cleared,
  // black plain text, the report's lines in their styles and tab stops, and
  // enabled again. When Build fails, what it wrote before is shown and the
  // exception goes on.
  void WriteReport(QTextEdit& RichEdit, const std::function<void(TWizardReport&)>& Build) const;
  void RenderReport(QTextEdit& RichEdit, const TWizardReport& Report) const;

 private:
  std::string fmtString_;
  int tabWidth_ = 70;
  bool shown_ = false;
  std::optional<TWizardNavigator> navigator_;
};

class TChart;
class TChartToolBar;

// The chart page of a wizard: the chart tool bar (without print and save)
// on top of a client-filling chart that is two-dimensional and silver.
void FillChartPage(QWidget* Page, TChartToolBar*& ToolBar, TChart*& Chart, const char* ChartName);

// The values that a smaller size drops from a wizard's data, kept so that a
// later larger size brings them back: rows set to 0 and then to the old
// count again give the data as they were. A resize takes the data's present
// values over the kept ones. What is kept belongs to the data this store
// last shaped; data that took another shape meanwhile (the value editor, a
// page loading a file) are new data, and what was kept of the old is
// forgotten. One store serves one matrix or one vector.
class TKeptValues {
 public:
  void Resize(TQrm& Data, int Rows, int Cols);
  void Resize(TVec& Data, int Length);

 private:
  TQrm keptQrm_;
  TVec keptVec_;
  int rows_ = -1;  // the shape last given
  int cols_ = -1;
};

// ---- the controls of the wizards' input and options pages

// A row or column count as the input pages show it.
QString CountText(int Count);

// An edit of the input page (90 wide).
QLineEdit* NewWizardEdit(const char* Name, const QString& Text, QWidget* Parent);
// An "Edit" button that opens the value editor. Without TabStop it is left
// out of the tab order but still takes the focus when clicked, so that a
// count being typed is applied before the editor opens.
QPushButton* NewWizardEditButton(const char* Name, bool TabStop, QWidget* Parent);
// A row of Grid: the label, then the control.
void AddLabelledRow(QGridLayout* Grid, const char* Label, QWidget* Control);
// The page's group boxes one below the other, from the top.
void StackGroups(QWidget* Page, std::initializer_list<QGroupBox*> Groups);
// A group of report-section check boxes; AddSectionBox appends a checked
// box to it.
QGroupBox* NewSectionsGroup(const char* Caption, QWidget* Page);
QCheckBox* AddSectionBox(QGroupBox* Group, const char* Name, const char* Text);

// Before a chart is drawn: its series freed, both axes automatic.
void ResetWizardChart(TChart& Chart);

// A rich-text report view as the wizards' report pages have it: read-only,
// no border, both scroll bars, no word wrap.
QTextEdit* NewReportView(QWidget* Parent);

// A wizard shown inside a page: Area's only child, filling it, without a
// window frame of its own and without Cancel (the page has nothing to close).
void EmbedWizard(TfrmBasicWizard& Wizard, QWidget& Area);

}  // namespace orb
