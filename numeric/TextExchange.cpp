// Vectors and matrices as delimited text lines and as cells of a grid.
//
// Fields of a line are the pieces between non-overlapping occurrences of the
// delimiter; a delimiter at the very end of a line starts no field, so
// "1;2;3;" has three. The readers take exactly the fields that CountFields
// counts, each in its own column: an empty field, and every field that a
// short line lacks, is 0.
#include <algorithm>
#include <cstdint>
#include <ctime>
#include <limits>
#include <new>
#include <string>

#include "numeric/ByteStream.h"
#include "numeric/CellGrid.h"
#include "numeric/NumberText.h"
#include "numeric/Orbanum.h"
#include "numeric/kernels/ElementKernels.h"

namespace orb {

namespace {

// Calls Visit(field) for each field of S in order; returns the field count.
template <class F>
int ForEachField(std::string_view S, std::string_view Delimiter, F&& Visit) {
  if (Delimiter.empty()) {
    Visit(S);
    return 1;
  }
  int n = 0;
  std::size_t start = 0;
  for (;;) {
    const std::size_t q = S.find(Delimiter, start);
    if (q == std::string_view::npos) {
      Visit(S.substr(start));
      return n + 1;
    }
    Visit(S.substr(start, q - start));
    ++n;
    start = q + Delimiter.size();
    if (start == S.size()) return n;
  }
}

// Line Index of List as TextToLines would have split it from a text: a
// byte-order mark before the first line and the CR or LF that ends a line
// (lines taken from a file with CR LF endings keep their CR) are no part of
// its fields.
std::string_view LineOf(const std::vector<std::string>& List, std::size_t Index) {
  constexpr std::string_view kBom = "\xEF\xBB\xBF";
  std::string_view line = List[Index];
  if (Index == 0 && line.starts_with(kBom)) line.remove_prefix(kBom.size());
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
  return line;
}

bool IsBlank(std::string_view S) {
  return std::all_of(S.begin(), S.end(), [](char c) { return c == ' ' || c == '\t'; });
}

// The value of a grid cell: 0 for an empty cell, else StrToSample's.
double CellValue(const std::string& Text) { return IsBlank(Text) ? 0.0 : StrToSample(Text); }

[[noreturn]] void RaiseListIndex(std::int64_t Index) {
  ERaise("List index out of bounds (" + std::to_string(Index) + ")");
}

std::string Label(std::string_view Format, int K) { return FormatSample(Format, K); }

// Today in ISO 8601 (YYYY-MM-DD), the one date format that every reader
// understands.
std::string ShortDate() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[16];
  std::strftime(text, sizeof text, "%Y-%m-%d", &local);
  return text;
}

// Row labels 0 .. Count-1 in column DstCol from row DstRow + 1.
void RowLabels(TCellGrid& Grid, int DstRow, int DstCol, int Count) {
  for (int r = 0; r < Count; ++r) Grid.SetCells(DstCol, DstRow + 1 + r, Label("0", r));
}

// Column labels in row DstRow from column DstCol + 1: the column number, or
// for complex columns the pair "<n>-Re", "<n>-Im".
void ColumnLabels(TCellGrid& Grid, int DstRow, int DstCol, int Count, bool Cplx) {
  for (int c = 0; c < Count; ++c) {
    if (Cplx) {
      Grid.SetCells(DstCol + 1 + 2 * c, DstRow, Label("0-Re", c));
      Grid.SetCells(DstCol + 2 + 2 * c, DstRow, Label("0-Im", c));
    } else {
      Grid.SetCells(DstCol + 1 + c, DstRow, Label("0", c));
    }
  }
}

// Reads the fields of Src[First + i] into row i of Dst, for every row of Dst,
// each field in its own column: an empty field and every field that a short
// line lacks is 0, a line with more fields than Dst has columns raises
// "k > AQrm.Cols-1". A real Dst becomes complex (its values so far (x, 0)) at
// the first value with an imaginary part, so a real text needs no complex
// copy.
void ParseLines(const std::vector<std::string>& Src, int First, std::string_view Delimiter,
                TQrm& Dst) {
  const int cols = Dst.Cols();
  for (int i = 0; i < Dst.Rows(); ++i) {
    int k = 0;
    const std::size_t line = static_cast<std::size_t>(First + i);
    ForEachField(LineOf(Src, line), Delimiter, [&](std::string_view field) {
      if (k > cols - 1)
        ERaise("k > AQrm.Cols-1: line " + std::to_string(line) + " has more than the " +
               std::to_string(cols) + " fields of the first line read");
      TCplx z = C_ZERO;
      if (!IsBlank(field)) StrToCplx(field, z);
      if (z.im != 0 && !Dst.Complex()) {
        try {
          Dst.ExtendToComplex(true);
        } catch (const std::bad_alloc&) {
          RaiseOutOfMemory("StringsToValues", Dst.Rows(), cols, true);
        }
      }
      if (Dst.Complex()) {
        Dst.CRow(i)[static_cast<std::size_t>(k)] = z;
      } else {
        Dst.Row(i)[static_cast<std::size_t>(k)] = z.re;
      }
      ++k;
    });
    const std::span<double> row = Dst.Row(i);
    const std::size_t w = Dst.Complex() ? 2 : 1;
    std::fill(row.begin() + static_cast<std::ptrdiff_t>(std::size_t(k) * w), row.end(), 0.0);
  }
}

// ---- vectors and grids: the internal forms with explicit ranges ----

void VecFromGrid(TVec& Vec, const TCellGrid& Grid, int Index, int Len, int SrcRow, int SrcCol,
                 bool Vertical) {
  if (Index < 0 || Len < 0 || std::int64_t(Index) + Len > Vec.Length())
    ERaise("(Index + Len) > fLength");
  const bool cplx = Vec.Complex();
  const int w = cplx ? 2 : 1;
  // Nothing to read needs no cells: an empty grid gives an empty vector.
  if (Vec.ConditionCheck() && Len > 0) {
    if (Vertical) {
      if (std::int64_t(SrcRow) + Len > Grid.RowCount())
        ERaise("((SrcRow + Len) > Src.RowCount) and Vertical");
      if (std::int64_t(SrcCol) + w > Grid.ColCount())
        ERaise("(SrcCol+(Byte(IsComplex)+1)) > Src.ColCount");
    } else {
      if (std::int64_t(SrcRow) + 1 > Grid.RowCount()) ERaise("(SrcRow+1) > Src.RowCount");
      if (std::int64_t(SrcCol) + std::int64_t(Len) * w > Grid.ColCount())
        ERaise("((SrcCol + Len) > Src.ColCount) and not Vertical");
    }
  }
  // Parsed in full before Self changes: a cell that is no number leaves Self
  // as it was.
  CachedVec tmp;
  tmp->Size(Len, cplx);
  const std::span<double> d = tmp->Doubles();
  for (int j = 0; j < Len; ++j) {
    for (int part = 0; part < w; ++part) {
      const std::int64_t m = std::int64_t(j) * w + part;
      d[static_cast<std::size_t>(m)] =
          Vertical ? CellValue(Grid.Cells(SrcCol + part, SrcRow + j))
                   : CellValue(Grid.Cells(static_cast<int>(SrcCol + m), SrcRow));
    }
  }
  Vec.Copy(*tmp, 0, Index, Len);
}

void VecToGrid(const TVec& Vec, TCellGrid& Grid, int Index, int Len, int DstRow, int DstCol,
               std::string_view Format, bool Headers, bool Vertical) {
  const bool cplx = Vec.Complex();
  const int w = cplx ? 2 : 1;
  if (Vertical) {
    if (Grid.ColCount() + 1 < 2 + int(cplx)) ERaise("(Dst.ColCount) < (2+Integer(FComplex))");
    if (std::int64_t(Grid.RowCount()) + 1 < std::int64_t(DstRow) + Len)
      ERaise("(Dst.RowCount+1) < (DstRow+Len)");
  } else {
    if (std::int64_t(Grid.ColCount()) + 1 < Vec.Length()) ERaise("(Dst.ColCount+1) < fLength");
    if (Grid.RowCount() + 1 < 2 + int(cplx)) ERaise("(Dst.RowCount+1) < (2+Integer(FComplex)");
  }
  if (Index < 0 || Len < 0 || std::int64_t(Index) + Len > Vec.Length())
    ERaise("(Index+Len) > Length");

  if (Headers) {
    // One column of elements, or one row of them.
    RowLabels(Grid, DstRow, DstCol, Vertical ? Len : 1);
    ColumnLabels(Grid, DstRow, DstCol, Vertical ? 1 : Len, cplx);
    ++DstRow;
    ++DstCol;
  }
  const std::span<const double> d = Vec.Doubles();
  for (int j = 0; j < Len; ++j) {
    for (int part = 0; part < w; ++part) {
      const std::size_t k = static_cast<std::size_t>(Index + j) * w + part;
      const std::string text = FormatSample(Format, d[k]);
      if (Vertical) {
        Grid.SetCells(DstCol + part, DstRow + j, text);
      } else {
        Grid.SetCells(DstCol + j * w + part, DstRow, text);
      }
    }
  }
}

// ---- matrices and grids: the internal forms with explicit ranges ----

void QrmFromGrid(TQrm& Qrm, const TCellGrid& Grid, int Row, int Col, int RowCount, int ColCount,
                 int SrcRow, int SrcCol) {
  if (Row < 0 || RowCount < 0 || std::int64_t(Row) + RowCount > Qrm.Rows())
    ERaise("(Row + RowCount) > fRows");
  if (Col < 0 || ColCount < 0 || std::int64_t(Col) + ColCount > Qrm.Cols())
    ERaise("(Col + ColCount) > fCols");
  const bool cplx = Qrm.Complex();
  const int w = cplx ? 2 : 1;
  if (Qrm.ConditionCheck() && std::int64_t(RowCount) * ColCount > 0) {
    if (std::int64_t(SrcRow) + RowCount > Grid.RowCount())
      ERaise("(SrcRow + RowCount) > Src.RowCount");
    if (std::int64_t(SrcCol) + std::int64_t(ColCount) * w > Grid.ColCount())
      ERaise("(SrcCol + ColCount*(Byte(IsComplex)+1)) > Src.ColCount)");
  }
  if (std::int64_t(RowCount) * ColCount == 0) return;
  // Parsed in full before Self changes.
  CachedQrm tmp;
  tmp->Size(RowCount, ColCount, cplx);
  for (int r = 0; r < RowCount; ++r) {
    const std::span<double> row = tmp->Row(r);
    for (std::size_t m = 0; m < row.size(); ++m)
      row[m] = CellValue(Grid.Cells(static_cast<int>(SrcCol + std::int64_t(m)), SrcRow + r));
  }
  Qrm.Copy(*tmp, 0, 0, Row, Col, RowCount, ColCount, false);
}

void QrmToGrid(const TQrm& Qrm, TCellGrid& Grid, int SrcRow, int SrcCol, int RowCount, int ColCount,
               int DstRow, int DstCol, std::string_view Format, bool Headers) {
  const bool cplx = Qrm.Complex();
  const int w = cplx ? 2 : 1;
  if (std::int64_t(Grid.ColCount()) + 1 < std::int64_t(ColCount) * w + DstCol)
    ERaise("(Dst.ColCount+1) < (ColCount*(1+Integer(Src.Complex))+DstCol)");
  if (std::int64_t(Grid.RowCount()) + 1 < std::int64_t(RowCount) + DstRow)
    ERaise("(Dst.RowCount+1) < (RowCount+DstRow)");
  if (SrcRow < 0 || RowCount < 0 || std::int64_t(SrcRow) + RowCount > Qrm.Rows())
    ERaise("(SrcRow + RowCount) > Src.Rows");
  if (SrcCol < 0 || ColCount < 0 || std::int64_t(SrcCol) + ColCount > Qrm.Cols())
    ERaise("(SrcCol + ColCount) > Src.Cols");
  if (Headers) {
    RowLabels(Grid, DstRow, DstCol, RowCount);
    ColumnLabels(Grid, DstRow, DstCol, ColCount, cplx);
    ++DstRow;
    ++DstCol;
  }
  for (int r = 0; r < RowCount; ++r) {
    const std::span<const double> row =
        Qrm.Row(SrcRow + r)
            .subspan(static_cast<std::size_t>(SrcCol) * w, static_cast<std::size_t>(ColCount) * w);
    for (std::size_t m = 0; m < row.size(); ++m)
      Grid.SetCells(DstCol + static_cast<int>(m), DstRow + r, FormatSample(Format, row[m]));
  }
}

}  // namespace

// ------------------------------------------------------------------ text lines

int CountFields(const std::vector<std::string>& List, int Row, std::string_view Delimiter) {
  if (Row < 0) RaiseListIndex(Row);
  if (static_cast<std::size_t>(Row) >= List.size())
    ERaise("Row > AList.Count-1: there is no line " + std::to_string(Row) + " in a list of " +
           std::to_string(List.size()) + " lines");
  return ForEachField(LineOf(List, static_cast<std::size_t>(Row)), Delimiter,
                      [](std::string_view) {});
}

std::vector<std::string> TextToLines(std::string_view Text) {
  constexpr std::string_view kBom = "\xEF\xBB\xBF";
  if (Text.starts_with(kBom)) Text.remove_prefix(kBom.size());
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < Text.size()) {
    const std::size_t end = std::min(Text.find_first_of("\r\n", at), Text.size());
    lines.emplace_back(Text.substr(at, end - at));
    at = end;
    if (at < Text.size() && Text[at] == '\r') ++at;
    if (at < Text.size() && Text[at] == '\n') ++at;
  }
  return lines;
}

void TVec::ValuesToStrings(std::vector<std::string>& Dst, std::string_view RealFormat,
                           std::string_view CplxFormat) const {
  Dst.reserve(Dst.size() + static_cast<std::size_t>(length_));
  if (complex_) {
    for (const TCplx& z : CValues()) Dst.push_back(FormatCplx(z, RealFormat, CplxFormat));
  } else {
    for (double x : Values()) Dst.push_back(FormatSample(RealFormat, x));
  }
}

void TQrm::ValuesToStrings(std::vector<std::string>& Dst, int ListIndex, int Row, int Col,
                           int RowCount, int ColCount, std::string_view Delimiter,
                           std::string_view RealFormat, std::string_view CplxFormat) const {
  if (Row < 0 || RowCount < 0 || std::int64_t(Row) + RowCount > rows_)
    ERaise("TQrm.ValuesToStrings: (Row + RowCount) > FRows");
  if (Col < 0 || ColCount < 0 || std::int64_t(Col) + ColCount > cols_)
    ERaise("TQrm.ValuesToStrings: (Col + ColCount) > FCols");
  if (ListIndex < 0) RaiseListIndex(ListIndex);
  std::string line;
  for (int r = 0; r < RowCount; ++r) {
    line.clear();
    for (int c = Col; c < Col + ColCount; ++c) {
      if (c > Col) line += Delimiter;
      line += complex_ ? FormatCplx(CValue(Row + r, c), RealFormat, CplxFormat)
                       : FormatSample(RealFormat, (*this)(Row + r, c));
    }
    const std::size_t p = static_cast<std::size_t>(ListIndex) + static_cast<std::size_t>(r);
    if (p < Dst.size()) {
      Dst[p] = line;
    } else {
      Dst.push_back(line);
    }
  }
}

void TQrm::ValuesToStrings(std::vector<std::string>& Dst, std::string_view Delimiter,
                           std::string_view RealFormat, std::string_view CplxFormat) const {
  ValuesToStrings(Dst, static_cast<int>(std::min<std::size_t>(Dst.size(), INT32_MAX)), 0, 0, rows_,
                  cols_, Delimiter, RealFormat, CplxFormat);
}

TQrm& TQrm::StringsToValues(const std::vector<std::string>& Src, int ListIndex, int ListLen,
                            int Row, int Col, std::string_view Delimiter) {
  const int cols = CountFields(Src, ListIndex, Delimiter);
  // Checked whatever ConditionCheck says: they guard the list and the block
  // copy, and they come before Self changes.
  if (Row < 0 || ListLen < 0 || std::int64_t(Row) + ListLen > rows_)
    ERaise("(Row + ListLen-1) > fRows");
  if (Col < 0 || std::int64_t(Col) + cols > cols_) ERaise("(Col + ColumnCount) > fCols");
  if (std::int64_t(ListIndex) + ListLen > std::int64_t(Src.size()))
    ERaise("(ListIndex+ListLen-1) > Alist.Count");
  if (std::int64_t(ListLen) * cols == 0) return *this;

  // Parsed in full into one working copy of the block (of Self's kind, or
  // complex once the text is) before Self changes.
  CachedQrm text;
  try {
    text->Size(ListLen, cols, complex_);
  } catch (const std::bad_alloc&) {
    RaiseOutOfMemory("StringsToValues", ListLen, cols, complex_);
  }
  ParseLines(Src, ListIndex, Delimiter, *text);
  if (text->Complex() && !complex_) {
    // Self becomes complex, its values (x, 0), then takes the block.
    try {
      ExtendToComplex(true);
    } catch (const std::bad_alloc&) {
      RaiseOutOfMemory("StringsToValues", rows_, cols_, true);
    }
  }
  return Copy(*text, 0, 0, Row, Col, ListLen, cols, false);
}

TQrm& TQrm::StringsToValues(const std::vector<std::string>& Src, std::string_view Delimiter) {
  const int cols = CountFields(Src, 0, Delimiter);
  const std::int64_t lines = static_cast<std::int64_t>(Src.size());
  // Self is the only copy: the text is parsed straight into it.
  try {
    if (lines > std::numeric_limits<int>::max()) throw std::bad_alloc();
    Size(static_cast<int>(lines), cols, false);
  } catch (const std::bad_alloc&) {
    RaiseOutOfMemory("StringsToValues", lines, cols, false);
  }
  try {
    ParseLines(Src, 0, Delimiter, *this);
  } catch (...) {
    // Self keeps the size it was given; what was read of the text goes.
    SetZero();
    throw;
  }
  return *this;
}

void TQrm::SaveToMatrixMarketFile(const std::string& FileName) const {
  // Matrix Market readers know only "." as the decimal separator, whatever
  // the program's setting.
  constexpr char kSep = '.';
  std::string text = std::string("%%MatrixMarket matrix array ") +
                     (complex_ ? "complex " : "real ") + "general \r\n";
  text += "%Created with Orbanum version 150\r\n";
  text += "%Date: " + ShortDate() + "\r\n";
  text += std::to_string(rows_) + " " + std::to_string(cols_) + " \r\n";
  for (int c = 0; c < cols_; ++c) {
    for (int r = 0; r < rows_; ++r) {
      if (complex_) {
        const TCplx z = CValue(r, c);
        AppendFloatGeneral(text, z.re, 15, 0, kSep);
        text += ' ';
        AppendFloatGeneral(text, z.im, 15, 0, kSep);
      } else {
        AppendFloatGeneral(text, (*this)(r, c), 15, 0, kSep);
      }
      text += "\r\n";
    }
  }
  WriteFileAtomically(FileName, [&](TByteStream& s) { s.WriteChars(text); });
}

// ------------------------------------------------------------------ grids

TVec& TVec::GridToValues(const TCellGrid& Grid, bool AComplex, bool Vertical, bool SkipFirst) {
  const int skip = SkipFirst ? 1 : 0;
  // A complex element takes two cells of a row in the horizontal layout.
  const int cells =
      Vertical ? Grid.RowCount() - skip : (Grid.ColCount() - skip) / (AComplex ? 2 : 1);
  const int len = std::max(cells, 0);
  Size(len, AComplex);
  VecFromGrid(*this, Grid, 0, len, skip, skip, Vertical);
  return *this;
}

void TVec::ValuesToGrid(TCellGrid& Grid, int DstRow, int DstCol, std::string_view Format,
                        bool Headers, bool Vertical) const {
  VecToGrid(*this, Grid, 0, length_, DstRow, DstCol, Format, Headers, Vertical);
}

TQrm& TQrm::GridToValues(const TCellGrid& Grid, bool AComplex, bool SkipFirst) {
  const int skip = SkipFirst ? 1 : 0;
  const int rows = std::max(Grid.RowCount() - skip, 0);
  const int cols = std::max((Grid.ColCount() - skip) / (AComplex ? 2 : 1), 0);
  Size(rows, cols, AComplex);
  QrmFromGrid(*this, Grid, 0, 0, rows, cols, skip, skip);
  return *this;
}

void TQrm::ValuesToGrid(TCellGrid& Grid, int DstRow, int DstCol, std::string_view Format,
                        bool Headers) const {
  QrmToGrid(*this, Grid, 0, 0, rows_, cols_, DstRow, DstCol, Format, Headers);
}

}  // namespace orb
