#include <gtest/gtest.h>

#include <memory>

#include "numeric/CellGrid.h"

namespace orb {
namespace {

TEST(CellGrid, ReferenceReadsNullOnceTheGridIsGone) {
  auto grid = std::make_unique<TMemoryGrid>(2, 2);
  const TCellGridRef ref(grid.get());
  const TCellGridRef copyOfRef = ref;
  EXPECT_EQ(grid.get(), ref.Get());
  grid.reset();
  EXPECT_EQ(nullptr, ref.Get());
  EXPECT_EQ(nullptr, copyOfRef.Get());
  EXPECT_EQ(nullptr, TCellGridRef().Get());
  EXPECT_EQ(nullptr, TCellGridRef(nullptr).Get());
}

// A copy, or an assignment, makes a grid of its own: references follow the
// object they were made from, and the cells are copied.
TEST(CellGrid, CopiesAreGridsOfTheirOwn) {
  TMemoryGrid a(1, 1);
  a.SetCells(0, 0, "x");
  const TCellGridRef toA(&a);
  {
    TMemoryGrid b(a);
    EXPECT_EQ("x", b.Cells(0, 0));
    TMemoryGrid c;
    c = a;
    EXPECT_EQ("x", c.Cells(0, 0));
    const TCellGridRef toC(&c);
    c = b;
    EXPECT_EQ(&c, toC.Get());
  }
  EXPECT_EQ(&a, toA.Get());
}

TEST(CellGrid, CountsAndPixelMeasuresThroughTheInterface) {
  TMemoryGrid m(3, 3);
  m.SetCells(1, 1, "kept");
  m.SetCells(2, 2, "dropped");
  TCellGrid& g = m;
  g.SetColCount(2);
  g.SetRowCount(2);
  EXPECT_EQ("kept", g.Cells(1, 1));
  g.SetRowCount(3);
  EXPECT_EQ("", g.Cells(2, 2));
  g.SetRowCount(-1);
  EXPECT_EQ(0, g.RowCount());
  EXPECT_EQ(64, g.DefaultColWidth());
  EXPECT_EQ(24, g.DefaultRowHeight());
  g.SetPixelSize(138, 58);
  EXPECT_EQ(138, m.Width());
  EXPECT_EQ(58, m.Height());
}

}  // namespace
}  // namespace orb
