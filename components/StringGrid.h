// A grid of text cells on screen, shaped like the host's string grid: a
// settable number of columns and rows, the first FixedRows rows and
// FixedCols columns fixed (titles that are not selected or edited), cells
// addressed (column, row) with the fixed ones counted, a default cell size
// and per-column widths and per-row heights in pixels.
//
// It is the CellGrid of the numeric core, so the exchange routines and the
// statistics components' tables write to it directly. The first fixed row
// and column are the view's headers, so they stay in sight when the grid
// scrolls; further fixed rows or columns are cells drawn like the headers.
#pragma once

#include <QTableView>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "numeric/CellGrid.h"

class QAbstractButton;

namespace orb {

class TStringGridModel;

// Numbers a grid shows without holding their texts: Rows x Cols elements in
// row-major order (a complex element is two doubles and takes two cells),
// the top-left element in cell (Col + 1, Row + 1) with Headers (the row
// numbers in column Col, the column numbers, or "<n>-Re" and "<n>-Im", in
// row Col), in cell (Col, Row) without. The cells read as ValuesToGrid would
// have written them with Format.
struct TGridValues {
  int Col = 0;
  int Row = 0;
  int Rows = 0;
  int Cols = 0;
  bool Complex = false;
  bool Headers = false;
  std::string Format;
  std::vector<double> Values;
};

class TStringGrid : public QTableView, public TCellGrid {
  Q_OBJECT

 public:
  // The host grid's defaults: 5 x 5 cells, one fixed row and column, cells
  // of 64 x 24 pixels, not editable.
  explicit TStringGrid(QWidget* parent = nullptr);
  ~TStringGrid() override;

  // ---- TCellGrid
  int ColCount() const override { return cols_; }
  int RowCount() const override { return rows_; }
  // Negative counts are taken as 0. The cells that stay inside keep their
  // text and the columns and rows their sizes; the fixed counts shrink to
  // stay below the counts.
  void SetColCount(int Value) override;
  void SetRowCount(int Value) override;
  std::string Cells(int Col, int Row) const override;
  void SetCells(int Col, int Row, const std::string& Text) override;
  // Shows Values in place of whatever the cells they cover held; the grid
  // formats a cell when it is shown or read, so a million values cost their
  // doubles and no text. Cells written later (by SetCells or the user) keep
  // their own text, until the next ShowValues; a text equal to the one the
  // cell shows is no change. The counts are not changed.
  void ShowValues(TGridValues Values);
  // Whether (Col, Row) shows an element of the values unchanged, and its
  // double.
  bool ShownValue(int Col, int Row, double& Value) const;
  // The value cells, inside the grid, that hold a text of their own, in no
  // particular order.
  std::vector<std::pair<int, int>> ChangedValueCells() const;
  const TGridValues& Values() const { return values_; }
  int DefaultColWidth() const override { return defaultColWidth_; }
  int DefaultRowHeight() const override { return defaultRowHeight_; }
  // The outer size the grid asks its layout for (and takes when it has none).
  void SetPixelSize(int Width, int Height) override;

  // Limited to 0 .. count - 1, as the host allows no grid of fixed cells only.
  int FixedCols() const { return fixedCols_; }
  int FixedRows() const { return fixedRows_; }
  void SetFixedCols(int Value);
  void SetFixedRows(int Value);
  // Both at least 1 pixel. As on the host, every column (row) then takes the
  // new default, also one given a size of its own.
  void SetDefaultColWidth(int Value);
  void SetDefaultRowHeight(int Value);
  // A column's width and a row's height in pixels, the grid line excluded
  // (the default unless set); outside the grid: 0, and not set.
  int ColWidths(int Col) const;
  void SetColWidths(int Col, int Value);
  int RowHeights(int Row) const;
  void SetRowHeights(int Row, int Value);

  // Editing of the non-fixed cells by the user (the host's goEditing).
  bool Editing() const { return editing_; }
  void SetEditing(bool Value);
  // Whole rows selected instead of cells (goRowSelect).
  bool RowSelect() const { return rowSelect_; }
  void SetRowSelect(bool Value);

  // The current cell, fixed ones counted; (-1, -1) when there is none.
  int Col() const;
  int Row() const;
  void SetCurrentCell(int Col, int Row);

  QSize sizeHint() const override;

 signals:
  // The user changed the text of cell (Col, Row).
  void CellEdited(int Col, int Row, const QString& Text);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  friend class TStringGridModel;
  bool Inside(int Col, int Row) const { return Col >= 0 && Row >= 0 && Col < cols_ && Row < rows_; }
  static std::uint64_t Key(int Col, int Row) {
    return (std::uint64_t(std::uint32_t(Row)) << 32) | std::uint32_t(Col);
  }
  // The block of values holding cell (Col, Row): 0 not in it, 1 a header,
  // 2 a value.
  int InValues(int Col, int Row) const;
  // Text as the cell's own, or none when it is what the cell shows anyway.
  void Store(int Col, int Row, const std::string& Text);
  std::string ValuesText(int Col, int Row) const;
  // The fixed row and column shown as headers (0 or 1 each).
  int HeaderRows() const { return fixedRows_ > 0 ? 1 : 0; }
  int HeaderCols() const { return fixedCols_ > 0 ? 1 : 0; }
  bool IsFixed(int Col, int Row) const { return Col < fixedCols_ || Row < fixedRows_; }
  // Cells, fixed counts and sizes changed: the view is rebuilt and given the
  // sizes again.
  void Reshape(int Cols, int Rows, int FixedCols, int FixedRows);
  void ApplySizes();
  void ApplyColWidth(int Col);
  void ApplyRowHeight(int Row);
  void ApplyFlags();
  // A cell's text changed: the view repaints it.
  void Changed(int Col, int Row);

  TStringGridModel* model_;
  QAbstractButton* corner_ = nullptr;
  // The texts of the cells that hold one; the others read "" or, inside
  // values_, the value's text.
  std::unordered_map<std::uint64_t, std::string> cells_;
  TGridValues values_;
  std::vector<int> colWidths_;               // -1: the default
  std::unordered_map<int, int> rowHeights_;  // the rows of a height of their own
  int cols_ = 0;
  int rows_ = 0;
  int fixedCols_ = 0;
  int fixedRows_ = 0;
  int defaultColWidth_ = 64;
  int defaultRowHeight_ = 24;
  bool editing_ = false;
  bool rowSelect_ = false;
  QSize pixelSize_;
};

// Paints Text into the corner button of a table view, where the header row
// and column meet, in the look of a header section.
void PaintHeaderCorner(QWidget* Corner, const QString& Text);

}  // namespace orb
