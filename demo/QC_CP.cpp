/*
 * Builds the process capability page: a histogram of the measurements, a fitted normal density on
 * the right axis, two red draggable lines for the tolerance limits, and labels for the fraction
 * outside and Cp and Cpk with their intervals. LoadData reads the subgroup matrix into the vector
 * Data_, draws both series, places the lines and calls UpdateCapability. That method is the one
 * place the indices are computed. The alpha edit and the end of each line's drag all lead into it,
 * and the drag handlers first keep the lower line below the upper one.
 */
#include "demo/QC_CP.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "components/Colors.h"
#include "components/OrbanumTee.h"
#include "components/chart/ChartTools.h"
#include "demo/Application.h"
#include "demo/ChartPageRules.h"
#include "demo/ChartStyle.h"
#include "demo/DemoDataFiles.h"
#include "demo/FormStyle.h"
#include "demo/QCDemoData.h"
#include "numeric/NumberText.h"
#include "numeric/Orbanum.h"
#include "numeric/Probabilities.h"
#include "numeric/Qrm.h"
#include "statistics/ControlCharts.h"
#include "statistics/Descriptive.h"

namespace orb {

namespace {

// The normal density drawn over the histogram: kDensityPoints points from 0,
// kDensityStep times the largest bin centre apart (so they reach 2.5 times
// that centre, beyond the axis, which ends 10 past the largest value).
constexpr int kDensityPoints = 500;
// With 500 points the last x is 499 × 0.005 = 2.495 times the largest bin centre, for example
// about 144.7 for a centre of 58.
constexpr double kDensityStep = 0.005;

// Makes one tolerance line: red, width 2, bound to the bottom axis so that its value is an x
// position in data units, and added to the chart's tools.
TColorLineTool* LimitLine(TChart* chart, const char* name) {
  auto* tool = new TColorLineTool(chart);
  tool->setObjectName(name);
  tool->Pen().SetColor(ColorFromBGR(clRed));
  tool->Pen().SetWidth(2);
  tool->SetAxisIndex(akBottom);
  chart->AddTool(tool);
  return tool;
}

}  // namespace

TfrmQCCP::TfrmQCCP(QWidget* parent) : TfrmBasic(parent), Data_(std::make_unique<TVec>()) {
  setObjectName("frmQCCP");

  Chart1 = new TChart(Panel1);
  Chart1->setObjectName("Chart1");
  Chart1->Title().SetCaption("CP/CPK Chart");
  // The axis titles name both series; a legend would only narrow the plot.
  Chart1->Legend().SetVisible(false);
  Chart1->LeftAxis().Title().SetCaption("N");
  Chart1->RightAxis().Title().SetCaption("Normal PDF");
  Chart1->RightAxis().Title().SetAngle(90);
  Chart1->RightAxis().Grid().SetVisible(false);
  // The tallest bar and the top of the bell curve stay below the border.
  KeepClearOfBorder(Chart1->LeftAxis(), false);
  KeepClearOfBorder(Chart1->RightAxis(), false);
  Chart1->SetAllowPanning(pmHorizontal);
  Chart1->SetAllowZoom(false);
  Series1 = new THistogramSeries(Chart1);
  Series1->setObjectName("Series1");
  Series1->SetSeriesColor(ColorFromBGR(clBlue));
  Chart1->AddSeries(Series1);
  Series2 = new TLineSeries(Chart1);
  Series2->setObjectName("Series2");
  Series2->SetSeriesColor(ColorFromBGR(clBlack));
  Series2->LinePen().SetWidth(2);
  Series2->Pointer().SetVisible(false);
  // The density goes on its own right axis because its values are far smaller than the bin counts
  // on the left axis.
  Series2->SetVertAxisIndex(akRight);
  Chart1->AddSeries(Series2);
  ChartTool1 = LimitLine(Chart1, "ChartTool1");
  ChartTool2 = LimitLine(Chart1, "ChartTool2");

  Panel2 = new QWidget(Panel1);
  Panel2->setObjectName("Panel2");
  Label2 = new QLabel("Alpha  = ", Panel2);
  Label2->setObjectName("Label2");
  Edit1 = new QLineEdit(Panel2);
  Edit1->setObjectName("Edit1");
  Edit1->setFixedWidth(80);
  QVBoxLayout* panel2 = SettingsBeside(Panel1, Panel2, 201, Chart1);
  auto* alpha = new QHBoxLayout;
  alpha->addWidget(Label2);
  alpha->addWidget(Edit1);
  alpha->addStretch(1);
  panel2->addLayout(alpha);
  // The five result labels are created through pointers to the members, so each member field is
  // set. UpdateCapability fills them in this order: fraction out, Cp, Cp interval, Cpk, Cpk
  // interval.
  QLabel** results[] = {&Label1, &Label3, &Label4, &Label5, &Label6};
  const char* names[] = {"Label1", "Label3", "Label4", "Label5", "Label6"};
  for (int i = 0; i < 5; ++i) {
    *results[i] = new QLabel("p = ", Panel2);
    (*results[i])->setObjectName(names[i]);
    panel2->addWidget(*results[i]);
  }
  CheckBox1 = new QCheckBox("Draw Bell curve", Panel2);
  CheckBox1->setObjectName("CheckBox1");
  CheckBox1->setChecked(true);
  panel2->addWidget(CheckBox1);
  panel2->addStretch(1);

  // The counts start from 0 whatever the data.
  Chart1->LeftAxis().SetAutomaticMinimum(false);
  Chart1->LeftAxis().SetMinimum(0);
  Alpha_ = 0.05;
  Edit1->setText(QString::fromStdString(FormatFloat("0.000", Alpha_)));
  // Edit1Change takes a value only when the rule kAlphaRule lets Read return one.
  alphaSetting_ = std::make_unique<TSettingEdit>(Edit1, kAlphaRule);
  SetExplanation(
      {"CP and CPK charts",
       "By using the new TColorLineTool you can easily do Process Capability Charts. Try "
       "dragging upper and  lower control limit (red lines) - p, CP and CPK coefficients  and "
       "their confidence intervals (CI) are recalculated automatically."});

  connect(Edit1, &QLineEdit::editingFinished, this, Guarded([this] { Edit1Change(); }));
  connect(CheckBox1, &QCheckBox::toggled, this, Guarded([this] { CheckBox1Click(); }));
  connect(ChartTool1, &TColorLineTool::OnEndDragLine, this,
          Guarded([this] { ChartTool1EndDragLine(); }));
  connect(ChartTool2, &TColorLineTool::OnEndDragLine, this,
          Guarded([this] { ChartTool2EndDragLine(); }));
  LoadData();
}

TfrmQCCP::~TfrmQCCP() = default;

void TfrmQCCP::LoadData() {
  // Without its data the page shows an empty chart and its design-time labels.
  TQrm M;
  // The page reuses the X-bar/R subgroup data file. CopyQrm puts the matrix's values into the
  // single vector that the histogram and the indices use.
  if (!LoadDemoFile(M, kQCXRFile)) return;
  Data_->CopyQrm(M);
  // The page is being built: what the data do not allow is shown, and the
  // page stays as far as it got.
  try {
    TVec Bins, Counts, X, Pdf;
    // Ten bins; Bins receives the bin centres and Counts how many values fall in each.
    Histogram(*Data_, 10, Counts, Bins, true);
    const double m = Data_->Mean();
    const double s = Data_->StdDev(m);
    X.Size(kDensityPoints, false);
    X.Ramp(0, Bins.Max() * kDensityStep);
    NormalPDF(X, m, s, Pdf);
    // The x axis runs 10 beyond the data on both sides. For example, data from 41.8 to 58.3 give
    // an axis from 31.8 to 68.3.
    Chart1->BottomAxis().SetMinMax(Data_->Min() - 10, Data_->Max() + 10);
    DrawValues(Bins, Counts, *Series1, false);
    DrawValues(X, Pdf, *Series2, false);
    // The lines start one unit inside the outermost bin centres, so both begin within the data.
    ChartTool1->SetValue(Bins.Min() + 1);
    ChartTool2->SetValue(Bins.Max() - 1);
    // Called last, because it reads the limits from the lines set just above.
    UpdateCapability();
  } catch (...) {
    HandleException();
  }
}

void TfrmQCCP::UpdateCapability() {
  const double LSL = ChartTool1->Value();
  const double USL = ChartTool2->Value();
  // LSL and USL are read from the lines on every call, so the indices always follow where the
  // lines stand.
  ProcessCapability(*Data_, FractionOut_, Cp_, LSL, USL, Cpk_, CpCI_, CpkCI_, Alpha_);
  const TCapabilityTexts t = CapabilityTexts(FractionOut_, Cp_, CpCI_, Cpk_, CpkCI_);
  Label1->setText(t.FractionOut);
  Label3->setText(t.Cp);
  Label4->setText(t.CpCI);
  Label5->setText(t.Cpk);
  Label6->setText(t.CpkCI);
}

void TfrmQCCP::Edit1Change() {
  // While the page is hidden the edit is ignored and Alpha_ keeps its value.
  if (!isVisible()) return;
  const std::optional<double> alpha = alphaSetting_->Read();
  // For a text the rule rejects, Read yields nothing, and Alpha_ and the labels stay as they were.
  if (!alpha) return;
  Alpha_ = *alpha;
  UpdateCapability();
}

// Only the density curve is hidden or shown; the indices do not depend on it.
void TfrmQCCP::CheckBox1Click() { Series2->SetActive(CheckBox1->isChecked()); }

void TfrmQCCP::ChartTool1EndDragLine() {
  // LowerLimitAfterDrag sees both values, so a lower line dropped on or past the upper one is
  // moved back below it before the indices are recomputed.
  ChartTool1->SetValue(LowerLimitAfterDrag(ChartTool1->Value(), ChartTool2->Value()));
  UpdateCapability();
}

void TfrmQCCP::ChartTool2EndDragLine() {
  // The same for the upper line, which is kept above the lower one.
  ChartTool2->SetValue(UpperLimitAfterDrag(ChartTool1->Value(), ChartTool2->Value()));
  UpdateCapability();
}

}  // namespace orb
