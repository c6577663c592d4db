/*
 * Holds the settings and results of a one-way or two-way analysis of variance on the data matrix
 * and lays them out as a table on a cell grid. SetIsAnova1 and SetReplications rebuild the grid's
 * labels through SetupResultGrid and recompute, unless loading. Compute runs ANOVA1 or ANOVA2,
 * keeps the tables and probabilities, then WriteResultToGrid fills the value cells.
 * SetupResultGrid must run first, because WriteResultToGrid places the error and total rows by the
 * grid's row count. WriteResultToStrings does both on a memory grid and joins each row with the
 * delimiter.
 */
#include <QObject>
#include <cstdint>
#include <utility>

#include "components/persist/DataClasses.h"
#include "numeric/NumberText.h"
#include "statcomponents/StatTools.h"

namespace orb {

namespace {

constexpr int kTableCols = 7;
constexpr std::string_view kHeader[kTableCols] = {"Source", "Sum Sqr.", "Deg. Free.", "Mean Sqr.",
                                                  "Prob.",  "F-ratio",  "F-critical"};
// The value cells that every layout starts empty, as (column, row).
constexpr std::pair<int, int> kEmptied[] = {{4, 2}, {5, 2}, {6, 2}, {3, 3}, {4, 3}, {5, 3}, {6, 3}};
// Columns of a row of the table.
enum : int { colSS = 1, colDF, colMS, colP, colF, colFCrit };

}  // namespace

TQrmAnova::TQrmAnova(QObject* AOwner) : TQrmStatComponent(AOwner) {}

const TClassInfo& TQrmAnova::StaticClassInfo() {
  using C = TQrmAnova;
  static const TClassInfo info =
      TClassBuilder<C, TQrmComponent>("TQrmAnova", TQrmComponent::StaticClassInfo())
          .Boolean("AutoUpdate", &C::AutoUpdate, &C::SetAutoUpdate)
          .Default(C::kDefaultAutoUpdate)
          .Boolean("Dirty", &C::Dirty, &C::SetDirty)
          .Object(
              "Data", [](C& c) -> TQrm& { return c.Data(); }, QrmClassInfo())
          .Boolean("IsAnova1", &C::IsAnova1, &C::SetIsAnova1)
          .Default(C::kDefaultIsAnova1)
          .Integer("Replications", &C::Replications, &C::SetReplications)
          .Default(C::kDefaultReplications)
          .Float("P", &C::P, [](C&, double) {})
          .Float("Alpha", &C::Alpha, &C::SetAlpha)
          .String("FmtString", &C::FmtString, &C::SetFmtString)
          .Reference("ResultDest", &C::ResultDestName, &C::SetResultDestName)
          .Build();
  return info;
}

void TQrmAnova::SetIsAnova1(bool Value) {
  const bool changed = Value != isAnova1_;
  NoteChange(changed);
  isAnova1_ = Value;
  if (changed && !IsLoading()) {
    SetupResultGrid(ResultDest());
    Recalc();
  }
}

void TQrmAnova::SetReplications(int Value) {
  const bool changed = Value != replications_;
  NoteChange(changed);
  // Any value below 2 is stored as 1, so 0 and -3 both become 1; changed compares the raw value,
  // so setting 0 while 1 is stored still rebuilds and recomputes.
  replications_ = Value < 2 ? 1 : Value;
  if (changed && !IsLoading()) {
    SetupResultGrid(ResultDest());
    Recalc();
  }
}

void TQrmAnova::SetFmtString(const std::string& Value) {
  const bool changed = Value != fmtString_;
  NoteChange(changed);
  fmtString_ = Value;
  if (changed && AutoUpdate() && !IsLoading()) WriteResultToGrid(ResultDest());
}

void TQrmAnova::SetResultDest(TCellGrid* Value) {
  // Only the layout is set up here; the results reach the new grid on the next Compute or format
  // change.
  resultDest_ = TCellGridRef(Value);
  SetupResultGrid(Value);
}

// A grid is named in a stream by its object name, when it has one; a name
// written as "Owner.Grid" is looked up by its last part. The grid is sought
// among the objects of this component's top-level owner; a name that is
// empty or not found there leaves ResultDest as it is, as the host leaves an
// unresolved reference.
std::string TQrmAnova::ResultDestName() const {
  const auto* object = dynamic_cast<const QObject*>(ResultDest());
  return object == nullptr ? std::string() : object->objectName().toStdString();
}

void TQrmAnova::SetResultDestName(const std::string& Name) {
  const std::string::size_type dot = Name.rfind('.');
  const QString name =
      QString::fromStdString(dot == std::string::npos ? Name : Name.substr(dot + 1));
  if (name.isEmpty()) return;
  // Climbing to the top-level owner lets a grid anywhere under it be found; objects of that name
  // that are not grids are skipped, and the first grid wins.
  const QObject* top = this;
  while (top->parent() != nullptr) top = top->parent();
  for (QObject* candidate : top->findChildren<QObject*>(name)) {
    if (auto* grid = dynamic_cast<TCellGrid*>(candidate)) {
      SetResultDest(grid);
      return;
    }
  }
}

void TQrmAnova::Compute() {
  // The product is taken in 64 bits so that large row and column counts cannot overflow; an empty
  // matrix skips the analysis but still rewrites the stored results.
  if (static_cast<std::int64_t>(data_.Rows()) * data_.Cols() > 0) {
    if (isAnova1_) {
      // The probabilities pass through locals that ANOVA1 and ANOVA2 update by reference, and are
      // stored back afterwards.
      double p = p_;
      anova1_ = ANOVA1(data_, p, alpha_);
      p_ = p;
    } else {
      double pRows = pRows_, pCols = pCols_, pInteraction = pInteraction_;
      anova2_ = ANOVA2(data_, pRows, pCols, pInteraction, replications_, alpha_);
      pRows_ = pRows;
      pCols_ = pCols;
      pInteraction_ = pInteraction;
    }
  }
  WriteResultToGrid(ResultDest());
}

void TQrmAnova::SetupResultGrid(TCellGrid* Grid) const {
  if (Grid == nullptr) return;
  Grid->SetColCount(kTableCols);
  Grid->SetRowCount(4);
  for (const auto& [col, row] : kEmptied) Grid->SetCells(col, row, "");
  for (int col = 0; col < kTableCols; ++col) Grid->SetCells(col, 0, std::string(kHeader[col]));
  if (isAnova1_) {
    Grid->SetCells(0, 1, "Between grp.");
    Grid->SetCells(0, 2, "Within grp.");
    Grid->SetCells(0, 3, "Total");
  } else {
    Grid->SetRowCount(5);
    Grid->SetCells(0, 1, "Rows");
    Grid->SetCells(0, 2, "Cols");
    // With interactions the table has 6 rows, so Errors lands on row 4 and Total on row 5; without
    // them it has 5 rows, and they land on rows 3 and 4.
    if (replications_ != 1) {
      Grid->SetRowCount(6);
      Grid->SetCells(0, 3, "Interactions");
    }
    Grid->SetCells(0, Grid->RowCount() - 2, "Errors");
    Grid->SetCells(0, Grid->RowCount() - 1, "Total");
  }
  // Sized to show every cell, plus a 10-pixel margin each way.
  Grid->SetPixelSize(Grid->DefaultColWidth() * Grid->ColCount() + 10,
                     Grid->DefaultRowHeight() * Grid->RowCount() + 10);
}

void TQrmAnova::WriteResultToGrid(TCellGrid* Grid) const {
  if (Grid == nullptr) return;
  const auto value = [&](int Col, int Row, double X) {
    Grid->SetCells(Col, Row, FormatFloat(fmtString_, X));
  };
  // Degrees of freedom use the fixed "#" format whatever fmtString_ says.
  const auto degrees = [&](int Row, double X) { Grid->SetCells(colDF, Row, FormatFloat("#", X)); };
  const auto sums = [&](int Row, double SS, double DF, double MS) {
    value(colSS, Row, SS);
    degrees(Row, DF);
    value(colMS, Row, MS);
  };
  const auto test = [&](int Row, double P, double F, double FCrit) {
    value(colP, Row, P);
    value(colF, Row, F);
    value(colFCrit, Row, FCrit);
  };
  if (isAnova1_) {
    const TAnova1Table& t = anova1_;
    sums(1, t.SSBetween, t.DFBetween, t.MSBetween);
    test(1, p_, t.F, t.FCrit);
    sums(2, t.SSWithin, t.DFWithin, t.MSWithin);
    value(colSS, 3, t.SSTotal);
    degrees(3, t.DFTotal);
    return;
  }
  const TAnova2Table& t = anova2_;
  // The row count comes from the grid, so it must already hold the layout that SetupResultGrid
  // made for the current settings.
  const int rows = Grid->RowCount();
  sums(1, t.SSRows, t.DFRows, t.MSRows);
  test(1, pRows_, t.FRows, t.FCritRows);
  sums(2, t.SSCols, t.DFCols, t.MSCols);
  test(2, pCols_, t.FCols, t.FCritCols);
  sums(rows - 2, t.SSError, t.DFError, t.MSError);
  value(colSS, rows - 1, t.SSTotal);
  degrees(rows - 1, t.DFTotal);
  if (replications_ > 1) {
    value(colSS, 3, t.SSInteraction);
    degrees(3, t.DFInteraction);
    test(3, pInteraction_, t.FInteraction, t.FCritInteraction);
    // In the six-row layout, rows - 3 is row 3, the Interactions row.
    value(colMS, rows - 3, t.MSInteraction);
  }
}

void TQrmAnova::WriteResultToStrings(std::vector<std::string>& Lines,
                                     const std::string& Delimiter) const {
  TMemoryGrid grid;
  SetupResultGrid(&grid);
  WriteResultToGrid(&grid);
  for (int row = 0; row < grid.RowCount(); ++row) {
    std::string line;
    // Every column but the last is followed by the delimiter, so a line has no trailing delimiter.
    for (int col = 0; col + 1 < grid.ColCount(); ++col) line += grid.Cells(col, row) + Delimiter;
    line += grid.Cells(grid.ColCount() - 1, row);
    Lines.push_back(std::move(line));
  }
}

}  // namespace orb
