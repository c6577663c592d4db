#include "components/StringGrid.h"

#include <QAbstractButton>
#include <QAbstractTableModel>
#include <QEvent>
#include <QHeaderView>
#include <QPainter>
#include <QStyleOptionHeader>
#include <algorithm>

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
  explicit TStringGridModel(TStringGrid& Grid) : QAbstractTableModel(&Grid), g_(Grid) {}

  void BeginReshape() { beginResetModel(); }
  void EndReshape() { endResetModel(); }
  void CellChanged(int Col, int Row) {
    const QModelIndex i = index(Row - g_.HeaderRows(), Col - g_.HeaderCols());
    emit dataChanged(i, i, {Qt::DisplayRole, Qt::EditRole});
  }
  void HeaderChanged(Qt::Orientation Orientation, int Section) {
    emit headerDataChanged(Orientation, Section, Section);
  }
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

  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid()) return {};
    const int col = index.column() + g_.HeaderCols(), row = index.row() + g_.HeaderRows();
    switch (role) {
      case Qt::DisplayRole:
      case Qt::EditRole:
        return ToQ(g_.cells_[g_.Index(col, row)]);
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

  bool setData(const QModelIndex& index, const QVariant& value, int role) override {
    if (!index.isValid() || role != Qt::EditRole) return false;
    const int col = index.column() + g_.HeaderCols(), row = index.row() + g_.HeaderRows();
    if (!g_.editing_ || g_.IsFixed(col, row)) return false;
    const QString text = value.toString();
    g_.cells_[g_.Index(col, row)] = text.toStdString();
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    emit g_.CellEdited(col, row, text);
    return true;
  }

  Qt::ItemFlags flags(const QModelIndex& index) const override {
    if (!index.isValid()) return Qt::NoItemFlags;
    const int col = index.column() + g_.HeaderCols(), row = index.row() + g_.HeaderRows();
    if (g_.IsFixed(col, row)) return Qt::ItemIsEnabled;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (g_.editing_) f |= Qt::ItemIsEditable;
    return f;
  }

  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (role != Qt::DisplayRole) return QAbstractTableModel::headerData(section, orientation, role);
    if (orientation == Qt::Horizontal)
      return g_.HeaderRows() ? ToQ(g_.Cells(section + g_.HeaderCols(), 0)) : QVariant();
    return g_.HeaderCols() ? ToQ(g_.Cells(0, section + g_.HeaderRows())) : QVariant();
  }

 private:
  TStringGrid& g_;
};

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
    std::vector<std::string> cells(static_cast<std::size_t>(Cols) * static_cast<std::size_t>(Rows));
    for (int r = 0; r < std::min(Rows, rows_); ++r)
      for (int c = 0; c < std::min(Cols, cols_); ++c)
        cells[static_cast<std::size_t>(r) * Cols + c] = std::move(cells_[Index(c, r)]);
    cells_ = std::move(cells);
    cols_ = Cols;
    rows_ = Rows;
    colWidths_.resize(static_cast<std::size_t>(Cols), -1);
    rowHeights_.resize(static_cast<std::size_t>(Rows), -1);
  }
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
  for (int r = 0; r < rows_; ++r)
    if (rowHeights_[static_cast<std::size_t>(r)] >= 0) ApplyRowHeight(r);
  if (HeaderCols()) ApplyColWidth(0);
  if (HeaderRows()) ApplyRowHeight(0);
}

void TStringGrid::ApplyColWidth(int Col) {
  const int w = ColWidths(Col) + kGridLine;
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
  if (Value != fixedCols_) Reshape(cols_, rows_, Value, fixedRows_);
}
void TStringGrid::SetFixedRows(int Value) {
  if (Value != fixedRows_) Reshape(cols_, rows_, fixedCols_, Value);
}

std::string TStringGrid::Cells(int Col, int Row) const {
  return Inside(Col, Row) ? cells_[Index(Col, Row)] : std::string();
}

void TStringGrid::SetCells(int Col, int Row, const std::string& Text) {
  if (!Inside(Col, Row)) return;
  std::string& cell = cells_[Index(Col, Row)];
  if (cell == Text) return;
  cell = Text;
  Changed(Col, Row);
}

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
  return pixelSize_.isValid() ? pixelSize_ : QTableView::sizeHint();
}

// Qt moves the sections still at the old default to the new one; those of a
// size of their own are moved here.
void TStringGrid::SetDefaultColWidth(int Value) {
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
  for (int r = 0; r < rows_; ++r) {
    int& h = rowHeights_[static_cast<std::size_t>(r)];
    if (h < 0) continue;
    h = -1;
    ApplyRowHeight(r);
  }
  if (HeaderRows()) ApplyRowHeight(0);
}

int TStringGrid::ColWidths(int Col) const {
  if (Col < 0 || Col >= cols_) return 0;
  const int w = colWidths_[static_cast<std::size_t>(Col)];
  return w >= 0 ? w : defaultColWidth_;
}

void TStringGrid::SetColWidths(int Col, int Value) {
  if (Col < 0 || Col >= cols_) return;
  colWidths_[static_cast<std::size_t>(Col)] = std::max(Value, 0);
  ApplyColWidth(Col);
}

int TStringGrid::RowHeights(int Row) const {
  if (Row < 0 || Row >= rows_) return 0;
  const int h = rowHeights_[static_cast<std::size_t>(Row)];
  return h >= 0 ? h : defaultRowHeight_;
}

void TStringGrid::SetRowHeights(int Row, int Value) {
  if (Row < 0 || Row >= rows_) return;
  rowHeights_[static_cast<std::size_t>(Row)] = std::max(Value, 0);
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
  setEditTriggers(editing_ ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                 QAbstractItemView::AnyKeyPressed
                           : QAbstractItemView::NoEditTriggers);
  setSelectionBehavior(rowSelect_ ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
  model_->FlagsChanged();
}

int TStringGrid::Col() const {
  const QModelIndex i = currentIndex();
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
  opt.state = QStyle::State_Enabled | QStyle::State_Raised;
  opt.palette.setCurrentColorGroup(QPalette::Active);
  opt.rect = Corner->rect();
  opt.text = Text;
  opt.textAlignment = Qt::AlignLeft | Qt::AlignVCenter;
  opt.position = QStyleOptionHeader::OnlyOneSection;
  Corner->style()->drawControl(QStyle::CE_Header, &opt, &p, Corner);
}

}  // namespace orb
