/*
 * Tests the catalogue parser behind the demo tree. ParseCatalogue turns CatalogueLines() into
 * entries in tree order, and ParseCatalogueLine splits one line into level, caption, form class
 * and source unit. Malformed indentation is clamped into a well-formed tree, and CanGoPrevious and
 * CanGoNext bound navigation by index. The counts pin the program's own catalogue, so changing its
 * lines means changing these numbers.
 */
#include <gtest/gtest.h>

#include <set>

#include "demo/Catalogue.h"

namespace orb {
namespace {

TEST(CatalogueTest, ProgramCatalogueHasFortyNodesInTreeOrder) {
  const std::vector<TCatalogueEntry> entries = ParseCatalogue(CatalogueLines());
  // The size is asserted, not just expected, so the indexed reads below never run past the end.
  ASSERT_EQ(entries.size(), 40u);

  // Spot checks across levels, categories and the three-level branch.
  struct Expect {
    std::size_t index;
    int level;
    const char* caption;
    const char* formClass;  // nullptr: a category
    const char* unit;
  };
  const Expect expects[] = {
      {0, 0, "Welcome to Statistics 1.1", "TfrmWelcome", ""},
      {1, 0, "Function List", "TfrmListFunc", ""},
      {2, 0, "Random number generators", "TfrmRandomGen", "Random_Generator"},
      {4, 0, "Hypothesis testing", nullptr, ""},
      {5, 1, "Hypothesis testing editor", "TfrmHypTest", "Hypothesis_Test"},
      {15, 0, "NIST Statistical Tests", "TfrmNISTIntro", ""},
      {17, 1, "Analysis of variance", "TfrmANOVATest", "ANOVA_Tests"},
      {33, 1, "New custom series", nullptr, ""},
      {34, 2, "TStatSpecialSeries", "TfrmQQPlot", "QQPlot"},
      {35, 2, "TQCSeries", "TfrmQCXR", "QC_XR"},
      {36, 0, "Release 1.1", nullptr, ""},
      {38, 1, "Logistic regression", "TfrmLogReg", "LogReg_Demo"},
      {39, 0, "Quick Start", "TfrmQuickStart", ""},
  };
  for (const Expect& e : expects) {
    const TCatalogueEntry& entry = entries[e.index];
    SCOPED_TRACE(e.index);
    EXPECT_EQ(entry.Level, e.level);
    EXPECT_EQ(entry.Caption, e.caption);
    // An entry has a page exactly when a form class is expected. Categories carry an empty class
    // and an empty unit.
    EXPECT_EQ(entry.HasPage, e.formClass != nullptr);
    EXPECT_EQ(entry.FormClass, e.formClass ? e.formClass : "");
    EXPECT_EQ(entry.SourceUnit, e.unit);
  }

  int categories = 0;
  std::set<std::string> classes;
  for (const TCatalogueEntry& entry : entries) {
    if (!entry.HasPage) ++categories;
    if (entry.HasPage) classes.insert(entry.FormClass);
    // Every page with a unit names one; only the information pages have none.
    if (entry.HasPage && entry.SourceUnit.empty()) {
      EXPECT_TRUE(entry.FormClass == "TfrmWelcome" || entry.FormClass == "TfrmListFunc" ||
                  entry.FormClass == "TfrmNISTIntro" || entry.FormClass == "TfrmQuickStart")
          << entry.FormClass;
    }
  }
  // 40 entries less 9 categories leaves 31 page entries, but only 22 distinct classes, so several
  // entries share one page class.
  EXPECT_EQ(categories, 9);
  EXPECT_EQ(classes.size(), 22u);
}

TEST(CatalogueTest, LineSplitsAtFirstSemicolonThenAtTheNext) {
  struct Case {
    const char* line;
    int level;
    const char* caption;
    bool hasPage;
    const char* formClass;
    const char* unit;
  };
  // The level is the count of leading whitespace characters, one per space or tab. A trailing "\r"
  // is dropped from the unit, while the caption keeps its trailing space.
  const Case cases[] = {
      {"Category", 0, "Category", false, "", ""},
      {"  Deep category", 2, "Deep category", false, "", ""},
      {"Caption;TfrmX", 0, "Caption", true, "TfrmX", ""},
      {" Caption;TfrmX;Unit_X", 1, "Caption", true, "TfrmX", "Unit_X"},
      // The unit runs to the end of the line, further ';' included.
      {"A;B;C;D", 0, "A", true, "B", "C;D"},
      // An empty unit after the second ';' is no unit.
      {"A;B;", 0, "A", true, "B", ""},
      {"A;", 0, "A", true, "", ""},
      {";B", 0, "", true, "B", ""},
      {"\tTabbed;TfrmT", 1, "Tabbed", true, "TfrmT", ""},
      {"Line;TfrmR;Unit\r", 0, "Line", true, "TfrmR", "Unit"},
      {"Caption with spaces ;TfrmS", 0, "Caption with spaces ", true, "TfrmS", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const TCatalogueEntry e = ParseCatalogueLine(c.line);
    EXPECT_EQ(e.Level, c.level);
    EXPECT_EQ(e.Caption, c.caption);
    EXPECT_EQ(e.HasPage, c.hasPage);
    EXPECT_EQ(e.FormClass, c.formClass);
    EXPECT_EQ(e.SourceUnit, c.unit);
  }
}

TEST(CatalogueTest, MalformedIndentationStillGivesAWellFormedTree) {
  const std::vector<TCatalogueEntry> entries = ParseCatalogue(
      {"   starts deep", "", "top", "     jumps four levels", "  ", "  two, below the jump", "x"});
  ASSERT_EQ(entries.size(), 5u);
  const int levels[] = {0, 0, 1, 2, 0};
  for (std::size_t i = 0; i < entries.size(); ++i) EXPECT_EQ(entries[i].Level, levels[i]) << i;
  // No lines give no entries.
  EXPECT_TRUE(ParseCatalogue({}).empty());
}

// Previous needs an index of at least 1. Next needs an index from 0 to count-2: with 40 nodes, 38
// moves on, 39 (the last) and -1 (no selection) do not, and neither does 0 with a single node.
TEST(CatalogueTest, NavigationLimits) {
  EXPECT_FALSE(CanGoPrevious(-1));
  EXPECT_FALSE(CanGoPrevious(0));
  EXPECT_TRUE(CanGoPrevious(1));
  EXPECT_TRUE(CanGoNext(0, 40));
  EXPECT_TRUE(CanGoNext(38, 40));
  EXPECT_FALSE(CanGoNext(39, 40));
  EXPECT_FALSE(CanGoNext(-1, 40));
  EXPECT_FALSE(CanGoNext(0, 1));
}

}  // namespace
}  // namespace orb
