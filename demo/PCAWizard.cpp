/*
 * A four-page PCA wizard. Page 0 takes the data matrix size, its values, the matrix type and the
 * number format; page 1 picks the report sections; pages 2 and 3 show the text report and the
 * charts. The inputs act directly on the form's TQrmPCA (its data and mode), and RecalcComponent,
 * BuildReport and DrawChart read their results back from it. Each signal handler is wrapped in
 * Guarded. Updates of the edits made from code run under QSignalBlocker.
 */
#include "demo/PCAWizard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTextEdit>
#include <QVBoxLayout>
#include <string>

#include "components/Colors.h"
#include "components/OrbanumEdit.h"
#include "components/OrbanumTee.h"
#include "components/SettingRules.h"
#include "components/chart/BoxSeries.h"
#include "components/chart/Chart.h"
#include "components/chart/ChartToolBar.h"
#include "components/chart/StandardSeries.h"
#include "demo/Application.h"
#include "numeric/Orbanum.h"
#include "statcomponents/StatTools.h"
#include "statistics/Descriptive.h"

namespace orb {

TfrmPCAWiz::TfrmPCAWiz(QWidget* parent) : TfrmBasicWizard(parent) {
  setObjectName("frmPCAWiz");
  setWindowTitle("frmPCAWiz");
  resize(544, 377);
  QrmPCA = new TQrmPCA(this);
  QrmPCA->setObjectName("QrmPCA");

  // ---- page 0
  tsInputData = AddPage("tsInputData");
  GroupBox1 = new QGroupBox(" Define data matrix", tsInputData);
  EditCols = NewWizardEdit("EditCols", QString(), GroupBox1);
  EditRows = NewWizardEdit("EditRows", QString(), GroupBox1);
  BtnEditData = NewWizardEditButton("BtnEditData", true, GroupBox1);
  CBoxPCAMode = new QComboBox(GroupBox1);
  CBoxPCAMode->setObjectName("CBoxPCAMode");
  // The item order must match TPCAMode, because CBoxPCAModeChange casts the index to the mode and
  // FormShow sets the mode as the index.
  CBoxPCAMode->addItems({"Correlation matrix", "Variance-covariance matrix"});
  auto* g1 = new QGridLayout(GroupBox1);
  AddLabelledRow(g1, "Number of variables (columns) : ", EditCols);
  AddLabelledRow(g1, "Number of observables (rows) :", EditRows);
  AddLabelledRow(g1, "Data : ", BtnEditData);
  AddLabelledRow(g1, "Matrix type : ", CBoxPCAMode);

  GroupBox2 = new QGroupBox(" Additional settings ", tsInputData);
  EditFmtString = NewWizardEdit("EditFmtString", QString(), GroupBox2);
  auto* g2 = new QGridLayout(GroupBox2);
  AddLabelledRow(g2, "Format string : ", EditFmtString);

  StackGroups(tsInputData, {GroupBox1, GroupBox2});

  // ---- page 1
  tsReportConfig = AddPage("tsReportConfig");
  GroupBox3 = NewSectionsGroup("Text reports : ", tsReportConfig);
  ChkBoxDescStat = AddSectionBox(GroupBox3, "ChkBoxDescStat", "Descriptive statistics");
  ChkBoxCorrQrm = AddSectionBox(GroupBox3, "ChkBoxCorrQrm", "Correlation matrix");
  ChkBoxEigValues = AddSectionBox(GroupBox3, "ChkBoxEigValues", "Eigenvalues");
  ChkBoxPrinComp = AddSectionBox(GroupBox3, "ChkBoxPrinComp", "Principal components");
  ChkBoxZScores = AddSectionBox(GroupBox3, "ChkBoxZScores", "Z Scores");
  ChkBoxBarlett = AddSectionBox(GroupBox3, "ChkBoxBarlett", "Barlett test for dimensinality");

  // ---- pages 2 and 3
  tsTextReport = AddPage("tsTextReport");
  RichEdit = NewReportView(tsTextReport);
  tsChart = AddPage("tsChart");
  FillChartPage(tsChart, TeeCommander1, Chart, "Chart");

  connect(EditCols, &QLineEdit::editingFinished, this, Guarded([this] { EditColsChange(); }));
  connect(EditRows, &QLineEdit::editingFinished, this, Guarded([this] { EditRowsChange(); }));
  connect(BtnEditData, &QPushButton::clicked, this, Guarded([this] { BtnEditDataClick(); }));
  // textEdited fires only when the user edits, not on setText. Each keystroke applies the format
  // once it shows digits, and editingFinished then reports a rejected text.
  connect(EditFmtString, &QLineEdit::textEdited, this, Guarded([this] { EditFmtStringChange(); }));
  connect(EditFmtString, &QLineEdit::editingFinished, this,
          Guarded([this] { FinishFormatText(*EditFmtString, "Format string", FmtString()); }));
  connect(CBoxPCAMode, &QComboBox::activated, this, Guarded([this] { CBoxPCAModeChange(); }));

  SetWizardTexts({"Step 1 : Define data", "Step 2 : Define PCA reports", "PCA : text reports",
                  "PCA : Charts", 4});
}

TfrmPCAWiz::~TfrmPCAWiz() = default;

void TfrmPCAWiz::FormShow() {
  TfrmBasicWizard::FormShow();
  ShowCounts();
  // Blocked so that showing the stored format and mode does not run their change handlers.
  const QSignalBlocker b1(EditFmtString), b2(CBoxPCAMode);
  EditFmtString->setText(QString::fromStdString(FmtString()));
  CBoxPCAMode->setCurrentIndex(QrmPCA->PCAMode());
  UpdateButtons();
}

TPCAReportOptions TfrmPCAWiz::ReportOptions() const {
  TPCAReportOptions o;
  o.DescStat = ChkBoxDescStat->isChecked();
  o.CorrQrm = ChkBoxCorrQrm->isChecked();
  o.EigValues = ChkBoxEigValues->isChecked();
  o.PrinComp = ChkBoxPrinComp->isChecked();
  o.ZScores = ChkBoxZScores->isChecked();
  o.Barlett = ChkBoxBarlett->isChecked();
  return o;
}

void TfrmPCAWiz::ShowCounts() {
  // Blocked so that rewriting the counts emits nothing from the edits.
  const QSignalBlocker b1(EditCols), b2(EditRows);
  EditCols->setText(CountText(QrmPCA->Data().Cols()));
  EditRows->setText(CountText(QrmPCA->Data().Rows()));
}

void TfrmPCAWiz::EditColsChange() {
  TQrm& data = QrmPCA->Data();
  int cols = 0;
  // ParseWizardCount is given the other dimension. The matrix is resized only for a valid count
  // that differs from the current one. ShowCounts then resets the edit to the actual size, so a
  // rejected entry is undone.
  if (ParseWizardCount(EditCols->text().toStdString(), data.Rows(), cols) && cols != data.Cols())
    kept_.Resize(data, data.Rows(), cols);
  ShowCounts();
  UpdateButtons();
}

void TfrmPCAWiz::EditRowsChange() {
  TQrm& data = QrmPCA->Data();
  int rows = 0;
  if (ParseWizardCount(EditRows->text().toStdString(), data.Cols(), rows) && rows != data.Rows())
    kept_.Resize(data, rows, data.Cols());
  ShowCounts();
  UpdateButtons();
}

void TfrmPCAWiz::CommitInput() {
  // Applies counts typed but not yet confirmed by editingFinished. The text is compared with the
  // matrix size, so an unchanged edit resizes nothing.
  if (EditCols->text() != CountText(QrmPCA->Data().Cols())) EditColsChange();
  if (EditRows->text() != CountText(QrmPCA->Data().Rows())) EditRowsChange();
}

void TfrmPCAWiz::BtnEditDataClick() {
  CommitInput();
  // The counts and buttons are refreshed after the viewer returns, from the matrix as it then
  // stands.
  ViewValues(QrmPCA->Data(), "Editinig data...", true, true);
  ShowCounts();
  UpdateButtons();
}

void TfrmPCAWiz::EditFmtStringChange() {
  // A format without digits would write every number of the report as its
  // text; such a text is reported when editing finishes.
  const std::string format = EditFmtString->text().toStdString();
  if (FormatShowsDigits(format)) SetFmtString(format);
}

void TfrmPCAWiz::CBoxPCAModeChange() {
  // currentIndex is -1 when the box has no item, and the mode then stays unchanged.
  if (CBoxPCAMode->currentIndex() >= 0)
    QrmPCA->SetPCAMode(static_cast<TPCAMode>(CBoxPCAMode->currentIndex()));
}

bool TfrmPCAWiz::DataUsable() const {
  // The product is taken in long long so it cannot overflow int. The data are usable only when it
  // is positive; for example, 0 rows by 5 columns gives 0 and is not usable.
  return static_cast<long long>(QrmPCA->Data().Rows()) * QrmPCA->Data().Cols() > 0;
}

void TfrmPCAWiz::RecalcComponent() { QrmPCA->Recalc(); }

void TfrmPCAWiz::BuildReport() {
  // The options are read from the check boxes before WriteReport runs, and the callback builds
  // into the report that WriteReport hands it.
  const TPCAReportOptions options = ReportOptions();
  WriteReport(*RichEdit, [&](TWizardReport& report) {
    BuildPCAReport(*QrmPCA, options, FmtString(), report);
  });
}

void TfrmPCAWiz::DrawChart(int ChartIndex) {
  TChart& chart = *Chart;
  ResetWizardChart(chart);
  TChartAxis& left = chart.LeftAxis();
  TChartAxis& bottom = chart.BottomAxis();
  const TQrm& data = QrmPCA->Data();

  // Index 3 draws a box plot of each column; any other index draws the scree plot.
  if (ChartIndex == 3) {
    chart.Title().SetCaption("Box plot");
    chart.Legend().SetVisible(false);
    left.Title().SetCaption("Values");
    bottom.Title().SetCaption("Group (Column)");
    bottom.SetIncrement(1);  // the boxes stand at the column numbers
    TVec column;
    // A matrix without rows gets no boxes.
    for (int i = 0; i < data.Cols() && data.Rows() > 0; ++i) {
      auto* s = new TBoxSeries(&chart);
      s->SetTitle("Column" + CountText(i));
      s->SetPosition(i);
      s->Pointer().Brush().SetColor(ColorFromBGR(0xFFFF));
      s->Pen().SetColor(ColorFromBGR(0xFF));
      s->SetSeriesColor(ColorFromBGR(0xFF));
      s->SetParentChart(&chart);
      column.GetCol(data, i);
      column.SortAscend();
      DrawValues(column, *s, false, 0, 1);
    }
    return;
  }
  chart.Title().SetCaption("Scree plot");
  chart.Legend().SetVisible(true);
  left.Title().SetCaption("Percentage");
  // The left axis is fixed to 0..100 instead of scaling to the values.
  left.SetAutomatic(false);
  left.SetMinMax(0, 100);
  bottom.Title().SetCaption("Eigenvalue");
  bottom.SetIncrement(1);  // the bars stand at the component numbers
  auto* bars = new TBarSeries(&chart);
  bars->SetTitle("Eigenvalue");
  bars->SetParentChart(&chart);
  auto* line = new TLineSeries(&chart);
  line->SetTitle("Cumulative value");
  line->LinePen().SetWidth(2);
  line->SetParentChart(&chart);
  const TVec& percent = QrmPCA->VarPercent();
  DrawValues(percent, *bars, false, 0, 1);
  TVec cumulative;
  // Running totals of the percentages; for example, 60, 25, 15 give 60, 85, 100.
  CumulativeSum(percent, cumulative);
  DrawValues(cumulative, *line, false, 0, 1);
}

}  // namespace orb
