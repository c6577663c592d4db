// A chart with every kind of series, titles, legend and both vertical
// axes, drawn on screen and exported.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <cmath>

#include "ChartTestSupport.h"
#include "components/chart/BoxSeries.h"
#include "components/chart/StandardSeries.h"
#include "numeric/MathCore.h"
#include "support/FileSizeLimit.h"

namespace orb {
namespace {

using testing::Snapshot;

// Builds the demo chart used by the export tests. The first test builds it twice and compares the
// layouts, so Fill must give the same result on every call.
void Fill(TChart& chart) {
  chart.resize(640, 420);
  chart.Title().SetCaption("Demo chart");
  chart.SubTitle().SetCaption("subtitle");
  chart.Foot().SetCaption("foot");
  chart.Gradient().SetVisible(true);
  chart.Gradient().SetStartColor(QColor(0xFF, 0xFF, 0xFF));
  chart.Gradient().SetEndColor(QColor(0x80, 0x80, 0xFF));
  chart.BottomAxis().Title().SetCaption("Bottom");
  chart.LeftAxis().Title().SetCaption("Left");
  // The right axis is shown only because the "right" series below is put on it; its title is
  // turned 90 degrees.
  chart.RightAxis().Title().SetCaption("Right at 90");
  chart.RightAxis().Title().SetAngle(90);
  auto* line = new TLineSeries(&chart);
  line->SetTitle("Line");
  auto* pts = new TPointSeries(&chart);
  pts->SetTitle("Points");
  pts->Pointer().SetStyle(psDiamond);
  auto* bars = new TBarSeries(&chart);
  bars->SetTitle("Bars");
  bars->Marks().SetVisible(true);
  bars->Gradient().SetVisible(true);
  auto* box = new TBoxSeries(&chart);
  box->SetTitle("Box");
  // The box is drawn at x = 8, among the other series' X values 0..9.
  box->SetPosition(8);
  std::vector<double> x, y, yb;
  for (int i = 0; i < 10; ++i)
    x.push_back(i), y.push_back(std::sin(i / 2.0) * 5 + 5), yb.push_back(i % 3 + 1);
  line->SetXY(x, y);
  pts->SetXY(x, yb);
  // Bar heights 1..3 placed from X = 0.5 at steps of 1.
  bars->SetY(yb, 0.5, 1);
  // 30 and -12 stand well apart from 1..9, so the box plot has values outside its bulk.
  box->SetY(std::vector<double>{1, 2, 3, 4, 5, 6, 7, 8, 9, 30, -12});
  auto* right = new TLineSeries(&chart);
  right->SetTitle("Right");
  // The right series has values 100..300, so the right axis gets its own scale apart from the left
  // one.
  right->SetVertAxis(&chart.RightAxis());
  right->SetY(std::vector<double>{100, 300, 200});
  // The casts give the initializer list one element type.
  for (TChartSeries* s : {static_cast<TChartSeries*>(line), static_cast<TChartSeries*>(pts),
                          static_cast<TChartSeries*>(bars), static_cast<TChartSeries*>(box),
                          static_cast<TChartSeries*>(right)})
    chart.AddSeries(s);
  chart.Legend().SetAlignment(laBottom);
}

TEST(ChartRender, ExportsPngAndPdfAtTheRequestedSize) {
  TChart chart;
  Fill(chart);
  const QImage screen = testing::Render(chart);
  Snapshot(screen, "demo");
  EXPECT_EQ(screen.size(), QSize(640, 420));
  // ToImage draws at any requested size, independent of the widget's own 640x420.
  const QImage big = chart.ToImage(800, 500);
  Snapshot(big, "demo_export");
  EXPECT_EQ(big.size(), QSize(800, 500));
  // Exporting at another size leaves the widget's own layout as it was.
  chart.Draw();
  EXPECT_EQ(chart.ChartRect(), [&] {
    TChart again;
    Fill(again);
    again.Draw();
    return again.ChartRect();
  }());

  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString png = dir.filePath("chart.png"), pdf = dir.filePath("chart.pdf");
  // The saved PNG must have exactly the requested pixel size.
  ASSERT_TRUE(chart.SaveToPng(png, 300, 200));
  EXPECT_EQ(QImage(png).size(), QSize(300, 200));
  ASSERT_TRUE(chart.SaveToPdf(pdf, 600, 400));
  QFile f(pdf);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray content = f.readAll();
  EXPECT_TRUE(content.startsWith("%PDF-"));
  EXPECT_GT(content.size(), 1000);
  // One page of the export size in points.
  EXPECT_TRUE(content.contains("/MediaBox [0 0 600.000000 400.000000]"))
      << content.mid(content.indexOf("/MediaBox"), 40).toStdString();
}

// On a full disk (a file size limit stands in for it) an export fails with
// the system's reason and the file it was to replace stays as it was.
TEST(ChartRender, ExportThatCannotBeWrittenKeepsTheOldFileAndSaysWhy) {
  TChart chart;
  Fill(chart);
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  for (const char* name : {"chart.png", "chart.pdf"}) {
    const QString path = dir.filePath(name);
    {
      QFile old(path);
      ASSERT_TRUE(old.open(QIODevice::WriteOnly));
      old.write("the old chart");
    }
    QString error;
    bool ok = true;
    {
      // The limit caps writes at 500 bytes while it is in scope, so both exports fail with the
      // system's "File too large". The scope ends before the old file is read back.
      const testing::TFileSizeLimit limit(500);
      ASSERT_TRUE(limit.Active());
      ok = path.endsWith(".pdf") ? chart.SaveToPdf(path, 600, 400, &error)
                                 : chart.SaveToPng(path, 600, 400, &error);
    }
    EXPECT_FALSE(ok) << name;
    // The message quotes the target path and appends the system's reason.
    EXPECT_EQ(error, "Cannot write file \"" + path + "\". File too large") << name;
    QFile kept(path);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("the old chart")) << name;
  }
  // Only the two old files remain, so the failed exports left no temporary file in the directory.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2) << "no temporary is left";
}

// The legend takes its room from the plot at the side it is put on; a
// custom axis stacks beside the standard one on its side.
TEST(ChartRender, LegendSidesAndCustomAxes) {
  TChart chart;
  chart.resize(600, 400);
  auto* a = new TLineSeries(&chart);
  a->SetTitle("a rather long series title");
  a->SetY(std::vector<double>{1, 3, 2});
  chart.AddSeries(a);
  chart.Legend().SetVisible(false);
  testing::Render(chart);
  // The plot rectangle without a legend; each legend side is measured against it.
  const QRect bare = chart.ChartRect();
  chart.Legend().SetVisible(true);
  struct Side {
    TLegendAlignment side;
    const char* name;
  } sides[] = {{laLeft, "legend_left"},
               {laRight, "legend_right"},
               {laTop, "legend_top"},
               {laBottom, "legend_bottom"}};
  for (const Side& s : sides) {
    chart.Legend().SetAlignment(s.side);
    Snapshot(testing::Render(chart), s.name);
    const QRect r = chart.ChartRect();
    // Each side's comparison must hold for its own legend position and fail for the other three.
    EXPECT_EQ(r.left() > bare.left(), s.side == laLeft) << s.name;
    EXPECT_EQ(r.right() < bare.right(), s.side == laRight) << s.name;
    EXPECT_EQ(r.top() > bare.top(), s.side == laTop) << s.name;
    EXPECT_EQ(r.bottom() < bare.bottom(), s.side == laBottom) << s.name;
  }
  chart.Legend().SetVisible(false);
  // Passing false asks for a vertical axis. Its series holds 100..300, so its range is independent
  // of the left axis.
  TChartAxis* extra = chart.AddCustomAxis(false);
  extra->Title().SetCaption("Custom");
  auto* b = new TPointSeries(&chart);
  b->SetY(std::vector<double>{100, 300});
  b->SetVertAxis(extra);
  chart.AddSeries(b);
  chart.LeftAxis().Title().SetCaption("Left");
  Snapshot(testing::Render(chart), "custom_axis");
  EXPECT_TRUE(extra->Shown());
  EXPECT_LT(extra->Minimum(), 100);
  EXPECT_GT(extra->Maximum(), 300);
  EXPECT_GT(chart.ChartRect().left(), bare.left());  // two axes' room on the left
  EXPECT_EQ(chart.LeftAxis().Maximum(), 3);          // each axis keeps its own series
}

// A series whose drawing fails every time.
class FailingSeries : public TLineSeries {
 public:
  using TLineSeries::TLineSeries;
  // Fails with "no ink" on every call; the test checks that the chart logs this once and goes on
  // with the other series.
  void DrawAllValues(TChartCanvas&) override { ERaise("no ink"); }
};

// Global, because a Qt message handler is a plain function with no context argument; while it is
// null, messages are dropped.
QStringList* logged = nullptr;
void Record(QtMsgType, const QMessageLogContext&, const QString& message) {
  if (logged) *logged << message;
}

TEST(ChartRender, AFailingSeriesIsLoggedOnceAndTheOthersStillDraw) {
  QStringList messages;
  logged = &messages;
  // The previous handler is kept so that it can be restored before any assertion.
  const QtMessageHandler previous = qInstallMessageHandler(Record);
  TChart chart;
  chart.setObjectName("Failing");
  chart.resize(300, 200);
  auto* failing = new FailingSeries(&chart);
  failing->SetY(std::vector<double>{1, 2, 3});
  auto* fine = new TLineSeries(&chart);
  fine->SetSeriesColor(Qt::red);
  fine->LinePen().SetWidth(3);
  fine->SetY(std::vector<double>{2, 2, 2});
  chart.AddSeries(failing);
  chart.AddSeries(fine);
  // Two renders but only one logged message: a failure that repeats must not flood the log. The
  // message names the chart's object name and carries the error text.
  testing::Render(chart);
  const QImage img = testing::Render(chart);
  qInstallMessageHandler(previous);
  logged = nullptr;
  ASSERT_EQ(messages.size(), 1) << messages.join('|').toStdString();
  EXPECT_TRUE(messages[0].contains("Failing")) << messages[0].toStdString();
  EXPECT_TRUE(messages[0].contains("no ink")) << messages[0].toStdString();
  // The working red series still paints more than 100 pixels.
  EXPECT_GT(testing::CountIf(img, chart.ChartRect(), testing::Reddish), 100);
}

}  // namespace
}  // namespace orb
