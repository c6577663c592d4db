#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "numeric/CellGrid.h"
#include "numeric/MathCore.h"
#include "numeric/Orbanum.h"
#include "support/ErrorMessage.h"

namespace orb {
namespace {

using Lines = std::vector<std::string>;
using testing::ErrorMessage;

std::vector<double> Doubles(const TVec& v) { return {v.Doubles().begin(), v.Doubles().end()}; }

// The grid as rows of cells, for comparing whole layouts at once.
std::vector<Lines> Cells(const TCellGrid& g) {
  std::vector<Lines> rows;
  for (int r = 0; r < g.RowCount(); ++r) {
    rows.emplace_back();
    for (int c = 0; c < g.ColCount(); ++c) rows.back().push_back(g.Cells(c, r));
  }
  return rows;
}

// ------------------------------------------------------------------ CountFields

TEST(TextExchange, CountFieldsCountsWhatTheReadersRead) {
  struct Case {
    const char* Line;
    const char* Delimiter;
    int Fields;
  } cases[] = {
      {"1;2;3", ";", 3},   {"1;2;3;", ";", 3}, {"1;;3", ";", 3},  {"", ";", 1},
      {";", ";", 1},       {";;", ";", 2},     {"abc", ";", 1},   {"1, 2, 3", ", ", 3},
      {"1, 2, ", ", ", 2}, {"1,,,2", ",,", 2}, {"1\t2", "\t", 2}, {"1;2", "", 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CountFields({"first", c.Line}, 1, c.Delimiter), c.Fields)
        << '"' << c.Line << "\" by \"" << c.Delimiter << '"';
  }
}

TEST(TextExchange, CountFieldsRefusesRowsOutsideTheList) {
  const Lines list = {"1", "2"};
  EXPECT_EQ(ErrorMessage([&] { CountFields(list, 2, ";"); }), "Row > AList.Count-1");
  EXPECT_EQ(ErrorMessage([&] { CountFields({}, 0, ";"); }), "Row > AList.Count-1");
  EXPECT_EQ(ErrorMessage([&] { CountFields(list, -1, ";"); }), "List index out of bounds (-1)");
}

// ------------------------------------------------------------------ vector lines

TEST(TextExchange, VectorLinesAppendOneElementEach) {
  TVec v;
  v.SetIt(false, {1.5, -2, 0});
  Lines dst = {"kept"};
  v.ValuesToStrings(dst, " 0.00;-0.00", "+0.00i;-0.00i");
  EXPECT_EQ(dst, (Lines{"kept", " 1.50", "-2.00", " 0.00"}));

  TVec z;
  z.SetIt(true, {1.5, 2, 3, -0.25, 0, 1});
  Lines cz;
  z.ValuesToStrings(cz, "0.00", "+0.00i;-0.00i");
  EXPECT_EQ(cz, (Lines{"1.50+2.00i", "3.00-0.25i", "+1.00i"}));
  Lines general;
  z.ValuesToStrings(general, "", "");
  EXPECT_EQ(general, (Lines{"1.5+2i", "3-0.25i", "i"}));
}

// ------------------------------------------------------------------ vector grids

TEST(TextExchange, ComplexVectorVerticalWithHeadersRoundTrips) {
  TVec v;
  v.SetIt(true, {1, -2, 0.5, 3});
  TMemoryGrid g(3, 3);
  v.ValuesToGrid(g, 0, 0, "0.0", true, true);
  EXPECT_EQ(Cells(g), (std::vector<Lines>{{"", "0-Re", "0-Im"},  //
                                          {"0", "1.0", "-2.0"},
                                          {"1", "0.5", "3.0"}}));
  TVec back;
  back.GridToValues(g, true, true, true);
  EXPECT_TRUE(back.Complex());
  EXPECT_EQ(Doubles(back), Doubles(v));
}

TEST(TextExchange, ComplexVectorHorizontalWithHeadersRoundTrips) {
  TVec v;
  v.SetIt(true, {1, -2, 0.5, 3});
  TMemoryGrid g(5, 2);
  v.ValuesToGrid(g, 0, 0, "", true, false);
  EXPECT_EQ(Cells(g), (std::vector<Lines>{{"", "0-Re", "0-Im", "1-Re", "1-Im"},
                                          {"0", "1", "-2", "0.5", "3"}}));
  TVec back;
  back.GridToValues(g, true, false, true);
  EXPECT_EQ(back.Length(), 2) << "two cells per complex element";
  EXPECT_EQ(Doubles(back), Doubles(v));
}

TEST(TextExchange, RealVectorLayoutsAtAnOffset) {
  TVec v;
  v.SetIt(false, {7, 8});
  TMemoryGrid g(4, 4);
  v.ValuesToGrid(g, 1, 2, "0", false, true);  // top-left at column 2, row 1
  EXPECT_EQ(g.Cells(2, 1), "7");
  EXPECT_EQ(g.Cells(2, 2), "8");
  TMemoryGrid h(3, 2);
  v.ValuesToGrid(h, 0, 0, "0", true, false);
  EXPECT_EQ(Cells(h), (std::vector<Lines>{{"", "0", "1"}, {"0", "7", "8"}}));
  TVec back;
  back.GridToValues(h, false, false, true);
  EXPECT_EQ(Doubles(back), Doubles(v));
}

TEST(TextExchange, GridReadingTakesEmptyCellsAsZeroAndSpecialValues) {
  TMemoryGrid g(1, 4);
  g.SetCells(0, 0, "2.5");
  g.SetCells(0, 2, "NAN");
  g.SetCells(0, 3, "-INF");
  TVec v;
  v.GridToValues(g, false, true, false);
  ASSERT_EQ(v.Length(), 4);
  EXPECT_EQ(v[0], 2.5);
  EXPECT_EQ(v[1], 0.0);
  EXPECT_TRUE(std::isnan(v[2]));
  EXPECT_EQ(v[3], -INF);

  g.SetCells(0, 1, "abc");
  TVec w;
  w.SetIt(false, {1});
  EXPECT_EQ(ErrorMessage([&] { w.GridToValues(g, false, true, false); }),
            "'ABC' is not a valid floating point value");
}

TEST(TextExchange, GridReadingChecksTheGridWhenConditionCheckIsOn) {
  TMemoryGrid oneCol(1, 3);
  TVec v;
  EXPECT_EQ(ErrorMessage([&] { v.GridToValues(oneCol, true, true, false); }),
            "(SrcCol+(Byte(IsComplex)+1)) > Src.ColCount");
  TMemoryGrid noRows(3, 0);
  EXPECT_EQ(ErrorMessage([&] { v.GridToValues(noRows, false, false, false); }),
            "(SrcRow+1) > Src.RowCount");
  v.SetConditionCheck(false);
  v.GridToValues(noRows, false, false, false);
  EXPECT_EQ(Doubles(v), (std::vector<double>{0, 0, 0})) << "cells outside the grid read as empty";
  TMemoryGrid empty;
  TVec e;
  e.GridToValues(empty, true, true, true);
  EXPECT_EQ(e.Length(), 0);
}

TEST(TextExchange, GridWritingChecksAndIgnoresCellsOutsideTheGrid) {
  TVec v;
  v.SetIt(false, {1, 2, 3});
  TVec z;
  z.SetIt(true, {1, 2, 3, 4, 5, 6});
  TMemoryGrid small(1, 1);
  EXPECT_EQ(ErrorMessage([&] { z.ValuesToGrid(small, 0, 0, "", false, true); }),
            "(Dst.ColCount) < (2+Integer(FComplex))");
  EXPECT_EQ(ErrorMessage([&] { v.ValuesToGrid(small, 0, 0, "", false, true); }),
            "(Dst.RowCount+1) < (DstRow+Len)");
  TMemoryGrid narrow(1, 4);
  EXPECT_EQ(ErrorMessage([&] { v.ValuesToGrid(narrow, 0, 0, "", false, false); }),
            "(Dst.ColCount+1) < fLength");
  TMemoryGrid flat(4, 1);
  EXPECT_EQ(ErrorMessage([&] { z.ValuesToGrid(flat, 0, 0, "", false, false); }),
            "(Dst.RowCount+1) < (2+Integer(FComplex)");
  // Passes the checks but reaches one row and one column beyond the grid.
  TMemoryGrid g(2, 3);
  v.ValuesToGrid(g, 0, 0, "", true, true);
  EXPECT_EQ(Cells(g), (std::vector<Lines>{{"", "0"}, {"0", "1"}, {"1", "2"}}));
  v.ValuesToGrid(g, -5, -5, "", false, true);  // wholly outside: nothing written
  EXPECT_EQ(g.Cells(1, 2), "2");
}

TEST(TextExchange, MemoryGridKeepsCellsThatStayInside) {
  TMemoryGrid g(2, 2);
  g.SetCells(1, 1, "x");
  g.SetCells(2, 0, "outside");
  g.SetCells(-1, 0, "outside");
  EXPECT_EQ(g.Cells(2, 0), "");
  g.SetColCount(3);
  EXPECT_EQ(g.Cells(1, 1), "x");
  g.SetRowCount(1);
  EXPECT_EQ(g.Cells(1, 1), "");
  g.SetRowCount(2);
  EXPECT_EQ(g.Cells(1, 1), "") << "a cell cut off is gone";
  g.SetSize(-1, 5);
  EXPECT_EQ(g.ColCount(), 0);
}

}  // namespace
}  // namespace orb
