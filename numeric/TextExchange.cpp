// Vectors and matrices as delimited text lines and as cells of a grid.
//
// Fields of a line are the pieces between non-overlapping occurrences of the
// delimiter; a delimiter at the very end of a line starts no field, so
// "1;2;3;" has three. The readers take exactly the fields that CountFields
// counts, each in its own column: an empty field, and every field that a
// short line lacks, is 0.
#include <algorithm>
#include <cstdint>
#include <string>

#include "numeric/CellGrid.h"
#include "numeric/NumberText.h"
#include "numeric/Orbanum.h"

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

bool IsBlank(std::string_view S) {
  return std::all_of(S.begin(), S.end(), [](char c) { return c == ' ' || c == '\t'; });
}

// The value of a grid cell: 0 for an empty cell, else StrToSample's.
double CellValue(const std::string& Text) { return IsBlank(Text) ? 0.0 : StrToSample(Text); }

[[noreturn]] void RaiseListIndex(std::int64_t Index) {
  ERaise("List index out of bounds (" + std::to_string(Index) + ")");
}

std::string Label(std::string_view Format, int K) { return FormatSample(Format, K); }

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
    if (Vertical) {
      for (int j = 0; j < Len; ++j) Grid.SetCells(DstCol, DstRow + 1 + j, Label("0", j));
      if (cplx) {
        Grid.SetCells(DstCol + 1, DstRow, "0-Re");
        Grid.SetCells(DstCol + 2, DstRow, "0-Im");
      } else {
        Grid.SetCells(DstCol + 1, DstRow, "0");
      }
    } else {
      Grid.SetCells(DstCol, DstRow + 1, "0");
      for (int j = 0; j < Len; ++j) {
        if (cplx) {
          Grid.SetCells(DstCol + 1 + 2 * j, DstRow, Label("0-Re", j));
          Grid.SetCells(DstCol + 2 + 2 * j, DstRow, Label("0-Im", j));
        } else {
          Grid.SetCells(DstCol + 1 + j, DstRow, Label("0", j));
        }
      }
    }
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

}  // namespace

// ------------------------------------------------------------------ text lines

int CountFields(const std::vector<std::string>& List, int Row, std::string_view Delimiter) {
  if (Row < 0) RaiseListIndex(Row);
  if (static_cast<std::size_t>(Row) >= List.size()) ERaise("Row > AList.Count-1");
  return ForEachField(List[static_cast<std::size_t>(Row)], Delimiter, [](std::string_view) {});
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

}  // namespace orb
