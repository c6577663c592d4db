// The string grid on screen as the CellGrid of the exchange routines: the
// host grid's shape and defaults, its fixed row and column as the view's
// headers, sizes that survive reshaping, and editing by the user.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QImage>
#include <algorithm>
#include <vector>

#include "components/StringGrid.h"
#include "numeric/Orbanum.h"
#include "numeric/Qrm.h"

namespace orb {
namespace {

QString Header(const TStringGrid& g, Qt::Orientation o, int section) {
  return g.model()->headerData(section, o, Qt::DisplayRole).toString();
}

QString ViewText(const TStringGrid& g, int viewRow, int viewCol) {
  return g.model()->data(g.model()->index(viewRow, viewCol), Qt::DisplayRole).toString();
}

TEST(StringGrid, HostDefaults) {
  TStringGrid g;
  EXPECT_EQ(5, g.ColCount());
  EXPECT_EQ(5, g.RowCount());
  EXPECT_EQ(1, g.FixedCols());
  EXPECT_EQ(1, g.FixedRows());
  EXPECT_EQ(64, g.DefaultColWidth());
  EXPECT_EQ(24, g.DefaultRowHeight());
  EXPECT_FALSE(g.Editing());
  // The fixed row and column are headers: the view holds 4 x 4 cells.
  EXPECT_EQ(4, g.model()->rowCount());
  EXPECT_EQ(4, g.model()->columnCount());
  EXPECT_FALSE(g.horizontalHeader()->isHidden());
  EXPECT_FALSE(g.verticalHeader()->isHidden());
}

TEST(StringGrid, CellsColumnFirstWithHeadersAndCorner) {
  TStringGrid g;
  TCellGrid& c = g;
  c.SetCells(0, 0, "corner");
  c.SetCells(2, 0, "col 2");
  c.SetCells(0, 3, "row 3");
  c.SetCells(2, 3, "x");
  EXPECT_EQ("x", c.Cells(2, 3));
  EXPECT_EQ("corner", c.Cells(0, 0));
  EXPECT_EQ("col 2", Header(g, Qt::Horizontal, 1).toStdString());
  EXPECT_EQ("row 3", Header(g, Qt::Vertical, 2).toStdString());
  EXPECT_EQ("x", ViewText(g, 2, 1).toStdString());
  // Outside: read as "", not written.
  c.SetCells(5, 0, "no");
  c.SetCells(-1, 2, "no");
  c.SetCells(0, 99, "no");
  EXPECT_EQ("", c.Cells(5, 0));
  EXPECT_EQ("", c.Cells(-1, 2));
  EXPECT_EQ("", c.Cells(0, 99));

  // Without fixed cells the headers go and every cell is in the view.
  g.SetFixedRows(0);
  g.SetFixedCols(0);
  EXPECT_TRUE(g.horizontalHeader()->isHidden());
  EXPECT_TRUE(g.verticalHeader()->isHidden());
  EXPECT_EQ(5, g.model()->rowCount());
  EXPECT_EQ("corner", ViewText(g, 0, 0).toStdString());
  EXPECT_EQ("x", ViewText(g, 3, 2).toStdString());
  EXPECT_EQ("x", c.Cells(2, 3));
}

// A second fixed row is a cell drawn like a header: neither selectable nor
// editable, even while the grid is.
TEST(StringGrid, FurtherFixedRowsAreNotSelectable) {
  TStringGrid g;
  g.SetEditing(true);
  g.SetFixedRows(2);
  const QAbstractItemModel& m = *g.model();
  EXPECT_EQ(4, m.rowCount());
  EXPECT_FALSE(m.flags(m.index(0, 1)) & Qt::ItemIsSelectable);
  EXPECT_FALSE(m.flags(m.index(0, 1)) & Qt::ItemIsEditable);
  EXPECT_TRUE(m.flags(m.index(1, 1)) & Qt::ItemIsEditable);
  EXPECT_EQ(g.palette().button(), m.data(m.index(0, 1), Qt::BackgroundRole).value<QBrush>());
  EXPECT_FALSE(m.data(m.index(1, 1), Qt::BackgroundRole).isValid());
}

TEST(StringGrid, CountsKeepTheCellsInsideAndLimitTheFixedOnes) {
  TStringGrid g;
  TCellGrid& c = g;
  c.SetCells(1, 1, "kept");
  c.SetCells(4, 4, "dropped");
  c.SetColCount(3);
  c.SetRowCount(2);
  EXPECT_EQ(3, c.ColCount());
  EXPECT_EQ(2, c.RowCount());
  EXPECT_EQ("kept", c.Cells(1, 1));
  c.SetColCount(5);
  c.SetRowCount(5);
  EXPECT_EQ("", c.Cells(4, 4));
  // Fixed counts stay below the counts.
  g.SetFixedRows(9);
  EXPECT_EQ(4, g.FixedRows());
  c.SetRowCount(1);
  EXPECT_EQ(0, g.FixedRows());
  EXPECT_EQ(1, g.model()->rowCount());
  c.SetRowCount(-3);
  EXPECT_EQ(0, c.RowCount());
  EXPECT_EQ(0, g.model()->rowCount());
  g.SetFixedCols(-1);
  EXPECT_EQ(0, g.FixedCols());
}

// The host's sizes exclude the grid line; Qt's sections include it.
TEST(StringGrid, SizesSurviveReshapingAndFollowTheDefault) {
  TStringGrid g;
  g.SetColCount(7);
  g.SetDefaultColWidth(90);
  g.SetDefaultRowHeight(18);
  EXPECT_EQ(91, g.horizontalHeader()->sectionSize(0));
  EXPECT_EQ(19, g.verticalHeader()->sectionSize(0));
  EXPECT_EQ(91, g.verticalHeader()->width());
  EXPECT_EQ(19, g.horizontalHeader()->height());
  g.SetColWidths(3, 40);
  g.SetRowHeights(2, 30);
  g.SetColWidths(0, 120);
  EXPECT_EQ(41, g.horizontalHeader()->sectionSize(2));
  EXPECT_EQ(31, g.verticalHeader()->sectionSize(1));
  EXPECT_EQ(121, g.verticalHeader()->width());
  g.SetRowCount(9);
  g.SetColCount(8);
  EXPECT_EQ(40, g.ColWidths(3));
  EXPECT_EQ(41, g.horizontalHeader()->sectionSize(2));
  EXPECT_EQ(31, g.verticalHeader()->sectionSize(1));
  EXPECT_EQ(91, g.horizontalHeader()->sectionSize(6));
  // Without the fixed column, column 3 is the view's column 3.
  g.SetFixedCols(0);
  EXPECT_EQ(41, g.horizontalHeader()->sectionSize(3));
  EXPECT_EQ(121, g.horizontalHeader()->sectionSize(0));
  EXPECT_EQ(91, g.horizontalHeader()->sectionSize(2));
  // A new default applies to every column, as on the host.
  g.SetDefaultColWidth(50);
  EXPECT_EQ(50, g.ColWidths(3));
  EXPECT_EQ(51, g.horizontalHeader()->sectionSize(3));
  EXPECT_EQ(51, g.horizontalHeader()->sectionSize(0));
  EXPECT_EQ(0, g.ColWidths(99));
  EXPECT_EQ(0, g.RowHeights(-1));
  // The pixel size is what the grid asks its layout for.
  static_cast<TCellGrid&>(g).SetPixelSize(640, 82);
  EXPECT_EQ(QSize(640, 82), g.sizeHint());
  EXPECT_EQ(QSize(640, 82), g.size());
}

TEST(StringGrid, TheUserEditsOnlyAnEditingGrid) {
  TStringGrid g;
  struct Edit {
    int col, row;
    QString text;
  };
  std::vector<Edit> edited;
  QObject::connect(&g, &TStringGrid::CellEdited, [&](int col, int row, const QString& text) {
    edited.push_back({col, row, text});
  });
  QAbstractItemModel& m = *g.model();
  EXPECT_FALSE(m.flags(m.index(1, 1)) & Qt::ItemIsEditable);
  EXPECT_FALSE(m.setData(m.index(1, 1), "1.5", Qt::EditRole));
  EXPECT_EQ(0u, edited.size());
  g.SetEditing(true);
  EXPECT_TRUE(m.flags(m.index(1, 1)) & Qt::ItemIsEditable);
  EXPECT_TRUE(m.setData(m.index(1, 1), "1.5", Qt::EditRole));
  EXPECT_EQ("1.5", g.Cells(2, 2));
  ASSERT_EQ(1u, edited.size());
  EXPECT_EQ(2, edited[0].col);
  EXPECT_EQ(2, edited[0].row);
  EXPECT_EQ("1.5", edited[0].text);
  // Writing through the interface is no edit of the user.
  g.SetCells(3, 3, "7");
  EXPECT_EQ(1u, edited.size());
}

TEST(StringGrid, CurrentCellCountsTheFixedOnes) {
  TStringGrid g;
  g.SetCurrentCell(3, 2);
  EXPECT_EQ(3, g.Col());
  EXPECT_EQ(2, g.Row());
  g.SetCurrentCell(0, 2);  // fixed: not current
  EXPECT_EQ(3, g.Col());
}

// The exchange routines read and write the grid as the host's.
TEST(StringGrid, MatrixThroughTheExchangeRoutines) {
  TQrm a;
  a.SetIt(2, 3, false, {1.5, -2, 3, 0.25, 5, 6});
  TStringGrid g;
  g.SetColCount(4);
  g.SetRowCount(3);
  a.ValuesToGrid(g, 0, 0, "0.00", true);
  EXPECT_EQ("1.50", g.Cells(1, 1));
  EXPECT_EQ("0.25", g.Cells(1, 2));
  EXPECT_EQ("6.00", g.Cells(3, 2));
  TQrm back;
  back.GridToValues(g, false, true);
  ASSERT_EQ(2, back.Rows());
  ASSERT_EQ(3, back.Cols());
  for (int i = 0; i < 6; ++i) EXPECT_EQ(a.Values()[i], back.Values()[i]) << i;
}

TEST(StringGrid, ReferenceReadsNullOnceTheGridIsGone) {
  auto* g = new TStringGrid;
  const TCellGridRef ref(g);
  EXPECT_EQ(static_cast<TCellGrid*>(g), ref.Get());
  delete g;
  EXPECT_EQ(nullptr, ref.Get());
}

// It paints its headers, corner and cells without a display.
TEST(StringGrid, Paints) {
  TStringGrid g;
  g.SetCells(0, 0, "RxC");
  g.SetCells(1, 0, "Sum Sqr.");
  g.SetCells(1, 1, "1.68");
  g.resize(300, 150);
  const QImage image = g.grab().toImage();
  EXPECT_EQ(QSize(300, 150), image.size());
}

}  // namespace
}  // namespace orb

namespace orb {
namespace {

// Values shown without a text per cell read exactly as ValuesToGrid writes
// them, headers included, in a real and a complex matrix.
TEST(StringGridValues, ReadAsValuesToGridWritesThem) {
  for (const bool cplx : {false, true}) {
    TQrm m;
    if (cplx)
      m.SetIt(2, 2, true, {1.25, -2, 3, 4, 5.5, 6, -7, 8});
    else
      m.SetIt(3, 2, false, {1.25, -2, 3, 4, 5.5, 1e300});
    const int w = cplx ? 2 : 1;
    TStringGrid written, shown;
    for (TStringGrid* g : {&written, &shown}) {
      g->SetColCount(m.Cols() * w + 1);
      g->SetRowCount(m.Rows() + 1);
    }
    m.ValuesToGrid(written, 0, 0, "0.00", true);
    const std::span<const double> d(m.Row(0).data(), std::size_t(m.Rows() * m.Cols() * w));
    shown.ShowValues({0, 0, m.Rows(), m.Cols(), cplx, true, "0.00", {d.begin(), d.end()}});
    for (int r = 0; r < written.RowCount(); ++r)
      for (int c = 0; c < written.ColCount(); ++c)
        EXPECT_EQ(written.Cells(c, r), shown.Cells(c, r)) << cplx << " " << c << "," << r;
    EXPECT_EQ("1.25", ViewText(shown, 0, 0).toStdString());
    EXPECT_EQ(cplx ? "0-Im" : "1", Header(shown, Qt::Horizontal, 1).toStdString());
  }
}

TEST(StringGridValues, ChangedCellsKeepTheirTextUntilShownAgain) {
  TStringGrid g;
  g.SetColCount(2);
  g.SetRowCount(4);
  g.ShowValues({0, 0, 3, 1, false, true, "0.0", {0.25, 2, 3}});
  double x = 0;
  ASSERT_TRUE(g.ShownValue(1, 1, x));
  EXPECT_EQ(0.25, x);       // the double, not the rounded text
  g.SetCells(1, 2, "2.0");  // what it shows: no change
  g.SetCells(1, 3, "");     // cleared: a change
  g.SetCells(1, 1, "7");
  EXPECT_EQ("", g.Cells(1, 3));
  EXPECT_EQ("7", g.Cells(1, 1));
  EXPECT_FALSE(g.ShownValue(1, 1, x));
  auto changed = g.ChangedValueCells();
  std::sort(changed.begin(), changed.end());
  EXPECT_EQ((std::vector<std::pair<int, int>>{{1, 1}, {1, 3}}), changed);
  // A row that leaves the grid loses its text; shown again it is a value.
  g.SetRowCount(3);
  g.SetRowCount(4);
  EXPECT_EQ("3.0", g.Cells(1, 3));
  g.ShowValues({0, 0, 3, 1, false, true, "0.0", {1, 2, 3}});
  EXPECT_EQ("1.0", g.Cells(1, 1));
  EXPECT_TRUE(g.ChangedValueCells().empty());
  // Cells outside the values are plain cells.
  g.SetCells(0, 0, "corner");
  EXPECT_EQ("corner", g.Cells(0, 0));
}

// A million values hold no text per cell: the grid's cells cost nothing
// until shown, and reshaping does not touch them one by one.
TEST(StringGridValues, AMillionRowsAreShownAtOnce) {
  TStringGrid g;
  const int n = 1000000;
  g.SetColCount(2);
  g.SetRowCount(n + 1);
  std::vector<double> v(n);
  for (int i = 0; i < n; ++i) v[std::size_t(i)] = i * 0.5;
  g.ShowValues({0, 0, n, 1, false, true, "0.0", std::move(v)});
  EXPECT_EQ("499999.5", g.Cells(1, n));
  EXPECT_EQ("999999", g.Cells(0, n));
  EXPECT_TRUE(g.ChangedValueCells().empty());
}

}  // namespace
}  // namespace orb
