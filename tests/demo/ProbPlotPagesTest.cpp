// The probability-plot pages, headless, with the "Generate data" boxes
// answered by the test. Plotting positions from mpmath at 30 digits:
// sqrt(2) erfinv(2p - 1) and ln(ln(1/(1 - p))) at p = (i + 0.5)/n.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "PageTestSupport.h"
#include "components/QrmClasses.h"
#include "components/chart/ChartEditor.h"
#include "demo/ChartStyle.h"
#include "demo/NormalProbPlot.h"
#include "demo/PageRegistry.h"
#include "demo/QQPlot.h"
#include "demo/WeibullProbPlot.h"
#include "numeric/Orbanum.h"
#include "support/NumericChecks.h"
#include "support/ScriptedDialogs.h"
#include "support/TempSettings.h"

namespace orb {
namespace {

using testing::ShowPage;
using testing::SnapshotPage;
using testing::TReported;
using testing::WithModal;

using testing::Doubles;
// Copies the series' Y values into a plain vector, so that a whole plot can be compared with
// EXPECT_EQ before and after a refused run.
std::vector<double> Ys(const TChartSeries& s) {
  return {s.YValues().Values().begin(), s.YValues().Values().end()};
}

// Members are built in declaration order and torn down in reverse, so reported_ records messages
// for as long as the temporary settings and the scripted dialogs exist.
class ProbPages : public ::testing::Test {
 protected:
  // Runs before every test, ahead of any page the test body builds.
  void SetUp() override { RegisterQrmToolsClasses(); }
  // Answers the three boxes of "Generate data" (nullopt: Cancel) and clicks.
  void Generate(TfrmBasicProb& page, std::optional<QString> size, std::optional<QString> first,
                std::optional<QString> second) {
    // The replies are queued in the order the page asks its boxes: size, then the first parameter,
    // then the second; a nullopt answers that box as if Cancel were pressed.
    dialogs_->Inputs = {size, first, second};
    // GenerateButton is used rather than Button1 or Button2 because the Q-Q page has its two
    // buttons the other way round, as LayoutOfTheThreePages checks.
    page.GenerateButton()->click();
    // An empty queue shows that all three boxes were asked; a reply left over means the page
    // stopped asking early.
    EXPECT_TRUE(dialogs_->Inputs.empty());
    // Checked after every run, refused ones included, so a run that fails must still restore the
    // cursor.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);  // the wait cursor is gone
  }
  TReported reported_;
  testing::TTempSettings settings_;
  testing::TScriptedDialogsScope dialogs_;
};

// Builds a fresh registry and looks each class up by its name string, so a page that is renamed or
// left out of RegisterDemoPages fails here.
TEST(ProbPagesRegistry, EveryProbabilityPlotPageOfTheCatalogueIsRegistered) {
  TPageRegistry pages;
  RegisterDemoPages(pages);
  for (const char* name : {"TfrmQQPlot", "TfrmNormalProb", "TfrmWeibullProb"})
    EXPECT_TRUE(pages.Contains(name)) << name;
}

// The outermost points of the Q-Q plot keep clear of the plot border.
TEST_F(ProbPages, QQPointsStayOffTheBorder) {
  // The page is shown and then drawn, so that the axes have pixel positions before CalcPosValue is
  // asked.
  TfrmQQPlot qq;
  ShowPage(qq);
  qq.Chart1->Draw();
  TChartSeries& s = *qq.Series1;
  TChartAxis& h = qq.Chart1->BottomAxis();
  TChartAxis& v = qq.Chart1->LeftAxis();
  // The same room, the pointer's horizontal size plus kPointerRoom pixels, is demanded on all four
  // sides of the plot.
  const double need = qq.Series1->Pointer().HorizSize() + kPointerRoom;
  // Pixel positions grow to the right and downward, so the left and top gaps are a position minus
  // IStartPos, and the right and bottom gaps are IEndPos minus a position; the largest Y lies
  // nearest the top.
  EXPECT_GE(h.CalcPosValue(s.MinXValue()) - h.IStartPos(), need);
  EXPECT_GE(h.IEndPos() - h.CalcPosValue(s.MaxXValue()), need);
  EXPECT_GE(v.CalcPosValue(s.MaxYValue()) - v.IStartPos(), need);
  EXPECT_GE(v.IEndPos() - v.CalcPosValue(s.MinYValue()), need);
}

TEST_F(ProbPages, LayoutOfTheThreePages) {
  TfrmNormalProb normal;
  TfrmQQPlot qq;
  TfrmWeibullProb weibull;
  // Each case holds the captions as the page shows them, mnemonic "&" included, together with the
  // probability series type its tool must carry.
  struct Case {
    TfrmBasicProb* page;
    const char *title, *bottom, *left, *button1, *button2, *pen;
    TProbSeriesType type;
  } cases[] = {
      {&normal, "Normal probability plot", "Data", "Probability", "Generate data", "&Edit",
       "Slope pen...", stNormalSeries},
      {&qq, "Quantile-Quantile plot", "X Quantiles", "Y Quantiles", "&Edit", "Generate data",
       "Slope pen ...", stQQSeries},
      {&weibull, "Weibull probability plot", "Data", "Probability", "Generate data", "&Edit",
       "Slope pen...", stWeibullSeries},
  };
  for (const Case& c : cases) {
    TfrmBasicProb& p = *c.page;
    ShowPage(p);
    EXPECT_EQ(p.Chart1->Title().Text(), QStringList{c.title});
    EXPECT_EQ(p.Chart1->BottomAxis().Title().Caption(), c.bottom);
    EXPECT_EQ(p.Chart1->LeftAxis().Title().Caption(), c.left);
    // On the Q-Q page Button1 is "&Edit" and Button2 is "Generate data", while the other two pages
    // have them the opposite way.
    EXPECT_EQ(p.Button1->text(), c.button1);
    EXPECT_EQ(p.Button2->text(), c.button2);
    EXPECT_EQ(p.ButtonPen1->text(), c.pen);
    EXPECT_EQ(p.ButtonPen1->LinkedPen(), &p.Series1->SlopePen());
    EXPECT_EQ(p.ChartTool1->ProbSeriesType(), c.type);
    // The tool's axis index is 2 on all three pages.
    EXPECT_EQ(p.ChartTool1->AxisIndex(), 2);
    EXPECT_EQ(p.Panel2->height(), 60);
    EXPECT_FALSE(p.Chart1->Legend().Visible());
    // Each page has already made and plotted a 100-point sample by the time it is shown, before
    // any box has been answered.
    EXPECT_EQ(p.Series1->Count(), 100);  // the sample made at creation
    // Compares addresses to pick out the Q-Q page, whose slope line is styled differently from the
    // dotted red line of the other two pages.
    if (&p == &qq) {
      // Its reference line stands out on the whole blue gradient.
      const QColor pen = p.Series1->SlopePen().Color();
      // A ratio of at least 3 is demanded against both the start and the end colour, because the
      // line crosses the whole gradient.
      EXPECT_GE(ContrastRatio(pen, p.Chart1->Gradient().StartColor()), 3);
      EXPECT_GE(ContrastRatio(pen, p.Chart1->Gradient().EndColor()), 3);
      EXPECT_GE(p.Series1->SlopePen().Width(), 2);
    } else {
      EXPECT_EQ(p.Series1->SlopePen().Style(), Qt::DotLine);
      EXPECT_EQ(p.Series1->SlopePen().Color(), QColor(Qt::red));
    }
  }
  // The Weibull line is straight on a logarithmic data axis.
  EXPECT_TRUE(weibull.Chart1->BottomAxis().Logarithmic());
  // Only the Weibull page has a logarithmic data axis; the normal page keeps a linear one.
  EXPECT_FALSE(normal.Chart1->BottomAxis().Logarithmic());
  // These writes happen only when ORB_CHART_SNAPSHOTS is set; otherwise SnapshotPage returns
  // without drawing anything.
  SnapshotPage(normal, "prob_normal");
  SnapshotPage(qq, "prob_qq");
  SnapshotPage(weibull, "prob_weibull");
  // On failure, every message the handler would have shown is printed, one per line.
  EXPECT_TRUE(reported_.Messages.isEmpty()) << reported_.Messages.join('\n').toStdString();
}

TEST_F(ProbPages, NormalPlotPositionsOfAGeneratedSample) {
  TfrmNormalProb page;
  ShowPage(page);
  // Four points with Mu 10 and Sigma 2; the Y positions below do not depend on the random values
  // at all.
  Generate(page, "4", "10", "2");
  ASSERT_EQ(page.Data().Length(), 4);
  // p = (i + 0.5)/4 gives 0.125, 0.375, 0.625 and 0.875, and the normal quantiles of these are
  // symmetric about 0, hence ±0.3186 and ±1.1503.
  const std::vector<double> z{-1.1503493803760082, -0.3186393639643752, 0.3186393639643752,
                              1.1503493803760082};
  ASSERT_EQ(page.YPlot().Length(), 4);
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(page.YPlot()[i], z[i], 1e-15);
    EXPECT_NEAR(page.Series1->YValues()[i], z[i], 1e-15);
  }
  // The X positions are the generated data sorted ascending, so sorting a copy of Data must
  // reproduce them exactly.
  std::vector<double> sorted = Doubles(page.Data());
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(Doubles(page.XPlot()), sorted);
  // The slope line runs from the smallest datum to the largest, with its Y ends taken from the
  // page's own Y0 and Y1.
  EXPECT_EQ(page.Series1->X0, sorted.front());
  EXPECT_EQ(page.Series1->X1, sorted.back());
  EXPECT_EQ(page.Series1->Y0, page.Y0());
  EXPECT_EQ(page.Series1->Y1, page.Y1());
  const auto& asked = dialogs_->InputsAsked;
  ASSERT_EQ(asked.size(), 3u);
  EXPECT_EQ(asked[0],
            std::make_pair(QString("Data size"), QString("Number of points to be generated : ")));
  EXPECT_EQ(asked[1], std::make_pair(QString("Mu"), QString("Mu (average) : ")));
  EXPECT_EQ(asked[2], std::make_pair(QString("Sigma"), QString("Sigma (Std.dev.) : ")));
  // The boxes open prefilled with the defaults, written with two decimals for the parameters.
  EXPECT_EQ(dialogs_->InputsPrefilled, (std::vector<QString>{"100", "3.50", "0.10"}));
}

TEST_F(ProbPages, CancellingEveryBoxGives100PointsWithTheDefaultParameters) {
  TfrmNormalProb page;
  ShowPage(page);
  // A 4-point run with other replies comes first, so that the outcome of cancelling cannot be
  // mistaken for the state left behind by the earlier run.
  Generate(page, "4", "1", "1");
  Generate(page, std::nullopt, std::nullopt, std::nullopt);
  ASSERT_EQ(page.Data().Length(), 100);
  const double m = page.Data().Mean();
  // With sigma 0.1 and 100 points the standard error is 0.01, so a tolerance of 0.05 allows five
  // of them.
  EXPECT_NEAR(m, 3.5, 0.05);  // five standard errors
  EXPECT_NEAR(page.Data().StdDev(m), 0.1, 0.03);
  // The boxes start from the defaults again, not from the last replies.
  EXPECT_EQ(dialogs_->InputsPrefilled.back(), "0.10");
}

TEST_F(ProbPages, SizesThatAreNoIntegerOrThatTheSampleCannotTakeGive100Points) {
  TfrmNormalProb page;
  ShowPage(page);
  // Each bad size follows a 7-point run, so the expected 100 points can only come from the
  // fallback and never from an earlier sample.
  for (const char* size : {"-5", "ten", "2147483647", "5000000"}) {
    Generate(page, "7", "3", "1");
    ASSERT_EQ(page.Data().Length(), 7);
    Generate(page, size, "3", "1");
    EXPECT_EQ(page.Data().Length(), 100) << size;
    EXPECT_EQ(page.Series1->Count(), 100) << size;
  }
  // Parameters that are no number give 3.5 and 0.1.
  Generate(page, "500", "x", "y");
  // With 500 points the standard error of the mean is about 0.0045, so 0.03 is a wide margin
  // around 3.5.
  const double m = page.Data().Mean();
  EXPECT_NEAR(m, 3.5, 0.03);
  EXPECT_NEAR(page.Data().StdDev(m), 0.1, 0.02);
  // These fallbacks are silent: nothing reaches the exception handler.
  EXPECT_TRUE(reported_.Messages.isEmpty());
}

TEST_F(ProbPages, ASizeOfZeroIsRefusedByThePlotAndThePageKeepsItsPoints) {
  TfrmNormalProb page;
  ShowPage(page);
  Generate(page, "5", "3", "1");
  const std::vector<double> data = Doubles(page.Data());
  const std::vector<double> shown = Ys(*page.Series1);
  // A size of 0 is not replaced by 100, unlike the sizes of the previous test; it reaches
  // StatNormalPlot, and the message raised there is reported.
  Generate(page, "0", "3", "1");
  EXPECT_EQ(reported_.Messages, QStringList{"StatNormalPlot: Data.Length < 1."});
  // The data, the plotted series and the plot positions all keep their 5-point state, so nothing
  // from the refused run is stored.
  EXPECT_EQ(Doubles(page.Data()), data);
  EXPECT_EQ(Ys(*page.Series1), shown);
  EXPECT_EQ(page.XPlot().Length(), 5);
}

// A spread of 0 or below, or a parameter too large for a double, is no
// sample to plot: reported with the box's caption, and the plot stays.
TEST_F(ProbPages, ParametersWithoutMeaningAreReportedAndThePlotStays) {
  TfrmNormalProb normal;
  TfrmQQPlot qq;
  TfrmWeibullProb weibull;
  struct Case {
    TfrmBasicProb* page;
    const char *first, *second, *message;
  } cases[] = {
      {&normal, "3", "0", "Sigma must be greater than 0."},
      {&normal, "3", "-0.1", "Sigma must be greater than 0."},
      {&normal, "1e400", "0.1", "Mu must be a finite number."},
      {&qq, "3", "-1", "Sigma must be greater than 0."},
      {&weibull, "3", "1e999", "b must be a finite number."},
  };
  for (const Case& c : cases) {
    ShowPage(*c.page);
    // The plot is captured for each case just before its run, and the messages are cleared, so
    // each case is judged on its own run.
    const std::vector<double> shown = Ys(*c.page->Series1);
    reported_.Messages.clear();
    Generate(*c.page, "20", c.first, c.second);
    // Expects exactly one message, whose wording comes from the caption of the box holding the bad
    // value.
    EXPECT_EQ(reported_.Messages, QStringList{c.message}) << c.first << " " << c.second;
    EXPECT_EQ(Ys(*c.page->Series1), shown) << c.message;
  }
}

TEST_F(ProbPages, WeibullPlotPositionsAndAParameterTheGeneratorRefuses) {
  TfrmWeibullProb page;
  ShowPage(page);
  // Four points with a = 3 and b = 2.2.
  Generate(page, "4", "3", "2.2");
  // At p = 0.125, ln(1/0.875) = 0.133531 and ln(0.133531) = -2.01342; like the normal positions,
  // these depend only on n.
  const std::vector<double> w{-2.0134186780399480, -0.7550148625084084, -0.0193568885804820,
                              0.7320993680864454};
  ASSERT_EQ(page.YPlot().Length(), 4);
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(page.YPlot()[i], w[i], 1e-15);
  // Every X position must be positive, because the Weibull data axis is logarithmic.
  for (int i = 0; i < 4; ++i) EXPECT_GT(page.XPlot()[i], 0);
  const auto& asked = dialogs_->InputsAsked;
  EXPECT_EQ(asked[1], std::make_pair(QString("a"), QString("a (average) : ")));
  EXPECT_EQ(asked[2], std::make_pair(QString("b"), QString("b (Std.dev.) : ")));

  const std::vector<double> data = Doubles(page.Data());
  const std::vector<double> shown = Ys(*page.Series1);
  // b = -1 is a finite number, so it passes the page's own finiteness check, and the generator's
  // own test refuses it instead, with the generator's wording.
  Generate(page, "50", "3", "-1");
  EXPECT_EQ(reported_.Messages,
            QStringList{"RandomWeibull: (a<=0) or (b<=0)"});  // ")" gets no full stop
  EXPECT_EQ(Doubles(page.Data()), data);
  EXPECT_EQ(Ys(*page.Series1), shown);
}

TEST_F(ProbPages, QQPlotOfTwoGeneratedSamplesOfOneDistributionFollowsItsLine) {
  TfrmQQPlot page;
  ShowPage(page);
  // The start samples differ in spread by a factor of 3.
  const double startSlope = (page.Y1() - page.Y0()) / (page.X1() - page.X0());
  EXPECT_GT(startSlope, 1.8);
  // Both samples are drawn with mu 5 and sigma 0.5, so their quantiles should lie near a slope of
  // 1; 0.6 to 1.6 leaves room for the scatter of 200 points.
  Generate(page, "200", "5", "0.5");
  ASSERT_EQ(page.XData().Length(), 200);
  ASSERT_EQ(page.YData().Length(), 200);
  const double slope = (page.Y1() - page.Y0()) / (page.X1() - page.X0());
  EXPECT_GT(slope, 0.6);
  EXPECT_LT(slope, 1.6);
  // Both axes carry sorted data.
  EXPECT_TRUE(std::is_sorted(page.XPlot().Values().begin(), page.XPlot().Values().end()));
  EXPECT_TRUE(std::is_sorted(page.YPlot().Values().begin(), page.YPlot().Values().end()));
  // The reference line spans the first to the last sorted X quantile.
  EXPECT_EQ(page.Series1->X0, page.XPlot()[0]);
  EXPECT_EQ(page.Series1->X1, page.XPlot()[199]);
}

TEST_F(ProbPages, EditOpensTheSeriesEditorOnSeries1) {
  TfrmWeibullProb page;
  ShowPage(page);
  bool seriesEditor = false;
  // WithModal returns whether any modal window opened; the inspector separately records whether
  // that window was a series editor.
  EXPECT_TRUE(WithModal([&] { page.EditButton()->click(); },
                        [&](QWidget* w) { seriesEditor = qobject_cast<TSeriesEditor*>(w); }));
  EXPECT_TRUE(seriesEditor);
}

}  // namespace
}  // namespace orb
