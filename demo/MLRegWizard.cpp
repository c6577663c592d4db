/*
 * Builds the four-page multiple-regression wizard around a TQrmMulLinReg: the system and settings,
 * the choice of report sections, the text report and the charts. Edits and buttons write straight
 * into the component. The counts resize A, Y and Weights together, while Alpha and the number
 * format are taken as they are typed and tidied when the field is left. DataUsable,
 * RecalcComponent, BuildReport and DrawChart provide the validity check, the fit, the report and
 * each chart. BuildReport turns the checked boxes into report options, and DrawChart draws one of
 * four residual charts by index.
 */
#include "demo/MLRegWizard.h"

#include <QCheckBox>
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
#include "components/chart/Chart.h"
#include "components/chart/ChartToolBar.h"
#include "components/chart/StandardSeries.h"
#include "components/chart/StatSeries.h"
#include "demo/Application.h"
#include "demo/ChartStyle.h"
#include "numeric/NumberText.h"
#include "numeric/Orbanum.h"
#include "statcomponents/StatTools.h"
#include "statistics/Descriptive.h"

namespace orb {

namespace {
// A text that is no number leaves Alpha as it was.
constexpr TSettingRule kWizardAlphaRule{"Alpha", 0, 1, true, true, false, naKeep};

// The charts of the last page, by the number the navigation steps through.
enum TRegressionChart : int {
  // Chart numbers start at kFirstWizardChart, and rcLastChart is passed to SetWizardTexts as the
  // last one.
  rcResidualHistogram = kFirstWizardChart,
  rcResidualNormalPlot,
  rcSerialCorrelation,
  rcResidualsVersusPredicted,
  rcLastChart = rcResidualsVersusPredicted
};
}  // namespace

namespace {

// A check box with its text on the left.
QCheckBox* NewLeftCheckBox(const char* name, const char* text, QWidget* parent) {
  auto* c = new QCheckBox(QString::fromUtf8(text), parent);
  c->setObjectName(name);
  // The right-to-left layout puts the text left of the box, and the fixed size policy keeps the
  // box from stretching in the grid.
  c->setLayoutDirection(Qt::RightToLeft);
  c->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  return c;
}

}  // namespace

TfrmMulLinRegWiz::TfrmMulLinRegWiz(QWidget* parent) : TfrmBasicWizard(parent) {
  setObjectName("frmRegressWizard");
  setWindowTitle("frmRegressWizard");
  resize(548, 371);
  QrmMulLinReg = new TQrmMulLinReg(this);
  QrmMulLinReg->setObjectName("QrmMulLinReg");

  // ---- page 0
  tsInputData = AddPage("tsInputData");
  GroupBox1 = new QGroupBox("Equations : ", tsInputData);
  Edit1 = NewWizardEdit("Edit1", "0", GroupBox1);
  Edit2 = NewWizardEdit("Edit2", "0", GroupBox1);
  BitBtnA = NewWizardEditButton("BitBtnA", false, GroupBox1);
  BitBtnY = NewWizardEditButton("BitBtnY", false, GroupBox1);
  BitBtnW = NewWizardEditButton("BitBtnW", false, GroupBox1);
  auto* g1 = new QGridLayout(GroupBox1);
  AddLabelledRow(g1, "Number of observables : ", Edit1);
  AddLabelledRow(g1, "Number of independent variables : ", Edit2);
  AddLabelledRow(g1, "Independent variables : ", BitBtnA);
  AddLabelledRow(g1, "Dependent variable :  ", BitBtnY);
  AddLabelledRow(g1, "Weights (optional) : ", BitBtnW);

  GroupBox2 = new QGroupBox("Additional settings : ", tsInputData);
  ChkBoxUseWeights = NewLeftCheckBox("ChkBoxUseWeights", "Use weights ?", GroupBox2);
  ChkBoxRemoveInt = NewLeftCheckBox("ChkBoxRemoveInt", "Remove intercept ?", GroupBox2);
  Edit3 = NewWizardEdit("Edit3", "0", GroupBox2);
  Edit4 = NewWizardEdit("Edit4", "0.0000", GroupBox2);
  auto* g2 = new QGridLayout(GroupBox2);
  // The boxes' texts stand left of them, the boxes one above the other.
  g2->addWidget(ChkBoxUseWeights, 0, 0, Qt::AlignRight);
  g2->addWidget(ChkBoxRemoveInt, 1, 0, Qt::AlignRight);
  // Column 1 stays empty, at least 30 pixels wide, to separate the boxes from the fields; column 4
  // takes the extra width.
  g2->setColumnMinimumWidth(1, 30);
  g2->addWidget(new QLabel("Alpha  : "), 0, 2, Qt::AlignRight);
  g2->addWidget(Edit3, 0, 3);
  g2->addWidget(new QLabel("Format string : "), 1, 2, Qt::AlignRight);
  g2->addWidget(Edit4, 1, 3);
  g2->setColumnStretch(4, 1);

  StackGroups(tsInputData, {GroupBox1, GroupBox2});

  // ---- page 1
  tsReportConfig = AddPage("tsReportConfig");
  GroupBox3 = NewSectionsGroup("Text report : ", tsReportConfig);
  ChkBoxRegCoeff = AddSectionBox(GroupBox3, "ChkBoxRegCoeff", "Regression coefficients");
  ChkBoxRegStats = AddSectionBox(GroupBox3, "ChkBoxRegStats", "Basic regression statistic");
  ChkBoxRes = AddSectionBox(GroupBox3, "ChkBoxRes", "Residuals");
  ChkBoxDescStat = AddSectionBox(GroupBox3, "ChkBoxDescStat", "Descriptive statistics");
  ChkBoxCorr = AddSectionBox(GroupBox3, "ChkBoxCorr", "Correlation matrix");
  ChkBoxSerCorr = AddSectionBox(GroupBox3, "ChkBoxSerCorr", "Serial correlation");

  // ---- pages 2 and 3
  tsTextReport = AddPage("tsTextReport");
  RichEdit = NewReportView(tsTextReport);
  tsChart = AddPage("tsChart");
  // Chart1 is dereferenced right after this call, so the call must leave it set.
  FillChartPage(tsChart, TeeCommander1, Chart1, "Chart1");
  Chart1->Legend().SetVisible(false);

  // Counts are applied when editing finishes. Alpha and the format are read on every typed change;
  // textEdited is not emitted by setText. Each of the two fields is then tidied when it is left.
  connect(Edit1, &QLineEdit::editingFinished, this, Guarded([this] { Edit1Change(); }));
  connect(Edit2, &QLineEdit::editingFinished, this, Guarded([this] { Edit2Change(); }));
  connect(Edit3, &QLineEdit::textEdited, this, Guarded([this] { Edit3Change(); }));
  connect(Edit4, &QLineEdit::textEdited, this, Guarded([this] { Edit4Change(); }));
  connect(Edit3, &QLineEdit::editingFinished, this, Guarded([this] { Edit3Exit(); }));
  connect(Edit4, &QLineEdit::editingFinished, this, Guarded([this] { Edit4Exit(); }));
  connect(BitBtnA, &QPushButton::clicked, this, Guarded([this] { BitBtnAClick(); }));
  connect(BitBtnY, &QPushButton::clicked, this, Guarded([this] { BitBtnYClick(); }));
  connect(BitBtnW, &QPushButton::clicked, this, Guarded([this] { BitBtnWClick(); }));
  // clicked is emitted only by user action, not by setChecked, so FormShow's updates do not run
  // these handlers.
  connect(ChkBoxUseWeights, &QCheckBox::clicked, this,
          Guarded([this] { ChkBoxUseWeightsClick(); }));
  connect(ChkBoxRemoveInt, &QCheckBox::clicked, this, Guarded([this] { ChkBoxRemoveIntClick(); }));

  SetWizardTexts({"Step 1 : Define system of linear equations",
                  "Step 2 : Define regression reports", "Regression results : text report",
                  "Regression results : Charts", rcLastChart});
}

TfrmMulLinRegWiz::~TfrmMulLinRegWiz() = default;

void TfrmMulLinRegWiz::FormShow() {
  // The base setup runs first, and then the fields are refreshed from the component.
  TfrmBasicWizard::FormShow();
  TQrmMulLinReg& reg = *QrmMulLinReg;
  // Y and Weights take the rows of A, as typing the count would.
  if (reg.A().Rows() > 0) ApplyCounts(reg.A().Rows(), reg.A().Cols());
  ShowCounts();
  {
    // Shown rounded; the component keeps its own Alpha.
    const QSignalBlocker block(Edit3);
    // For example, an Alpha of 0.051 shows as "0.05" but stays 0.051 unless the field is edited.
    Edit3->setText(QString::fromStdString(FormatFloat("0.00", reg.Alpha())));
  }
  {
    const QSignalBlocker block(Edit4);
    Edit4->setText(QString::fromStdString(FmtString()));
  }
  {
    // The boxes show the component's settings.
    const QSignalBlocker b1(ChkBoxUseWeights), b2(ChkBoxRemoveInt);
    ChkBoxUseWeights->setChecked(reg.UseWeights());
    // The box asks to remove the intercept, so it shows the inverse of Constant.
    ChkBoxRemoveInt->setChecked(!reg.Constant());
  }
  UpdateButtons();
}

TMulLinRegReportOptions TfrmMulLinRegWiz::ReportOptions() const {
  TMulLinRegReportOptions o;
  o.RegCoeff = ChkBoxRegCoeff->isChecked();
  o.RegStats = ChkBoxRegStats->isChecked();
  o.Residuals = ChkBoxRes->isChecked();
  o.DescStat = ChkBoxDescStat->isChecked();
  o.Corr = ChkBoxCorr->isChecked();
  o.SerCorr = ChkBoxSerCorr->isChecked();
  return o;
}

void TfrmMulLinRegWiz::ShowCounts() {
  const QSignalBlocker b1(Edit1), b2(Edit2);
  // Edit1 shows the rows of A and Edit2 its columns, as CountText formats them.
  Edit1->setText(CountText(QrmMulLinReg->A().Rows()));
  Edit2->setText(CountText(QrmMulLinReg->A().Cols()));
}

void TfrmMulLinRegWiz::ApplyCounts(int Rows, int Cols) {
  TQrmMulLinReg& reg = *QrmMulLinReg;
  // Each of A, Y and Weights goes to Resize only when its size differs; matching data is not
  // touched.
  if (reg.A().Rows() != Rows || reg.A().Cols() != Cols) keptA_.Resize(reg.A(), Rows, Cols);
  if (reg.Y().Length() != Rows) keptY_.Resize(reg.Y(), Rows);
  if (reg.Weights().Length() != Rows) keptWeights_.Resize(reg.Weights(), Rows);
}

void TfrmMulLinRegWiz::Edit1Change() {
  int rows = 0;
  // ParseWizardCount also receives the current column count. If parsing fails, nothing is applied,
  // and ShowCounts writes the current count back over the typed text.
  if (ParseWizardCount(Edit1->text().toStdString(), QrmMulLinReg->A().Cols(), rows))
    ApplyCounts(rows, QrmMulLinReg->A().Cols());
  ShowCounts();
  UpdateButtons();
}

void TfrmMulLinRegWiz::Edit2Change() {
  int cols = 0;
  if (ParseWizardCount(Edit2->text().toStdString(), QrmMulLinReg->A().Rows(), cols))
    ApplyCounts(QrmMulLinReg->A().Rows(), cols);
  ShowCounts();
  UpdateButtons();
}

void TfrmMulLinRegWiz::CommitInput() {
  // Applies counts that were typed but not yet confirmed. Comparing with the shown count means an
  // unchanged field runs nothing.
  if (Edit1->text() != CountText(QrmMulLinReg->A().Rows())) Edit1Change();
  if (Edit2->text() != CountText(QrmMulLinReg->A().Cols())) Edit2Change();
}

void TfrmMulLinRegWiz::Edit3Change() {
  const std::optional<double> alpha = ParseSetting(kWizardAlphaRule, Edit3->text().toStdString());
  // Alpha changes only for a number that passes the rule's range check; other text leaves it until
  // Edit3Exit rewrites the field.
  if (alpha && SettingInRange(kWizardAlphaRule, *alpha)) QrmMulLinReg->SetAlpha(*alpha);
}

void TfrmMulLinRegWiz::Edit3Exit() {
  // FinishSettingText receives the rule and the component's current Alpha, rounded to two
  // decimals.
  FinishSettingText(*Edit3, kWizardAlphaRule, FormatFloat("0.00", QrmMulLinReg->Alpha()));
}

void TfrmMulLinRegWiz::Edit4Change() {
  const std::string format = Edit4->text().toStdString();
  // Only formats that FormatShowsDigits accepts reach SetFmtString; anything else leaves the
  // report format as it was.
  if (FormatShowsDigits(format)) SetFmtString(format);
}

void TfrmMulLinRegWiz::Edit4Exit() { FinishFormatText(*Edit4, "Format string", FmtString()); }

void TfrmMulLinRegWiz::BitBtnAClick() {
  CommitInput();
  TQrmMulLinReg& reg = *QrmMulLinReg;
  ViewValues(reg.A(), "Independent variables", true, true);
  // After the viewer, Y and Weights are brought to A's rows and the counts are shown again, in
  // case the viewer changed A's size.
  ApplyCounts(reg.A().Rows(), reg.A().Cols());
  ShowCounts();
  UpdateButtons();
}

void TfrmMulLinRegWiz::BitBtnYClick() {
  CommitInput();
  ViewValues(QrmMulLinReg->Y(), "Dependent variable", true, true);
  UpdateButtons();
}

void TfrmMulLinRegWiz::BitBtnWClick() {
  CommitInput();
  ViewValues(QrmMulLinReg->Weights(), "Weights", true, true);
  UpdateButtons();
}

void TfrmMulLinRegWiz::ChkBoxUseWeightsClick() {
  QrmMulLinReg->SetUseWeights(ChkBoxUseWeights->isChecked());
  UpdateButtons();
}

void TfrmMulLinRegWiz::ChkBoxRemoveIntClick() {
  // A checked box means no intercept, so Constant is set to the negation.
  QrmMulLinReg->SetConstant(!ChkBoxRemoveInt->isChecked());
}

bool TfrmMulLinRegWiz::DataUsable() const { return QrmMulLinReg->ValidSystem(); }

void TfrmMulLinRegWiz::RecalcComponent() { QrmMulLinReg->Recalc(); }

void TfrmMulLinRegWiz::BuildReport() {
  const TMulLinRegReportOptions options = ReportOptions();
  // The options are read before WriteReport, so the lambda uses a copy; FmtString is read when the
  // lambda runs.
  WriteReport(*RichEdit, [&](TWizardReport& report) {
    BuildMulLinRegReport(*QrmMulLinReg, options, FmtString(), report);
  });
}

namespace {
// The scatter charts keep their outermost points off the border.
void RoomAroundPoints(TChart& chart) {
  KeepClearOfBorder(chart.LeftAxis());
  KeepClearOfBorder(chart.BottomAxis());
}
}  // namespace

void TfrmMulLinRegWiz::DrawChart(int ChartIndex) {
  TChart& chart = *Chart1;
  // Every chart starts from a reset chart, and its series is created anew with this form as owner.
  ResetWizardChart(chart);
  TChartAxis& left = chart.LeftAxis();
  TChartAxis& bottom = chart.BottomAxis();
  const TRegResultClass& result = QrmMulLinReg->RegressResult();
  const TVec& residuals = result.Residuals();
  const QColor blue = ColorFromBGR(0xFF0000);

  auto points = [&](TCustomSeries* s) {
    s->SetSeriesColor(blue);
    s->Pointer().SetVisible(true);
    s->Pointer().SetStyle(psCircle);
    s->Pointer().SetInflateMargins(true);
    s->SetParentChart(&chart);
  };

  switch (ChartIndex) {
    case rcResidualHistogram: {
      chart.Title().SetCaption("Histogram of residuals");
      left.Title().SetCaption("Count");
      left.SetAutomaticMinimum(false);
      left.SetMinimum(0);
      KeepClearOfBorder(left, false);  // the tallest bar below the top, the bars on 0
      bottom.Title().SetCaption("Residuals");
      auto* s = new THistogramSeries(this);
      s->SetSeriesColor(blue);
      s->LinesPen().SetVisible(true);
      s->SetParentChart(&chart);
      TVec counts, centres;
      // Ten bins of the residuals, drawn as counts against the bin centres.
      Histogram(residuals, 10, counts, centres, true);
      DrawValues(centres, counts, *s, false);
      break;
    }
    case rcResidualNormalPlot: {
      chart.Title().SetCaption("Residuals normal probability plot");
      left.Title().SetCaption("Expected normals");
      bottom.Title().SetCaption("Residuals");
      auto* s = new TStatProbSeries(this);
      points(s);
      TVec x, y;
      double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
      // Besides the plotted points, StatNormalPlot returns two end points that are passed to
      // SetSlope.
      StatNormalPlot(residuals, x, y, x0, x1, y0, y1, false);
      s->SetSlope(x0, y0, x1, y1);
      DrawValues(x, y, *s, false);
      break;
    }
    case rcSerialCorrelation: {
      RoomAroundPoints(chart);
      chart.Title().SetCaption("Residuals Serial Correlation");
      left.Title().SetCaption("Residuals");
      bottom.Title().SetCaption("Residuals Lagged Once");
      auto* s = new TPointSeries(this);
      points(s);
      const int n = residuals.Length();
      TVec u, v;
      // u holds residuals 0 to n-2 and v holds 1 to n-1, so 5 residuals give pairs (e0, e1) to
      // (e3, e4). Fewer than two residuals leave both empty, and the chart has no points.
      if (n > 1) {
        u.Size(n - 1, false).Copy(residuals, 0, 0, n - 1);
        v.Size(n - 1, false).Copy(residuals, 1, 0, n - 1);
      }
      DrawValues(u, v, *s, false);
      break;
    }
    case rcResidualsVersusPredicted:
    // Any index outside the named range draws this chart as well.
    default: {
      RoomAroundPoints(chart);
      chart.Title().SetCaption("Residuals versus predicted values");
      left.Title().SetCaption("Residuals");
      bottom.Title().SetCaption("Predicted");
      auto* s = new TPointSeries(this);
      points(s);
      DrawValues(result.YCalc(), residuals, *s, false);
      break;
    }
  }
}

}  // namespace orb
