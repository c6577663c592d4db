/*
 * Shared helpers for the statistics editors: a base form that adds data-size and Recalculate
 * buttons to the bar, plus free functions that shape grids, show vectors and matrices in them and
 * read them back. Reading back takes one of two paths. If the grid still has exactly the shape and
 * values the show functions gave it, only the changed cells are parsed and written over a copy of
 * Source, so untouched values keep full precision. Otherwise every cell is checked and the grid is
 * rebuilt through GridToValues. Either way a bad cell raises before Out is assigned.
 */
#include "statcomponents/StatEditorSupport.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>

#include "components/ExceptionHandler.h"
#include "components/FormStyle.h"
#include "components/ModalDialogs.h"
#include "components/QrmComCtrls.h"
#include "components/QrmParametersEdit.h"
#include "components/StringGrid.h"
#include "components/WaitCursor.h"
#include "numeric/MathCore.h"
#include "numeric/NumberText.h"

namespace orb {

namespace {

// Blank text (spaces and tabs only) passes at once; any other text passes only if StrToSample
// parses it without a std::exception. The parsed value is thrown away here and parsed again by
// CellNumber.
bool IsNumberCell(const std::string& Text) {
  if (std::all_of(Text.begin(), Text.end(), [](char ch) { return ch == ' ' || ch == '\t'; }))
    return true;  // an empty cell reads as 0
  try {
    (void)StrToSample(Text);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// Where a cell stands, by the labels the grid shows: "row 2, column 0".
std::string CellPlace(const TCellGrid& Grid, int Col, int Row, bool WithColumn) {
  // Uses the labels in the header row and column, falling back to the index minus one: row 3 with
  // an empty label reads "row 2".
  std::string where =
      "row " + (Grid.Cells(0, Row).empty() ? std::to_string(Row - 1) : Grid.Cells(0, Row));
  if (WithColumn)
    where +=
        ", column " + (Grid.Cells(Col, 0).empty() ? std::to_string(Col - 1) : Grid.Cells(Col, 0));
  return where;
}

// Vectors pass WithColumn false, so a message reads e.g. 'Data (1) : the cell "abc" in row 4 is
// not a number'.
[[noreturn]] void RaiseNoNumber(const TCellGrid& Grid, int Col, int Row, bool WithColumn,
                                const std::string& What) {
  ERaise(What + " : the cell \"" + Grid.Cells(Col, Row) + "\" in " +
         CellPlace(Grid, Col, Row, WithColumn) + " is not a number");
}

// Raises for the first cell of Cols x Rows (from the first cell after the
// headers) that is no number.
void CheckCells(const TCellGrid& Grid, int Cols, int Rows, bool WithColumn,
                const std::string& What) {
  // Starts at 1 to skip the header row and column, and runs row by row, so the cell reported is
  // the topmost, then leftmost, bad one.
  for (int r = 1; r <= Rows; ++r)
    for (int c = 1; c <= Cols; ++c)
      if (!IsNumberCell(Grid.Cells(c, r))) RaiseNoNumber(Grid, c, r, WithColumn, What);
}

// The number a changed cell holds, an empty one 0.
double CellNumber(const TCellGrid& Grid, int Col, int Row, bool WithColumn,
                  const std::string& What) {
  const std::string text = Grid.Cells(Col, Row);
  if (!IsNumberCell(text)) RaiseNoNumber(Grid, Col, Row, WithColumn, What);
  // Blank is tested again here because StrToSample is only handed text that is not blank.
  if (std::all_of(text.begin(), text.end(), [](char ch) { return ch == ' ' || ch == '\t'; }))
    return 0;
  return StrToSample(text);
}

}  // namespace

TStatEditorForm::TStatEditorForm(QWidget* Parent, const QString& DataSizeCaption)
    : TParametersEditForm(Parent) {
  // Guarded wraps each handler. Only the data-size button, whose caption the derived editor
  // supplies, is widened to fit its text.
  AddBarSeparator();
  ButtonDataSize = AddBarButton("ButtonDataSize", DataSizeCaption);
  ButtonRecalc = AddBarButton("ButtonRecalc", "Recalculate");
  FitBarButton(ButtonDataSize);
  connect(ButtonRecalc, &QToolButton::clicked, this, Guarded([this] { ButtonRecalcClick(); }));
  connect(ButtonDataSize, &QToolButton::clicked, this, Guarded([this] { ButtonDataSizeClick(); }));
}

TQrmStatComponent* TStatEditorForm::StatComponent() const {
  // Null when the edited component is not a statistics component; every caller checks for it.
  return dynamic_cast<TQrmStatComponent*>(Component());
}

void TStatEditorForm::CopyComponent(TQrmComponent& Dest, const TQrmComponent& Source) {
  // A statistics component copies only its inputs through AssignInputs; other components fall back
  // to the base copy.
  if (auto* stat = dynamic_cast<TQrmStatComponent*>(&Dest))
    stat->AssignInputs(&Source);
  else
    TParametersEditForm::CopyComponent(Dest, Source);
}

void TStatEditorForm::ToggleLive(bool Value) {
  TParametersEditForm::ToggleLive(Value);
  // Live mode recomputes without the button, so Recalculate is hidden while Live is on.
  SetBarButtonVisible(*this, ButtonRecalc, !Value);
}

void TStatEditorForm::ButtonRecalcClick() {
  TQrmStatComponent* c = StatComponent();
  if (c == nullptr) return;
  // Pending edit texts are checked first. GetValues may then raise on a bad grid cell, which stops
  // the work before Recalc runs; the wait cursor lasts only for this scope.
  FinishEdits();
  const TWaitCursor wait(this);
  GetValues();
  c->Recalc();
  if (!Updating()) UpdateDisplay();
}

bool TStatEditorForm::TypedValue(const TQrmFloatEdit* Edit, const TSettingRule& Rule,
                                 double& Value) const {
  // Rejects while the display is being refreshed, while the form is hidden, for an empty edit, and
  // when there is no statistics component; Value is left untouched.
  if (Updating() || !isVisible() || Edit->text().isEmpty() || StatComponent() == nullptr)
    return false;
  const std::optional<double> v = ParseSetting(Rule, Edit->text().toStdString());
  // ParseSetting gives nullopt for text that is not yet a whole number. A parsed value outside
  // Rule's range is refused too.
  if (!v || !SettingInRange(Rule, *v)) return false;
  Value = *v;
  return true;
}

void TStatEditorForm::FinishTypedValue(TQrmFloatEdit* Edit, const TSettingRule& Rule,
                                       const std::string& InForce) {
  // Same guards as TypedValue, except that an empty edit reaches FinishSettingText so it can show
  // InForce again.
  if (Updating() || !isVisible() || StatComponent() == nullptr) return;
  FinishSettingText(*Edit, Rule, InForce);
}

QLabel* NewLabel(QWidget* Parent, const char* Name, const QString& Caption) {
  auto* label = new QLabel(Caption, Parent);
  label->setObjectName(Name);
  return label;
}

TQrmFloatEdit* NewFloatEdit(QWidget* Parent, const char* Name) {
  auto* edit = new TQrmFloatEdit(Parent);
  edit->setObjectName(Name);
  return edit;
}

TQrmFloatEdit* NewAlphaEdit(QWidget* Parent) {
  TQrmFloatEdit* edit = NewFloatEdit(Parent, "EditAlpha");
  // A significance level: the buttons step by hundredths within [0, 1].
  edit->SetIncrement("0.01");
  edit->SetMinValue("0");
  edit->SetMaxValue("1");
  return edit;
}

void SizeVectorGrid(TStringGrid& Grid, int Length) {
  // One extra row for the header. FixedRowsFor fixes that row only when at least one value row is
  // below it: Length 0 gives one row and no fixed row.
  const int rows = Length + 1;
  Grid.SetColCount(2);
  Grid.SetRowCount(rows);
  Grid.SetFixedRows(FixedRowsFor(rows));
  Grid.SetFixedCols(1);
}

void SizeMatrixGrid(TStringGrid& Grid, int Rows, int Cols) {
  Grid.SetColCount(Cols + 1);
  Grid.SetRowCount(Rows + 1);
  Grid.SetFixedRows(FixedRowsFor(Rows + 1));
  // A fixed header column only when at least one value column follows it.
  Grid.SetFixedCols(Cols + 1 >= 2 ? 1 : 0);
}

namespace {

// Whether the grid still has the shape and the values of ShowVectorInGrid
// or ShowMatrixInGrid for a Rows x Cols source.
bool ShowsSource(const TStringGrid& Grid, int Rows, int Cols, bool Complex, bool Matrix) {
  const TGridValues& v = Grid.Values();
  // Compares the TGridValues recorded by ShowValues with what showing this source would record. A
  // complex 3 x 2 matrix expects shownCols 2 and gridCols 2*2+1 = 5; a resized or refilled grid
  // fails the test.
  const int shownCols = Matrix ? ShownGridCols(Cols) : 1;
  const int gridCols = Matrix ? shownCols * (Complex ? 2 : 1) + 1 : 2;
  return v.Headers && v.Col == 0 && v.Row == 0 && v.Complex == Complex &&
         v.Rows == ShownGridRows(Rows) && v.Cols == shownCols && Grid.RowCount() == v.Rows + 1 &&
         Grid.ColCount() == gridCols;
}

// Source with the changed cells of Grid written over it: Put(col, row, x)
// for the value cell (col, row), 1-based as in the grid. Every changed cell
// is read before the first is put, in row order, so a bad one changes
// nothing.
template <class Put>
void ApplyChangedCells(const TStringGrid& Grid, bool WithColumn, const std::string& What,
                       Put&& PutValue) {
  std::vector<std::pair<int, int>> cells = Grid.ChangedValueCells();
  // Orders by row first (second), then column, so values are read and put in row order.
  std::sort(cells.begin(), cells.end(), [](const auto& a, const auto& b) {
    return std::tie(a.second, a.first) < std::tie(b.second, b.first);
  });
  std::vector<double> values;
  values.reserve(cells.size());
  for (const auto& [col, row] : cells)
    values.push_back(CellNumber(Grid, col, row, WithColumn, What));
  // Nothing is put until every changed cell has parsed, because CellNumber raises on the first bad
  // one.
  for (std::size_t i = 0; i < cells.size(); ++i)
    PutValue(cells[i].first, cells[i].second, values[i]);
}

// The doubles of the first Rows rows and Cols columns of a row-major block
// of RowWidth doubles per row.
std::vector<double> FirstBlock(std::span<const double> Data, int Rows, int Cols, int RowWidth) {
  std::vector<double> block;
  block.reserve(static_cast<std::size_t>(Rows) * static_cast<std::size_t>(Cols));
  for (int r = 0; r < Rows; ++r) {
    // Each row starts RowWidth doubles after the previous one, and only its first Cols are kept.
    // With RowWidth 3 and Cols 2 this takes indices 0, 1, 3, 4, and so on. Data must hold at least
    // Rows full rows.
    const auto first = Data.begin() + std::ptrdiff_t(r) * RowWidth;
    block.insert(block.end(), first, first + Cols);
  }
  return block;
}

}  // namespace

void ShowVectorInGrid(TStringGrid& Grid, const TVec& Vec, const std::string& Format) {
  // The row count is capped by ShownGridRows. A complex vector stores w = 2 doubles per value, so
  // the first rows*w doubles are handed over.
  const int rows = ShownGridRows(Vec.Length());
  const int w = Vec.Complex() ? 2 : 1;
  SizeVectorGrid(Grid, rows);
  const std::span<const double> d = Vec.Doubles();
  Grid.ShowValues({0, 0, rows, 1, Vec.Complex(), true, Format,
                   std::vector<double>(d.begin(), d.begin() + std::ptrdiff_t(rows) * w)});
}

void ShowMatrixInGrid(TStringGrid& Grid, const TQrm& Qrm, const std::string& Format) {
  const int rows = ShownGridRows(Qrm.Rows()), cols = ShownGridCols(Qrm.Cols());
  const int w = Qrm.Complex() ? 2 : 1;
  // Each complex column takes two grid columns. The span reads the whole matrix from Row(0), so it
  // relies on the rows being stored back to back; an empty matrix gives an empty span.
  SizeMatrixGrid(Grid, rows, cols * w);
  const std::span<const double> d =
      Qrm.Rows() > 0
          ? std::span<const double>(Qrm.Row(0).data(), std::size_t(Qrm.Rows()) * Qrm.Cols() * w)
          : std::span<const double>();
  Grid.ShowValues({0, 0, rows, cols, Qrm.Complex(), true, Format,
                   FirstBlock(d, rows, cols * w, Qrm.Cols() * w)});
}

void ReadGridVector(const TStringGrid& Grid, const std::string& What, TVec& Out,
                    const TVec& Source) {
  const bool cplx = Source.Complex();
  const int w = cplx ? 2 : 1;
  if (ShowsSource(Grid, Source.Length(), 1, cplx, false)) {
    TVec read;
    read.Assign(Source);
    const std::span<double> d = read.Doubles();
    // Cell (col, row) maps to d[(row-1)*w + col-1]. In a complex vector, cell (2, 3) is d[5], the
    // second double of the third value. Values past the shown rows stay as in Source.
    ApplyChangedCells(Grid, false, What, [&](int Col, int Row, double X) {
      d[std::size_t(Row - 1) * w + std::size_t(Col - 1)] = X;
    });
    Out.Assign(read);
    return;
  }
  // Fallback for a grid that no longer matches Source: RowCount-1 value rows (never negative), all
  // checked before GridToValues rebuilds Out.
  const int rows = std::max(Grid.RowCount() - 1, 0);
  CheckCells(Grid, w, rows, false, What);
  Out.GridToValues(Grid, cplx, true, true);
  const std::span<double> out = Out.Doubles();
  for (int i = 0; i < Out.Length(); ++i)
    for (int part = 0; part < w; ++part) {
      double x = 0;
      // Where ShownValue yields a value for the cell, that value replaces the parsed text.
      if (Grid.ShownValue(1 + part, i + 1, x)) out[std::size_t(i) * w + std::size_t(part)] = x;
    }
}

void ReadGridMatrix(const TStringGrid& Grid, const std::string& What, TQrm& Out,
                    const TQrm& Source) {
  const bool cplx = Source.Complex();
  if (ShowsSource(Grid, Source.Rows(), Source.Cols(), cplx, true)) {
    TQrm read;
    read.Assign(Source);
    ApplyChangedCells(Grid, true, What, [&](int Col, int Row, double X) {
      // Grid columns map straight onto the row's doubles, so in a complex matrix they alternate
      // between the two parts of each value.
      read.Row(Row - 1)[std::size_t(Col - 1)] = X;
    });
    Out.Assign(read);
    return;
  }
  const int w = cplx ? 2 : 1;
  const int rows = std::max(Grid.RowCount() - 1, 0);
  // Rounded down to whole groups of w columns: for a complex grid with ColCount 6, (5/2)*2 = 4
  // columns are checked.
  const int cols = std::max((Grid.ColCount() - 1) / w, 0) * w;
  CheckCells(Grid, cols, rows, true, What);
  Out.GridToValues(Grid, cplx, true);
  for (int r = 0; r < Out.Rows(); ++r) {
    const std::span<double> out = Out.Row(r);
    for (std::size_t m = 0; m < out.size(); ++m) {
      double x = 0;
      if (Grid.ShownValue(int(m) + 1, r + 1, x)) out[m] = x;
    }
  }
}

bool ConfirmShownSize(const QString& Caption, int Rows, int Cols) {
  // Cols 0 marks a vector. A vector of 2000000 asks and names "the first 1000000 values"; a size
  // that fits asks nothing.
  if (Rows <= kEditorGridRows && Cols <= kEditorGridCols) return true;
  const QString size = Cols > 0 ? QString("%1 x %2").arg(Rows).arg(Cols) : QString::number(Rows);
  const QString shown = Cols > 0 ? QString("the first %1 rows and %2 columns")
                                       .arg(ShownGridRows(Rows))
                                       .arg(ShownGridCols(Cols))
                                 : QString("the first %1 values").arg(ShownGridRows(Rows));
  return ModalDialogs().Confirm(nullptr, Caption,
                                QString("Data of %1 are more than the editor's grids show. They "
                                        "will show %2; the others are kept. Change the size?")
                                    .arg(size, shown));
}

std::optional<int> AskCount(const QString& Caption, const QString& Prompt, int Current) {
  QString answer = QString::number(Current);
  // The box starts with Current; cancelling gives nullopt. Zero is accepted.
  if (!ModalDialogs().InputQuery(nullptr, Caption, Prompt, answer)) return std::nullopt;
  const int n = StrToInt(answer.toStdString());
  if (n < 0) {
    QString what = Prompt;
    // A trailing colon is dropped, so the prompt "Length:" gives "Length must not be negative".
    if (what.endsWith(':')) what.chop(1);
    ERaise(what.toStdString() + " must not be negative");
  }
  return n;
}

void PlaceRightOfPages(TParametersEditForm& Form, QWidget* Panel, int Width) {
  QTabWidget* pages = Form.PageControl();
  // The page control filled the client area alone; now it shares a row.
  delete Form.ClientArea->layout();
  auto* row = new QHBoxLayout(Form.ClientArea);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  // Stretch 1 lets the pages take all the spare width while the panel keeps its fixed width.
  row->addWidget(pages, 1);
  row->addWidget(Panel);
  Panel->setFixedWidth(From120ppi(&Form, Width));
}

void FitBarButton(QWidget* Button) {
  auto* button = qobject_cast<QToolButton*>(Button);
  if (button == nullptr) return;
  // 12 pixels of padding on the caption width. The button is only ever widened, never narrowed.
  const int needed = button->fontMetrics().horizontalAdvance(button->text()) + 12;
  if (needed > button->width()) button->setFixedWidth(needed);
}

void SetBarButtonVisible(TParametersEditForm& Form, QWidget* Button, bool Visible) {
  // QToolBar shows a widget through its action, so the matching action is the one shown or hidden.
  for (QAction* action : Form.EditBar->actions())
    if (Form.EditBar->widgetForAction(action) == Button) action->setVisible(Visible);
}

void ShowEditText(QLineEdit* Edit, const std::string& Text) {
  Edit->setText(QString::fromStdString(Text));
}

std::string ConfidenceCaption(double ConfPercent) {
  return FormatFloat("0.00 %", ConfPercent) + " confidence interval";
}

std::string IntervalText(double Lower, double Upper) {
  std::string text = "[";
  text += FormatFloat("0.0000", Lower);
  text += " , ";
  text += FormatFloat("0.0000", Upper);
  text += ']';
  return text;
}

std::string HypothesisResultText(THypothesisResult Result) {
  switch (Result) {
    // Any value other than the two named ones gives "NAN".
    case hrNotReject:
      return "Hypothesis not rejected";
    case hrReject:
      return "Hypothesis rejected";
    default:
      return "NAN";
  }
}

std::string IntervalColumnCaption(bool Lower, double ConfPercent) {
  return std::string(Lower ? "Lower " : "Upper ") + FormatFloat("0.0 %", ConfPercent) + " CI";
}

THypEditorVisibility HypEditorVisibility(THypothesisMethod Method) {
  const bool two = IsTwoSampleMethod(Method);
  // Fields in order: the second data set for two-sample methods, the parameter group for the
  // others, the mean for every method except chi-square, and sigma for the z test and chi-square.
  // For chi-square, Par0 is false and Par1 is true.
  return {two, !two, Method != hmChiSquareTest, Method == hmZTest || Method == hmChiSquareTest};
}

}  // namespace orb
