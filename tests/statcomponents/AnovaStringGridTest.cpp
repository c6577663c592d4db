// The ANOVA component's table in the string grid on screen.
//
// Reference: R 4 summary(aov(...)) of the columns of
//   matrix(c(6.1, 7.3, 5.2,  5.8, 6.9, 5.9,  6.6, 7.8, 5.5,  6.0, 7.1, 5.0),
//          ncol = 3, byrow = TRUE)
// as groups: SS 7.1516666666666637 and 1.2549999999999994, df 2 and 9,
// F 25.643426294820721, P 0.00019190643704199283, qf(0.95, 2, 9) 4.256494729093748.
#include <gtest/gtest.h>

#include <QWidget>

#include "components/StringGrid.h"
#include "statcomponents/StatTools.h"

namespace orb {
namespace {

TEST(AnovaStringGrid, LaysOutAndFillsTheGridOnScreen) {
  QWidget form;
  auto* grid = new TStringGrid(&form);
  grid->setObjectName("StringGrid1");
  grid->SetDefaultColWidth(90);
  grid->SetDefaultRowHeight(18);
  TQrmAnova a(&form);
  a.SetResultDest(grid);
  EXPECT_EQ(7, grid->ColCount());
  EXPECT_EQ(4, grid->RowCount());
  EXPECT_EQ(QSize(7 * 90 + 10, 4 * 18 + 10), grid->sizeHint());
  // The captions are the headers of the view.
  const QAbstractItemModel& m = *grid->model();
  EXPECT_EQ("Sum Sqr.", m.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString());
  EXPECT_EQ("Within grp.", m.headerData(1, Qt::Vertical, Qt::DisplayRole).toString());
  EXPECT_EQ("Source", grid->Cells(0, 0));

  a.Data().SetIt(4, 3, false, {6.1, 7.3, 5.2, 5.8, 6.9, 5.9, 6.6, 7.8, 5.5, 6.0, 7.1, 5.0});
  a.SetFmtString("0.000000E+00");
  a.Recalc();
  EXPECT_EQ("7.151667E+00", grid->Cells(1, 1));
  EXPECT_EQ("2", grid->Cells(2, 1));
  EXPECT_EQ("1.919064E-04", grid->Cells(4, 1));
  EXPECT_EQ("2.564343E+01", grid->Cells(5, 1));
  EXPECT_EQ("4.256495E+00", grid->Cells(6, 1));
  EXPECT_EQ("1.255000E+00", grid->Cells(1, 2));
  EXPECT_EQ("9", grid->Cells(2, 2));
  EXPECT_EQ("", grid->Cells(4, 2));
  EXPECT_EQ("11", grid->Cells(2, 3));
  EXPECT_EQ("7.151667E+00", m.data(m.index(0, 0), Qt::DisplayRole).toString());

  // Found by its name when the settings are read into another component.
  TMemoryStream s;
  a.SaveToStream(s);
  TQrmAnova b(&form);
  s.SetPosition(0);
  b.LoadFromStream(s);
  EXPECT_EQ(static_cast<TCellGrid*>(grid), b.ResultDest());

  delete grid;
  EXPECT_EQ(nullptr, a.ResultDest());
  EXPECT_NO_THROW(a.Recalc());
}

}  // namespace
}  // namespace orb
