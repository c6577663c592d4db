// The base of the variables and attribute control-chart pages: a chart with
// one control-chart series, and a left panel with the confidence in percent
// and the "Edit Series" and "Edit Data" buttons.
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

#include "components/SettingRules.h"
#include "components/chart/Chart.h"
#include "components/chart/StatSeries.h"
#include "demo/Basic_Form.h"

namespace orb {

class TfrmBasicQC : public TfrmBasic {
  Q_OBJECT

 public:
  explicit TfrmBasicQC(QWidget* parent = nullptr);
  ~TfrmBasicQC() override;

  TChart* Chart1 = nullptr;
  TQCSeries* Series1 = nullptr;
  // The left panel, 185 pixels wide.
  QWidget* Panel2 = nullptr;
  QLabel* Label1 = nullptr;
  QLineEdit* Edit1 = nullptr;
  QPushButton* Button1 = nullptr;
  QPushButton* Button2 = nullptr;

  // One subgroup per row.
  TQrm& Data() { return *Data_; }
  // The plotted statistic.
  TVec& DrawVec() { return *DrawVec_; }
  // In percent.
  double Confidence() const { return Confidence_; }

  // Computes the chart from the data and the settings; empty here.
  virtual void UpdateChart() {}

  // When editing finishes: the confidence typed, within (0, 100); a text
  // that is no number gives 99.8.
  void Edit1Change();
  // "Edit Series": the series editor on Series1, modal.
  void Button1Click();
  // "Edit Data": the value editor on the data, modal; the chart is then
  // computed anew.
  virtual void Button2Click();

 protected:
  // Adds a control of the derived page below the buttons, in order.
  void AddToPanel2(QWidget* control);
  // Marks of the points beyond the control limits, in bold without arrows.
  void ShowOutOfLimitMarks();
  // Titles the chart and shows DrawVec at x = 0, 1, 2, ... with the limits.
  void ShowChart(const char* title, double CL, double UCL, double LCL);

 private:
  std::unique_ptr<TQrm> Data_;
  std::unique_ptr<TVec> DrawVec_;
  double Confidence_ = 99.8;
  std::unique_ptr<TSettingEdit> confidenceSetting_;
  QVBoxLayout* panel2Layout_ = nullptr;
};

}  // namespace orb
