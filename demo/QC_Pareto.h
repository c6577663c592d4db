// The Pareto chart: counts by cause in descending order as bars and,
// optionally, their running total with the percentage of the whole at each
// point.
#pragma once

#include <QPushButton>
#include <memory>

#include "components/chart/StandardSeries.h"
#include "demo/Basic_Chart.h"
#include "demo/RadioGroup.h"

namespace orb {

class TVec;

class TfrmParetoChart : public TfrmBasicChart {
  Q_OBJECT

 public:
  explicit TfrmParetoChart(QWidget* parent = nullptr);
  ~TfrmParetoChart() override;

  TBarSeries* Series1 = nullptr;   // "Pareto"
  TLineSeries* Series2 = nullptr;  // "Cumulative Pareto"
  TRadioGroup* RadioGroup1 = nullptr;
  QPushButton* Button2 = nullptr;

  TVec& Data() { return *Data_; }
  double PercentScale() const { return PercentScale_; }

  void DrawPareto();
  // "Edit Data": the value editor on the data, modal; the chart keeps the
  // old data until it is drawn again.
  void Button2Click();

 protected:
  void FormShow() override { DrawPareto(); }

 private:
  std::unique_ptr<TVec> Data_;
  double PercentScale_ = 0;
};

}  // namespace orb
