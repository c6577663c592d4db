/*
 * Draws the Pareto chart on the TfrmBasicChart base. ParetoBars orders the counts into S, which is
 * drawn as bars at positions 0, 1, 2 and so on. In cumulative mode ParetoCumulative turns S into
 * running totals on the right axis. Both that axis's labels and the line's marks convert totals to
 * percentages with PercentScale_, the value ParetoCumulative returns, so a mark and the axis
 * beside it agree. DrawPareto is the only drawing path: FormShow and each click in the radio group
 * call it.
 */
#include "demo/QC_Pareto.h"

#include <utility>

#include "components/Colors.h"
#include "components/OrbanumEdit.h"
#include "components/OrbanumTee.h"
#include "demo/Application.h"
#include "demo/ChartPageRules.h"
#include "demo/ChartStyle.h"
#include "demo/DemoDataFiles.h"
#include "demo/QCDemoData.h"
#include "numeric/Orbanum.h"

namespace orb {

TfrmParetoChart::TfrmParetoChart(QWidget* parent)
    : TfrmBasicChart(parent), Data_(std::make_unique<TVec>()) {
  setObjectName("frmParetoChart");
  Chart1->Title().SetCaption("Pareto Chart");
  Chart1->Legend().SetVisible(true);
  Chart1->Legend().SetAlignment(laBottom);
  Chart1->RightAxis().SetIncrement(10);
  Chart1->RightAxis().Grid().SetVisible(false);
  // The bars stand at the category numbers 0, 1, 2, ...
  Chart1->BottomAxis().SetIncrement(1);
  KeepClearOfBorder(Chart1->LeftAxis(), false);
  // The cumulative line has an axis of its own: the counts up to the total,
  // read as 0 to 100 % of it.
  Chart1->RightAxis().Labels().SetValueFormat("0' %'");

  Series1 = new TBarSeries(Chart1);
  Series1->setObjectName("Series1");
  Series1->SetTitle("Pareto");
  Series1->SetSeriesColor(ColorFromBGR(0x80FFFF));
  Series1->Marks().SetVisible(true);
  Series1->Gradient().SetVisible(true);
  Series1->Gradient().SetDirection(gdTopBottom);
  Chart1->AddSeries(Series1);
  Series2 = new TLineSeries(Chart1);
  Series2->setObjectName("Series2");
  Series2->SetTitle("Cumulative Pareto");
  Series2->SetSeriesColor(ColorFromBGR(0x4080FF));
  Series2->Marks().SetVisible(true);
  Series2->Pointer().SetVisible(true);
  Series2->Pointer().SetStyle(psTriangle);
  Series2->Pointer().SetSize(3);
  Series2->SetVertAxis(&Chart1->RightAxis());
  // The marks of the top percentages may rise above the plot.
  Series2->Marks().SetClip(false);
  // Each mark shows the point's running total converted with PercentScale_. std::as_const makes
  // the call use the const YValues.
  Series2->SetOnGetMarkText([this](TChartSeries* sender, int valueIndex, QString& text) {
    text = ParetoPercentMark(std::as_const(*sender).YValues().Value(valueIndex), PercentScale_);
  });
  Chart1->AddSeries(Series2);

  RadioGroup1 = new TRadioGroup(" Pareto Chart ", {"Regular", "Cumulative"}, 0);
  RadioGroup1->setObjectName("RadioGroup1");
  Button2 = new QPushButton("Edit Data");
  Button2->setObjectName("Button2");
  Button2->setFixedSize(92, 30);
  AddToPanel2(RadioGroup1);
  AddToPanel2(Button2);
  RadioGroup1->setFixedWidth(150);
  connect(RadioGroup1, &TRadioGroup::Click, this, Guarded([this] { DrawPareto(); }));
  connect(Button2, &QPushButton::clicked, this, Guarded([this] { Button2Click(); }));

  SetExplanation({"The Pareto and Pareto Cumulative Charts",
                  "As with all chart series, all parts of chart are fully configurable (click "
                  "the \"Edit Chart\" button). You can also export result chart to different "
                  "graphic formats. Click on \"Edit Chart\" button. Then select the \"Export\" "
                  "tab..."});
  // Without its file the page shows an empty chart.
  LoadDemoFile(*Data_, kQCParetoFile);
}

TfrmParetoChart::~TfrmParetoChart() = default;

void TfrmParetoChart::DrawPareto() {
  const bool cumulative = RadioGroup1->ItemIndex() == 1;
  // In regular mode the line is hidden and the bars carry the marks. In cumulative mode the line's
  // percentage marks replace the bar marks.
  Series2->SetActive(cumulative);
  Series1->Marks().SetVisible(!cumulative);
  TVec S;
  // S is rebuilt from Data_ on each draw, so changes made in the value editor appear at the next
  // redraw.
  ParetoBars(*Data_, S);
  DrawValues(S, *Series1, false, 0, 1);
  if (cumulative) {
    TVec C;
    PercentScale_ = ParetoCumulative(S, C);
    // The axis ends at the last running total, which is the sum of all counts. For example, the
    // demo counts sum to 139, giving an axis from 0 to 139. With no data the axis spans 0 to 0.
    Chart1->RightAxis().SetMinMax(0, C.Length() > 0 ? C[C.Length() - 1] : 0);
    Chart1->RightAxis().Labels().SetValueScale(PercentScale_);
    DrawValues(C, *Series2, false, 0, 1);
  }
}

// Modal editor on Data_; nothing redraws here, so the bars change only at the next DrawPareto.
void TfrmParetoChart::Button2Click() { ViewValues(*Data_, "Data", true, false); }

}  // namespace orb
