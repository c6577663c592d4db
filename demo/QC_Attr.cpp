/*
 * Shows p, np, u and c control charts of defect counts on the TfrmBasicQC base, with a sample size
 * that the user can edit. The constructor loads the counts from the attribute data file, and
 * FormShow copies the size into Edit2 and draws. Edit2Change checks a new size before taking it.
 * UpdateChart computes the chosen chart into the base's draw vector and the centre line and
 * limits, and ShowChart then displays them.
 */
#include "demo/QC_Attr.h"

#include "components/OrbanumEdit.h"
#include "demo/Application.h"
#include "demo/ChartPageRules.h"
#include "demo/DemoDataFiles.h"
#include "demo/QCDemoData.h"
#include "numeric/Orbanum.h"

namespace orb {

TfrmQCAttr::TfrmQCAttr(QWidget* parent) : TfrmBasicQC(parent), Counts_(std::make_unique<TVec>()) {
  setObjectName("frmQCAttr");
  Label3 = new QLabel("Sample size : ");
  Label3->setObjectName("Label3");
  Edit2 = new QLineEdit;
  Edit2->setObjectName("Edit2");
  Edit2->setFixedWidth(80);
  RadioGroup1 = new TRadioGroup(" Type : ", {"P Chart", "NP Chart", "U Chart", "C Chart"}, 0);
  RadioGroup1->setObjectName("RadioGroup1");
  AddToPanel2(Label3);
  AddToPanel2(Edit2);
  AddToPanel2(RadioGroup1);
  Series1->SetTitle("TQCSeries");
  ShowOutOfLimitMarks();
  connect(Edit2, &QLineEdit::editingFinished, this, Guarded([this] { Edit2Change(); }));
  connect(RadioGroup1, &TRadioGroup::Click, this, Guarded([this] { UpdateChart(); }));

  SetExplanation(
      {"By using TQCSeries you can easily plot Attribute Quality Control Charts.",
       " This example shows you how to construct P and U Attribute Control Charts Data comes "
       "from 20 samples, each of size 100. Most TQCSeries properties are fuly customizable. To "
       "change them , click on the \"Edit Series\" button."});
  // Without its file the page shows an empty chart.
  LoadDemoFile(*Counts_, kQCAttributeFile);
  SampleSize_ = 100;
}

TfrmQCAttr::~TfrmQCAttr() = default;

void TfrmQCAttr::FormShow() {
  Edit2->setText(QString::number(SampleSize_));
  UpdateChart();
}

void TfrmQCAttr::Edit2Change() {
  // A hidden page or an emptied field does nothing, so clearing the text before typing a new size
  // raises no error.
  if (!isVisible() || Edit2->text().isEmpty()) return;
  // Finishing the edit with the same text, for example "100" left as it was, causes no redraw.
  if (Edit2->text() == QString::number(SampleSize_)) return;
  try {
    const int size = AttributeSampleSize(Edit2->text());
    // Only the p and np charts (items 0 and 1) test the size against the counts. The u and c
    // charts take any size that AttributeSampleSize accepts.
    if (RadioGroup1->ItemIndex() <= 1) CheckFractionSampleSize(size, *Counts_);
    SampleSize_ = size;
  } catch (...) {
    // The edit shows the size still in force.
    Edit2->setText(QString::number(SampleSize_));
    throw;
  }
  UpdateChart();
}

void TfrmQCAttr::Button2Click() { ViewValues(*Counts_, "Data vector", true, false); }

void TfrmQCAttr::UpdateChart() {
  // Confidence() is a percentage here, for example 99 becomes 0.99 for the chart functions.
  const double c = Confidence() * 0.01;
  double CL = 0, UCL = 0, LCL = 0;
  switch (RadioGroup1->ItemIndex()) {
    case 0:
      // Checked again on every draw, because the counts can change in the value editor after the
      // size was accepted.
      CheckFractionSampleSize(SampleSize_, *Counts_);
      PChart(*Counts_, SampleSize_, DrawVec(), CL, UCL, LCL, c);
      return ShowChart("P Chart", CL, UCL, LCL);
    case 1:
      CheckFractionSampleSize(SampleSize_, *Counts_);
      NPChart(*Counts_, SampleSize_, DrawVec(), CL, UCL, LCL, c);
      return ShowChart("NP Chart", CL, UCL, LCL);
    case 2:
      UChart(*Counts_, SampleSize_, DrawVec(), CL, UCL, LCL, c);
      return ShowChart("U Chart", CL, UCL, LCL);
    case 3:
      // The c chart takes no sample size, so SampleSize_ has no effect on it.
      CChart(*Counts_, DrawVec(), CL, UCL, LCL, c);
      return ShowChart("C Chart", CL, UCL, LCL);
  }
}

}  // namespace orb
