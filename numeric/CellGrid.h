// A grid of text cells as the vector and matrix exchange routines see it:
// counts of columns and rows and the text of a cell addressed column first,
// as in a spreadsheet's (column, row). The widget layer adapts its table to
// this interface; TMemoryGrid serves everything that needs no widget.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace orb {

class TCellGridRef;

class TCellGrid {
 public:
  TCellGrid() = default;
  // A copy is a grid of its own: references to the original never reach it.
  TCellGrid(const TCellGrid&) {}
  TCellGrid& operator=(const TCellGrid&) { return *this; }
  virtual ~TCellGrid() = default;

  virtual int ColCount() const = 0;
  virtual int RowCount() const = 0;
  // Negative counts are taken as 0; the cells that stay inside keep their
  // text. A grid whose shape follows its data (a view of a matrix) ignores
  // them.
  virtual void SetColCount(int Value) { (void)Value; }
  virtual void SetRowCount(int Value) { (void)Value; }
  // "" for a cell outside the grid.
  virtual std::string Cells(int Col, int Row) const = 0;
  // A cell outside the grid is not written.
  virtual void SetCells(int Col, int Row, const std::string& Text) = 0;

  // Pixel measures of a grid shown on screen: the default cell size (the
  // host grid's 64 x 24 unless the grid says otherwise) and the outer size,
  // which a grid without a size of its own ignores.
  virtual int DefaultColWidth() const { return 64; }
  virtual int DefaultRowHeight() const { return 24; }
  virtual void SetPixelSize(int Width, int Height) {
    (void)Width;
    (void)Height;
  }

 private:
  friend class TCellGridRef;
  // Expires with the grid: the grid's own free notification.
  std::shared_ptr<const bool> life_ = std::make_shared<const bool>(true);
};

// A reference to a grid that reads null once the grid is destroyed, so that
// a holder never writes to a freed grid and the grid need not know its
// holders. Single-threaded, like the grids themselves.
class TCellGridRef {
 public:
  TCellGridRef() = default;
  TCellGridRef(TCellGrid* Grid) : grid_(Grid) {
    if (Grid != nullptr) life_ = Grid->life_;
  }
  TCellGrid* Get() const { return life_.expired() ? nullptr : grid_; }

 private:
  TCellGrid* grid_ = nullptr;
  std::weak_ptr<const bool> life_;
};

// A grid in memory. Changing a count keeps the cells that stay inside. Its
// pixel measures are plain numbers: the default cell size, 64 x 24 unless
// set, and the size it was last given.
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
  void SetColCount(int Value) override { SetSize(Value, rows_); }
  void SetRowCount(int Value) override { SetSize(cols_, Value); }

  int DefaultColWidth() const override { return defaultColWidth_; }
  int DefaultRowHeight() const override { return defaultRowHeight_; }
  void SetDefaultColWidth(int Value) { defaultColWidth_ = Value; }
  void SetDefaultRowHeight(int Value) { defaultRowHeight_ = Value; }
  void SetPixelSize(int Width, int Height) override {
    width_ = Width;
    height_ = Height;
  }
  int Width() const { return width_; }
  int Height() const { return height_; }

 private:
  bool Inside(int Col, int Row) const { return Col >= 0 && Col < cols_ && Row >= 0 && Row < rows_; }
  std::size_t Index(int Col, int Row) const {
    return static_cast<std::size_t>(Row) * static_cast<std::size_t>(cols_) +
           static_cast<std::size_t>(Col);
  }

  std::vector<std::string> cells_;
  int cols_ = 0;
  int rows_ = 0;
  int defaultColWidth_ = 64;
  int defaultRowHeight_ = 24;
  int width_ = 0;
  int height_ = 0;
};

}  // namespace orb
