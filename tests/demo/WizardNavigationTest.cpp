/*
 * Drives a TWizardNavigator through tables of Next and Back clicks for the regression and PCA
 * wizard texts. After each click it checks the returned action, page, chart index, header, Back
 * and Next states and the Next caption. RunTable starts a fresh navigator on the input-data page
 * and replays the rows in order, so each row's expectations hold only for the state the rows
 * before it left. Further tests check which page recalculates, that Start resets, how tab width
 * and tab stops are derived for report blocks, and which texts ParseWizardCount accepts and up to
 * what size.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "demo/WizardNavigation.h"
#include "demo/WizardReport.h"

namespace orb {
namespace {

// The trailing 6 matches the last chart index the regression table reaches, where Next turns
// disabled; the PCA texts stop at 4 in the same way.
const TWizardTexts kRegressionTexts{
    "Step 1 : Define system of linear equations", "Step 2 : Define regression reports",
    "Regression results : text report", "Regression results : Charts", 6};
const TWizardTexts kPCATexts{"Step 1 : Define data", "Step 2 : Define PCA reports",
                             "PCA : text reports", "PCA : Charts", 4};

// Picks whether a row calls Next with its usable flag or Back.
enum Click { Next, Back };

// One row of a navigation table: the click to make, then the state expected once it has run.
struct Step {
  Click click;
  // Passed to Next on Next rows; on Back rows it only feeds the NextEnabled check, which lets a
  // row make page 0's data unusable without moving.
  bool usable;  // the input page's data
  TWizardAction action;
  int page;
  // Rows that end on another page put 0 here.
  int chart;  // checked on page 3 only
  const char* header;
  bool back, next;  // enabled, with the same data
  const char* caption;
};

// Rows are cumulative: changing or removing one row shifts the page every later row starts from.
void RunTable(const TWizardTexts& texts, const std::vector<Step>& steps) {
  TWizardNavigator nav(texts);
  // A new navigator must start on page 0 with the step 1 header and Back disabled, before any
  // click.
  EXPECT_EQ(nav.Page(), wpInputData);
  EXPECT_EQ(nav.Header(), texts.Step1Header);
  EXPECT_FALSE(nav.BackEnabled());
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const Step& s = steps[i];
    // Labels each failure with the row index, since many rows carry identical expectations.
    SCOPED_TRACE("step " + std::to_string(i));
    // Next needs to know whether the current page's data are usable; Back takes no argument.
    const TWizardAction a = s.click == Next ? nav.Next(s.usable) : nav.Back();
    EXPECT_EQ(a, s.action);
    EXPECT_EQ(nav.Page(), s.page);
    // Off the chart page ChartIndex has no expected value, so it is not checked.
    if (s.page == wpChart) {
      EXPECT_EQ(nav.ChartIndex(), s.chart);
    }
    EXPECT_EQ(nav.Header(), s.header);
    EXPECT_EQ(nav.BackEnabled(), s.back);
    // Queried with the same flag as the click, so a usable-false row on page 0 expects Next
    // disabled there.
    EXPECT_EQ(nav.NextEnabled(s.usable), s.next);
    EXPECT_EQ(nav.NextCaption(), s.caption);
  }
}

TEST(WizardNavigationTest, RegressionWizardPagesChartsAndCaptions) {
  const char* s1 = "Step 1 : Define system of linear equations";
  const char* s2 = "Step 2 : Define regression reports";
  const char* rep = "Regression results : text report";
  const char* ch = "Regression results : Charts";
  // Four charts, indexes 3 to 6, follow the report page; Back walks them down before returning to
  // the report.
  RunTable(kRegressionTexts, {
                                 // No usable system: Next stays disabled and does nothing.
                                 {Next, false, waNone, 0, 0, s1, false, false, "Next >"},
                                 {Next, true, waNone, 1, 0, s2, true, true, "&Calculate"},
                                 // Back to the data reads "Next >" again.
                                 {Back, true, waNone, 0, 0, s1, false, true, "Next >"},
                                 {Next, true, waNone, 1, 0, s2, true, true, "&Calculate"},
                                 {Next, true, waBuildReport, 2, 0, rep, true, true, "Next >"},
                                 {Next, true, waDrawChart, 3, 3, ch, true, true, "Next >"},
                                 {Next, true, waDrawChart, 3, 4, ch, true, true, "Next >"},
                                 {Next, true, waDrawChart, 3, 5, ch, true, true, "Next >"},
                                 // The last chart disables Next; a further Next changes nothing.
                                 {Next, true, waDrawChart, 3, 6, ch, true, false, "Next >"},
                                 {Next, true, waNone, 3, 6, ch, true, false, "Next >"},
                                 {Back, true, waDrawChart, 3, 5, ch, true, true, "Next >"},
                                 {Back, true, waDrawChart, 3, 4, ch, true, true, "Next >"},
                                 {Back, true, waDrawChart, 3, 3, ch, true, true, "Next >"},
                                 // From the first chart back to the report, not rebuilt.
                                 {Back, true, waNone, 2, 0, rep, true, true, "Next >"},
                                 // Next shows the first chart again.
                                 {Next, true, waDrawChart, 3, 3, ch, true, true, "Next >"},
                                 {Back, true, waNone, 2, 0, rep, true, true, "Next >"},
                                 {Back, true, waNone, 1, 0, s2, true, true, "&Calculate"},
                                 // Data made unusable on page 0 do not matter beyond it.
                                 {Back, false, waNone, 0, 0, s1, false, false, "Next >"},
                                 {Back, true, waNone, 0, 0, s1, false, true, "Next >"},
                             });
}

// With only charts 3 and 4, the second chart already disables Next.
TEST(WizardNavigationTest, PCAWizardEndsOnTheScreePlot) {
  const char* rep = "PCA : text reports";
  const char* ch = "PCA : Charts";
  RunTable(kPCATexts,
           {
               {Next, true, waNone, 1, 0, "Step 2 : Define PCA reports", true, true, "&Calculate"},
               {Next, true, waBuildReport, 2, 0, rep, true, true, "Next >"},
               {Next, true, waDrawChart, 3, 3, ch, true, true, "Next >"},
               {Next, true, waDrawChart, 3, 4, ch, true, false, "Next >"},
               {Back, true, waDrawChart, 3, 3, ch, true, true, "Next >"},
               {Back, true, waNone, 2, 0, rep, true, true, "Next >"},
           });
}

// NextRecalculates holds only after the first Next, on page 1, whose caption is "&Calculate"; on
// pages 0, 2 and later it is false.
TEST(WizardNavigationTest, OnlyTheOptionsPageRecalculatesAndStartResets) {
  TWizardNavigator nav(kPCATexts);
  EXPECT_FALSE(nav.NextRecalculates());
  nav.Next(true);
  EXPECT_TRUE(nav.NextRecalculates());
  nav.Next(true);
  EXPECT_FALSE(nav.NextRecalculates());
  nav.Next(true);
  EXPECT_FALSE(nav.NextRecalculates());
  // Start returns a navigator that has moved to page 0 and restores the step 1 header.
  nav.Start();
  EXPECT_EQ(nav.Page(), wpInputData);
  EXPECT_EQ(nav.Header(), "Step 1 : Define data");
}

TEST(WizardNavigationTest, TabWidthAndTabStops) {
  // "+0.0000" measuring 50 pixels gives the floor of 70; 80 pixels give 90.
  EXPECT_EQ(WizardTabWidth(50), 70);
  // The four cases fit the measured width plus 10 with a floor of 70: 50 and 60 both give 70, 61
  // gives 71, 80 gives 90.
  EXPECT_EQ(WizardTabWidth(60), 70);
  EXPECT_EQ(WizardTabWidth(61), 71);
  EXPECT_EQ(WizardTabWidth(80), 90);
  // Stops are evenly spaced from 0, one per tab count; a count of 0 gives no stops at all.
  EXPECT_EQ(WizardTabStops(4, 90), (std::vector<int>{0, 90, 180, 270}));
  EXPECT_EQ(WizardTabStops(1, 90), (std::vector<int>{0}));
  EXPECT_TRUE(WizardTabStops(0, 90).empty());
  // A block with a fixed stop of 100 yields only that stop, whatever tab width is passed.
  TReportBlock fixed{1, 100, {}};
  EXPECT_EQ(fixed.TabStops(70), (std::vector<int>{100}));
  // A fixed stop of -1 selects evenly spaced stops at the given width.
  TReportBlock even{3, -1, {}};
  EXPECT_EQ(even.TabStops(70), (std::vector<int>{0, 70, 140}));
}

TEST(WizardNavigationTest, TabStopsWidenForWideCells) {
  // Every character 10 pixels wide, headings twice that.
  const TReportMeasure measure = [](TReportLineStyle style, std::string_view cell) {
    // The measure gives 10 pixels per character, 20 in headings, so widths here are ten times a
    // cell's length, or twenty times for headings.
    return static_cast<int>(cell.size()) * (style == rlHeading ? 20 : 10);
  };
  // "A very long heading" would measure 380 pixels but holds no tab, so it never widens a stop.
  TReportBlock block{3, -1, {{rlHeading, "A very long heading"}, {rlText, "1\t2\t3"}}};
  // Narrow cells (and a heading without tabs) keep TabWidth.
  EXPECT_EQ(FittedTabStops(block, 70, measure), (std::vector<int>{0, 70, 140}));
  // "Independent" (110 pixels) before a tab widens every stop to 120; the
  // last cell of a line needs no room.
  block.Lines.push_back({rlColumns, "Independent\tx\tan even longer last cell"});
  // 110 pixels plus the 10-pixel margin gives 120, which replaces 70 for every even stop: 0, 120,
  // 240.
  EXPECT_EQ(FittedTabStops(block, 70, measure), (std::vector<int>{0, 120, 240}));
  // A fixed stop makes room for the first cells only.
  TReportBlock fixed{
      1, 100, {{rlText, "Adjusted R squared :\t0.8983"}, {rlText, "F :\t1\tlong cell"}}};
  // "Adjusted R squared :" is 20 characters, 200 pixels, plus 10 gives 210; "1" and "long cell"
  // after the first tab are not measured.
  EXPECT_EQ(FittedTabStops(fixed, 70, measure), (std::vector<int>{210}));
  fixed.Lines.erase(fixed.Lines.begin());
  // Only "F :" is left, 30 plus 10 pixels, below the fixed 100, which therefore stays.
  EXPECT_EQ(FittedTabStops(fixed, 70, measure), (std::vector<int>{100}));
}

// ParseWizardCount reads a text count and checks it against the other dimension passed in,
// reporting success and writing the count.
TEST(WizardNavigationTest, TypedCounts) {
  struct Case {
    const char* text;
    int other;
    bool ok;
    int count;
  };
  // A leading space is accepted and "$10" is read as 16; empty, trailing letters, fractions,
  // negatives and values beyond the int range are rejected.
  for (const Case& c : {Case{"25", 2, true, 25}, Case{" 0", 3, true, 0}, Case{"$10", 1, true, 16},
                        Case{"", 2, false, -1}, Case{"2x", 2, false, -1}, Case{"2.5", 2, false, -1},
                        Case{"-1", 2, false, -1}, Case{"99999999999", 1, false, -1},
                        // 2^24 elements at most: 4096 x 4096 passes, one row more does not.
                        Case{"4096", 4096, true, 4096}, Case{"4097", 4096, false, -1},
                        Case{"16777216", 0, true, 16777216}}) {
    SCOPED_TRACE(c.text);
    // Starts at -1 so a rejected text must leave n at -1, as every failing case expects.
    int n = -1;
    EXPECT_EQ(ParseWizardCount(c.text, c.other, n), c.ok);
    // The product with the other dimension is bounded as well: 16777216 with other 0 passes, 4097
    // against 4096 does not.
    EXPECT_EQ(n, c.count);
  }
}

}  // namespace
}  // namespace orb
