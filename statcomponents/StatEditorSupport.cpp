#include "statcomponents/StatEditorSupport.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QSignalBlocker>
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
#include "numeric/MathCore.h"
#include "numeric/NumberText.h"

namespace orb {

namespace {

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

// Raises for the first cell of Cols x Rows (from the first cell after the
// headers) that is no number.
void CheckCells(const TCellGrid& Grid, int Cols, int Rows, bool WithColumn,
                const std::string& What) {
  for (int r = 1; r <= Rows; ++r) {
    for (int c = 1; c <= Cols; ++c) {
      const std::string text = Grid.Cells(c, r);
      if (IsNumberCell(text)) continue;
      const std::string rowLabel =
          Grid.Cells(0, r).empty() ? std::to_string(r - 1) : Grid.Cells(0, r);
      std::string where = "row " + rowLabel;
      if (WithColumn) {
        const std::string colLabel =
            Grid.Cells(c, 0).empty() ? std::to_string(c - 1) : Grid.Cells(c, 0);
        where += ", column " + colLabel;
      }
      ERaise(What + " : the cell \"" + text + "\" in " + where + " is not a number");
    }
  }
}

}  // namespace

TStatEditorForm::TStatEditorForm(QWidget* Parent, const QString& DataSizeCaption)
    : TParametersEditForm(Parent) {
  AddBarSeparator();
  ButtonDataSize = AddBarButton("ButtonDataSize", DataSizeCaption);
  ButtonRecalc = AddBarButton("ButtonRecalc", "Recalculate");
  FitBarButton(ButtonDataSize);
  connect(ButtonRecalc, &QToolButton::clicked, this, Guarded([this] { ButtonRecalcClick(); }));
  connect(ButtonDataSize, &QToolButton::clicked, this, Guarded([this] { ButtonDataSizeClick(); }));
}

TQrmStatComponent* TStatEditorForm::StatComponent() const {
  return dynamic_cast<TQrmStatComponent*>(Component());
}

void TStatEditorForm::CopyComponent(TQrmComponent& Dest, const TQrmComponent& Source) {
  if (auto* stat = dynamic_cast<TQrmStatComponent*>(&Dest))
    stat->AssignInputs(&Source);
  else
    TParametersEditForm::CopyComponent(Dest, Source);
}

void TStatEditorForm::ToggleLive(bool Value) {
  TParametersEditForm::ToggleLive(Value);
  SetBarButtonVisible(*this, ButtonRecalc, !Value);
}

void TStatEditorForm::ButtonRecalcClick() {
  TQrmStatComponent* c = StatComponent();
  if (c == nullptr) return;
  GetValues();
  c->Recalc();
  if (!Updating()) UpdateDisplay();
}

bool TStatEditorForm::TypedValue(const TQrmFloatEdit* Edit, const TSettingRule& Rule,
                                 double& Value) const {
  if (Updating() || !isVisible() || Edit->text().isEmpty() || StatComponent() == nullptr)
    return false;
  const std::optional<double> v = ParseSetting(Rule, Edit->text().toStdString());
  if (!v || !SettingInRange(Rule, *v)) return false;
  Value = *v;
  return true;
}

void TStatEditorForm::FinishTypedValue(TQrmFloatEdit* Edit, const TSettingRule& Rule,
                                       const std::string& InForce) {
  if (Updating() || !isVisible() || StatComponent() == nullptr) return;
  const std::string typed = Edit->text().toStdString();
  const std::optional<double> v = ParseSetting(Rule, typed);
  if (v && SettingInRange(Rule, *v)) return;  // applied while typing
  {
    // The text of the value in force is no edit of the user's.
    const QSignalBlocker block(Edit);
    Edit->setText(QString::fromStdString(InForce));
  }
  if (!typed.empty()) ReadSetting(Rule, typed);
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
  Grid.SetFixedCols(Cols + 1 >= 2 ? 1 : 0);
}

void TShownCells::Take(const TCellGrid& Grid) {
  cols_ = Grid.ColCount();
  rows_ = Grid.RowCount();
  cells_.clear();
  cells_.reserve(static_cast<std::size_t>(cols_) * static_cast<std::size_t>(rows_));
  for (int r = 0; r < rows_; ++r)
    for (int c = 0; c < cols_; ++c) cells_.push_back(Grid.Cells(c, r));
}

bool TShownCells::Unchanged(const TCellGrid& Grid, int Col, int Row) const {
  if (Grid.ColCount() != cols_ || Grid.RowCount() != rows_) return false;
  if (Col < 0 || Row < 0 || Col >= cols_ || Row >= rows_) return false;
  return cells_[static_cast<std::size_t>(Row) * static_cast<std::size_t>(cols_) +
                static_cast<std::size_t>(Col)] == Grid.Cells(Col, Row);
}

void ReadGridVector(const TCellGrid& Grid, bool Complex, const std::string& What, TVec& Out,
                    const TVec& Source, const TShownCells& Shown) {
  const int rows = std::max(Grid.RowCount() - 1, 0);
  const int w = Complex ? 2 : 1;
  CheckCells(Grid, w, rows, false, What);
  Out.GridToValues(Grid, Complex, true, true);
  if (Out.Length() != Source.Length() || Out.Complex() != Source.Complex()) return;
  const std::span<double> out = Out.Doubles();
  const std::span<const double> src = Source.Doubles();
  for (int i = 0; i < Out.Length(); ++i)
    for (int part = 0; part < w; ++part)
      if (Shown.Unchanged(Grid, 1 + part, i + 1)) {
        const auto m = static_cast<std::size_t>(i) * static_cast<std::size_t>(w) +
                       static_cast<std::size_t>(part);
        out[m] = src[m];
      }
}

void ReadGridMatrix(const TCellGrid& Grid, bool Complex, const std::string& What, TQrm& Out,
                    const TQrm& Source, const TShownCells& Shown) {
  const int rows = std::max(Grid.RowCount() - 1, 0);
  const int cols = std::max((Grid.ColCount() - 1) / (Complex ? 2 : 1), 0) * (Complex ? 2 : 1);
  CheckCells(Grid, cols, rows, true, What);
  Out.GridToValues(Grid, Complex, true);
  if (Out.Rows() != Source.Rows() || Out.Cols() != Source.Cols() ||
      Out.Complex() != Source.Complex())
    return;
  for (int r = 0; r < Out.Rows(); ++r) {
    const std::span<double> out = Out.Row(r);
    const std::span<const double> src = Source.Row(r);
    for (std::size_t m = 0; m < out.size(); ++m)
      if (Shown.Unchanged(Grid, static_cast<int>(m) + 1, r + 1)) out[m] = src[m];
  }
}

std::optional<int> AskCount(const QString& Caption, const QString& Prompt, int Current) {
  QString answer = QString::number(Current);
  if (!ModalDialogs().InputQuery(nullptr, Caption, Prompt, answer)) return std::nullopt;
  const int n = StrToInt(answer.toStdString());
  if (n < 0) {
    QString what = Prompt;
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
  row->addWidget(pages, 1);
  row->addWidget(Panel);
  Panel->setFixedWidth(From120ppi(&Form, Width));
}

void FitBarButton(QWidget* Button) {
  auto* button = qobject_cast<QToolButton*>(Button);
  if (button == nullptr) return;
  const int needed = button->fontMetrics().horizontalAdvance(button->text()) + 12;
  if (needed > button->width()) button->setFixedWidth(needed);
}

void SetBarButtonVisible(TParametersEditForm& Form, QWidget* Button, bool Visible) {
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
  return {two, !two, Method != hmChiSquareTest, Method == hmZTest || Method == hmChiSquareTest};
}

}  // namespace orb
