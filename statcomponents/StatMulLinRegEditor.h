// The editor form of TQrmMulLinReg: A, Y and the weights as grids, the
// coefficients with their intervals, the residuals and the descriptive
// statistics of every column, and the fit's statistics beside them.
#pragma once

#include "numeric/Orbanum.h"
#include "statcomponents/StatEditorSupport.h"
#include "statcomponents/StatTools.h"

class QCheckBox;
class QLabel;
class QSplitter;

namespace orb {

class TQrmFloatEdit;
class TStringGrid;

class TMulLinRegressEditor : public TStatEditorForm {
  Q_OBJECT

 public:
  explicit TMulLinRegressEditor(QWidget* Parent = nullptr);
  ~TMulLinRegressEditor() override;

  QWidget* TabSheet1;
  QWidget* TabSheet2;
  QWidget* TabSheet3;
  QWidget* TabSheet4;
  // right panel
  QLabel* lblStatPars;
  QLabel* lblFStat;
  QLabel* lblR2Stat;
  QLabel* lblSignif;
  QLabel* lblResVar;
  QLabel* lblAdjustedR2;
  TQrmFloatEdit* EditAlpha;
  QCheckBox* chkUseWeights;
  QCheckBox* chkConstant;
  // pages
  TStringGrid* StringGridA;
  QSplitter* Splitter1;
  TStringGrid* StringGridY;
  TStringGrid* StringGridW;
  TStringGrid* StringGridCoeff;
  TStringGrid* StringGridRes;
  TStringGrid* StringGridDescStat;

  TQrmMulLinReg* MulLinReg() const;

  // A, Y and (with UseWeights) the weights from their grids.
  void GetValues() override;
  void ButtonDataSizeClick() override;
  void chkUseWeightsClick();
  void chkConstantClick();
  // Alpha typed, within (0, 1), goes into the component at once; when
  // editing finishes a text that did not is reported and Alpha shown again.
  void EditAlphaChange();
  void EditAlphaExit();
  void FinishEdits() override { EditAlphaExit(); }

 protected:
  void DisplayValues() override;

 private:
  // Weights as long as Y, keeping the weights that stay inside.
  void SizeWeightsLikeY();
  void ShowDescriptiveRow(int Row, const std::string& Caption, const TVec& Values);
  void ShowResiduals(const TVec& Y, const TRegResultClass& Res);

  TVec work_;  // one column of A at a time
};

// Kept for callers that look for the form by this name; nothing assigns it.
extern TMulLinRegressEditor* MulLinRegressEditor;

}  // namespace orb
