// The value editor's grid as a model over the matrix it shows: cells are
// formatted when the view asks for them, and only the cells the user (or a
// writer through the CellGrid interface) changed are kept, as text. A view
// of a 1000 x 1000 matrix therefore costs the matrix and nothing per cell.
//
// As a TCellGrid it is the host grid that the value editor once used: column
// 0 holds the row labels, row 0 the column labels with the "RxC" corner, and
// the values start at (1, 1), a complex element in two cells. The exchange
// routines of the numeric core read and write it unchanged.
#pragma once

#include <QAbstractTableModel>
#include <cstdint>
#include <string>
#include <unordered_map>

#include "numeric/CellGrid.h"

namespace orb {

class TQrm;

class TValueGridModel final : public QAbstractTableModel, public TCellGrid {
  Q_OBJECT
 public:
  // Values must outlive the model; the grid follows it at Rebuild only.
  TValueGridModel(const TQrm& Values, QObject* parent = nullptr);

  // Shows the matrix anew in its present shape with Format (empty: the
  // general format with 15 digits), dropping every changed cell.
  void Rebuild(const std::string& Format);
  const std::string& Format() const { return format_; }
  bool Editable() const { return editable_; }
  void SetEditable(bool Value);
  // Whether any cell holds a text of its own.
  bool Edited() const { return !edits_.empty(); }
  std::size_t EditedCount() const { return edits_.size(); }

  // ---- TCellGrid: the host grid with its header row and column
  int ColCount() const override { return valueCols_ + 1; }
  int RowCount() const override { return rows_ + 1; }
  // A changed cell gives its text. An unchanged value cell gives the value
  // in the shortest text that reads back to the same double, so that reading
  // the grid back never rounds what the user did not touch.
  std::string Cells(int Col, int Row) const override;
  // A text equal to what the cell shows is no change and is not kept.
  void SetCells(int Col, int Row, const std::string& Text) override;
  // What the view shows in a cell (the display format for values).
  std::string DisplayText(int Col, int Row) const;

  // ---- Qt: the value cells; the header row and column are the headers
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  bool Inside(int Col, int Row) const {
    return Col >= 0 && Row >= 0 && Col <= valueCols_ && Row <= rows_;
  }
  std::int64_t Key(int Col, int Row) const {
    return std::int64_t(Row) * (std::int64_t(valueCols_) + 1) + Col;
  }
  // The double behind value cell (Col, Row), Col and Row >= 1.
  double Value(int Col, int Row) const;
  std::string Label(int Col, int Row) const;
  const std::string* Edit(int Col, int Row) const;
  void Changed(int Col, int Row);

  const TQrm& values_;
  std::string format_;
  bool editable_ = false;
  bool complex_ = false;
  int rows_ = 0;       // matrix rows at the last Rebuild
  int cols_ = 0;       // matrix columns
  int valueCols_ = 0;  // grid columns of values (2 per complex column)
  std::unordered_map<std::int64_t, std::string> edits_;
};

}  // namespace orb
