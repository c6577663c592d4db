/*
 * Lays out a wizard window as a fixed-height header, a stack of pages without tabs and a
 * fixed-height button row, and routes Back and Next through the optional TWizardNavigator, calling
 * the virtual hooks a derived wizard overrides. The first show measures the report tab width and
 * starts the navigator, and each click ends with UpdateButtons so the buttons follow the page. A
 * report is first built into a TWizardReport and then rendered block by block, each block with tab
 * stops widened to fit its cells. The free functions below build the controls of the input,
 * options and chart pages, and TKeptValues holds values that a smaller size cuts from a matrix or
 * vector.
 */
#include "demo/Basic_Wizard.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <span>
#include <string>

#include "components/Colors.h"
#include "components/WaitCursor.h"
#include "components/chart/Chart.h"
#include "components/chart/ChartToolBar.h"
#include "demo/Application.h"
#include "demo/FormStyle.h"

namespace orb {

namespace {

// Title and heading lines are bold and underlined, and a title is also set at 16 points; every
// other style keeps the base font. Column lines get their own colour and all other lines black.
// RenderReport uses this same format both to measure cells and to draw them, so the measured
// widths match what is shown.
QTextCharFormat LineFormat(const QFont& base, TReportLineStyle style) {
  QTextCharFormat f;
  QFont font = base;
  font.setBold(style == rlTitle || style == rlHeading);
  font.setUnderline(style == rlTitle || style == rlHeading);
  if (style == rlTitle) font.setPointSize(16);
  f.setFont(font);
  f.setForeground(style == rlColumns ? ColorFromBGR(0xFF0000) : ColorFromBGR(clBlack));
  return f;
}

// Each stop, in the order given, becomes a left-aligned tab at that position.
QList<QTextOption::Tab> TabList(const std::vector<int>& stops) {
  QList<QTextOption::Tab> tabs;
  for (const int s : stops) tabs.append(QTextOption::Tab(s, QTextOption::LeftTab));
  return tabs;
}

}  // namespace

TfrmBasicWizard::TfrmBasicWizard(QWidget* parent) : QWidget(parent) {
  setObjectName("frmBasicWizard");
  resize(475, 340);
  KeepMinimumSize(this, QSize(450, 300));
  SetPixelFont(this, 14);
  // Set before the first show, because FormShow measures this format to size the tab stops.
  fmtString_ = "0.0000";

  Panel2 = new QWidget(this);
  Panel2->setObjectName("Panel2");
  Panel2->setFixedHeight(41);
  lblHeader = new QLabel(Panel2);
  lblHeader->setObjectName("lblHeader");
  SetPixelFont(lblHeader, 15, true);
  auto* header = new QHBoxLayout(Panel2);
  header->setContentsMargins(10, 0, 10, 0);
  header->addWidget(lblHeader);

  PageControl = new QStackedWidget(this);
  PageControl->setObjectName("PageControl");
  PageControl->setFocusPolicy(Qt::NoFocus);

  Panel1 = new QWidget(this);
  Panel1->setObjectName("Panel1");
  Panel1->setFixedHeight(40);
  // Each footer button is parented to Panel1 and is at least 85 wide.
  auto makeButton = [this](const char* name, const char* caption) {
    auto* b = new QPushButton(QString::fromUtf8(caption), Panel1);
    b->setObjectName(name);
    b->setMinimumWidth(85);
    return b;
  };
  btnHelp = makeButton("btnHelp", "&Help");
  btnBack = makeButton("btnBack", "< &Back");
  btnNext = makeButton("btnNext", "&Next >");
  btnCancel = makeButton("btnCancel", "&Cancel");
  auto* buttons = new QHBoxLayout(Panel1);
  buttons->setContentsMargins(10, 0, 10, 0);
  buttons->setSpacing(0);
  buttons->addWidget(btnHelp);
  // The stretch pushes Back, Next and Cancel to the right edge and leaves Help on the left; the
  // 12-pixel gap then sets Cancel apart from Next.
  buttons->addStretch(1);
  buttons->addWidget(btnBack);
  buttons->addWidget(btnNext);
  buttons->addSpacing(12);
  buttons->addWidget(btnCancel);
  // Help has no handler: the button does nothing.
  connect(btnBack, &QPushButton::clicked, this, &TfrmBasicWizard::btnBackClick);
  connect(btnNext, &QPushButton::clicked, this, &TfrmBasicWizard::btnNextClick);
  connect(btnCancel, &QPushButton::clicked, this, &TfrmBasicWizard::btnCancelClick);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(Panel2);
  // Only the page stack stretches, so the header and the button row keep their fixed heights when
  // the form grows.
  layout->addWidget(PageControl, 1);
  layout->addWidget(Panel1);
}

TfrmBasicWizard::~TfrmBasicWizard() = default;

void TfrmBasicWizard::SetTabStops(QTextCursor& Cursor, int TabCount) const {
  // Only the paragraph under Cursor changes; the positions come from TabCount and the current tab
  // width, so a call before the first show uses the default 70.
  QTextBlockFormat f = Cursor.blockFormat();
  f.setTabPositions(TabList(WizardTabStops(TabCount, tabWidth_)));
  Cursor.setBlockFormat(f);
}

void TfrmBasicWizard::UpdateButtons() {
  // Back needs only the page index, so it is set even when no page scheme is installed; Next asks
  // DataUsable afresh on every call.
  btnBack->setEnabled(PageControl->currentIndex() > 0);
  if (!navigator_) return;
  btnNext->setEnabled(navigator_->NextEnabled(DataUsable()));
  btnNext->setText(QString::fromStdString(navigator_->NextCaption()));
}

void TfrmBasicWizard::FormShow() {
  // Set first, so that the showEvent that may follow cannot run this a second time.
  shown_ = true;
  const QFontMetrics metrics(font());
  // With the default format the measured text is "+0.0000"; WizardTabWidth turns its pixel width
  // into the stop distance.
  tabWidth_ = WizardTabWidth(metrics.horizontalAdvance("+" + QString::fromStdString(fmtString_)));
  if (navigator_) navigator_->Start();
  ShowNavigatorState();
}

void TfrmBasicWizard::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Runs only while no FormShow has happened, so a later show neither measures again nor calls
  // Start again.
  if (!shown_) FormShow();
}

// Pages are numbered in the order they are added, and the indices the scheme returns from Page()
// are used against this order.
QWidget* TfrmBasicWizard::AddPage(const char* Name) {
  auto* page = new QWidget(PageControl);
  page->setObjectName(Name);
  PageControl->addWidget(page);
  return page;
}

// emplace replaces a scheme installed earlier, together with its position.
void TfrmBasicWizard::SetWizardTexts(TWizardTexts Texts) { navigator_.emplace(std::move(Texts)); }

void TfrmBasicWizard::ShowNavigatorState() {
  if (navigator_) {
    // Without a scheme the current page and header are left as they are and only the buttons are
    // updated.
    PageControl->setCurrentIndex(navigator_->Page());
    lblHeader->setText(QString::fromStdString(navigator_->Header()));
  }
  UpdateButtons();
}

void TfrmBasicWizard::btnNextClick() {
  if (!navigator_) return;
  try {
    // The computation and the report can take a while on large data.
    const TWaitCursor wait(this);
    // Taken first, so that DataUsable and the computation below see what was typed into an edit
    // that still has the focus.
    CommitInput();
    // A failed computation leaves the wizard on the options page.
    if (navigator_->NextRecalculates() && navigator_->NextEnabled(DataUsable())) RecalcComponent();
    // DataUsable is evaluated again after RecalcComponent, so its answer can depend on the
    // computation's result.
    const TWizardAction action = navigator_->Next(DataUsable());
    // The new page is shown before the report is built or the chart drawn, so the user sees the
    // target page while it fills.
    ShowNavigatorState();
    if (action == waBuildReport) BuildReport();
    if (action == waDrawChart) DrawChart(navigator_->ChartIndex());
  } catch (...) {
    HandleException();
  }
  // Runs after a failure too, so the buttons match whichever page the wizard ended on.
  UpdateButtons();
}

void TfrmBasicWizard::btnBackClick() {
  if (!navigator_) return;
  try {
    // Back commits no input and recomputes nothing; only a chart page is redrawn on arrival.
    const TWizardAction action = navigator_->Back();
    ShowNavigatorState();
    if (action == waDrawChart) DrawChart(navigator_->ChartIndex());
  } catch (...) {
    HandleException();
  }
  UpdateButtons();
}

void TfrmBasicWizard::btnCancelClick() { close(); }

void TfrmBasicWizard::WriteReport(QTextEdit& RichEdit,
                                  const std::function<void(TWizardReport&)>& Build) const {
  // The view is disabled and emptied before Build runs, so no old report stays on screen while the
  // new one is built.
  RichEdit.setEnabled(false);
  RichEdit.clear();
  TWizardReport report;
  // The guard enables the view again on every exit, including the rethrow below.
  const auto enable = qScopeGuard([&RichEdit] { RichEdit.setEnabled(true); });
  try {
    Build(report);
  } catch (...) {
    // The lines written before the failure are rendered, and the same exception then goes on to
    // the caller.
    RenderReport(RichEdit, report);
    throw;
  }
  RenderReport(RichEdit, report);
}

void TfrmBasicWizard::RenderReport(QTextEdit& RichEdit, const TWizardReport& Report) const {
  RichEdit.clear();
  QTextCursor cursor(RichEdit.document());
  const QFont base = RichEdit.font();
  // Columns wider than TabWidth in the report's font get wider stops, so
  // that no cell runs into the next column.
  const TReportMeasure measure = [&base](TReportLineStyle style, std::string_view cell) {
    // Each cell is measured in its line's own format, so a 16-point title line can need wider
    // stops than body text.
    const QFontMetrics metrics(LineFormat(base, style).font());
    return metrics.horizontalAdvance(
        QString::fromUtf8(cell.data(), static_cast<qsizetype>(cell.size())));
  };
  bool first = true;
  for (const TReportBlock& block : Report.Blocks) {
    QTextBlockFormat paragraph;
    // All lines of a block share one paragraph format, so their columns line up on the same stops.
    paragraph.setTabPositions(TabList(FittedTabStops(block, tabWidth_, measure)));
    for (const TReportLine& line : block.Lines) {
      // The cleared document still holds one empty paragraph; the first line reuses it instead of
      // inserting another, so the report does not begin with a blank line.
      if (first)
        cursor.setBlockFormat(paragraph);
      else
        cursor.insertBlock(paragraph);
      first = false;
      cursor.insertText(QString::fromStdString(line.Text), LineFormat(base, line.Style));
    }
  }
  // Leaves the view scrolled to the top of the report.
  RichEdit.moveCursor(QTextCursor::Start);
}

QTextEdit* NewReportView(QWidget* Parent) {
  auto* edit = new QTextEdit(Parent);
  edit->setObjectName("RichEdit");
  edit->setFrameShape(QFrame::NoFrame);
  edit->setReadOnly(true);
  edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  edit->setLineWrapMode(QTextEdit::NoWrap);
  SetPixelFont(edit, 15);
  SetTextColor(edit, clBlack);
  FillWithChild(Parent, edit);
  return edit;
}

}  // namespace orb

namespace orb {

// Example: with 5×2 data and no earlier call, rows_ is -1, so kept takes all 5 rows and a resize
// to 3×2 leaves Data 3×2. A later resize to 5×2 finds Data still in the shape last given, so kept
// stays 5×2, its first 3 rows take Data's present values, and rows 3 and 4 come back from kept.
void TKeptValues::Resize(TQrm& Data, int Rows, int Cols) {
  TQrm& kept = keptQrm_;
  // A shape or complex flag other than the one last given means the data were replaced since, so
  // the kept values give way to a copy of the new data.
  if (Data.Rows() != rows_ || Data.Cols() != cols_ || Data.Complex() != kept.Complex()) {
    kept.Assign(Data);
  } else {
    // Grown to cover both extents before copying, so each row of Data fits inside kept; kept
    // values beyond Data's extent stay untouched.
    kept.Resize(std::max(kept.Rows(), Data.Rows()), std::max(kept.Cols(), Data.Cols()));
    for (int r = 0; r < Data.Rows(); ++r) {
      const std::span<const double> from = Data.Row(r);
      std::copy(from.begin(), from.end(), kept.Row(r).begin());
    }
  }
  // A resized copy goes into Data, so kept itself keeps its full extent for later calls.
  TQrm resized;
  resized.Assign(kept);
  resized.Resize(Rows, Cols);
  Data.Assign(resized);
  rows_ = Rows;
  cols_ = Cols;
}

// The same scheme for a vector, with rows_ holding the length last given; cols_ plays no part
// here.
void TKeptValues::Resize(TVec& Data, int Length) {
  TVec& kept = keptVec_;
  if (Data.Length() != rows_ || Data.Complex() != kept.Complex()) {
    kept.Assign(Data);
  } else {
    if (kept.Length() < Data.Length()) kept.Resize(Data.Length(), true);
    const std::span<const double> from = Data.Doubles();
    std::copy(from.begin(), from.end(), kept.Doubles().begin());
  }
  TVec resized;
  resized.Assign(kept);
  resized.Resize(Length, true);
  Data.Assign(resized);
  rows_ = Length;
}

QString CountText(int Count) { return QString::fromStdString(std::to_string(Count)); }

QLineEdit* NewWizardEdit(const char* Name, const QString& Text, QWidget* Parent) {
  auto* e = new QLineEdit(Text, Parent);
  e->setObjectName(Name);
  e->setFixedWidth(90);
  return e;
}

QPushButton* NewWizardEditButton(const char* Name, bool TabStop, QWidget* Parent) {
  auto* b = new QPushButton("Edit", Parent);
  b->setObjectName(Name);
  b->setFixedWidth(90);
  if (!TabStop) b->setFocusPolicy(Qt::ClickFocus);
  return b;
}

void AddLabelledRow(QGridLayout* Grid, const char* Label, QWidget* Control) {
  const int row = Grid->rowCount();
  Grid->addWidget(new QLabel(QString::fromUtf8(Label)), row, 0);
  Grid->addWidget(Control, row, 1, Qt::AlignLeft);
  // Column 2 takes all extra width, so the label and the control stay packed to the left.
  Grid->setColumnStretch(2, 1);
}

void StackGroups(QWidget* Page, std::initializer_list<QGroupBox*> Groups) {
  auto* layout = new QVBoxLayout(Page);
  layout->setContentsMargins(10, 6, 10, 6);
  for (QGroupBox* g : Groups) layout->addWidget(g);
  // The stretch below the groups keeps them at the top of the page.
  layout->addStretch(1);
}

QGroupBox* NewSectionsGroup(const char* Caption, QWidget* Page) {
  auto* group = new QGroupBox(QString::fromUtf8(Caption), Page);
  // This vertical layout is the one AddSectionBox appends to; the group then becomes the page's
  // only stacked group.
  new QVBoxLayout(group);
  StackGroups(Page, {group});
  return group;
}

QCheckBox* AddSectionBox(QGroupBox* Group, const char* Name, const char* Text) {
  auto* c = new QCheckBox(QString::fromUtf8(Text), Group);
  c->setObjectName(Name);
  c->setChecked(true);
  // Appends to the layout that NewSectionsGroup gave the group.
  Group->layout()->addWidget(c);
  return c;
}

void FillChartPage(QWidget* Page, TChartToolBar*& ToolBar, TChart*& Chart, const char* ChartName) {
  Chart = new TChart(Page);
  Chart->setObjectName(ChartName);
  Chart->SetColor(ColorFromBGR(clSilver));
  // The tool bar works on this chart, and the chart takes all the height below it.
  ToolBar = new TChartToolBar(Page, Chart);
  ToolBar->setObjectName("TeeCommander1");
  ToolBar->ButtonPrint()->hide();
  ToolBar->ButtonSave()->hide();
  auto* layout = new QVBoxLayout(Page);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(ToolBar);
  layout->addWidget(Chart, 1);
}

void ResetWizardChart(TChart& Chart) {
  Chart.FreeAllSeries();
  // Each chart sets the ticks and room it needs.
  for (TChartAxis* axis : {&Chart.LeftAxis(), &Chart.BottomAxis()}) {
    axis->SetAutomatic(true);
    axis->SetIncrement(0);
    axis->SetMinimumOffset(0);
    axis->SetMaximumOffset(0);
  }
}

void EmbedWizard(TfrmBasicWizard& Wizard, QWidget& Area) {
  // The Qt::Widget flag turns the wizard from a window into a plain child of Area.
  Wizard.setParent(&Area, Qt::Widget);
  Wizard.btnCancel->hide();
  auto* layout = new QVBoxLayout(&Area);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(&Wizard);
}

}  // namespace orb
