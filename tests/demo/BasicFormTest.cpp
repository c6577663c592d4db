/*
 * Checks the base demo page TfrmBasic: a read-only navy memo, 159 pixels high, sits on top and
 * Panel1 fills the rest. Fixing the memo's height moves the panel, as the chart pages do. It also
 * checks that stored 0x00BBGGRR colour values convert to and from QColor, including the clNone and
 * clDefault special values.
 */
#include <gtest/gtest.h>

#include <QApplication>

#include "components/Colors.h"
#include "demo/Basic_Form.h"

namespace orb {
namespace {

TEST(BasicFormTest, MemoOnTopAndPanelFillsTheRest) {
  TfrmBasic page;
  page.resize(600, 500);
  page.show();
  QApplication::processEvents();
  EXPECT_EQ(page.Memo1->geometry(), QRect(0, 0, 600, 159));
  // At 600x500 the panel starts at y = 159 and is 500-159 = 341 high.
  EXPECT_EQ(page.Panel1->geometry(), QRect(0, 159, 600, 500 - 159));
  EXPECT_TRUE(page.Memo1->isReadOnly());
  EXPECT_EQ(page.Memo1->palette().color(QPalette::Text), QColor(0, 0, 0x80));
  EXPECT_EQ(page.Memo1->font().pixelSize(), 15);
}

TEST(BasicFormTest, ChartPagesCanShortenTheMemo) {
  TfrmBasic page;
  // Fixing the memo at 119 pixels, as the chart pages do, moves the panel top to 119 and leaves it
  // 385 high.
  page.Memo1->setFixedHeight(119);
  page.resize(631, 504);
  page.show();
  QApplication::processEvents();
  EXPECT_EQ(page.Panel1->geometry().top(), 119);
  EXPECT_EQ(page.Panel1->height(), 504 - 119);
}

// Stored colours are 0x00BBGGRR: the header blue 0x976600 is RGB(0, 0x66, 0x97).
TEST(ColorsTest, StoredValuesAreBlueGreenRed) {
  struct Case {
    TColor stored;
    QColor rgb;
  };
  const Case cases[] = {{0x976600, QColor(0x00, 0x66, 0x97)}, {0xD5FFFF, QColor(0xFF, 0xFF, 0xD5)},
                        {clNavy, QColor(0, 0, 0x80)},         {clYellow, QColor(0xFF, 0xFF, 0)},
                        {clRed, QColor(0xFF, 0, 0)},          {0xFF8080, QColor(0x80, 0x80, 0xFF)}};
  for (const Case& c : cases) {
    // Each case is checked both ways, so the mapping round-trips. On failure the stored value is
    // printed in hex.
    EXPECT_EQ(ColorFromBGR(c.stored), c.rgb) << std::hex << c.stored;
    EXPECT_EQ(ColorToBGR(c.rgb), c.stored) << std::hex << c.stored;
  }
  // clNone becomes a fully transparent colour and converts back to clNone. clDefault becomes an
  // invalid QColor, which converts back to clDefault.
  EXPECT_EQ(ColorFromBGR(clNone).alpha(), 0);
  EXPECT_EQ(ColorToBGR(ColorFromBGR(clNone)), clNone);
  EXPECT_FALSE(ColorFromBGR(clDefault).isValid());
  EXPECT_EQ(ColorToBGR(QColor()), clDefault);
}

}  // namespace
}  // namespace orb
