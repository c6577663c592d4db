// The multiple-regression wizard: the system of equations (independent
// variables A, dependent variable Y, optional weights) and its settings,
// the choice of report sections, the text report, and four charts of the
// residuals, around a TQrmMulLinReg that the form owns.
#pragma once

#include "demo/Basic_Wizard.h"
#include "demo/MLRegReport.h"

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QTextEdit;

namespace orb {

class TChart;
class TChartToolBar;
class TQrmMulLinReg;

class TfrmMulLinRegWiz : public TfrmBasicWizard {
  Q_OBJECT

 public:
  explicit TfrmMulLinRegWiz(QWidget* parent = nullptr);
  ~TfrmMulLinRegWiz() override;

  // The regression; owned by the form. A page that embeds the wizard loads
  // its data here before the wizard is first shown.
  TQrmMulLinReg* QrmMulLinReg = nullptr;

  // Page 0: the system of equations and the settings.
  QWidget* tsInputData = nullptr;
  QGroupBox* GroupBox1 = nullptr;
  QLineEdit* Edit1 = nullptr;  // number of observables (rows of A)
  QLineEdit* Edit2 = nullptr;  // number of independent variables (columns of A)
  QPushButton* BitBtnA = nullptr;
  QPushButton* BitBtnY = nullptr;
  QPushButton* BitBtnW = nullptr;
  QGroupBox* GroupBox2 = nullptr;
  QCheckBox* ChkBoxUseWeights = nullptr;
  QCheckBox* ChkBoxRemoveInt = nullptr;
  QLineEdit* Edit3 = nullptr;  // Alpha
  QLineEdit* Edit4 = nullptr;  // the number format
  // Page 1: the report sections.
  QWidget* tsReportConfig = nullptr;
  QGroupBox* GroupBox3 = nullptr;
  QCheckBox* ChkBoxRegCoeff = nullptr;
  QCheckBox* ChkBoxRegStats = nullptr;
  QCheckBox* ChkBoxRes = nullptr;
  QCheckBox* ChkBoxDescStat = nullptr;
  QCheckBox* ChkBoxCorr = nullptr;
  QCheckBox* ChkBoxSerCorr = nullptr;
  // Page 2: the text report.
  QWidget* tsTextReport = nullptr;
  QTextEdit* RichEdit = nullptr;
  // Page 3: the charts 3 to 6.
  QWidget* tsChart = nullptr;
  TChartToolBar* TeeCommander1 = nullptr;
  TChart* Chart1 = nullptr;

  // The first show: page 0, filled from the component.
  void FormShow() override;
  // The chart page 3 shows.
  int ChartIndex() const { return Navigator()->ChartIndex(); }
  TMulLinRegReportOptions ReportOptions() const;

 public slots:
  // Rows (Edit1) or columns (Edit2) when their editing finishes: A is
  // resized keeping its overlapping block, and Y and Weights follow the rows.
  // A text that is no count leaves the data and shows the counts again.
  void Edit1Change();
  void Edit2Change();
  // Alpha as the user types it.
  // Alpha within (0, 1) and a format that shows digits go in as typed;
  // when editing finishes another text is reported (a text that is no
  // number is left aside) and the setting in force shown again.
  void Edit3Change();
  void Edit4Change();
  void Edit3Exit();
  void Edit4Exit();
  // The value editor on A, Y or Weights, modal.
  void BitBtnAClick();
  void BitBtnYClick();
  void BitBtnWClick();
  void ChkBoxUseWeightsClick();
  void ChkBoxRemoveIntClick();

 protected:
  bool DataUsable() const override;
  void CommitInput() override;
  void RecalcComponent() override;
  void BuildReport() override;
  void DrawChart(int ChartIndex) override;

 private:
  void ApplyCounts(int Rows, int Cols);
  // Edit1 and Edit2 := the shape of A, without firing their handlers.
  void ShowCounts();

  // What smaller counts dropped of A, Y and the weights.
  TKeptValues keptA_;
  TKeptValues keptY_;
  TKeptValues keptWeights_;
};

}  // namespace orb
