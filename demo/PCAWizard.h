// The PCA wizard: the data matrix and the kind of matrix to decompose, the
// choice of report sections, the text report, and a box plot of the
// variables and a scree plot, around a TQrmPCA that the form owns.
#pragma once

#include "demo/Basic_Wizard.h"
#include "demo/PCAReport.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QTextEdit;

namespace orb {

class TChart;
class TChartToolBar;
class TQrmPCA;

class TfrmPCAWiz : public TfrmBasicWizard {
  Q_OBJECT

 public:
  explicit TfrmPCAWiz(QWidget* parent = nullptr);
  ~TfrmPCAWiz() override;

  // The analysis; owned by the form. A page that embeds the wizard loads
  // its data here before the wizard is first shown.
  TQrmPCA* QrmPCA = nullptr;

  // Page 0: the data.
  QWidget* tsInputData = nullptr;
  QGroupBox* GroupBox1 = nullptr;
  QLineEdit* EditCols = nullptr;
  QLineEdit* EditRows = nullptr;
  QPushButton* BtnEditData = nullptr;
  QComboBox* CBoxPCAMode = nullptr;
  QGroupBox* GroupBox2 = nullptr;
  QLineEdit* EditFmtString = nullptr;
  // Page 1: the report sections.
  QWidget* tsReportConfig = nullptr;
  QGroupBox* GroupBox3 = nullptr;
  QCheckBox* ChkBoxDescStat = nullptr;
  QCheckBox* ChkBoxCorrQrm = nullptr;
  QCheckBox* ChkBoxEigValues = nullptr;
  QCheckBox* ChkBoxPrinComp = nullptr;
  QCheckBox* ChkBoxZScores = nullptr;
  QCheckBox* ChkBoxBarlett = nullptr;
  // Page 2: the text report.
  QWidget* tsTextReport = nullptr;
  QTextEdit* RichEdit = nullptr;
  // Page 3: the box plot (3) and the scree plot (4).
  QWidget* tsChart = nullptr;
  TChartToolBar* TeeCommander1 = nullptr;
  TChart* Chart = nullptr;

  void FormShow() override;
  int ChartIndex() const { return Navigator()->ChartIndex(); }
  TPCAReportOptions ReportOptions() const;

 public slots:
  // Columns or rows when their editing finishes, keeping the overlapping
  // block of the data; a text that is no count shows the counts again.
  void EditColsChange();
  void EditRowsChange();
  void BtnEditDataClick();
  void EditFmtStringChange();
  void CBoxPCAModeChange();

 protected:
  bool DataUsable() const override;
  void CommitInput() override;
  void RecalcComponent() override;
  void BuildReport() override;
  void DrawChart(int ChartIndex) override;

 private:
  void ShowCounts();

  TKeptValues kept_;  // what smaller counts dropped of the data
};

}  // namespace orb
