// Process capability: the histogram of the measurements with the normal
// density fitted to them, two draggable tolerance limits (LSL, USL), and the
// fraction outside them with Cp and Cpk and their confidence intervals.
#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <array>
#include <memory>

#include "components/SettingRules.h"
#include "components/chart/Chart.h"
#include "components/chart/ChartTools.h"
#include "components/chart/StandardSeries.h"
#include "demo/Basic_Form.h"

namespace orb {

class TVec;

class TfrmQCCP : public TfrmBasic {
  Q_OBJECT

 public:
  explicit TfrmQCCP(QWidget* parent = nullptr);
  ~TfrmQCCP() override;

  TChart* Chart1 = nullptr;
  THistogramSeries* Series1 = nullptr;   // counts per bin
  TLineSeries* Series2 = nullptr;        // normal density, on the right axis
  TColorLineTool* ChartTool1 = nullptr;  // lower tolerance limit (LSL)
  TColorLineTool* ChartTool2 = nullptr;  // upper tolerance limit (USL)
  QWidget* Panel2 = nullptr;
  QLabel* Label2 = nullptr;
  QLineEdit* Edit1 = nullptr;
  QLabel *Label1 = nullptr, *Label3 = nullptr, *Label4 = nullptr, *Label5 = nullptr,
         *Label6 = nullptr;
  QCheckBox* CheckBox1 = nullptr;

  TVec& Data() { return *Data_; }
  double Alpha() const { return Alpha_; }
  double FractionOut() const { return FractionOut_; }
  double Cp() const { return Cp_; }
  double Cpk() const { return Cpk_; }
  const std::array<double, 2>& CpCI() const { return CpCI_; }
  const std::array<double, 2>& CpkCI() const { return CpkCI_; }

  // The indices for the limits where the two lines now stand.
  void UpdateCapability();
  // Alpha typed into Edit1 applies when editing finishes; a text that is no
  // number is reported and Alpha keeps its value.
  void Edit1Change();
  void CheckBox1Click();
  // A line let go on or past the other one is put just inside its side.
  void ChartTool1EndDragLine();
  void ChartTool2EndDragLine();

 private:
  void LoadData();

  std::unique_ptr<TVec> Data_;
  double Alpha_ = 0.05;
  std::unique_ptr<TSettingEdit> alphaSetting_;
  double FractionOut_ = 0, Cp_ = 0, Cpk_ = 0;
  std::array<double, 2> CpCI_{0, 0}, CpkCI_{0, 0};
};

}  // namespace orb
