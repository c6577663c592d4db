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
#include <string>
#include <vector>

#include "numeric/CellGrid.h"

class QAbstractButton;

namespace orb {

class TStringGridModel;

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
  std::size_t Index(int Col, int Row) const {
    return static_cast<std::size_t>(Row) * static_cast<std::size_t>(cols_) +
           static_cast<std::size_t>(Col);
  }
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
  std::vector<std::string> cells_;  // row-major, cols_ x rows_
  std::vector<int> colWidths_;      // -1: the default
  std::vector<int> rowHeights_;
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
