// The value editor's rules without a window: grid shapes, window extent,
// the delimiter command, file names by filter and text lines.
#include <gtest/gtest.h>

#include "components/ValueEditorRules.h"
#include "numeric/Orbanum.h"

namespace orb {
namespace {

TEST(ValueGridShape, HeaderRowAndColumnFixedOnlyWithASecondOne) {
  struct Case {
    int rows, cols;
    bool cplx;
    TValueGridShape want;
  };
  const Case cases[] = {
      {3, 2, false, {4, 3, 1, 1}},  // 3x2 real: 4 rows, 3 columns
      {3, 2, true, {4, 5, 1, 1}},   // complex: two grid columns per column
      {1, 1, false, {2, 2, 1, 1}},  // 1x1 keeps its fixed row and column
      {0, 0, false, {1, 1, 0, 0}},  // 0x0 has none
      {0, 3, false, {1, 4, 0, 1}},
  };
  for (const Case& c : cases) {
    const TValueGridShape s = ValueGridShape(c.rows, c.cols, c.cplx);
    EXPECT_EQ(s.RowCount, c.want.RowCount) << c.rows << "x" << c.cols;
    EXPECT_EQ(s.ColCount, c.want.ColCount) << c.rows << "x" << c.cols;
    EXPECT_EQ(s.FixedRows, c.want.FixedRows) << c.rows << "x" << c.cols;
    EXPECT_EQ(s.FixedCols, c.want.FixedCols) << c.rows << "x" << c.cols;
  }
  EXPECT_EQ(ValueGridCornerText(3, 2), "3x2");
  EXPECT_EQ(ValueGridCornerText(0, 0), "0x0");
}

TEST(ValueEditorExtent, ColumnsAndRowsWithinTheScreen) {
  // (64 + 1) * 3 + 15
  EXPECT_EQ(ValueEditorWidth(64, 3, 0, 1280), 210);
  EXPECT_EQ(ValueEditorWidth(64, 1, 0, 1280), 80);
  // 1001 columns: 85 % of the room right of Left, Trunc(0.85 * 1180) = 1003
  EXPECT_EQ(ValueEditorWidth(64, 2001, 100, 1280), 1003);
  // Never below 64, also when Left lies beyond the screen.
  EXPECT_EQ(ValueEditorWidth(64, 2001, 2000, 1280), 64);
  // 20 + 19 * (4 + 1) - 13
  EXPECT_EQ(ValueEditorHeight(18, 4, 20, 0, 1024), 102);
  EXPECT_EQ(ValueEditorHeight(18, 1001, 20, 24, 1024), 850);  // Trunc(0.85 * 1000)
  EXPECT_EQ(ValueEditorHeight(18, 0, 0, 0, 1024), 19);        // at least one row
  EXPECT_EQ(ClampExtent(64, 10, 5), 64);
}

TEST(DelimiterFromAnswer, CodesTextAndRefusal) {
  struct Case {
    const char* answer;
    bool accepted;
    const char* delimiter;
    const char* caption;
  };
  const Case cases[] = {
      {"#59", true, ";", "Delimiter = #59"},
      {"#44", true, ",", "Delimiter = #44"},
      {"#9", true, "\t", "Delimiter = #9"},
      {"#x", true, "\t", "Delimiter = #9"},  // no code: back to the tab
      {"#", true, "\t", "Delimiter = #9"},
      {"#0", true, "\t", "Delimiter = #9"},  // NUL is no delimiter
      {"#300", true, "\t", "Delimiter = #9"},
      {"#233", true, "\xC3\xA9", "Delimiter = #233"},  // Latin-1 e acute as UTF-8
      {";", true, ";", "Delimiter = ;"},
      {", ", true, ", ", "Delimiter = , "},
      {"", false, "", ""},
  };
  for (const Case& c : cases) {
    const TDelimiterChoice d = DelimiterFromAnswer(c.answer);
    EXPECT_EQ(d.Accepted, c.accepted) << c.answer;
    if (!c.accepted) continue;
    EXPECT_EQ(d.Delimiter, c.delimiter) << c.answer;
    EXPECT_EQ(d.Caption, c.caption) << c.answer;
  }
}

TEST(SaveFileNameForFilter, TheExtensionFollowsTheFilter) {
  struct Case {
    const char* name;
    int filter;
    const char* want;
  };
  const Case cases[] = {
      {"/d/m", vfMatrixMarket, "/d/m.mtx"},
      {"/d/m.qrm", vfMatrixMarket, "/d/m.mtx"},  // never a Matrix Market ".qrm"
      {"/d/m", vfQrm, "/d/m.qrm"},
      {"/d/m.QRM", vfQrm, "/d/m.QRM"},
      {"/d/m.txt", vfVec, "/d/m.vec"},
      {"/d/m.csv", vfText, "/d/m.csv"},  // the user's own extension stays
      {"/d.x/m", vfText, "/d.x/m.txt"},
      {"/d/m", 7, "/d/m"},
  };
  for (const Case& c : cases) EXPECT_EQ(SaveFileNameForFilter(c.name, c.filter), c.want) << c.name;
  EXPECT_EQ(ValueFileExtension(vfMatrixMarket), "mtx");
}

TEST(TextLines, SplitAsStringListsDo) {
  using L = std::vector<std::string>;
  EXPECT_EQ(TextToLines("1\t2\r\n3\t4\r\n"), (L{"1\t2", "3\t4"}));
  EXPECT_EQ(TextToLines("a\nb"), (L{"a", "b"}));
  EXPECT_EQ(TextToLines("a\rb\r\n\r\nc"), (L{"a", "b", "", "c"}));
  EXPECT_EQ(TextToLines(""), L{});
  EXPECT_EQ(JoinTextLines({"a", "b"}), "a\r\nb\r\n");
}

}  // namespace
}  // namespace orb
