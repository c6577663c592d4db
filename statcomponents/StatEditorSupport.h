// What the two statistics editors share: the grid shapes of their vectors,
// reading a grid that names the cell which is no number, the size
// questions, a panel beside the page control, and the display texts as
// plain functions.
#pragma once

#include <QString>
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "components/QrmParametersEdit.h"
#include "components/SettingRules.h"
#include "numeric/CellGrid.h"
#include "numeric/Orbanum.h"
#include "numeric/Qrm.h"
#include "statcomponents/StatTools.h"

class QLabel;
class QLineEdit;
class QToolButton;
class QWidget;

namespace orb {

class TQrmFloatEdit;
class TStringGrid;

// The base of the two statistics editors: after a separator the bar's
// data-size and Recalculate buttons, Live hiding Recalculate, Recalculate
// reading the inputs first, a float edit's typed value, and the backup
// taken and given back without computing.
class TStatEditorForm : public TParametersEditForm {
  Q_OBJECT

 public:
  QToolButton* ButtonDataSize;
  QToolButton* ButtonRecalc;

  // (1 - Alpha) x 100 of the intervals' captions.
  double ConfPercent() const { return confPercent_; }

  void ToggleLive(bool Value) override;
  // The inputs from their grids; a cell that is no number raises (naming
  // it) before anything changes.
  virtual void GetValues() = 0;
  virtual void ButtonDataSizeClick() = 0;
  // FinishEdits, GetValues, Recalc, then the component shown again.
  void ButtonRecalcClick();
  // The float edits' texts checked as when editing finishes (a click on
  // the bar ends no editing): a text that is not in force is reported.
  virtual void FinishEdits() {}

 protected:
  TStatEditorForm(QWidget* Parent, const QString& DataSizeCaption);
  TQrmStatComponent* StatComponent() const;
  void CopyComponent(TQrmComponent& Dest, const TQrmComponent& Source) override;
  // The number the user typed into Edit, within Rule's range. False while
  // the editor shows the component (its rounded text is never taken back),
  // while the form is not showing, and for text on its way to a number ("",
  // "-", "1e", or "0" on the way to "0.05").
  bool TypedValue(const TQrmFloatEdit* Edit, const TSettingRule& Rule, double& Value) const;
  // When editing Edit finishes: a text that is no number, or a number out of
  // Rule's range, is reported naming the field, and the edit shows InForce
  // (the value the component kept) again; an empty edit shows it silently.
  // A text that reads InForce is the editor's own and is left alone.
  void FinishTypedValue(TQrmFloatEdit* Edit, const TSettingRule& Rule, const std::string& InForce);

  double confPercent_ = 95;
};

// A named label and float edits.
QLabel* NewLabel(QWidget* Parent, const char* Name, const QString& Caption);
TQrmFloatEdit* NewFloatEdit(QWidget* Parent, const char* Name);
// EditAlpha: steps of 0.01 within [0, 1].
TQrmFloatEdit* NewAlphaEdit(QWidget* Parent);

// One fixed row once the grid has a row below it.
constexpr int FixedRowsFor(int RowCount) { return RowCount >= 2 ? 1 : 0; }

// The shape of a grid showing a vector downwards: a header row over Length
// rows, a header column and one value column.
void SizeVectorGrid(TStringGrid& Grid, int Length);
// The shape of a grid showing a Rows x Cols matrix with its headers.
void SizeMatrixGrid(TStringGrid& Grid, int Rows, int Cols);

// The most rows and matrix columns an editor's grid shows. The data may be
// larger: the grid shows their first rows and columns, and reading it back
// keeps the rest.
inline constexpr int kEditorGridRows = 1000000;
inline constexpr int kEditorGridCols = 1000;
constexpr int ShownGridRows(int Rows) { return std::min(Rows, kEditorGridRows); }
constexpr int ShownGridCols(int Cols) { return std::min(Cols, kEditorGridCols); }

// Sizes Grid for Vec (SizeVectorGrid) and shows it as ValuesToGrid(Grid, 0,
// 0, Format, True, True) would, but without a text per value (TGridValues).
void ShowVectorInGrid(TStringGrid& Grid, const TVec& Vec, const std::string& Format);
// The same for a matrix (SizeMatrixGrid, ValuesToGrid(Grid, 0, 0, Format,
// True)).
void ShowMatrixInGrid(TStringGrid& Grid, const TQrm& Qrm, const std::string& Format);

// Reads a grid that ShowVectorInGrid (ShowMatrixInGrid) filled from Source
// into Out: Source's exact values, the cells the user changed read as
// numbers (an empty cell as 0). A grid reshaped since is read in full as
// GridToValues does, the cells still showing Source's values keeping them.
// A cell that is no number raises "<What> : the cell "<text>" in row
// <r>[, column <c>] is not a number", with the row and column labels the
// grid shows, and Out is left as it was.
void ReadGridVector(const TStringGrid& Grid, const std::string& What, TVec& Out,
                    const TVec& Source);
void ReadGridMatrix(const TStringGrid& Grid, const std::string& What, TQrm& Out,
                    const TQrm& Source);

// Whether the data may take a size of Rows (x Cols, for a matrix; 0 for a
// vector): True at once for a size the grids show in full, else the user is
// asked, with Caption, whether the grids may show only a part.
bool ConfirmShownSize(const QString& Caption, int Rows, int Cols = 0);

// Asks for a count with the value editor's input box. nullopt when the
// user cancels; a text that is no integer raises StrToInt's message and a
// negative count "<Prompt> must not be negative".
std::optional<int> AskCount(const QString& Caption, const QString& Prompt, int Current);

// Puts Panel at the right of the form's page control, at Width pixels of
// the form's 120 ppi design.
void PlaceRightOfPages(TParametersEditForm& Form, QWidget* Panel, int Width);

// Widens a bar button whose caption does not fit the bar's button width.
void FitBarButton(QWidget* Button);

// Shows or hides a button of the form's bar (a bar shows its buttons by
// their actions).
void SetBarButtonVisible(TParametersEditForm& Form, QWidget* Button, bool Visible);

// The text of an edit shown by the editor itself; the change handlers skip
// it, since it runs while the editor is updating.
void ShowEditText(QLineEdit* Edit, const std::string& Text);

// ---- display texts
// "95.00 % confidence interval"
std::string ConfidenceCaption(double ConfPercent);
// "[1.5000 , 2.2500]"
std::string IntervalText(double Lower, double Upper);
// "Hypothesis not rejected", "Hypothesis rejected" or "NAN".
std::string HypothesisResultText(THypothesisResult Result);
// "Lower 95.0 % CI", "Upper 95.0 % CI"
std::string IntervalColumnCaption(bool Lower, double ConfPercent);

// Which controls of the hypothesis editor a method shows.
struct THypEditorVisibility {
  bool Data2;  // lblData2 and StringGridData2
  bool Pars;   // GroupBoxPars
  bool Par0;   // lblPar0 and EditPar0 (Mean)
  bool Par1;   // lblPar1 and EditPar1 (Sigma)
};
THypEditorVisibility HypEditorVisibility(THypothesisMethod Method);

}  // namespace orb
