// The EWMA chart: the exponentially weighted moving average of the subgroup
// means against limits that are either the asymptotic ones or widen from the
// first subgroup on towards them.
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <memory>

#include "components/SettingRules.h"
#include "components/chart/Chart.h"
#include "demo/Basic_Form.h"
#include "demo/RadioGroup.h"

namespace orb {

class TQrm;
class TVec;

class TfrmEWMA : public TfrmBasic {
  Q_OBJECT

 public:
  explicit TfrmEWMA(QWidget* parent = nullptr);
  ~TfrmEWMA() override;

  QWidget* Panel2 = nullptr;
  QPushButton* Button1 = nullptr;
  TRadioGroup* RadioGroup1 = nullptr;
  QLabel* Label1 = nullptr;
  QLineEdit* Edit1 = nullptr;  // the weight r
  QLabel* Label2 = nullptr;
  QLineEdit* Edit2 = nullptr;  // the confidence, a fraction
  TChart* Chart1 = nullptr;

  TQrm& Data() { return *Data_; }
  TVec& DrawVec() { return *DrawVec_; }
  TVec& UCLVec() { return *UCLVec_; }
  TVec& LCLVec() { return *LCLVec_; }
  double CenterLine() const { return CenterLine_; }
  double UpperLimit() const { return UpperLimit_; }
  double LowerLimit() const { return LowerLimit_; }
  double EwmaWeight() const { return EwmaWeight_; }
  double Confidence() const { return Confidence_; }

  // Builds the chart's series anew in the chosen style.
  void RadioGroup1Click();
  // When editing finishes: r within (0, 1], the confidence within (0, 1); a
  // text that is no number gives the default (0.35, 0.9987).
  void Edit1Change();
  void Edit2Change();
  // "Edit data": the value editor on the data, modal; the chart keeps the
  // old data until a setting changes.
  void Button1Click();

 private:
  void Chart1AfterDraw(TChartCanvas& canvas);

  std::unique_ptr<TQrm> Data_;
  std::unique_ptr<TVec> DrawVec_, UCLVec_, LCLVec_;
  double CenterLine_ = 0, UpperLimit_ = 0, LowerLimit_ = 0;
  double EwmaWeight_ = 0.35;
  double Confidence_ = 0.9987;
  std::unique_ptr<TSettingEdit> weightSetting_, confidenceSetting_;
};

}  // namespace orb
