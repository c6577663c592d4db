// What the two statistics editors share: the grid shapes of their vectors,
// reading a grid that names the cell which is no number, the size
// questions, a panel beside the page control, and the display texts as
// plain functions.
#pragma once

#include <QString>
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
  // GetValues, Recalc, then the component shown again.
  void ButtonRecalcClick();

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

// The texts a grid showed after the editor wrote a vector or matrix into
// it, so that reading the grid back keeps the exact value of every cell the
// user left alone (the display rounds to its format).
class TShownCells {
 public:
  void Take(const TCellGrid& Grid);
  // Whether the cell still reads what was shown, in a grid of the same shape.
  bool Unchanged(const TCellGrid& Grid, int Col, int Row) const;

 private:
  int cols_ = 0;
  int rows_ = 0;
  std::vector<std::string> cells_;
};

// Reads the grid (headers skipped) into Out as GridToValues does; cells that
// still read what Shown showed of Source take Source's exact values. A cell
// that is no number raises "<What> : the cell "<text>" in row <r>[, column
// <c>] is not a number", with the row and column labels the grid shows, and
// Out is left as it was.
void ReadGridVector(const TCellGrid& Grid, bool Complex, const std::string& What, TVec& Out,
                    const TVec& Source, const TShownCells& Shown);
void ReadGridMatrix(const TCellGrid& Grid, bool Complex, const std::string& What, TQrm& Out,
                    const TQrm& Source, const TShownCells& Shown);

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
