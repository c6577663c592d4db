/*
 * A Qt table model over a TQrm. Qt sees only the value cells, while the TCellGrid side adds a
 * header row and column at index 0, so every Qt index is shifted by one. Rebuild caches the shape
 * and format and clears the edits; DisplayText formats with format_ for the view, Cells gives
 * round-trip text for exchange, and SetCells keeps a text only when it differs from what is shown.
 * Changed then tells the view through dataChanged or headerDataChanged. Edit keys depend on
 * valueCols_, so they hold only until the next Rebuild, which clears them.
 */
#include "components/ValueGridModel.h"

#include "components/ValueEditorRules.h"
#include "numeric/NumberText.h"
#include "numeric/Orbanum.h"

namespace orb {

namespace {

// The shortest general text of X that reads back to X exactly.
std::string ExactText(double X) {
  // Tries 15 and then 16 digits; 17 significant digits always read back to the same double.
  for (int digits = 15; digits < 17; ++digits) {
    std::string text = FloatToStrGeneral(X, digits, 0);
    double back;
    // NaN never equals itself, so a NaN read back for a NaN counts as a match.
    if (TryStrToVal(text, back) && (back == X || (back != back && X != X))) return text;
  }
  return FloatToStrGeneral(X, 17, 0);
}

QString ToQ(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

TValueGridModel::TValueGridModel(const TQrm& Values, QObject* parent)
    : QAbstractTableModel(parent), values_(Values) {}

void TValueGridModel::Rebuild(const std::string& Format) {
  beginResetModel();
  format_ = Format;
  edits_.clear();
  // The cached shape is what the view sees until the next Rebuild, even after the matrix changes.
  complex_ = values_.Complex();
  rows_ = values_.Rows();
  cols_ = values_.Cols();
  valueCols_ = complex_ ? 2 * cols_ : cols_;
  endResetModel();
}

void TValueGridModel::SetEditable(bool Value) {
  if (Value == editable_) return;
  editable_ = Value;
  // Flags change for every cell.
  if (rows_ > 0 && valueCols_ > 0) emit dataChanged(index(0, 0), index(rows_ - 1, valueCols_ - 1));
}

double TValueGridModel::Value(int Col, int Row) const {
  // The matrix may have changed shape since the last Rebuild; cells it no
  // longer has read as NaN until the grid is rebuilt.
  if (Row - 1 >= values_.Rows() || values_.Complex() != complex_ || values_.Cols() != cols_)
    return NaN;
  // Col - 1 indexes the row's doubles directly, as valueCols_ counts two grid columns per complex
  // column.
  return values_.Row(Row - 1)[static_cast<std::size_t>(Col - 1)];
}

std::string TValueGridModel::Label(int Col, int Row) const {
  if (Col == 0 && Row == 0) return ValueGridCornerText(rows_, cols_);
  if (Col == 0) return FormatSample("0", Row - 1);
  if (!complex_) return FormatSample("0", Col - 1);
  // Grid columns 1 and 2 format index 0 with "0-Re" and "0-Im", columns 3 and 4 index 1.
  return FormatSample((Col - 1) % 2 == 0 ? "0-Re" : "0-Im", (Col - 1) / 2);
}

const std::string* TValueGridModel::Edit(int Col, int Row) const {
  // Skips the hash lookup in the usual case of no edits.
  if (edits_.empty()) return nullptr;
  const auto it = edits_.find(Key(Col, Row));
  return it == edits_.end() ? nullptr : &it->second;
}

std::string TValueGridModel::DisplayText(int Col, int Row) const {
  if (!Inside(Col, Row)) return {};
  if (const std::string* e = Edit(Col, Row)) return *e;
  if (Col == 0 || Row == 0) return Label(Col, Row);
  return FormatSample(format_, Value(Col, Row));
}

std::string TValueGridModel::Cells(int Col, int Row) const {
  if (!Inside(Col, Row)) return {};
  if (const std::string* e = Edit(Col, Row)) return *e;
  if (Col == 0 || Row == 0) return Label(Col, Row);
  // Round-trip text rather than format_, so that reading back an untouched cell does not round it.
  return ExactText(Value(Col, Row));
}

void TValueGridModel::SetCells(int Col, int Row, const std::string& Text) {
  if (!Inside(Col, Row)) return;
  const std::int64_t key = Key(Col, Row);
  const bool header = Col == 0 || Row == 0;
  // Compared with the displayed text, so writing back what the view shows drops an edit instead of
  // keeping one.
  const std::string shown = header ? Label(Col, Row) : FormatSample(format_, Value(Col, Row));
  if (Text == shown) {
    // Nothing was stored and nothing changes, so no signal is sent.
    if (edits_.erase(key) == 0) return;
  } else {
    edits_[key] = Text;
  }
  Changed(Col, Row);
}

void TValueGridModel::Changed(int Col, int Row) {
  // The corner is reported as horizontal section 0, the section that also holds column 1's label.
  if (Col == 0 && Row == 0) {
    emit headerDataChanged(Qt::Horizontal, 0, 0);
  } else if (Row == 0) {
    emit headerDataChanged(Qt::Horizontal, Col - 1, Col - 1);
  } else if (Col == 0) {
    emit headerDataChanged(Qt::Vertical, Row - 1, Row - 1);
  } else {
    const QModelIndex i = index(Row - 1, Col - 1);
    emit dataChanged(i, i);
  }
}

int TValueGridModel::rowCount(const QModelIndex& parent) const {
  // A flat table: no index has children.
  return parent.isValid() ? 0 : rows_;
}

int TValueGridModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : valueCols_;
}

QVariant TValueGridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  if (role == Qt::DisplayRole || role == Qt::EditRole)
    return ToQ(DisplayText(index.column() + 1, index.row() + 1));
  if (role == Qt::TextAlignmentRole)
    return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
  return {};
}

bool TValueGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || role != Qt::EditRole || !editable_) return false;
  // Returns true even when the text equals the shown one and nothing is stored.
  SetCells(index.column() + 1, index.row() + 1, value.toString().toStdString());
  return true;
}

Qt::ItemFlags TValueGridModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  if (editable_) f |= Qt::ItemIsEditable;
  return f;
}

QVariant TValueGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return QAbstractTableModel::headerData(section, orientation, role);
  // Horizontal section s is grid column s + 1 in header row 0.
  if (orientation == Qt::Horizontal) return ToQ(DisplayText(section + 1, 0));
  return ToQ(DisplayText(0, section + 1));
}

}  // namespace orb
