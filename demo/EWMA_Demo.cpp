/*
 * Builds the EWMA page and redraws its chart whenever the limit style, the weight or the
 * confidence changes. The constructor lays out the settings beside the chart, reads the data file,
 * writes the defaults into the edits and then draws once through RadioGroup1Click.
 * RadioGroup1Click fills DrawVec_ and either the scalar limits or the UCL/LCL vectors through
 * EWMAChart and rebuilds the series. Chart1AfterDraw reads CenterLine_ from that same call to draw
 * the centre line, which only the exact style lacks as a series.
 */
#include "demo/EWMA_Demo.h"

#include <QVBoxLayout>
#include <cmath>

#include "components/Colors.h"
#include "components/OrbanumEdit.h"
#include "components/OrbanumTee.h"
#include "components/chart/StandardSeries.h"
#include "components/chart/StatSeries.h"
#include "demo/Application.h"
#include "demo/ChartPageRules.h"
#include "demo/DemoDataFiles.h"
#include "demo/FormStyle.h"
#include "demo/QCDemoData.h"
#include "numeric/NumberText.h"
#include "numeric/Orbanum.h"
#include "numeric/Qrm.h"

namespace orb {

namespace {
// Each default is used twice: once for the member and once for the text first shown in its edit.
constexpr double kDefaultWeight = 0.35;
constexpr double kDefaultConfidence = 0.9987;
// The weight of the newest sample, and the probability within the limits.
constexpr TSettingRule kWeightRule{"r", 0, 1, true, false, false, naDefault, kDefaultWeight};
constexpr TSettingRule kConfidenceRule{"Confidence", 0,     1,         true,
                                       true,         false, naDefault, kDefaultConfidence};
}  // namespace

TfrmEWMA::TfrmEWMA(QWidget* parent)
    : TfrmBasic(parent),
      Data_(std::make_unique<TQrm>()),
      DrawVec_(std::make_unique<TVec>()),
      UCLVec_(std::make_unique<TVec>()),
      LCLVec_(std::make_unique<TVec>()) {
  setObjectName("frmEWMA");

  Chart1 = new TChart(Panel1);
  Chart1->setObjectName("Chart1");
  Chart1->Title().SetCaption("EWMA Chart");

  Panel2 = new QWidget(Panel1);
  Panel2->setObjectName("Panel2");
  Button1 = new QPushButton("Edit data", Panel2);
  Button1->setObjectName("Button1");
  Button1->setFixedSize(92, 30);
  RadioGroup1 = new TRadioGroup(" UCL/LCL style ", {"Asymptote", "Exact"}, 0, Panel2);
  RadioGroup1->setObjectName("RadioGroup1");
  Label1 = new QLabel("r :", Panel2);
  Label1->setObjectName("Label1");
  Edit1 = new QLineEdit(Panel2);
  Edit1->setObjectName("Edit1");
  Label2 = new QLabel("Confidence :", Panel2);
  Label2->setObjectName("Label2");
  Edit2 = new QLineEdit(Panel2);
  Edit2->setObjectName("Edit2");
  for (QLineEdit* e : {Edit1, Edit2}) e->setFixedWidth(80);
  QVBoxLayout* panel2 = SettingsBeside(Panel1, Panel2, 185, Chart1);
  panel2->addWidget(Button1, 0, Qt::AlignLeft);
  panel2->addWidget(RadioGroup1);
  panel2->addWidget(Label1, 0, Qt::AlignLeft);
  panel2->addWidget(Edit1, 0, Qt::AlignLeft);
  panel2->addWidget(Label2, 0, Qt::AlignLeft);
  panel2->addWidget(Edit2, 0, Qt::AlignLeft);
  panel2->addStretch(1);

  SetExplanation(
      {"New in release 1.1: support for Exponential weighted moving average chart (EWMA)",
       " This example shows you how to construct EWMA chart. EWMAChart procedure "
       "supports asymptote value and exact value for control limits."});
  // Without its file the page shows an empty chart.
  LoadDemoFile(*Data_, kEWMADataFile);
  // Set again here so that the members agree with the texts written into the edits on the next
  // lines.
  EwmaWeight_ = kDefaultWeight;
  Confidence_ = kDefaultConfidence;
  Edit1->setText(QString::fromStdString(FloatToStrGeneral(EwmaWeight_, 15, 0)));
  Edit2->setText(QString::fromStdString(FloatToStrGeneral(Confidence_, 15, 0)));
  // The setting readers are made only after the edits hold their first texts.
  weightSetting_ = std::make_unique<TSettingEdit>(Edit1, kWeightRule);
  confidenceSetting_ = std::make_unique<TSettingEdit>(Edit2, kConfidenceRule);

  connect(RadioGroup1, &TRadioGroup::Click, this, Guarded([this] { RadioGroup1Click(); }));
  connect(Edit1, &QLineEdit::editingFinished, this, Guarded([this] { Edit1Change(); }));
  connect(Edit2, &QLineEdit::editingFinished, this, Guarded([this] { Edit2Change(); }));
  connect(Button1, &QPushButton::clicked, this, Guarded([this] { Button1Click(); }));
  // The after-draw handler is not wrapped like the others; instead any exception is caught here
  // and passed to HandleException, so none escapes the chart's drawing.
  connect(Chart1, &TChart::OnAfterDraw, this, [this](TChartCanvas& canvas) {
    try {
      Chart1AfterDraw(canvas);
    } catch (...) {
      HandleException();
    }
  });
  // The first draw also runs under the handler, so that a failing fit is reported instead of
  // escaping the constructor.
  try {
    RadioGroup1Click();
  } catch (...) {
    HandleException();
  }
}

TfrmEWMA::~TfrmEWMA() = default;

void TfrmEWMA::RadioGroup1Click() {
  // The old style's series are freed first, so switching styles never stacks one set of series
  // over another.
  Chart1->FreeAllSeries();
  // Index 0 is the asymptote style: one control-chart series whose UCL and LCL are the constants
  // from EWMAChart.
  if (RadioGroup1->ItemIndex() == 0) {
    auto* series = new TQCSeries(Chart1);
    Chart1->AddSeries(series);
    EWMAChart(*Data_, *DrawVec_, CenterLine_, UpperLimit_, LowerLimit_, EwmaWeight_, Confidence_);
    Chart1->Legend().SetVisible(false);
    DrawValues(*DrawVec_, *series, false, 0, 1);
    series->SetSeriesColor(ColorFromBGR(0xFF0000));
    series->ControlLimitPen().SetColor(ColorFromBGR(0x0000FF));
    series->SetCL(CenterLine_);
    series->SetUCL(UpperLimit_);
    series->SetLCL(LowerLimit_);
  } else {
    TLineSeries* s[3];
    for (TLineSeries*& one : s) {
      one = new TLineSeries(Chart1);
      Chart1->AddSeries(one);
    }
    EWMAChart(*Data_, *DrawVec_, CenterLine_, *UCLVec_, *LCLVec_, EwmaWeight_, Confidence_);
    Chart1->Legend().SetVisible(true);
    s[0]->Pointer().SetVisible(true);
    s[0]->SetSeriesColor(ColorFromBGR(0xFF0000));
    s[0]->SetTitle("Data");
    s[1]->SetSeriesColor(ColorFromBGR(clRed));
    s[1]->LinePen().SetStyle(Qt::DotLine);
    s[1]->SetTitle("UCL");
    s[2]->SetSeriesColor(ColorFromBGR(clRed));
    s[2]->LinePen().SetStyle(Qt::DotLine);
    s[2]->SetTitle("LCL");
    DrawValues(*DrawVec_, *s[0], false, 0, 1);
    DrawValues(*UCLVec_, *s[1], false, 0, 1);
    DrawValues(*LCLVec_, *s[2], false, 0, 1);
  }
}

void TfrmEWMA::Edit1Change() {
  // An edit finished while the page is hidden changes nothing.
  if (!isVisible()) return;
  const std::optional<double> weight = weightSetting_->Read();
  // A text that the rule rejects keeps the previous weight and leaves the chart as it is.
  if (!weight) return;
  EwmaWeight_ = *weight;
  RadioGroup1Click();
}

void TfrmEWMA::Edit2Change() {
  if (!isVisible()) return;
  const std::optional<double> confidence = confidenceSetting_->Read();
  if (!confidence) return;
  Confidence_ = *confidence;
  RadioGroup1Click();
}

// Only the data change here; nothing is recomputed until a setting changes and calls
// RadioGroup1Click.
void TfrmEWMA::Button1Click() { ViewValues(*Data_, "EWMA data", true, false); }

void TfrmEWMA::Chart1AfterDraw(TChartCanvas& canvas) {
  // In the asymptote style the control-chart series draws its own centre line through SetCL.
  if (RadioGroup1->ItemIndex() != 1) return;
  const double y = Chart1->LeftAxis().CalcPosValue(CenterLine_);
  // A centre line that has no finite pixel position on the left axis is skipped.
  if (!std::isfinite(y)) return;
  // Clipping keeps the line inside the plot even when the centre value lies outside the axis
  // range.
  canvas.ClipToPlot();
  canvas.SetPen(QPen(ColorFromBGR(0xFF0000)));
  const QRect plot = canvas.PlotRect();
  canvas.Line(plot.left(), y, plot.right(), y);
  canvas.Unclip();
}

}  // namespace orb
