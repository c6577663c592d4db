// The control-chart and probability-plot series, the probability axis tool,
// their editor pages and gallery entries.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <cmath>
#include <limits>

#include "ChartTestSupport.h"
#include "components/QrmClasses.h"
#include "components/chart/ChartButtons.h"
#include "components/chart/ChartEditorPages.h"
#include "components/chart/ChartGallery.h"
#include "components/chart/StatAxisLabelTool.h"
#include "components/chart/StatAxisLabelToolEdit.h"
#include "components/chart/StatQCSeriesEdit.h"
#include "components/chart/StatSeries.h"
#include "numeric/NumberText.h"
#include "numeric/Qrm.h"
#include "support/ScriptedDialogs.h"

namespace orb {
namespace {

using testing::TabCaptions;

using testing::CountIf;
using testing::Reddish;
using testing::Render;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Colour tests with a margin of 60 so that anti-aliased edges do not count.
bool Bluish(QColor c) { return c.blue() > c.red() + 60 && c.blue() > c.green() + 60; }
bool Dark(QColor c) { return c.red() < 100 && c.green() < 100 && c.blue() < 100; }

// How often the series is drawn while the event loop runs the queued
// repaints.
int DrawsAfterEvents(TChartSeries& s) {
  int n = 0;
  const auto c = QObject::connect(&s, &TChartSeries::OnAfterDrawValues, [&n] { ++n; });
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  QObject::disconnect(c);
  return n;
}

// A control chart of six points at 4.5 between CL 2.5 and UCL 10, LCL -2;
// solid one-pixel limit lines so that every pixel of them shows.
struct QCChart {
  // Fixture for the control-chart tests; s is parented to the chart and added to it in the
  // constructor.
  TChart chart;
  TQCSeries* s;
  QCChart() {
    chart.resize(500, 400);
    chart.Legend().SetVisible(false);
    chart.BottomAxis().Grid().SetVisible(false);
    chart.LeftAxis().Grid().SetVisible(false);
    s = new TQCSeries(&chart);
    s->SetSeriesColor(Qt::darkGreen);
    s->Pointer().SetVisible(false);
    s->ControlLimitPen().SetColor(Qt::red);
    s->ControlLimitPen().SetStyle(Qt::SolidLine);
    s->CLPen().SetColor(Qt::blue);
    s->SetY(std::vector<double>{4.5, 4.5, 4.5, 4.5, 4.5, 4.5});
    s->SetUCL(10);
    s->SetLCL(-2);
    s->SetCL(2.5);
    chart.AddSeries(s);
  }
  // Pixel row of value v on the left axis, rounded.
  int Row(double v) { return static_cast<int>(std::lround(chart.LeftAxis().CalcPosValue(v))); }
  // The box a label of the line at V takes, below or above it.
  QRect LabelBox(double v, bool above) {
    // A 60-pixel-wide box starting 50 pixels into the plot. Above: rows Row-15..Row-3. Below: rows
    // Row+2..Row+13. Neither includes the line's own rows.
    const QRect plot = chart.ChartRect();
    const int h = 14;
    return above ? QRect(plot.left() + 50, Row(v) - h - 1, 60, h - 1)
                 : QRect(plot.left() + 50, Row(v) + 2, 60, h - 2);
  }
};

// ======================================================= control-chart series

TEST(QCSeries, Defaults) {
  TQCSeries s;
  // All limits start at 0.
  EXPECT_EQ(s.CL(), 0);
  EXPECT_EQ(s.UCL(), 0);
  EXPECT_EQ(s.LCL(), 0);
  EXPECT_TRUE(s.ShowText());
  EXPECT_TRUE(s.Pointer().Visible());
  EXPECT_TRUE(s.LinePen().Visible());
  EXPECT_EQ(s.ControlLimitPen().Style(), Qt::DotLine);
  EXPECT_EQ(s.CLPen().Style(), Qt::SolidLine);
  EXPECT_EQ(s.EditorClassName(), "TQCSeriesEditor");
  // The series colour is copied into all three pens.
  s.SetSeriesColor(Qt::blue);
  EXPECT_EQ(s.CLPen().Color(), QColor(Qt::blue));
  EXPECT_EQ(s.ControlLimitPen().Color(), QColor(Qt::blue));
  EXPECT_EQ(s.LinePen().Color(), QColor(Qt::blue));
  TQCSeries other;
  TLineSeries line;
  // SameClass is true only for the exact same series class.
  EXPECT_TRUE(s.SameClass(other));
  EXPECT_FALSE(s.SameClass(line));
  // Two decimals after "NAME = ": 10 becomes "UCL = 10.00".
  EXPECT_EQ(TQCSeries::LimitText("UCL", 10), "UCL = 10.00");
  EXPECT_EQ(TQCSeries::LimitText("LCL", -2.125), "LCL = -2.13");  // ties away from zero
}

TEST(QCSeries, LimitsWidenTheVerticalRange) {
  QCChart c;
  // The extents include the limits: points at 4.5, UCL 10 and LCL -2 give 10 and -2.
  EXPECT_EQ(c.s->MaxYValue(), 10);
  EXPECT_EQ(c.s->MinYValue(), -2);
  Render(c.chart);
  EXPECT_LE(c.chart.LeftAxis().Minimum(), -2);
  EXPECT_GE(c.chart.LeftAxis().Maximum(), 10);
  // The axis covers the limits without going past 11.
  EXPECT_LT(c.chart.LeftAxis().Maximum(), 11);
  // Points beyond the limits still count.
  c.s->SetY(std::vector<double>{-5, 12});
  EXPECT_EQ(c.s->MaxYValue(), 12);
  EXPECT_EQ(c.s->MinYValue(), -5);
  // Limits alone, without points.
  TQCSeries empty;
  // With no points, the limits alone give the range.
  empty.SetUCL(3);
  empty.SetLCL(1);
  EXPECT_EQ(empty.MaxYValue(), 3);
  EXPECT_EQ(empty.MinYValue(), 1);
}

TEST(QCSeries, LinesAcrossThePlotWithTheirLabels) {
  QCChart c;
  const QImage img = Render(c.chart);
  testing::Snapshot(img, "qc_series");
  const QRect plot = c.chart.ChartRect();
  // Both limit lines must be red at the left, centre and right of the plot, and absent just past
  // its right edge.
  for (double v : {10.0, -2.0}) {
    const int row = c.Row(v);
    for (int x : {plot.left() + 3, plot.center().x(), plot.right() - 3})
      EXPECT_GT(CountIf(img, QRect(x, row - 1, 1, 3), Reddish), 0) << v << " at " << x;
    // Cut off at the plot.
    EXPECT_EQ(CountIf(img, QRect(plot.right() + 3, row - 1, 20, 3), Reddish), 0) << v;
  }
  // The centre line is drawn with its own blue pen.
  EXPECT_GT(CountIf(img, QRect(plot.center().x(), c.Row(2.5) - 1, 1, 3), Bluish), 0);
  // "UCL = 10.00" and "CL = 2.50" below their lines, "LCL = -2.00" above.
  EXPECT_GT(CountIf(img, c.LabelBox(10, false), Dark), 10);
  EXPECT_GT(CountIf(img, c.LabelBox(2.5, false), Dark), 10);
  EXPECT_GT(CountIf(img, c.LabelBox(-2, true), Dark), 10);
  // Nothing is drawn above the UCL line, so its label sits only below it.
  EXPECT_EQ(CountIf(img, c.LabelBox(10, true), Dark), 0);

  // Hiding the text removes all three labels but keeps the lines.
  c.s->SetShowText(false);
  const QImage bare = Render(c.chart);
  testing::Snapshot(bare, "qc_series_no_text");
  EXPECT_EQ(CountIf(bare, c.LabelBox(10, false), Dark), 0);
  EXPECT_EQ(CountIf(bare, c.LabelBox(2.5, false), Dark), 0);
  EXPECT_EQ(CountIf(bare, c.LabelBox(-2, true), Dark), 0);
  EXPECT_GT(CountIf(bare, QRect(plot.center().x(), c.Row(10) - 1, 1, 3), Reddish), 0);
}

TEST(QCSeries, NonFiniteLimitsAreNeitherDrawnNorCounted) {
  // An EWMA chart of one-column data: limits at +-INF.
  QCChart c;
  // Infinite limits are stored as given but are neither counted in the extents nor drawn, so the
  // axes stay finite and no red appears.
  c.s->SetUCL(kInf);
  c.s->SetLCL(-kInf);
  EXPECT_EQ(c.s->UCL(), kInf);
  EXPECT_EQ(c.s->MaxYValue(), 4.5);
  EXPECT_EQ(c.s->MinYValue(), 4.5);
  QImage img = Render(c.chart);
  EXPECT_TRUE(std::isfinite(c.chart.LeftAxis().Minimum()));
  EXPECT_TRUE(std::isfinite(c.chart.LeftAxis().Maximum()));
  EXPECT_EQ(CountIf(img, c.chart.ChartRect(), Reddish), 0);

  // A NaN limit is stored, so the line of the old value goes.
  c.s->SetUCL(10);
  c.s->SetLCL(-2);
  img = Render(c.chart);
  EXPECT_GT(CountIf(img, c.chart.ChartRect(), Reddish), 0);
  // NaN limits replace 10 and -2, read back as NaN, and drop out of the extents.
  c.s->SetUCL(kNaN);
  c.s->SetLCL(kNaN);
  EXPECT_TRUE(std::isnan(c.s->UCL()));
  EXPECT_EQ(c.s->MaxYValue(), 4.5);
  img = Render(c.chart);
  EXPECT_EQ(CountIf(img, c.chart.ChartRect(), Reddish), 0);
}

TEST(QCSeries, OnlyANewValueRepaints) {
  QCChart c;
  // Showing the widget makes repaints queued events. The first DrawsAfterEvents clears any paint
  // still pending.
  c.chart.show();
  Render(c.chart);
  DrawsAfterEvents(*c.s);
  // Setting the values already held queues no repaint.
  c.s->SetCL(2.5);
  c.s->SetUCL(10);
  c.s->SetShowText(true);
  EXPECT_EQ(DrawsAfterEvents(*c.s), 0);
  c.s->SetCL(3);
  EXPECT_EQ(DrawsAfterEvents(*c.s), 1);
  // NaN differs from 10 and so repaints. A second NaN counts as the same value and does not.
  c.s->SetUCL(kNaN);
  EXPECT_EQ(DrawsAfterEvents(*c.s), 1);
  c.s->SetUCL(kNaN);  // NaN is the value it has
  EXPECT_EQ(DrawsAfterEvents(*c.s), 0);
}

TEST(QCSeries, AssignCopiesLimitsPensAndMarkers) {
  TQCSeries a, b;
  a.SetCL(1);
  a.SetUCL(4);
  a.SetLCL(-3);
  a.SetShowText(false);
  a.ControlLimitPen().SetColor(Qt::red);
  a.ControlLimitPen().SetWidth(2);
  a.CLPen().SetColor(Qt::blue);
  a.Pointer().SetVisible(false);
  a.Pointer().SetStyle(psCircle);
  // Assign copies the limits, text flag, both limit pens and the marker settings.
  b.Assign(a);
  EXPECT_EQ(b.CL(), 1);
  EXPECT_EQ(b.UCL(), 4);
  EXPECT_EQ(b.LCL(), -3);
  EXPECT_FALSE(b.ShowText());
  EXPECT_EQ(b.ControlLimitPen().Color(), QColor(Qt::red));
  EXPECT_EQ(b.ControlLimitPen().Width(), 2);
  // The copied style is DotLine because a's limit pen kept its default style.
  EXPECT_EQ(b.ControlLimitPen().Style(), Qt::DotLine);
  EXPECT_EQ(b.CLPen().Color(), QColor(Qt::blue));
  EXPECT_FALSE(b.Pointer().Visible());
  EXPECT_EQ(b.Pointer().Style(), psCircle);
  // From another kind only the line series' settings come.
  TLineSeries line;
  line.SetTitle("plain");
  // Assigning from a plain line series copies the line series' settings such as the title and
  // leaves the limits alone.
  b.Assign(line);
  EXPECT_EQ(b.Title(), "plain");
  EXPECT_EQ(b.UCL(), 4);
  // The pen setters copy into the series' own pens.
  TChartPen pen(nullptr, Qt::green, 3, Qt::DashLine);
  b.SetCLPen(pen);
  EXPECT_EQ(b.CLPen().Color(), QColor(Qt::green));
  EXPECT_EQ(b.CLPen().Width(), 3);
  EXPECT_NE(&b.CLPen(), &pen);
}

// ===================================================== probability-plot series

TEST(StatProbSeries, DefaultsColourAndSamples) {
  TStatProbSeries s;
  EXPECT_TRUE(s.SlopePen().Visible());
  EXPECT_EQ(s.SlopePen().Style(), Qt::DotLine);
  EXPECT_TRUE(s.Pointer().Visible());
  EXPECT_FALSE(s.LinePen().Visible());
  // X0, Y0, X1, Y1 are the ends of the reference line, 0 on a new series.
  EXPECT_EQ(s.X0, 0);
  EXPECT_EQ(s.Y1, 0);
  s.SetSeriesColor(Qt::red);
  EXPECT_EQ(s.SlopePen().Color(), QColor(Qt::red));
  // Twelve sample points set the line from X 0 to 12 and from the smallest to the largest Y.
  s.AddSampleValues(12);
  EXPECT_EQ(s.Count(), 12);
  EXPECT_EQ(s.X0, 0);
  EXPECT_EQ(s.X1, 12);
  EXPECT_EQ(s.Y0, s.YValues().MinValue());
  EXPECT_EQ(s.Y1, s.YValues().MaxValue());
}

TEST(StatProbSeries, ReferenceLineIsDrawnAndCutAtThePlot) {
  TChart chart;
  chart.resize(400, 300);
  chart.Legend().SetVisible(false);
  chart.BottomAxis().Grid().SetVisible(false);
  chart.LeftAxis().Grid().SetVisible(false);
  chart.BottomAxis().SetMinMax(0, 10);
  chart.LeftAxis().SetMinMax(0, 10);
  auto* s = new TStatProbSeries(&chart);
  s->SetSeriesColor(Qt::blue);
  s->SlopePen().SetColor(Qt::red);
  s->SlopePen().SetStyle(Qt::SolidLine);
  s->SetXY(std::vector<double>{2, 8}, std::vector<double>{2, 8});
  // The line y = x is given ends far outside the 0..10 plot, so the drawing must cut it at the
  // plot edges.
  s->SetSlope(-5, -5, 15, 15);  // reaches far beyond the plot
  chart.AddSeries(s);
  const QImage img = Render(chart);
  testing::Snapshot(img, "prob_series");
  const QRect plot = chart.ChartRect();
  // The line must pass near the pixels of (1,1), (5,5) and (9,9).
  for (double v : {1.0, 5.0, 9.0}) {
    const int x = static_cast<int>(chart.BottomAxis().CalcPosValue(v));
    const int y = static_cast<int>(chart.LeftAxis().CalcPosValue(v));
    EXPECT_GT(CountIf(img, QRect(x - 2, y - 2, 5, 5), Reddish), 0) << v;
  }
  // The strip right of the plot and above its top must stay free of red.
  const QRect outside(plot.right() + 3, 0, chart.width() - plot.right() - 3, plot.top());
  EXPECT_EQ(CountIf(img, outside, Reddish), 0);
  // A hidden pen draws no line; the markers stay.
  s->SlopePen().SetVisible(false);
  const QImage none = Render(chart);
  // With the slope pen hidden there is no red in the plot, while the blue markers are still drawn.
  EXPECT_EQ(CountIf(none, plot, Reddish), 0);
  EXPECT_GT(CountIf(none, plot, Bluish), 0);
}

// ============================================================ axis label tool

struct ProbChart {
  // Both axes run from -2 to 2 at increment 1, so the left axis has five ticks for the tool to
  // relabel.
  TChart chart;
  TStatAxisLabelTool* tool;
  ProbChart() {
    chart.resize(400, 400);
    chart.LeftAxis().SetMinMax(-2, 2);
    chart.LeftAxis().SetIncrement(1);
    chart.BottomAxis().SetMinMax(-2, 2);
    chart.BottomAxis().SetIncrement(1);
    tool = new TStatAxisLabelTool(&chart);
    tool->SetAxis(&chart.LeftAxis());
    chart.AddTool(tool);
  }
};

TEST(StatAxisLabelTool, NormalAndWeibullLabels) {
  ProbChart c;
  EXPECT_EQ(c.tool->Description(), "Probability label");
  EXPECT_EQ(c.tool->EditorClassName(), "TStatAxisEditor");
  // A new tool converts labels as normal probabilities.
  EXPECT_EQ(c.tool->ProbSeriesType(), stNormalSeries);
  Render(c.chart);
  // Phi(-2) = 0.02275, Phi(-1) = 0.15866, Phi(1) = 0.84134, Phi(2) = 0.97725.
  EXPECT_EQ(c.chart.LeftAxis().TickLabels(),
            (QVector<QString>{"0.023", "0.159", "0.5", "0.841", "0.977"}));
  // The bottom axis is not the tool's and keeps its plain labels.
  EXPECT_EQ(c.chart.BottomAxis().TickLabels(), (QVector<QString>{"-2", "-1", "0", "1", "2"}));
  c.tool->SetProbSeriesType(stWeibullSeries);
  Render(c.chart);
  // 1 - 1/exp(exp(v)): 0.1266, 0.3078, 0.6321, 0.9340, 0.9994.
  EXPECT_EQ(c.chart.LeftAxis().TickLabels(),
            (QVector<QString>{"0.127", "0.308", "0.632", "0.934", "0.999"}));
  // The QQ type leaves the labels as numbers.
  c.tool->SetProbSeriesType(stQQSeries);
  Render(c.chart);
  EXPECT_EQ(c.chart.LeftAxis().TickLabels(), (QVector<QString>{"-2", "-1", "0", "1", "2"}));
  c.tool->SetProbSeriesType(stNormalSeries);
  // An inactive tool leaves labels untouched.
  c.tool->SetActive(false);
  Render(c.chart);
  EXPECT_EQ(c.chart.LeftAxis().TickLabels()[0], "-2");
}

TEST(StatAxisLabelTool, LabelTextsAsTheyCome) {
  ProbChart c;
  TChartAxis* left = &c.chart.LeftAxis();
  // Each case converts one label text directly through GetAxisLabel.
  const struct {
    TProbSeriesType type;
    const char* in;
    const char* out;
  } cases[] = {
      {stNormalSeries, "1,000", "1"},  // thousands separators go before converting
      {stNormalSeries, "0", "0.5"},   {stWeibullSeries, "0", "0.632"},
      {stNormalSeries, "abc", "abc"},  // no number: left as it is
      {stNormalSeries, "", ""},       {stQQSeries, "1", "1"},
  };
  for (const auto& t : cases) {
    c.tool->SetProbSeriesType(t.type);
    QString text = t.in;
    c.tool->GetAxisLabel(left, text);
    EXPECT_EQ(text, t.out) << t.in;
  }
  QString text = "1";
  c.tool->GetAxisLabel(&c.chart.BottomAxis(), text);  // horizontal: not relabelled
  EXPECT_EQ(text, "1");
  // A horizontal axis is not relabelled even when it is the tool's own axis.
  TChartAxis* horizontal = c.chart.AddCustomAxis(true);
  c.tool->SetAxis(horizontal);
  c.tool->GetAxisLabel(horizontal, text);
  EXPECT_EQ(text, "1");
  // Under the other decimal convention "," is the separator and "." groups.
  SetDecimalSeparator(',');
  c.tool->SetAxis(left);
  c.tool->SetProbSeriesType(stNormalSeries);
  text = "1.000";
  c.tool->GetAxisLabel(left, text);
  SetDecimalSeparator('.');
  EXPECT_EQ(text, "1");
  // The Weibull probability at 0 is 1 - e^-1 to within 1e-16.
  EXPECT_NEAR(AxisProbability(stWeibullSeries, 0), 1 - std::exp(-1.0), 1e-16);
}

TEST(StatAxisLabelTool, GivesTheChartItsHandlerBack) {
  ProbChart c;
  // Deleting the fixture's tool first lets the chart's own handler be set with no tool attached.
  delete c.tool;
  int calls = 0;
  c.chart.SetOnGetAxisLabel([&calls](TChartAxis*, QString&) { ++calls; });
  auto* tool = new TStatAxisLabelTool(&c.chart);
  tool->SetAxis(&c.chart.LeftAxis());
  c.chart.AddTool(tool);
  Render(c.chart);
  EXPECT_EQ(calls, 0);  // the tool's handler replaces the chart's
  EXPECT_EQ(c.chart.LeftAxis().TickLabels()[2], "0.5");
  c.chart.RemoveTool(tool);  // detached: the old handler is back
  Render(c.chart);
  EXPECT_GT(calls, 0);
  EXPECT_EQ(c.chart.LeftAxis().TickLabels()[2], "0");
  c.chart.AddTool(tool);
  calls = 0;
  delete tool;  // destroyed while attached: the same
  Render(c.chart);
  EXPECT_GT(calls, 0);

  // A handler set after the tool stays when the tool goes.
  tool = new TStatAxisLabelTool(&c.chart);
  tool->SetAxis(&c.chart.LeftAxis());
  c.chart.AddTool(tool);
  // A handler set while the tool is attached is not overwritten when the tool is deleted.
  c.chart.SetOnGetAxisLabel([](TChartAxis*, QString& t) { t = "own"; });
  delete tool;
  Render(c.chart);
  EXPECT_EQ(c.chart.LeftAxis().TickLabels()[0], "own");
}

// The second tool keeps the first tool's handler. When both are gone, the chart must be left with
// a handler that does not reach the deleted first tool, and labels come out plain.
TEST(StatAxisLabelTool, AHandlerLeftBehindCallsNothingFreed) {
  // Two tools: the second remembers the first's handler; the first goes,
  // then the second, which puts that handler back.
  ProbChart c;
  auto* second = new TStatAxisLabelTool(&c.chart);
  second->SetAxis(&c.chart.RightAxis());
  c.chart.AddTool(second);
  delete c.tool;
  delete second;
  Render(c.chart);
  EXPECT_EQ(c.chart.LeftAxis().TickLabels()[2], "0");
}

// ====================================================== charts as pages build them

TEST(StatCharts, ControlChartOfSubgroupMeans) {
  // Eight subgroups of five piston-ring diameters; the X-bar chart at
  // 99.73 % with the control-chart pages' pens.
  const std::vector<double> rings = {
      74.030, 74.002, 74.019, 73.992, 74.008, 73.995, 73.992, 74.001, 74.011, 74.004,
      73.988, 74.024, 74.021, 74.005, 74.002, 74.002, 73.996, 73.993, 74.015, 74.009,
      73.992, 74.007, 74.015, 73.989, 74.014, 74.009, 73.994, 73.997, 73.985, 73.993,
      73.995, 74.006, 73.994, 74.000, 74.005, 73.985, 74.003, 73.993, 74.015, 73.988};
  // Eight subgroups of five. XChart fills the subgroup means and the centre and control limits for
  // 99.73% coverage.
  TQrm data;
  data.SetIt(8, 5, false, rings);
  CachedVec means;
  double cl, ucl, lcl;
  XChart(data, *means, cl, ucl, lcl, 0.9973);
  TChart chart;
  chart.resize(640, 420);
  chart.Title().SetCaption("<X> Chart");
  chart.Legend().SetVisible(false);
  auto* s = new TQCSeries(&chart);
  s->SetSeriesColor(Qt::blue);
  s->ControlLimitPen().SetColor(Qt::red);
  s->ControlLimitPen().SetWidth(2);
  s->CLPen().SetWidth(2);
  s->SetY(means->Values());
  s->SetCL(cl);
  s->SetUCL(ucl);
  s->SetLCL(lcl);
  chart.AddSeries(s);
  const QImage img = Render(chart);
  testing::Snapshot(img, "qc_xbar_chart");
  // The axis range covers both limits.
  EXPECT_LT(chart.LeftAxis().Minimum(), lcl);
  EXPECT_GT(chart.LeftAxis().Maximum(), ucl);
  // The two-pixel red limit lines give more than 100 red pixels.
  EXPECT_GT(CountIf(img, chart.ChartRect(), Reddish), 100);
}

TEST(StatCharts, NormalAndWeibullProbabilityPlots) {
  const std::vector<double> sample = {2.3, 1.1, 3.7, 0.4, 2.9, 1.8, 4.2, 2.2, 3.1, 1.5,
                                      2.6, 1.9, 3.3, 2.0, 2.8, 1.3, 3.5, 2.4, 0.9, 2.7};
  CachedVec data, x, y;
  data->SetIt(false, sample);
  for (TProbSeriesType type : {stNormalSeries, stWeibullSeries}) {
    double x0, x1, y0, y1;
    // Each plot function fills the point lists and the ends of the reference line.
    if (type == stNormalSeries)
      StatNormalPlot(*data, *x, *y, x0, x1, y0, y1);
    else
      StatWeibullPlot(*data, *x, *y, x0, x1, y0, y1);
    TChart chart;
    chart.resize(520, 420);
    chart.Legend().SetVisible(false);
    chart.Title().SetCaption(type == stNormalSeries ? "Normal probability plot"
                                                    : "Weibull probability plot");
    chart.BottomAxis().Title().SetCaption("Data");
    chart.LeftAxis().Title().SetCaption("Probability");
    // The Weibull plot uses a logarithmic bottom axis.
    chart.BottomAxis().SetLogarithmic(type == stWeibullSeries);
    auto* s = new TStatProbSeries(&chart);
    s->SetSeriesColor(Qt::red);
    s->SetSlope(x0, y0, x1, y1);
    s->SetXY(x->Values(), y->Values());
    chart.AddSeries(s);
    auto* tool = new TStatAxisLabelTool(&chart);
    // Index 2 is the left axis, which carries the probabilities.
    tool->SetAxisIndex(2);
    tool->SetProbSeriesType(type);
    chart.AddTool(tool);
    const QImage img = Render(chart);
    testing::Snapshot(img, type == stNormalSeries ? "normal_plot" : "weibull_plot");
    // Probabilities ascending up the axis, inside (0, 1).
    const QVector<QString> labels = chart.LeftAxis().TickLabels();
    ASSERT_GE(labels.size(), 3);
    // Starting from 0 also requires the first label to be above 0.
    double last = 0;
    for (const QString& l : labels) {
      // Each label must parse as a number between the previous label and 1.
      const double p = StrToFloat(l.toStdString());
      EXPECT_GT(p, last) << l.toStdString();
      EXPECT_LT(p, 1) << l.toStdString();
      last = p;
    }
  }
}

// ================================================================ editor pages

TEST(StatEditorPages, RegisteredByNameWithTheGalleryEntries) {
  RegisterQrmToolsClasses();
  RegisterStatSeriesClasses();  // repeated registration changes nothing
  EXPECT_TRUE(ChartEditorPages().Contains("TQCSeriesEditor"));
  EXPECT_TRUE(ChartEditorPages().Contains("TStatAxisEditor"));
  TSeriesGallery& g = SeriesGallery();
  // Both series are filed on the same gallery page.
  EXPECT_EQ(g.PageOf("Probability"), "Corvanta");
  EXPECT_EQ(g.PageOf("Quality Control"), "Corvanta");
  EXPECT_NE(qobject_cast<TStatProbSeries*>(g.Create("Probability", nullptr).get()), nullptr);
  EXPECT_NE(qobject_cast<TQCSeries*>(g.Create("Quality Control", nullptr).get()), nullptr);
  EXPECT_NE(
      qobject_cast<TStatAxisLabelTool*>(ToolGallery().Create("Probability label", nullptr).get()),
      nullptr);
  {
    // Selecting a gallery entry fills the preview with one series of that class.
    TGalleryDialog gallery;
    gallery.Select("Quality Control");
    ASSERT_EQ(gallery.Preview()->SeriesCount(), 1);
    EXPECT_NE(qobject_cast<TQCSeries*>(gallery.Preview()->Series(0)), nullptr);
  }
  // Unregistering removes the series and tool entries, and registering again brings them back.
  UnregisterStatSeriesClasses();
  EXPECT_FALSE(g.Contains("Probability"));
  EXPECT_FALSE(g.Contains("Quality Control"));
  EXPECT_FALSE(ToolGallery().Contains("Probability label"));
  RegisterStatSeriesClasses();
  EXPECT_TRUE(g.Contains("Quality Control"));
}

TEST(StatEditorPages, QCSeriesEditorEditsTheSeries) {
  RegisterStatSeriesClasses();
  // Error dialogs are collected in Errors instead of being shown.
  testing::TScriptedDialogsScope dialogs;
  const std::vector<QString>& shown = dialogs->Errors;
  QCChart c;
  // The editor picks its page from the series' editor class name and adds the common Series and
  // Pointer tabs.
  TSeriesEditor editor(c.s);
  auto* page = qobject_cast<TQCSeriesEditor*>(editor.Page());
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(TabCaptions(editor.Tabs()),
            (QStringList{"Series", "Pointer", "Quality Control Chart Editor"}));
  // The fields show the limits with two decimals.
  EXPECT_EQ(page->EditAverage->text(), "2.50");
  EXPECT_EQ(page->EditUCL->text(), "10.00");
  EXPECT_EQ(page->EditLCL->text(), "-2.00");
  EXPECT_TRUE(page->CheckBox1->isChecked());
  // The pen buttons edit the series' own pens directly.
  EXPECT_EQ(page->ButtonPenAvg->LinkedPen(), &c.s->CLPen());
  EXPECT_EQ(page->ButtonPenLine->LinkedPen(), &c.s->LinePen());
  EXPECT_EQ(page->ButtonPenCtrl->LinkedPen(), &c.s->ControlLimitPen());
  editor.Tabs()->setCurrentWidget(page);
  testing::Snapshot(editor.grab().toImage(), "qc_editor");

  // Typing "-" on the way to "-3": nothing happens until editing finishes.
  page->EditLCL->setText("-");
  // Text changes alone apply nothing; only editingFinished applies the value.
  page->EditLCL->setText("-3");
  EXPECT_EQ(c.s->LCL(), -2);
  emit page->EditLCL->editingFinished();
  EXPECT_EQ(c.s->LCL(), -3);
  page->EditUCL->setText("12.5");
  emit page->EditUCL->editingFinished();
  EXPECT_EQ(c.s->UCL(), 12.5);
  page->EditAverage->setText("4");
  emit page->EditAverage->editingFinished();
  EXPECT_EQ(c.s->CL(), 4);
  EXPECT_TRUE(shown.empty());
  // A text that is no number is reported; the series keeps its value.
  page->EditUCL->setText("1x");
  // The invalid text is reported once and the old value is kept.
  emit page->EditUCL->editingFinished();
  EXPECT_EQ(c.s->UCL(), 12.5);
  ASSERT_EQ(shown.size(), 1);
  EXPECT_EQ(shown[0], "'1x' is not a valid floating point value");
  // An empty field applies nothing and reports nothing.
  page->EditUCL->clear();  // empty: nothing applied, nothing reported
  emit page->EditUCL->editingFinished();
  EXPECT_EQ(shown.size(), 1);
  // The check box applies at once, without an editing-finished step.
  page->CheckBox1->setChecked(false);
  EXPECT_FALSE(c.s->ShowText());
}

TEST(StatEditorPages, AxisEditorListsVerticalAxesThroughATable) {
  RegisterStatSeriesClasses();
  TChart chart;
  chart.AddCustomAxis(true);   // custom 0, horizontal
  chart.AddCustomAxis(false);  // custom 1, vertical
  // The choices are the axis indexes 2 (left), 3 (right) and 6 (custom 1); custom axes start at
  // index 5.
  EXPECT_EQ(VerticalAxisChoices(chart), (std::vector<int>{2, 3, 6}));
  auto* tool = new TStatAxisLabelTool(&chart);
  tool->SetAxis(&chart.RightAxis());
  tool->SetProbSeriesType(stWeibullSeries);
  chart.AddTool(tool);
  TToolEditor editor(tool);
  auto* page = qobject_cast<TStatAxisEditor*>(editor.Page());
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(editor.Tabs()->tabText(1), "StatAxisEditor");
  QComboBox* axes = page->CBVertAxes;
  ASSERT_EQ(axes->count(), 3);
  EXPECT_EQ(axes->itemText(0), "Left Axis");
  EXPECT_EQ(axes->itemText(1), "Right Axis");
  EXPECT_EQ(axes->itemText(2), "Custom 1");
  // The right axis is selected because it is the tool's, and the second type button (Weibull) is
  // checked.
  EXPECT_EQ(axes->currentIndex(), 1);
  EXPECT_TRUE(page->RGTypeButtons->button(1)->isChecked());
  EXPECT_EQ(page->RGType->title(), "Series type : ");
  EXPECT_EQ(page->RGTypeButtons->button(0)->text(), "Normal Series");
  EXPECT_EQ(page->RGTypeButtons->button(2)->text(), "QQ Series");
  editor.Tabs()->setCurrentWidget(page);
  testing::Snapshot(editor.grab().toImage(), "axis_editor");

  // Combo item 2 maps through the table to index 6, custom 1.
  axes->setCurrentIndex(2);
  EXPECT_EQ(tool->Axis(), chart.CustomAxis(1));  // not custom 0 at "item + 3"
  axes->setCurrentIndex(0);
  EXPECT_EQ(tool->Axis(), &chart.LeftAxis());
  // No selection clears the tool's axis.
  axes->setCurrentIndex(-1);
  EXPECT_EQ(tool->Axis(), nullptr);
  page->RGTypeButtons->button(2)->click();
  EXPECT_EQ(tool->ProbSeriesType(), stQQSeries);
  page->RGTypeButtons->button(0)->click();
  EXPECT_EQ(tool->ProbSeriesType(), stNormalSeries);

  // An axis the list does not hold selects nothing.
  tool->SetAxis(chart.CustomAxis(0));
  page->SetEditedObject(tool);
  EXPECT_EQ(axes->currentIndex(), -1);
  EXPECT_EQ(tool->Axis(), chart.CustomAxis(0));
}

TEST(StatEditorPages, DeletingTheToolInTheChartEditorThenRepainting) {
  RegisterStatSeriesClasses();
  ProbChart c;
  TChartEditor editor(&c.chart);
  // Only the Delete button beside the tool list is clicked, not other Delete buttons in the
  // editor.
  editor.ToolList()->setCurrentRow(0);
  EXPECT_EQ(editor.ToolList()->item(0)->text(), "Probability label");
  for (QPushButton* b : editor.findChildren<QPushButton*>())
    if (b->text() == "Delete" && b->parentWidget() == editor.ToolList()->parentWidget()) b->click();
  EXPECT_EQ(c.chart.ToolCount(), 0);
  Render(c.chart);
  // Once the tool is deleted, labels are plain again: the tick at 0 reads "0".
  EXPECT_EQ(c.chart.LeftAxis().TickLabels()[2], "0");
}

}  // namespace
}  // namespace orb
