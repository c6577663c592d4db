/*
 * Shows a sparse grid of text cells in a QTableView, where column 0 and row 0 can feed Qt's
 * vertical and horizontal headers and fixed cells are drawn in button colors and refuse selection
 * and editing. A cell's text is its own entry in cells_ when it has one, otherwise text formatted
 * from the TGridValues block given to ShowValues; Store keeps only entries that differ from that.
 * TStringGridModel reads everything from the grid through offset coordinates, is reset by each
 * Reshape and ShowValues, and refreshes single cells through Changed. Widths and heights are held
 * apart from Qt, -1 or absent meaning the default, and reach the headers one pixel larger.
 */
#include "components/StringGrid.h"

#include <QAbstractButton>
#include <QAbstractTableModel>
#include <QEvent>
#include <QHeaderView>
#include <QPainter>
#include <QStyleOptionHeader>
#include <algorithm>

#include "numeric/NumberText.h"

namespace orb {

namespace {

QString ToQ(const std::string& s) { return QString::fromStdString(s); }

// Qt draws the grid line inside a section; the host's sizes exclude it.
constexpr int kGridLine = 1;

}  // namespace

// The cells that are not headers, as the view sees them: view (row, column)
// is grid (column + HeaderCols, row + HeaderRows).
class TStringGridModel final : public QAbstractTableModel {
 public:
  // The grid is the model's QObject parent; the grid's destructor still deletes it after detaching
  // the view.
  explicit TStringGridModel(TStringGrid& Grid) : QAbstractTableModel(&Grid), g_(Grid) {}

  // A reshape is a full model reset, so the view drops its current index and selection and asks
  // every count and cell again.
  void BeginReshape() { beginResetModel(); }
  void EndReshape() { endResetModel(); }
  void CellChanged(int Col, int Row) {
    const QModelIndex i = index(Row - g_.HeaderRows(), Col - g_.HeaderCols());
    emit dataChanged(i, i, {Qt::DisplayRole, Qt::EditRole});
  }
  void HeaderChanged(Qt::Orientation Orientation, int Section) {
    emit headerDataChanged(Orientation, Section, Section);
  }
  // Announces the whole body so the view repaints after Editing or RowSelect changes; with no rows
  // or columns index(0, 0) would be invalid.
  void FlagsChanged() {
    if (rowCount() > 0 && columnCount() > 0)
      emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
  }

  int rowCount(const QModelIndex& parent = QModelIndex()) const override {
    return parent.isValid() ? 0 : g_.rows_ - g_.HeaderRows();
  }
  int columnCount(const QModelIndex& parent = QModelIndex()) const override {
    return parent.isValid() ? 0 : g_.cols_ - g_.HeaderCols();
  }

  // Fixed cells take the palette's button colors so they look like headers.
  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid()) return {};
    const int col = index.column() + g_.HeaderCols(), row = index.row() + g_.HeaderRows();
    switch (role) {
      case Qt::DisplayRole:
      case Qt::EditRole:
        return ToQ(g_.Cells(col, row));
      case Qt::BackgroundRole:
        if (g_.IsFixed(col, row)) return g_.palette().button();
        return {};
      case Qt::ForegroundRole:
        if (g_.IsFixed(col, row)) return g_.palette().buttonText();
        return {};
      default:
        return {};
    }
  }

  // Store, not SetCells, so a text equal to the block's own drops the cell's entry; CellEdited
  // carries grid coordinates.
  bool setData(const QModelIndex& index, const QVariant& value, int role) override {
    if (!index.isValid() || role != Qt::EditRole) return false;
    const int col = index.column() + g_.HeaderCols(), row = index.row() + g_.HeaderRows();
    if (!g_.editing_ || g_.IsFixed(col, row)) return false;
    const QString text = value.toString();
    g_.Store(col, row, text.toStdString());
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    emit g_.CellEdited(col, row, text);
    return true;
  }

  // A fixed cell is only enabled, so it can be neither selected nor edited.
  Qt::ItemFlags flags(const QModelIndex& index) const override {
    if (!index.isValid()) return Qt::NoItemFlags;
    const int col = index.column() + g_.HeaderCols(), row = index.row() + g_.HeaderRows();
    if (g_.IsFixed(col, row)) return Qt::ItemIsEnabled;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (g_.editing_) f |= Qt::ItemIsEditable;
    return f;
  }

  // The horizontal header shows row 0 and the vertical header column 0, each only while header
  // rows or columns exist.
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (role != Qt::DisplayRole) return QAbstractTableModel::headerData(section, orientation, role);
    if (orientation == Qt::Horizontal)
      return g_.HeaderRows() ? ToQ(g_.Cells(section + g_.HeaderCols(), 0)) : QVariant();
    return g_.HeaderCols() ? ToQ(g_.Cells(0, section + g_.HeaderRows())) : QVariant();
  }

 private:
  TStringGrid& g_;
};

// The corner button is found as the view's QAbstractButton child and filtered so that it paints
// Cells(0, 0). The grid starts at 5 by 5 with one fixed column and row.
TStringGrid::TStringGrid(QWidget* parent) : QTableView(parent) {
  model_ = new TStringGridModel(*this);
  setModel(model_);
  setShowGrid(true);
  setWordWrap(false);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setCornerButtonEnabled(false);
  for (QHeaderView* h : {horizontalHeader(), verticalHeader()}) {
    h->setSectionResizeMode(QHeaderView::Fixed);
    h->setMinimumSectionSize(1);
    h->setHighlightSections(false);
    h->setSectionsClickable(false);
    h->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  }
  if ((corner_ = findChild<QAbstractButton*>())) corner_->installEventFilter(this);
  Reshape(5, 5, 1, 1);
}

TStringGrid::~TStringGrid() {
  // The view lets go of the model before the model (a child) goes.
  setModel(nullptr);
  delete model_;
}

void TStringGrid::Reshape(int Cols, int Rows, int FixedCols, int FixedRows) {
  Cols = std::max(Cols, 0);
  Rows = std::max(Rows, 0);
  model_->BeginReshape();
  if (Cols != cols_ || Rows != rows_) {
    // A cell that leaves the grid loses its text and size.
    if (Cols < cols_ || Rows < rows_) {
      // A key holds the row in its upper 32 bits and the column in the lower.
      std::erase_if(cells_, [&](const auto& cell) {
        return int(cell.first >> 32) >= Rows || int(cell.first & 0xffffffffu) >= Cols;
      });
      std::erase_if(rowHeights_, [&](const auto& row) { return row.first >= Rows; });
    }
    cols_ = Cols;
    rows_ = Rows;
    // Growing keeps existing widths and gives new columns -1, the default.
    colWidths_.resize(static_cast<std::size_t>(Cols), -1);
  }
  // At least one column and row stay unfixed while any exist: 3 columns with FixedCols 5 give 2
  // fixed.
  fixedCols_ = std::clamp(FixedCols, 0, std::max(cols_ - 1, 0));
  fixedRows_ = std::clamp(FixedRows, 0, std::max(rows_ - 1, 0));
  model_->EndReshape();
  horizontalHeader()->setVisible(HeaderRows() > 0);
  verticalHeader()->setVisible(HeaderCols() > 0);
  ApplySizes();
  if (corner_) corner_->update();
}

void TStringGrid::ApplySizes() {
  QHeaderView* top = horizontalHeader();
  QHeaderView* left = verticalHeader();
  top->setDefaultSectionSize(defaultColWidth_ + kGridLine);
  left->setDefaultSectionSize(defaultRowHeight_ + kGridLine);
  // A reshape gives every section the default size: only the columns and
  // rows set apart need a size of their own.
  for (int c = 0; c < cols_; ++c)
    if (colWidths_[static_cast<std::size_t>(c)] >= 0) ApplyColWidth(c);
  for (const auto& [r, h] : rowHeights_) ApplyRowHeight(r);
  // The header column and header row size a whole header, not a section, so they are applied
  // apart.
  if (HeaderCols()) ApplyColWidth(0);
  if (HeaderRows()) ApplyRowHeight(0);
}

void TStringGrid::ApplyColWidth(int Col) {
  const int w = ColWidths(Col) + kGridLine;
  // A header column sets the vertical header's width; a body column resizes its section, offset by
  // the header columns. With one header column, column 3 is section 2 and gets ColWidths(3) + 1
  // pixels.
  if (Col < HeaderCols()) {
    verticalHeader()->setFixedWidth(w);
  } else {
    horizontalHeader()->resizeSection(Col - HeaderCols(), w);
  }
}

void TStringGrid::ApplyRowHeight(int Row) {
  const int h = RowHeights(Row) + kGridLine;
  if (Row < HeaderRows()) {
    horizontalHeader()->setFixedHeight(h);
  } else {
    verticalHeader()->resizeSection(Row - HeaderRows(), h);
  }
}

void TStringGrid::SetColCount(int Value) { Reshape(Value, rows_, fixedCols_, fixedRows_); }
void TStringGrid::SetRowCount(int Value) { Reshape(cols_, Value, fixedCols_, fixedRows_); }
void TStringGrid::SetFixedCols(int Value) {
  // Only a real change reshapes, since a reshape resets the model and loses the current cell.
  if (Value != fixedCols_) Reshape(cols_, rows_, Value, fixedRows_);
}
void TStringGrid::SetFixedRows(int Value) {
  if (Value != fixedRows_) Reshape(cols_, rows_, fixedCols_, Value);
}

std::string TStringGrid::Cells(int Col, int Row) const {
  if (!Inside(Col, Row)) return {};
  if (const auto it = cells_.find(Key(Col, Row)); it != cells_.end()) return it->second;
  return InValues(Col, Row) != 0 ? ValuesText(Col, Row) : std::string();
}

void TStringGrid::SetCells(int Col, int Row, const std::string& Text) {
  // Setting the text a cell already shows does nothing, so no refresh is sent.
  if (!Inside(Col, Row) || Cells(Col, Row) == Text) return;
  Store(Col, Row, Text);
  Changed(Col, Row);
}

void TStringGrid::Store(int Col, int Row, const std::string& Text) {
  const std::uint64_t key = Key(Col, Row);
  // Only a text that differs from what the cell shows by itself is held.
  const bool own = InValues(Col, Row) != 0 ? Text != ValuesText(Col, Row) : !Text.empty();
  if (own)
    cells_[key] = Text;
  else
    cells_.erase(key);
}

// 0 outside the values block and at its corner, 1 on its header row or column, 2 on a value cell;
// a complex block has two columns per value. Example: block at (2, 1) with headers, 3 complex
// columns and 4 rows spans columns 2 to 8, so (2, 4) is 1, (4, 3) is 2 and (9, 3) is 0.
int TStringGrid::InValues(int Col, int Row) const {
  const TGridValues& v = values_;
  const int h = v.Headers ? 1 : 0;
  const std::int64_t cols = std::int64_t(v.Cols) * (v.Complex ? 2 : 1);
  if (Col < v.Col || Row < v.Row || Col - v.Col >= cols + h || Row - v.Row >= v.Rows + h) return 0;
  if (h == 0) return 2;
  if (Col == v.Col && Row == v.Row) return 0;  // the corner is no part of them
  return Col == v.Col || Row == v.Row ? 1 : 2;
}

// c and r count from the first value cell, so a negative c is the row-number column and a negative
// r the header row. Values run row by row with real and imaginary parts alternating: r 1, c 4 of 3
// complex columns is index 10, the real part at value column 2. Past the end the text is empty.
std::string TStringGrid::ValuesText(int Col, int Row) const {
  const TGridValues& v = values_;
  const int h = v.Headers ? 1 : 0;
  const int c = Col - v.Col - h, r = Row - v.Row - h;
  if (c < 0) return FormatSample("0", r);  // row numbers
  if (r < 0) {
    if (!v.Complex) return FormatSample("0", c);
    return FormatSample(c % 2 == 0 ? "0-Re" : "0-Im", c / 2);
  }
  const std::size_t k =
      static_cast<std::size_t>(r) * static_cast<std::size_t>(v.Cols) * (v.Complex ? 2u : 1u) +
      static_cast<std::size_t>(c);
  return k < v.Values.size() ? FormatSample(v.Format, v.Values[k]) : std::string();
}

// Negative sizes become 0, and entries inside the new block are dropped so that its own text
// shows.
void TStringGrid::ShowValues(TGridValues Values) {
  values_ = std::move(Values);
  values_.Rows = std::max(values_.Rows, 0);
  values_.Cols = std::max(values_.Cols, 0);
  std::erase_if(cells_, [this](const auto& cell) {
    return InValues(int(cell.first & 0xffffffffu), int(cell.first >> 32)) != 0;
  });
  model_->BeginReshape();
  model_->EndReshape();
  if (corner_) corner_->update();
}

bool TStringGrid::ShownValue(int Col, int Row, double& Value) const {
  // A value cell with its own entry gives false, and Value is left alone whenever false comes
  // back.
  if (!Inside(Col, Row) || InValues(Col, Row) != 2 || cells_.contains(Key(Col, Row))) return false;
  const TGridValues& v = values_;
  const int h = v.Headers ? 1 : 0;
  const std::size_t k = static_cast<std::size_t>(Row - v.Row - h) *
                            static_cast<std::size_t>(v.Cols) * (v.Complex ? 2u : 1u) +
                        static_cast<std::size_t>(Col - v.Col - h);
  if (k >= v.Values.size()) return false;
  Value = v.Values[k];
  return true;
}

std::vector<std::pair<int, int>> TStringGrid::ChangedValueCells() const {
  std::vector<std::pair<int, int>> changed;
  for (const auto& cell : cells_) {
    const int col = int(cell.first & 0xffffffffu), row = int(cell.first >> 32);
    if (InValues(col, row) == 2) changed.emplace_back(col, row);
  }
  return changed;
}

// Routes a change to what shows the cell: the corner button when both headers exist, a header
// section, or the body.
void TStringGrid::Changed(int Col, int Row) {
  const bool headerRow = Row == 0 && HeaderRows(), headerCol = Col == 0 && HeaderCols();
  if (headerRow && headerCol) {
    if (corner_) corner_->update();
  } else if (headerRow) {
    model_->HeaderChanged(Qt::Horizontal, Col - HeaderCols());
  } else if (headerCol) {
    model_->HeaderChanged(Qt::Vertical, Row - HeaderRows());
  } else {
    model_->CellChanged(Col, Row);
  }
}

void TStringGrid::SetPixelSize(int Width, int Height) {
  pixelSize_ = QSize(std::max(Width, 0), std::max(Height, 0));
  updateGeometry();
  resize(pixelSize_);
}

QSize TStringGrid::sizeHint() const {
  // Any size from SetPixelSize is valid, being clamped to 0 or more, and then replaces Qt's hint.
  return pixelSize_.isValid() ? pixelSize_ : QTableView::sizeHint();
}

// Qt moves the sections still at the old default to the new one; those of a
// size of their own are moved here.
void TStringGrid::SetDefaultColWidth(int Value) {
  // Each column with a width of its own is set back to -1 and resized to the new default, so such
  // widths are forgotten.
  defaultColWidth_ = std::max(Value, 1);
  horizontalHeader()->setDefaultSectionSize(defaultColWidth_ + kGridLine);
  for (int c = 0; c < cols_; ++c) {
    int& w = colWidths_[static_cast<std::size_t>(c)];
    if (w < 0) continue;
    w = -1;
    ApplyColWidth(c);
  }
  if (HeaderCols()) ApplyColWidth(0);
}

void TStringGrid::SetDefaultRowHeight(int Value) {
  defaultRowHeight_ = std::max(Value, 1);
  verticalHeader()->setDefaultSectionSize(defaultRowHeight_ + kGridLine);
  // A moved-from map is in an unspecified state, hence the clear before the former rows are
  // resized to the default.
  const std::unordered_map<int, int> own = std::move(rowHeights_);
  rowHeights_.clear();
  for (const auto& [r, h] : own) ApplyRowHeight(r);
  if (HeaderRows()) ApplyRowHeight(0);
}

int TStringGrid::ColWidths(int Col) const {
  if (Col < 0 || Col >= cols_) return 0;
  const int w = colWidths_[static_cast<std::size_t>(Col)];
  return w >= 0 ? w : defaultColWidth_;
}

void TStringGrid::SetColWidths(int Col, int Value) {
  if (Col < 0 || Col >= cols_) return;
  // A width set here stays until SetDefaultColWidth or until the column leaves the grid.
  colWidths_[static_cast<std::size_t>(Col)] = std::max(Value, 0);
  ApplyColWidth(Col);
}

int TStringGrid::RowHeights(int Row) const {
  if (Row < 0 || Row >= rows_) return 0;
  const auto it = rowHeights_.find(Row);
  return it != rowHeights_.end() ? it->second : defaultRowHeight_;
}

void TStringGrid::SetRowHeights(int Row, int Value) {
  if (Row < 0 || Row >= rows_) return;
  rowHeights_[Row] = std::max(Value, 0);
  ApplyRowHeight(Row);
}

void TStringGrid::SetEditing(bool Value) {
  if (Value == editing_) return;
  editing_ = Value;
  ApplyFlags();
}

void TStringGrid::SetRowSelect(bool Value) {
  if (Value == rowSelect_) return;
  rowSelect_ = Value;
  ApplyFlags();
}

void TStringGrid::ApplyFlags() {
  // Editing opens an editor on a double-click, the edit key or any typed key; otherwise nothing
  // opens one.
  setEditTriggers(editing_ ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                 QAbstractItemView::AnyKeyPressed
                           : QAbstractItemView::NoEditTriggers);
  setSelectionBehavior(rowSelect_ ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
  model_->FlagsChanged();
}

int TStringGrid::Col() const {
  const QModelIndex i = currentIndex();
  // -1 when there is no current index; otherwise the view column plus the header columns.
  return i.isValid() ? i.column() + HeaderCols() : -1;
}

int TStringGrid::Row() const {
  const QModelIndex i = currentIndex();
  return i.isValid() ? i.row() + HeaderRows() : -1;
}

void TStringGrid::SetCurrentCell(int Col, int Row) {
  if (!Inside(Col, Row) || IsFixed(Col, Row)) return;
  setCurrentIndex(model_->index(Row - HeaderRows(), Col - HeaderCols()));
}

bool TStringGrid::eventFilter(QObject* watched, QEvent* event) {
  // The grid draws the corner as a header showing Cells(0, 0) and swallows the button's own paint.
  if (watched == corner_ && event->type() == QEvent::Paint) {
    PaintHeaderCorner(corner_, ToQ(Cells(0, 0)));
    return true;
  }
  return QTableView::eventFilter(watched, event);
}

void PaintHeaderCorner(QWidget* Corner, const QString& Text) {
  QPainter p(Corner);
  QStyleOptionHeader opt;
  opt.initFrom(Corner);
  // Raised, in the active colors and left-aligned, so the corner matches the header sections.
  opt.state = QStyle::State_Enabled | QStyle::State_Raised;
  opt.palette.setCurrentColorGroup(QPalette::Active);
  opt.rect = Corner->rect();
  opt.text = Text;
  opt.textAlignment = Qt::AlignLeft | Qt::AlignVCenter;
  opt.position = QStyleOptionHeader::OnlyOneSection;
  Corner->style()->drawControl(QStyle::CE_Header, &opt, &p, Corner);
}

}  // namespace orb
