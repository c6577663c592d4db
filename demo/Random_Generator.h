// Random numbers from one of seventeen distributions, the histogram of the
// sample and, on request, the distribution's parameters estimated back from
// it by maximum likelihood.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QToolButton>
#include <memory>

#include "components/chart/Chart.h"
#include "components/chart/StandardSeries.h"
#include "demo/Basic_Form.h"

namespace orb {

class TVec;

class TfrmRandomGen : public TfrmBasic {
  Q_OBJECT

 public:
  explicit TfrmRandomGen(QWidget* parent = nullptr);
  ~TfrmRandomGen() override;

  QWidget* Panel2 = nullptr;
  QLabel* Label1 = nullptr;
  QComboBox* CBRandomG = nullptr;
  QLabel* Label2 = nullptr;
  // The edits with their up-down buttons: the sample size (10 to 10000,
  // step 100) and the number of histogram bins (20 to 150, step 5).
  QSpinBox* EditNumber = nullptr;
  QLabel* Label3 = nullptr;
  QSpinBox* Edit4 = nullptr;
  QGroupBox* GroupBox1 = nullptr;
  QLabel *lblPar1 = nullptr, *lblPar2 = nullptr, *lblPar3 = nullptr;
  QLineEdit *Edit1 = nullptr, *Edit2 = nullptr, *Edit3 = nullptr;
  QCheckBox* CheckBox1 = nullptr;
  QToolButton* SpeedButton1 = nullptr;
  TChart* Chart1 = nullptr;
  THistogramSeries* Series1 = nullptr;

  const TVec& Data() const { return *Data_; }
  const TVec& Counts() const { return *Counts_; }
  const TVec& Bins() const { return *Bins_; }
  const QString& EstimateText() const { return EstimateText_; }

  // The labels and default texts of the chosen distribution's parameters.
  void CBRandomGChange();
  // "Generate": a new sample, its histogram and, when "Estimate (MLE)" is
  // checked, the estimate as the chart's subtitle. A sample the generator
  // or the histogram refuses is reported and the page keeps the one shown.
  void SpeedButton1Click();
  // EstimateText := the estimate from the sample shown, under the wait
  // cursor, which is restored however the estimate ends.
  void Estimate();

 protected:
  void FormShow() override;

 private:
  std::unique_ptr<TVec> Data_, Counts_, Bins_;
  QString EstimateText_;
};

}  // namespace orb
