// The ANOVA component: its table in grids and in text.
//
// References from R 4 (r-base) summary(aov(...)) and qf:
// - one-way, the columns of
//     G <- matrix(c(6.1, 7.3, 5.2,  5.8, 6.9, 5.9,  6.6, 7.8, 5.5,  6.0, 7.1, 5.0),
//                 ncol = 3, byrow = TRUE)
//   as groups: SS 7.1516666666666637 and 1.2549999999999994 (total
//   8.4066666666666645), df 2 and 9, MS 3.57583333333333186 and
//   0.13944444444444437, F 25.643426294820721, P 0.00019190643704199283,
//   qf(0.95, 2, 9) = 4.256494729093748;
// - two-way with 3 replications of 2 row levels by 3 column levels (the rows
//   of D below), y ~ R*C: SS 2.5688888888888926, 69.404444444444465,
//   8.0311111111111249, 2.3600000000000008 (total 82.364444444444459), df 1, 2,
//   2, 12, F 13.062146892655381, 176.45197740112994, 20.418079096045226, P
//   0.0035524159880795472, 1.2647831026317539e-09, 0.00013724612313124659,
//   qf(0.95, c(1, 2, 2), 12) = 4.7472253467225149, 3.8852938346523920 (twice);
// - two-way without replications (E below), y ~ R + C: SS 4.20666666666666789,
//   3.61999999999999789, 0.21999999999999972 (total 8.0466666666666669), df 2,
//   3, 6, F 57.363636363636459, 32.909090909090928, P 0.0001227545451802851,
//   0.0004024187710819055, qf(0.95, c(2, 3), 6) = 5.1432528497847176,
//   4.7570626630894148.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "numeric/CellGrid.h"
#include "statcomponents/StatTools.h"
#include "support/ErrorMessage.h"

namespace orb {
namespace {

using orb::testing::ErrorMessage;
using Lines = std::vector<std::string>;

void OneWayData(TQrmAnova& a) {
  a.Data().SetIt(4, 3, false, {6.1, 7.3, 5.2, 5.8, 6.9, 5.9, 6.6, 7.8, 5.5, 6.0, 7.1, 5.0});
}

void ReplicatedData(TQrmAnova& a) {
  a.Data().SetIt(6, 3, false,
                 {12.1, 14.3, 15.2, 11.8, 13.9, 16.0, 12.6, 14.8, 15.5, 10.2, 12.5, 16.8, 10.9,
                  13.1, 17.2, 10.4, 12.2, 16.1});
}

void UnreplicatedData(TQrmAnova& a) {
  a.Data().SetIt(3, 4, false, {8.2, 9.1, 7.7, 8.8, 7.4, 8.5, 7.1, 8.0, 9.0, 9.6, 8.3, 9.9});
}

Lines Rows(const TCellGrid& g) {
  Lines rows;
  for (int r = 0; r < g.RowCount(); ++r) {
    std::string line;
    for (int c = 0; c < g.ColCount(); ++c) {
      if (c > 0) line += '|';
      line += g.Cells(c, r);
    }
    rows.push_back(line);
  }
  return rows;
}

TEST(StatAnova, OneWayStringsLineByLine) {
  TQrmAnova a;
  OneWayData(a);
  a.Recalc();
  EXPECT_NEAR(0.00019190643704199283, a.P(), 1e-15);
  Lines lines = {"kept"};
  a.WriteResultToStrings(lines, ";");
  EXPECT_EQ((Lines{"kept", "Source;Sum Sqr.;Deg. Free.;Mean Sqr.;Prob.;F-ratio;F-critical",
                   "Between grp.;7.1517;2;3.5758;0.0002;25.6434;4.2565",
                   "Within grp.;1.2550;9;0.1394;;;", "Total;8.4067;11;;;;"}),
            lines);
  const TAnova1Table& t = a.Anova1Result();
  EXPECT_NEAR(7.1516666666666637, t.SSBetween, 1e-13);
  EXPECT_NEAR(1.2549999999999994, t.SSWithin, 1e-13);
  EXPECT_NEAR(25.643426294820721, t.F, 1e-11);
  EXPECT_NEAR(4.256494729093748, t.FCrit, 1e-12);

  // Another format and delimiter; the list grows.
  a.SetFmtString("0.000000E+00");
  a.WriteResultToStrings(lines, "\t");
  ASSERT_EQ(9u, lines.size());
  EXPECT_EQ("Between grp.\t7.151667E+00\t2\t3.575833E+00\t1.919064E-04\t2.564343E+01\t4.256495E+00",
            lines[6]);
}

TEST(StatAnova, TwoWayWithReplicationsAgainstRAov) {
  TQrmAnova a;
  TMemoryGrid grid;
  a.SetResultDest(&grid);
  ReplicatedData(a);
  a.SetReplications(3);  // with IsAnova1 still True: a one-way table of D
  const double oneWayP = a.P();
  ASSERT_GT(oneWayP, 0);
  a.SetIsAnova1(false);       // lays out six rows and recalculates
  EXPECT_EQ(oneWayP, a.P());  // written by the one-way computation only
  EXPECT_FALSE(a.Dirty());
  const TAnova2Table& t = a.Anova2Result();
  const double ss[] = {2.5688888888888926, 69.404444444444465, 8.0311111111111249,
                       2.3600000000000008, 82.364444444444459};
  const double got[] = {t.SSRows, t.SSCols, t.SSInteraction, t.SSError, t.SSTotal};
  for (int i = 0; i < 5; ++i) EXPECT_NEAR(ss[i], got[i], 1e-12 * ss[i]) << i;
  EXPECT_EQ(12, t.DFError);
  EXPECT_NEAR(13.062146892655381, t.FRows, 1e-10);
  EXPECT_NEAR(176.45197740112994, t.FCols, 1e-10);
  EXPECT_NEAR(20.418079096045226, t.FInteraction, 1e-10);
  EXPECT_NEAR(0.0035524159880795472, a.PRows(), 1e-14);
  EXPECT_NEAR(1.2647831026317539e-09, a.PCols(), 1e-19);
  EXPECT_NEAR(0.00013724612313124659, a.PInteraction(), 1e-15);
  EXPECT_NEAR(3.8852938346523920, t.FCritInteraction, 1e-12);

  a.SetFmtString("0.000");
  a.WriteResultToGrid(&grid);
  EXPECT_EQ(
      (Lines{"Source|Sum Sqr.|Deg. Free.|Mean Sqr.|Prob.|F-ratio|F-critical",
             "Rows|2.569|1|2.569|0.004|13.062|4.747", "Cols|69.404|2|34.702|0.000|176.452|3.885",
             "Interactions|8.031|2|4.016|0.000|20.418|3.885", "Errors|2.360|12|0.197|||",
             "Total|82.364|17||||"}),
      Rows(grid));
}

TEST(StatAnova, TwoWayWithoutReplicationsAgainstRAov) {
  TQrmAnova a;
  TMemoryGrid grid;
  a.SetResultDest(&grid);
  UnreplicatedData(a);
  a.SetIsAnova1(false);
  const TAnova2Table& t = a.Anova2Result();
  EXPECT_NEAR(4.20666666666666789, t.SSRows, 1e-13);
  EXPECT_NEAR(3.61999999999999789, t.SSCols, 1e-13);
  EXPECT_NEAR(0.21999999999999972, t.SSError, 1e-13);
  EXPECT_NEAR(57.363636363636459, t.FRows, 1e-10);
  EXPECT_NEAR(32.909090909090928, t.FCols, 1e-10);
  EXPECT_NEAR(0.0001227545451802851, a.PRows(), 1e-15);
  EXPECT_NEAR(0.0004024187710819055, a.PCols(), 1e-15);
  EXPECT_EQ((Lines{"Source|Sum Sqr.|Deg. Free.|Mean Sqr.|Prob.|F-ratio|F-critical",
                   "Rows|4.2067|2|2.1033|0.0001|57.3636|5.1433",
                   "Cols|3.6200|3|1.2067|0.0004|32.9091|4.7571", "Errors|0.2200|6|0.0367|||",
                   "Total|8.0467|11||||"}),
            Rows(grid));
}

TEST(StatAnova, LayoutOfANewComponent) {
  TQrmAnova a;
  TMemoryGrid grid(2, 9);
  grid.SetCells(0, 8, "gone");
  a.SetResultDest(&grid);
  EXPECT_EQ(7, grid.ColCount());
  EXPECT_EQ(4, grid.RowCount());
  EXPECT_EQ(7 * 64 + 10, grid.Width());
  EXPECT_EQ(4 * 24 + 10, grid.Height());
  EXPECT_EQ((Lines{"Source|Sum Sqr.|Deg. Free.|Mean Sqr.|Prob.|F-ratio|F-critical",
                   "Between grp.||||||", "Within grp.||||||", "Total||||||"}),
            Rows(grid));
  // Recalc of empty data rewrites the grid with the zeros of a new component;
  // zero degrees of freedom show as empty cells (format "#").
  a.Recalc();
  EXPECT_EQ((Lines{"Source|Sum Sqr.|Deg. Free.|Mean Sqr.|Prob.|F-ratio|F-critical",
                   "Between grp.|0.0000||0.0000|0.0000|0.0000|0.0000",
                   "Within grp.|0.0000||0.0000|||", "Total|0.0000|||||"}),
            Rows(grid));

  TMemoryGrid wide;
  wide.SetDefaultColWidth(90);
  wide.SetDefaultRowHeight(18);
  a.SetResultDest(&wide);
  EXPECT_EQ(640, wide.Width());
  EXPECT_EQ(82, wide.Height());
  a.SetIsAnova1(false);  // recalculates with AutoUpdate off
  EXPECT_EQ(5, wide.RowCount());
  EXPECT_EQ(5 * 18 + 10, wide.Height());
  EXPECT_EQ((Lines{"Source", "Rows", "Cols", "Errors", "Total"}), [&] {
    Lines c;
    for (int r = 0; r < wide.RowCount(); ++r) c.push_back(wide.Cells(0, r));
    return c;
  }());
  EXPECT_FALSE(a.Dirty());
}

TEST(StatAnova, ReplicationsAreAtLeastOne) {
  TQrmAnova a;
  TMemoryGrid grid;
  a.SetResultDest(&grid);
  for (int value : {0, -3}) {
    a.SetDirty(false);
    a.SetReplications(value);  // differs from 1 before the clamp
    EXPECT_EQ(1, a.Replications()) << value;
    EXPECT_FALSE(a.Dirty()) << value;  // recalculated
  }
  a.SetIsAnova1(false);
  EXPECT_EQ(5, grid.RowCount());
  a.SetReplications(3);
  EXPECT_EQ(6, grid.RowCount());
  EXPECT_EQ("Interactions", grid.Cells(0, 3));
}

// A one-group table: df between 0, shown by "#" as an empty cell.
TEST(StatAnova, ZeroDegreesOfFreedomShowEmpty) {
  TQrmAnova a;
  TMemoryGrid grid;
  a.SetResultDest(&grid);
  a.Data().SetIt(3, 1, false, {1, 2, 4});
  a.Recalc();
  EXPECT_EQ("", grid.Cells(2, 1));
  EXPECT_EQ("2", grid.Cells(2, 2));
}

// From six rows to five: the rows that go take their cells with them, and
// the interaction row turned error row loses its test columns.
TEST(StatAnova, SmallerLayoutLeavesNoStaleCells) {
  TQrmAnova a;
  TMemoryGrid grid;
  a.SetResultDest(&grid);
  ReplicatedData(a);
  a.SetReplications(3);
  a.SetIsAnova1(false);
  ASSERT_EQ("0.1967", grid.Cells(3, 4));  // MS error in the error row
  UnreplicatedData(a);
  a.SetReplications(1);
  ASSERT_EQ(5, grid.RowCount());
  const Lines rows = Rows(grid);
  EXPECT_EQ((Lines{"Errors|0.2200|6|0.0367|||", "Total|8.0467|11||||"}),
            Lines(rows.begin() + 3, rows.end()));
}

TEST(StatAnova, FmtStringRewritesTheGridUnderAutoUpdateOnly) {
  TQrmAnova a;
  TMemoryGrid grid;
  a.SetResultDest(&grid);
  OneWayData(a);
  a.Recalc();
  a.SetFmtString("0.00");
  EXPECT_EQ("7.1517", grid.Cells(1, 1));
  EXPECT_TRUE(a.Dirty());
  a.SetAutoUpdate(true);  // recalculates and writes with "0.00"
  EXPECT_EQ("7.15", grid.Cells(1, 1));
  a.Data().Values()[0] = 100;  // changed in place: no Recalc
  a.SetFmtString("0.0");
  EXPECT_EQ("7.2", grid.Cells(1, 1));  // rewritten, not recalculated
  EXPECT_TRUE(a.Dirty());
}

// The component holds the grid through a guarded reference: once the grid
// is destroyed nothing writes to it, and ResultDest reads nil.
TEST(StatAnova, DestroyedGridIsNeverWritten) {
  TQrmAnova a;
  OneWayData(a);
  auto grid = std::make_unique<TMemoryGrid>();
  a.SetResultDest(grid.get());
  EXPECT_EQ(grid.get(), a.ResultDest());
  grid.reset();
  EXPECT_EQ(nullptr, a.ResultDest());
  a.Recalc();
  a.SetIsAnova1(false);
  a.SetAutoUpdate(true);
  a.SetFmtString("0.0");
  EXPECT_EQ(nullptr, a.ResultDest());

  // A copy of a grid is a grid of its own.
  TMemoryGrid first;
  a.SetResultDest(&first);
  {
    TMemoryGrid copy(first);
    EXPECT_EQ(&first, a.ResultDest());
  }
  EXPECT_EQ(&first, a.ResultDest());
}

TEST(StatAnova, RoutineErrorsPassThrough) {
  TQrmAnova a;
  ReplicatedData(a);
  a.SetReplications(4);  // one-way: the rows need not divide
  EXPECT_EQ("ANOVA2: (Data.Rows mod Replications) <> 0",
            ErrorMessage([&] { a.SetIsAnova1(false); }));
  EXPECT_FALSE(a.IsAnova1());
  EXPECT_TRUE(a.Dirty());
}

}  // namespace
}  // namespace orb
