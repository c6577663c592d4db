/*
 * Draws X-bar, R and S control charts of the subgroup matrix that the TfrmBasicQC base holds. The
 * constructor loads that matrix from the X-bar/R data file. UpdateChart runs when the page is
 * shown and on each click in the type group.
 */
#include "demo/QC_XR.h"

#include "demo/Application.h"
#include "demo/DemoDataFiles.h"
#include "demo/QCDemoData.h"
#include "numeric/Qrm.h"

namespace orb {

TfrmQCXR::TfrmQCXR(QWidget* parent) : TfrmBasicQC(parent) {
  setObjectName("frmQCXR");
  RadioGroup1 = new TRadioGroup(" Type ", {"X Chart", "R Chart", "S Chart"}, 0);
  RadioGroup1->setObjectName("RadioGroup1");
  AddToPanel2(RadioGroup1);
  ShowOutOfLimitMarks();
  connect(RadioGroup1, &TRadioGroup::Click, this, Guarded([this] { UpdateChart(); }));

  SetExplanation(
      {"By using TQCSeries you can easily plot all Quality Control Charts.",
       " This example shows you how to construct <X>, R and S Variable Control Charts Most "
       "TQCSeries properties are fuly customizable. To change them , click on the \"Edit "
       "Series\" button."});
  // Without its file the page shows an empty chart.
  LoadDemoFile(Data(), kQCXRFile);
}

void TfrmQCXR::UpdateChart() {
  // Confidence() becomes a fraction, for example 99 → 0.99. Each chart function fills DrawVec()
  // and the three limits, which ShowChart displays under the given title.
  const double c = Confidence() * 0.01;
  double CL = 0, UCL = 0, LCL = 0;
  // There is no default case, so an index outside 0 to 2 leaves the chart as it was.
  switch (RadioGroup1->ItemIndex()) {
    case 0:
      XChart(Data(), DrawVec(), CL, UCL, LCL, c);
      return ShowChart("<X> Chart", CL, UCL, LCL);
    case 1:
      RChart(Data(), DrawVec(), CL, UCL, LCL, c);
      return ShowChart("R Chart", CL, UCL, LCL);
    case 2:
      SChart(Data(), DrawVec(), CL, UCL, LCL, c);
      return ShowChart("S Chart", CL, UCL, LCL);
  }
}

}  // namespace orb
