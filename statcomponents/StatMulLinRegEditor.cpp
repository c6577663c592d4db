/*
 * Builds the editor form for the multiple linear regression component and moves values between its
 * controls and that component. The constructor lays out four pages and a right panel, then wires
 * the check boxes and the Alpha edit to handlers. GetValues reads the grids back into the
 * component, and ButtonDataSizeClick resizes A, Y and the weights together. DisplayValues fills
 * every control from the component. It shows the fit's statistics only once the component has been
 * computed, and it lays out the coefficient, residual and descriptive grids from the current
 * result. Every handler first fetches the component through MulLinReg and does nothing when that
 * returns null.
 */
#include "statcomponents/StatMulLinRegEditor.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <initializer_list>

#include "components/ExceptionHandler.h"
#include "components/FormStyle.h"
#include "components/QrmComCtrls.h"
#include "components/StringGrid.h"
#include "components/WaitCursor.h"
#include "numeric/NumberText.h"
#include "statcomponents/StatEditorSupport.h"

namespace orb {

// Stays null here; the form is reached through instances built by their callers.
TMulLinRegressEditor* MulLinRegressEditor = nullptr;

namespace {

// Format used both when Alpha is shown and when a rejected edit is restored, so the two always
// look alike.
constexpr const char* kAlphaFormat = "0.00";

// Weights that weigh: none below 0 (or no number), and not all 0, which
// would leave every coefficient undefined.
void CheckWeights(const TVec& W) {
  // An empty W passes all_of but fails any_of, so it is refused too. For example, {0, 2} passes,
  // while {0, 0}, {-1, 3} and {NaN} all raise. The test x < INF also rejects infinity.
  const std::span<const double> w = W.Doubles();
  const bool valid = std::all_of(w.begin(), w.end(), [](double x) { return x >= 0 && x < INF; }) &&
                     std::any_of(w.begin(), w.end(), [](double x) { return x > 0; });
  if (!valid) ERaise("Weights must be at least 0, and not all 0, while \"Use weights\" is checked");
}

TStringGrid* NewGrid(QWidget* Parent, const char* Name, bool Editing) {
  auto* grid = new TStringGrid(Parent);
  grid->setObjectName(Name);
  grid->SetEditing(Editing);
  return grid;
}

// A caption over a grid.
QWidget* Captioned(QWidget* Parent, const QString& Caption, TStringGrid* Grid) {
  auto* box = new QWidget(Parent);
  auto* layout = new QVBoxLayout(box);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->setSpacing(2);
  layout->addWidget(new QLabel(Caption, box));
  // The grid is moved into the box beneath its caption and takes all the stretch, so only the grid
  // grows when the box is resized.
  Grid->setParent(box);
  layout->addWidget(Grid, 1);
  return box;
}

// Cols x Rows with FixedCols fixed columns and a fixed row of Titles when
// there is a row below it; returns whether there is.
bool ShapeTitledGrid(TStringGrid& Grid, int Cols, int Rows, int FixedCols,
                     std::initializer_list<std::string> Titles) {
  Grid.SetColCount(Cols);
  Grid.SetRowCount(Rows);
  Grid.SetFixedRows(FixedRowsFor(Rows));
  Grid.SetFixedCols(FixedCols);
  // With no title row the titles are not written; callers use the result to decide whether column
  // widths are worth setting.
  if (Grid.FixedRows() == 0) return false;
  int col = 0;
  for (const std::string& title : Titles) Grid.SetCells(col++, 0, title);
  return true;
}

QString Num(const char* Format, double X) { return QString::fromStdString(FormatFloat(Format, X)); }

}  // namespace

// The caption passed to the base is the one ConfirmShownSize is later given for A's new size.
// Sizes are design pixels at 120 ppi, converted for the current screen.
TMulLinRegressEditor::TMulLinRegressEditor(QWidget* Parent)
    : TStatEditorForm(Parent, "A size (r x c)") {
  setObjectName("MulLinRegressEditor");
  setWindowTitle("Multiple linear regression");
  resize(From120ppi(this, 640), From120ppi(this, 520));
  KeepMinimumSize(this, QSize(From120ppi(this, 510), From120ppi(this, 500)));

  // ---- pages
  TabSheet1 = AddPage("TabSheet1", "Input values");
  StringGridA = NewGrid(TabSheet1, "StringGridA", true);
  StringGridY = NewGrid(TabSheet1, "StringGridY", true);
  StringGridW = NewGrid(TabSheet1, "StringGridW", true);
  Splitter1 = new QSplitter(Qt::Vertical, TabSheet1);
  Splitter1->setObjectName("Splitter1");
  Splitter1->setChildrenCollapsible(false);
  // The splitter's top pane holds A, and its bottom pane holds Y and the weights side by side with
  // equal stretch. Panes cannot be collapsed to nothing.
  Splitter1->addWidget(Captioned(Splitter1, "A : ", StringGridA));
  auto* yw = new QWidget(Splitter1);
  auto* ywRow = new QHBoxLayout(yw);
  ywRow->setContentsMargins(0, 0, 0, 0);
  ywRow->addWidget(Captioned(yw, "Y : ", StringGridY), 1);
  ywRow->addWidget(Captioned(yw, "Weights (optional) : ", StringGridW), 1);
  Splitter1->addWidget(yw);
  FillWithChild(TabSheet1, Splitter1);

  TabSheet2 = AddPage("TabSheet2", "Coefficients");
  StringGridCoeff = NewGrid(TabSheet2, "StringGridCoeff", false);
  FillWithChild(TabSheet2, StringGridCoeff);
  TabSheet3 = AddPage("TabSheet3", "Residuals");
  StringGridRes = NewGrid(TabSheet3, "StringGridRes", false);
  FillWithChild(TabSheet3, StringGridRes);
  TabSheet4 = AddPage("TabSheet4", "Descriptive stats");
  StringGridDescStat = NewGrid(TabSheet4, "StringGridDescStat", false);
  FillWithChild(TabSheet4, StringGridDescStat);

  // ---- right panel
  auto* panel = new QWidget(ClientArea);
  panel->setObjectName("PanelRight");
  lblStatPars = NewLabel(panel, "lblStatPars", "Statistical parameters : ");
  QFont underlined = lblStatPars->font();
  underlined.setUnderline(true);
  lblStatPars->setFont(underlined);
  lblFStat = NewLabel(panel, "lblFStat", "");
  lblR2Stat = NewLabel(panel, "lblR2Stat", "");
  lblSignif = NewLabel(panel, "lblSignif", "");
  lblResVar = NewLabel(panel, "lblResVar", "");
  lblAdjustedR2 = NewLabel(panel, "lblAdjustedR2", "");
  EditAlpha = NewAlphaEdit(panel);
  chkUseWeights = new QCheckBox("Use weights :", panel);
  chkUseWeights->setObjectName("chkUseWeights");
  chkConstant = new QCheckBox("Constant term : ", panel);
  chkConstant->setObjectName("chkConstant");
  // The caption stands left of the box.
  chkUseWeights->setLayoutDirection(Qt::RightToLeft);
  chkConstant->setLayoutDirection(Qt::RightToLeft);
  auto* stats = new QGridLayout;
  // The order of this table sets the grid rows: F is row 0 and Adjusted R2 row 4, and Alpha takes
  // row 5 after the loop.
  const std::pair<const char*, QLabel*> rows[] = {{"F : ", lblFStat},
                                                  {"R squared :", lblR2Stat},
                                                  {"Significance : ", lblSignif},
                                                  {"Residual var. : ", lblResVar},
                                                  {"Adjusted R2 :", lblAdjustedR2}};
  int r = 0;
  for (const auto& [caption, value] : rows) {
    stats->addWidget(new QLabel(caption, panel), r, 0);
    stats->addWidget(value, r, 1);
    ++r;
  }
  stats->addWidget(new QLabel("Alpha : ", panel), r, 0);
  stats->addWidget(EditAlpha, r, 1);
  stats->setColumnStretch(1, 1);
  auto* right = new QVBoxLayout(panel);
  right->addWidget(lblStatPars);
  right->addLayout(stats);
  right->addSpacing(8);
  right->addWidget(chkUseWeights, 0, Qt::AlignLeft);
  right->addWidget(chkConstant, 0, Qt::AlignLeft);
  right->addStretch(1);
  PlaceRightOfPages(*this, panel, 197);

  // clicked: the user's own clicks, not the display's setChecked.
  connect(chkUseWeights, &QCheckBox::clicked, this, Guarded([this] { chkUseWeightsClick(); }));
  connect(chkConstant, &QCheckBox::clicked, this, Guarded([this] { chkConstantClick(); }));
  // Qt emits textChanged for every keystroke and for programmatic setText, while editingFinished
  // fires on Return or when focus leaves. The first handler therefore stores partial input only
  // once it parses, and the second restores the text.
  connect(EditAlpha, &QLineEdit::textChanged, this, Guarded([this] { EditAlphaChange(); }));
  connect(EditAlpha, &QLineEdit::editingFinished, this, Guarded([this] { EditAlphaExit(); }));
}

TMulLinRegressEditor::~TMulLinRegressEditor() = default;

// Returns null when no component is attached or it is another class.
TQrmMulLinReg* TMulLinRegressEditor::MulLinReg() const {
  return dynamic_cast<TQrmMulLinReg*>(Component());
}

// Everything is read into locals and the weights are checked before any setter runs. If
// CheckWeights raises, A, Y and the weights in the component stay as they were.
void TMulLinRegressEditor::GetValues() {
  TQrmMulLinReg* c = MulLinReg();
  if (c == nullptr) return;
  TQrm a;
  TVec y, w;
  ReadGridMatrix(*StringGridA, "A", a, c->A());
  ReadGridVector(*StringGridY, "Y", y, c->Y());
  // With UseWeights off, the weights grid is neither read nor checked, and the stored weights are
  // kept.
  if (c->UseWeights()) {
    ReadGridVector(*StringGridW, "Weights", w, c->Weights());
    CheckWeights(w);
  }
  c->SetA(a);
  c->SetY(y);
  if (c->UseWeights()) c->SetWeights(w);
}

// Cancelling either prompt, or refusing the confirmation, returns with nothing changed. The
// weights are resized even when UseWeights is off, so they keep Y's length.
void TMulLinRegressEditor::ButtonDataSizeClick() {
  TQrmMulLinReg* c = MulLinReg();
  if (c == nullptr) return;
  const std::optional<int> rows = AskCount("New number of rows", "Rows:", c->A().Rows());
  if (!rows) return;
  const std::optional<int> cols = AskCount("New number of cols", "Cols:", c->A().Cols());
  if (!cols || !ConfirmShownSize("A size (r x c)", *rows, *cols)) return;
  const TWaitCursor wait(this);
  // The overlapping block of A stays, as do the first values of Y and the
  // weights; what is added is 0.
  TQrm a;
  a.Assign(c->A());
  // Example: a 3 x 2 A resized to 5 x 3 keeps its six values, and the new row and column entries
  // are 0. Y of length 3 becomes length 5 with two trailing zeros.
  a.Resize(*rows, *cols);
  TVec y, w;
  y.Assign(c->Y());
  y.Resize(*rows, true);
  w.Assign(c->Weights());
  w.Resize(*rows, true);
  c->SetA(a);
  c->SetY(y);
  c->SetWeights(w);
  // During an update in progress the redisplay is left to that update.
  if (!Updating()) UpdateDisplay();
}

// Example: weights {1, 2} with Y of length 4 become {1, 2, 0, 0}, and with Y of length 1 they
// become {1}. When the lengths already match it returns before SetWeights, so no change is noted.
void TMulLinRegressEditor::SizeWeightsLikeY() {
  TQrmMulLinReg* c = MulLinReg();
  if (c == nullptr || c->Weights().Length() == c->Y().Length()) return;
  TVec w;
  w.Assign(c->Weights());
  w.Resize(c->Y().Length(), true);
  c->SetWeights(w);
}

void TMulLinRegressEditor::chkUseWeightsClick() {
  TQrmMulLinReg* c = MulLinReg();
  if (c == nullptr) return;
  // The flag is set first, then the weights are sized like Y, so the redisplay shows a weights
  // grid as long as Y.
  c->SetUseWeights(chkUseWeights->isChecked());
  SizeWeightsLikeY();
  if (!Updating()) UpdateDisplay();
}

void TMulLinRegressEditor::chkConstantClick() {
  // Only the flag changes and nothing is redisplayed.
  if (TQrmMulLinReg* c = MulLinReg()) c->SetConstant(chkConstant->isChecked());
}

void TMulLinRegressEditor::EditAlphaChange() {
  TQrmMulLinReg* c = MulLinReg();
  double value = 0;
  // Text that does not parse into kAlphaRule's range is left in the edit without reaching the
  // component; EditAlphaExit deals with it later.
  if (c == nullptr || !TypedValue(EditAlpha, kAlphaRule, value)) return;
  c->SetAlpha(value);
  // The percentage is read back from the component after the set. Example: Alpha 0.05 gives 95,
  // which DisplayValues later uses for the interval captions.
  confPercent_ = (1 - c->Alpha()) * 100;
}

void TMulLinRegressEditor::EditAlphaExit() {
  if (const TQrmMulLinReg* c = MulLinReg())
    FinishTypedValue(EditAlpha, kAlphaRule, FormatFloat(kAlphaFormat, c->Alpha()));
}

// Column 0 takes the caption; columns 1 to 4 take the mean, the standard deviation about that
// mean, the minimum and the maximum, each to four decimals. For empty Values only the caption is
// written.
void TMulLinRegressEditor::ShowDescriptiveRow(int Row, const std::string& Caption,
                                              const TVec& Values) {
  StringGridDescStat->SetCells(0, Row, Caption);
  if (Values.Length() == 0) return;
  const double mean = Values.Mean();
  StringGridDescStat->SetCells(1, Row, FormatFloat("0.0000", mean));
  StringGridDescStat->SetCells(2, Row, FormatFloat("0.0000", Values.StdDev(mean)));
  StringGridDescStat->SetCells(3, Row, FormatFloat("0.0000", Values.Min()));
  StringGridDescStat->SetCells(4, Row, FormatFloat("0.0000", Values.Max()));
}

void TMulLinRegressEditor::ShowResiduals(const TVec& Y, const TRegResultClass& Res) {
  const int n = Res.Residuals().Length();
  // The title row is written only when FixedRowsFor gives one, and the three titles always label
  // columns 0 to 2.
  ShapeTitledGrid(*StringGridRes, 3, ShownGridRows(n) + 1, 0, {"Actual", "Predicted", "Residual"});
  // Y, fitted values and residuals side by side, Y only when it belongs to
  // the fit.
  const bool withY = Y.Length() == n && !Y.Complex();
  // Example: with n = 4 residuals and a real Y of length 4, each row holds Y, the fitted value and
  // the residual starting at column 0. With Y of length 5, only the last two are written, starting
  // at column 1, and the Actual column is not filled.
  const int rows = ShownGridRows(n), cols = withY ? 3 : 2;
  std::vector<double> values;
  values.reserve(std::size_t(rows) * cols);
  const std::span<const double> fit = Res.YCalc().Doubles(), r = Res.Residuals().Doubles();
  for (int i = 0; i < rows; ++i) {
    if (withY) values.push_back(Y[i]);
    // A fit shorter than the shown rows gets NaN in its place.
    values.push_back(std::size_t(i) < fit.size() ? fit[std::size_t(i)] : NaN);
    values.push_back(r[std::size_t(i)]);
  }
  StringGridRes->ShowValues(
      {withY ? 0 : 1, 1, rows, cols, false, false, "0.0000", std::move(values)});
}

void TMulLinRegressEditor::DisplayValues() {
  TQrmMulLinReg* c = MulLinReg();
  if (c == nullptr) return;
  chkUseWeights->setChecked(c->UseWeights());
  // Checking the box by hand sizes the weights like Y; so does showing it
  // checked.
  if (c->UseWeights()) SizeWeightsLikeY();
  chkConstant->setChecked(c->Constant());
  // ShowEditText updates the edit's text, so the textChanged handler connected above also runs for
  // it.
  ShowEditText(EditAlpha, FormatFloat(kAlphaFormat, c->Alpha()));

  // The statistics of a fit not yet computed are not zeros: they are shown
  // empty.
  const TRegStatsClass& st = c->RegressStatistics();
  const bool computed = c->Computed();
  const auto stat = [computed](double X) { return computed ? Num("0.000", X) : QString(); };
  lblResVar->setText(stat(st.ResidualVar));
  lblR2Stat->setText(stat(st.R2));
  lblAdjustedR2->setText(stat(st.AdjustedR2));
  lblFStat->setText(stat(st.FStat));
  lblSignif->setText(stat(st.Signif));

  const TQrm& a = c->A();
  ShowVectorInGrid(*StringGridY, c->Y(), "0.0000");
  ShowVectorInGrid(*StringGridW, c->Weights(), "0.0000");
  ShowMatrixInGrid(*StringGridA, a, "0.0000");

  const TRegResultClass& res = c->RegressResult();
  // Recomputed from the component so the captions follow its Alpha even when that was set
  // elsewhere. Example: Alpha 0.1 gives 90.
  confPercent_ = (1 - c->Alpha()) * 100;
  const std::string lower = IntervalColumnCaption(true, confPercent_);
  // One row per coefficient, plus the title row. Interval columns are widened only when that title
  // row exists.
  if (ShapeTitledGrid(
          *StringGridCoeff, 4, res.B().Length() + 1, 0,
          {"Coefficient", "StdDev", lower, IntervalColumnCaption(false, confPercent_)})) {
    // 85 pixels of the design, or what the caption needs in this font.
    const int width = std::max(
        From120ppi(this, 85),
        StringGridCoeff->fontMetrics().horizontalAdvance(QString::fromStdString(lower)) + 10);
    StringGridCoeff->SetColWidths(2, width);
    StringGridCoeff->SetColWidths(3, width);
  }
  ShowResiduals(c->Y(), res);
  // One row per column of A, one for Y, and the title row; the caption column is fixed.
  ShapeTitledGrid(*StringGridDescStat, 5, a.Cols() + 2, 1,
                  {"Variable", "Mean", "StdDev", "Min", "Max"});
  StringGridDescStat->SetColWidths(0, From120ppi(this, 100));

  // B fills column 0 and its standard deviations column 1. ConfInt's two columns land in columns 2
  // and 3; in TRegResultClass, its column 0 is B minus the margin and its column 1 is B plus it,
  // matching the lower and upper captions.
  res.B().ValuesToGrid(*StringGridCoeff, 1, 0, "0.0000", false, true);
  res.BStdDev().ValuesToGrid(*StringGridCoeff, 1, 1, "0.0000", false, true);
  res.ConfInt().ValuesToGrid(*StringGridCoeff, 1, 2, "0.0000", false);

  for (int i = 0; i < a.Cols(); ++i) {
    // work_ is reused for every column, so no vector is allocated per column. Captions count from
    // 0 while grid rows count from 1, so column 0 of A goes in row 1.
    work_.GetCol(a, i);
    ShowDescriptiveRow(i + 1, "A column " + std::to_string(i), work_);
  }
  // With an empty Y even the caption of its row is left out.
  if (c->Y().Length() > 0) ShowDescriptiveRow(a.Cols() + 1, "Y column", c->Y());
}

}  // namespace orb
