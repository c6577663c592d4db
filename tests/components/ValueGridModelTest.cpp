// The value editor's grid model as the CellGrid of the exchange routines.
#include <gtest/gtest.h>

#include "components/ValueGridModel.h"
#include "numeric/Orbanum.h"
#include "support/ErrorMessage.h"

namespace orb {
namespace {

// RowCount and ColCount include the label row and column; rowCount and columnCount, the model's
// counts, do not. Cells takes (col, row). Labels are zero-based indices, so Cells(0,2) is row
// label "1" and Cells(3,0) is column label "2".
TEST(ValueGridModel, HostGridLayoutWithLabelsAndCorner) {
  TQrm a;
  a.SetIt(2, 3, false, {1.0 / 3, 2, 3, 4, 5, -6.25});
  TValueGridModel m(a);
  m.Rebuild("0.0000");
  EXPECT_EQ(m.RowCount(), 3);
  EXPECT_EQ(m.ColCount(), 4);
  EXPECT_EQ(m.rowCount(), 2);
  EXPECT_EQ(m.columnCount(), 3);
  EXPECT_EQ(m.Cells(0, 0), "2x3");
  EXPECT_EQ(m.Cells(0, 1), "0");
  EXPECT_EQ(m.Cells(0, 2), "1");
  EXPECT_EQ(m.Cells(3, 0), "2");
  // Grid (1,1) is element (0,0) = 1/3.
  EXPECT_EQ(m.DisplayText(1, 1), "0.3333");
  EXPECT_EQ(m.data(m.index(1, 2), Qt::DisplayRole).toString(), "-6.2500");
  EXPECT_EQ(m.headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), "2");
  EXPECT_EQ(m.Cells(9, 9), "");
  EXPECT_FALSE(m.Edited());

  TQrm c;
  c.SetIt(1, 2, true, {1, 2, 3, 4});
  TValueGridModel mc(c);
  // An empty format shows plain values: Cells(4,1) is the Im of element (0,1), 4.
  mc.Rebuild("");
  EXPECT_EQ(mc.ColCount(), 5);
  EXPECT_EQ(mc.Cells(1, 0), "0-Re");
  EXPECT_EQ(mc.Cells(4, 0), "1-Im");
  EXPECT_EQ(mc.Cells(4, 1), "4");
}

// Untouched cells are read from the stored doubles, not the displayed text. 0.1+0.2 and 1e-300,
// which show as 0.0000, come back exactly.
TEST(ValueGridModel, ReadsBackThroughGridToValuesWithoutRounding) {
  // Values that the display format rounds, and one that needs 17 digits.
  TQrm a;
  a.SetIt(2, 2, false, {1.0 / 3, 0.1 + 0.2, -2.0 / 7, 1e-300});
  TValueGridModel m(a);
  m.Rebuild("0.0000");
  TQrm back;
  back.GridToValues(m, false, true);
  ASSERT_EQ(back.Rows(), 2);
  ASSERT_EQ(back.Cols(), 2);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(back.Values()[i], a.Values()[i]) << i;

  TQrm c;
  c.SetIt(1, 2, true, {1.0 / 3, -1.0 / 7, 0, 2});
  TValueGridModel mc(c);
  mc.Rebuild("0.00");
  TQrm cback;
  cback.GridToValues(mc, true, true);
  ASSERT_TRUE(cback.Complex());
  for (int i = 0; i < 4; ++i) EXPECT_EQ(cback.Doubles()[i], c.Doubles()[i]) << i;
}

TEST(ValueGridModel, KeepsOnlyChangedCellsAsText) {
  TQrm a;
  a.SetIt(2, 2, false, {1, 2, 3, 4});
  TValueGridModel m(a);
  m.Rebuild("0.0000");
  m.SetEditable(true);
  // What the cell shows already is no change.
  m.SetCells(1, 1, "1.0000");
  EXPECT_FALSE(m.Edited());
  // Edited text is kept as typed, and Cells shows it at grid (2,2).
  EXPECT_TRUE(m.setData(m.index(1, 1), QString("42.5"), Qt::EditRole));
  EXPECT_EQ(m.EditedCount(), 1u);
  EXPECT_EQ(m.Cells(2, 2), "42.5");
  m.SetCells(5, 5, "x");  // outside: ignored
  EXPECT_EQ(m.EditedCount(), 1u);
  TQrm back;
  // The read mixes the one edited text with stored doubles for the other cells.
  back.GridToValues(m, false, true);
  EXPECT_EQ(back(1, 1), 42.5);
  EXPECT_EQ(back(0, 0), 1);

  // A cell that is no number fails the read and leaves the target alone.
  m.SetCells(1, 2, "abc");
  TQrm target;
  target.SetIt(1, 1, false, {7});
  // A cell that is no number makes the read throw.
  EXPECT_NE(testing::ErrorMessage([&] { target.GridToValues(m, false, true); }), "(no exception)");
  // Rebuilding drops all edited texts.
  m.Rebuild("0.0000");
  EXPECT_FALSE(m.Edited());

  // Not editable: the view cannot change a cell.
  m.SetEditable(false);
  EXPECT_FALSE(m.setData(m.index(0, 0), QString("9"), Qt::EditRole));
  EXPECT_FALSE(m.flags(m.index(0, 0)) & Qt::ItemIsEditable);
}

TEST(ValueGridModel, ValuesToGridWritesIntoIt) {
  TQrm shown;
  shown.SetIt(2, 2, false, {0, 0, 0, 0});
  TValueGridModel m(shown);
  m.Rebuild("0.0000");
  TQrm other;
  other.SetIt(2, 2, false, {5, 6, 7, 8});
  // The read goes by the grid's cells, so it returns other's values rather than the zeros of the
  // matrix the model shows.
  other.ValuesToGrid(m, 0, 0, "0.0000", true);
  TQrm back;
  back.GridToValues(m, false, true);
  EXPECT_EQ(back(0, 0), 5);
  EXPECT_EQ(back(1, 1), 8);
}

TEST(ValueGridModel, LargeMatrixKeepsNoText) {
  TQrm big;
  big.Size(1000, 1000, false);
  big.SetVal(1.5);
  TValueGridModel m(big);
  m.Rebuild("0.0000");
  EXPECT_EQ(m.RowCount(), 1001);
  // Grid (1000,1000) is element (999,999). Its text comes from the stored value, and no edited
  // text is held.
  EXPECT_EQ(m.DisplayText(1000, 1000), "1.5000");
  EXPECT_EQ(m.EditedCount(), 0u);
}

}  // namespace
}  // namespace orb
