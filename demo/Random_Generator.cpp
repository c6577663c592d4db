/*
 * Builds a page with a settings panel beside a histogram chart, and generates samples from the
 * distribution table. Selecting a distribution rewrites the parameter rows but does not
 * regenerate. "Generate" builds the sample, counts and bins in local vectors and moves them into
 * the members only after the histogram succeeds, then draws them. With "Estimate (MLE)" checked,
 * it also puts the estimate in the chart subtitle. FormShow selects Gamma, fills its rows and
 * generates once.
 */
#include "demo/Random_Generator.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <utility>

#include "components/Colors.h"
#include "components/OrbanumTee.h"
#include "components/SettingRules.h"
#include "components/WaitCursor.h"
#include "demo/Application.h"
#include "demo/ChartStyle.h"
#include "demo/FormStyle.h"
#include "demo/RandomFitRules.h"
#include "numeric/Orbanum.h"
#include "statistics/Descriptive.h"

namespace orb {

namespace {

// This is shared by both up-downs: it sets range, step and starting value and fixes the width at
// 80.
QSpinBox* UpDownEdit(QWidget* parent, const char* name, int lo, int hi, int step, int start) {
  auto* edit = new QSpinBox(parent);
  edit->setObjectName(name);
  edit->setRange(lo, hi);
  edit->setSingleStep(step);
  edit->setValue(start);
  edit->setFixedWidth(80);
  return edit;
}

// The ranges of the two up-downs.
constexpr TSettingRule kSizeRule{"How many numbers", 10, 10000, false, false, true};
// These limits repeat the ranges given to the up-downs below. Both the exit check and
// SpinBoxSetting use the rules, so changing one range means changing the other too.
constexpr TSettingRule kBinsRule{"Histogram bins", 20, 150, false, false, true};

// The stretch pushes the edit to the right edge, with the label on the left.
QHBoxLayout* Row(QWidget* label, QWidget* edit) {
  auto* row = new QHBoxLayout;
  row->addWidget(label);
  row->addStretch(1);
  row->addWidget(edit);
  return row;
}

}  // namespace

// The three vectors start empty, so Data(), Counts() and Bins() have something to return before
// the first generation.
TfrmRandomGen::TfrmRandomGen(QWidget* parent)
    : TfrmBasic(parent),
      Data_(std::make_unique<TVec>()),
      Counts_(std::make_unique<TVec>()),
      Bins_(std::make_unique<TVec>()) {
  setObjectName("frmRandomGen");

  Panel2 = new QWidget(Panel1);
  Panel2->setObjectName("Panel2");
  Label1 = new QLabel("Random generator : ", Panel2);
  Label1->setObjectName("Label1");
  CBRandomG = new QComboBox(Panel2);
  CBRandomG->setObjectName("CBRandomG");
  // Items are added in table order, so the combo index is the distribution index that
  // GenerateSample and EstimateParameters expect.
  for (const TDistribution& d : Distributions()) CBRandomG->addItem(d.Item);
  CBRandomG->setMaxVisibleItems(kDistributionCount);
  Label2 = new QLabel("How many numbers ? ", Panel2);
  Label2->setObjectName("Label2");
  EditNumber = UpDownEdit(Panel2, "EditNumber", 10, 10000, 100, 1000);
  Label3 = new QLabel("Histogram bins : ", Panel2);
  Label3->setObjectName("Label3");
  Edit4 = UpDownEdit(Panel2, "Edit4", 20, 150, 5, 70);
  CheckSpinBoxOnExit(*EditNumber, kSizeRule);
  CheckSpinBoxOnExit(*Edit4, kBinsRule);

  GroupBox1 = new QGroupBox("Distribution parameters : ", Panel2);
  GroupBox1->setObjectName("GroupBox1");
  auto* params = new QGridLayout(GroupBox1);
  params->setContentsMargins(10, 8, 10, 8);
  params->setVerticalSpacing(6);
  // These hold the addresses of the member pointers, so one loop can create all three rows and
  // still store them in lblPar1 to lblPar3 and Edit1 to Edit3. Row i has its label in column 0 and
  // its edit in column 1.
  QLabel** labels[] = {&lblPar1, &lblPar2, &lblPar3};
  QLineEdit** edits[] = {&Edit1, &Edit2, &Edit3};
  for (int i = 0; i < 3; ++i) {
    *labels[i] = new QLabel(GroupBox1);
    (*labels[i])->setObjectName(QString("lblPar%1").arg(i + 1));
    *edits[i] = new QLineEdit(GroupBox1);
    (*edits[i])->setObjectName(QString("Edit%1").arg(i + 1));
    (*edits[i])->setFixedWidth(80);
    params->addWidget(*labels[i], i, 0);
    params->addWidget(*edits[i], i, 1, Qt::AlignRight);
  }
  params->setColumnStretch(0, 1);
  CheckBox1 = new QCheckBox("Estimate (MLE)", Panel2);
  CheckBox1->setObjectName("CheckBox1");
  // The box starts checked, so the generation in FormShow shows an estimate too.
  CheckBox1->setChecked(true);
  SpeedButton1 = new QToolButton(Panel2);
  SpeedButton1->setObjectName("SpeedButton1");
  SpeedButton1->setText("Generate");
  SpeedButton1->setFixedSize(92, 30);

  Chart1 = new TChart(Panel1);
  Chart1->setObjectName("Chart1");
  SetSampleChartLook(*Chart1, "Histogram");
  Chart1->SubTitle().Font().SetColor(ColorFromBGR(clWhite));
  Chart1->LeftAxis().Title().SetCaption("Count");
  Chart1->LeftAxis().SetAutomaticMinimum(false);
  // The count axis always starts at 0.
  Chart1->LeftAxis().SetMinimum(0);
  KeepClearOfBorder(Chart1->LeftAxis(), false);  // the tallest bar below the top
  Chart1->ZoomBrush().SetStyle(Qt::BDiagPattern);
  Chart1->ZoomBrush().SetColor(ColorFromBGR(clSilver));
  Series1 = new THistogramSeries(Chart1);
  Series1->setObjectName("Series1");
  Series1->SetSeriesColor(ColorFromBGR(clYellow));
  Series1->LinesPen().SetColor(ColorFromBGR(0x8080FF));
  Series1->LinesPen().SetVisible(true);
  Series1->Pen().SetVisible(false);
  Chart1->AddSeries(Series1);

  QVBoxLayout* panel = SettingsBeside(Panel1, Panel2, 257, Chart1);
  panel->addWidget(Label1);
  panel->addWidget(CBRandomG);
  panel->addLayout(Row(Label2, EditNumber));
  panel->addLayout(Row(Label3, Edit4));
  panel->addWidget(GroupBox1);
  panel->addWidget(CheckBox1);
  panel->addWidget(SpeedButton1, 0, Qt::AlignLeft);
  panel->addStretch(1);

  SetExplanation(
      {"The Statistics unit includes random generators for 16 different distributions. "
       "Generating random numbers from any of them takes a few lines only:",
       "", "  {", "    TVec V;", "    V.Size(100, false);", "    RandomBeta(2, 2.5, V);", "  }", "",
       "makes a vector of 100 values drawn from the Beta distribution with a = 2 and b = 2.5.",
       "Choose a distribution and its parameters and click the \"Generate\" button to generate "
       "random numbers; with \"Estimate (MLE)\" checked, the distribution's parameters are then "
       "estimated back from the numbers by maximum likelihood."});

  connect(CBRandomG, &QComboBox::currentIndexChanged, this, Guarded([this] { CBRandomGChange(); }));
  connect(SpeedButton1, &QToolButton::clicked, this, Guarded([this] { SpeedButton1Click(); }));
  // Zooming fixed the axis' maximum; the full view scales to the counts again.
  connect(Chart1, &TChart::OnUndoZoom, this,
          Guarded([this] { Chart1->LeftAxis().SetAutomaticMaximum(true); }));
}

// The destructor is defined here, where TVec is complete. The header only forward-declares TVec,
// and destroying a unique_ptr<TVec> needs the full type.
TfrmRandomGen::~TfrmRandomGen() = default;

void TfrmRandomGen::FormShow() {
  {
    // The blocker keeps setCurrentIndex from calling CBRandomGChange. The explicit call below then
    // fills the rows even if Gamma was already selected and no signal would have fired.
    const QSignalBlocker block(CBRandomG);
    CBRandomG->setCurrentIndex(kGammaIndex);
  }
  CBRandomGChange();
  SpeedButton1Click();
}

void TfrmRandomGen::CBRandomGChange() {
  const int index = CBRandomG->currentIndex();
  // The combo reports -1 when it holds nothing selected. This check keeps the table lookup in
  // range.
  if (index < 0 || index >= kDistributionCount) return;
  const TDistribution& d = Distributions()[index];
  QLabel* labels[] = {lblPar1, lblPar2, lblPar3};
  QLineEdit* edits[] = {Edit1, Edit2, Edit3};
  for (int i = 0; i < 3; ++i) {
    // Rows past ParamCount are emptied and hidden. Their texts still reach GenerateSample, but
    // ReadParams never reads them.
    const bool used = i < d.ParamCount;
    labels[i]->setText(used ? d.Params[i].Label : "");
    edits[i]->setText(used ? DefaultParamText(d.Params[i]) : "");
    labels[i]->setVisible(used);
    edits[i]->setVisible(used);
  }
}

void TfrmRandomGen::SpeedButton1Click() {
  // The new sample and its histogram are made aside and shown only when
  // both succeed.
  auto sample = std::make_unique<TVec>();
  auto counts = std::make_unique<TVec>();
  auto bins = std::make_unique<TVec>();
  // A size typed but not finished applies now (a click ends no editing).
  const int size = SpinBoxSetting(*EditNumber, kSizeRule);
  const int binCount = SpinBoxSetting(*Edit4, kBinsRule);
  // The vector is sized first because GenerateSample fills it at its current length.
  sample->Size(size, false);
  // This raises on a bad or out-of-range parameter. The members are untouched until the moves
  // below, so a throw leaves the shown histogram and Data_ as they were.
  GenerateSample(CBRandomG->currentIndex(), {Edit1->text(), Edit2->text(), Edit3->text()}, *sample);
  Histogram(*sample, binCount, *counts, *bins, true);
  // The moves run only after both generation and histogram have succeeded.
  Data_ = std::move(sample);
  Counts_ = std::move(counts);
  Bins_ = std::move(bins);
  DrawValues(*Bins_, *Counts_, *Series1, false);

  // The subtitle and EstimateText_ are cleared on every generation, so an unchecked box leaves no
  // estimate from an earlier sample.
  Chart1->SubTitle().Clear();
  EstimateText_.clear();
  if (CheckBox1->isChecked()) {
    // Data_ already holds the new sample at this point.
    Estimate();
    Chart1->SubTitle().Add(EstimateText_);
  }
}

void TfrmRandomGen::Estimate() {
  const TWaitCursor wait;
  // EstimateText_ is assigned only after EstimateParameters returns, so a throwing fit leaves it
  // empty, as the caller cleared it. A distribution without an estimate gives the prefix followed
  // by "Not yet supported".
  EstimateText_ = kEstimatePrefix + EstimateParameters(CBRandomG->currentIndex(), *Data_);
}

}  // namespace orb
