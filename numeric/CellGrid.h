// A grid of text cells as the vector and matrix exchange routines see it:
// counts of columns and rows and the text of a cell addressed column first,
// as in a spreadsheet's (column, row). The widget layer adapts its table to
// this interface; TMemoryGrid serves everything that needs no widget.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace orb {

class TCellGrid {
 public:
  virtual ~TCellGrid() = default;
  virtual int ColCount() const = 0;
  virtual int RowCount() const = 0;
  // "" for a cell outside the grid.
  virtual std::string Cells(int Col, int Row) const = 0;
  // A cell outside the grid is not written.
  virtual void SetCells(int Col, int Row, const std::string& Text) = 0;
};

// A grid in memory. Changing a count keeps the cells that stay inside.
class TMemoryGrid final : public TCellGrid {
 public:
  TMemoryGrid() = default;
  TMemoryGrid(int ColCount, int RowCount) { SetSize(ColCount, RowCount); }

  int ColCount() const override { return cols_; }
  int RowCount() const override { return rows_; }
  std::string Cells(int Col, int Row) const override {
    return Inside(Col, Row) ? cells_[Index(Col, Row)] : std::string();
  }
  void SetCells(int Col, int Row, const std::string& Text) override {
    if (Inside(Col, Row)) cells_[Index(Col, Row)] = Text;
  }

  // Negative counts are taken as 0.
  void SetSize(int ColCount, int RowCount) {
    const int cols = ColCount > 0 ? ColCount : 0;
    const int rows = RowCount > 0 ? RowCount : 0;
    std::vector<std::string> cells(static_cast<std::size_t>(cols) * static_cast<std::size_t>(rows));
    for (int r = 0; r < rows && r < rows_; ++r)
      for (int c = 0; c < cols && c < cols_; ++c)
        cells[static_cast<std::size_t>(r) * cols + c] = std::move(cells_[Index(c, r)]);
    cells_ = std::move(cells);
    cols_ = cols;
    rows_ = rows;
  }
  void SetColCount(int Value) { SetSize(Value, rows_); }
  void SetRowCount(int Value) { SetSize(cols_, Value); }

 private:
  bool Inside(int Col, int Row) const { return Col >= 0 && Col < cols_ && Row >= 0 && Row < rows_; }
  std::size_t Index(int Col, int Row) const {
    return static_cast<std::size_t>(Row) * static_cast<std::size_t>(cols_) +
           static_cast<std::size_t>(Col);
  }

  std::vector<std::string> cells_;
  int cols_ = 0;
  int rows_ = 0;
};

}  // namespace orb
