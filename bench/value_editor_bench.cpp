// The value editor and the chart adapter on large data: opening and closing
// the editor on a 1000 x 1000 matrix (with the memory it takes beyond the
// matrix), scrolling a screen of it, DrawValues of 10^6 points with Fast,
// and repainting a 1000 x 1000 grid series. The peer of the editor is a
// QTableWidget holding one item per cell, the way a grid of cells is
// usually filled; the peer of DrawValues is the same fill without Fast.
#include <unistd.h>

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <cmath>
#include <cstdio>
#include <fstream>

#include "BenchMain.h"
#include "components/OrbanumEdit.h"
#include "components/OrbanumTee.h"
#include "components/UserSettings.h"
#include "components/chart/Chart.h"
#include "components/chart/StandardSeries.h"
#include "numeric/Orbanum.h"

namespace {

void EnsureApplication() {
  if (QApplication::instance()) return;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "value_editor_bench";
  static char* argv[] = {name, nullptr};
  new QApplication(argc, argv);
  // Settings of the runs go to a temporary file, never the user's own.
  static QTemporaryDir dir;
  orb::SetUserSettingsFile(dir.filePath("bench.ini"));
}

// Resident memory in MB.
double ResidentMB() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1048576.0;
}

void Fill(orb::TQrm& a, int n) {
  a.Size(n, n, false);
  for (int r = 0; r < n; ++r) {
    const std::span<double> row = a.Row(r);
    for (int c = 0; c < n; ++c) row[static_cast<std::size_t>(c)] = std::sin(0.01 * r) * c;
  }
}

void BM_EditorOpenClose(benchmark::State& state) {
  EnsureApplication();
  orb::TQrm a;
  Fill(a, static_cast<int>(state.range(0)));
  double extra = 0;
  for (auto _ : state) {
    const double before = ResidentMB();
    orb::TOrbanumEditForm* f = orb::ViewValues(a, "", false, false);
    QApplication::processEvents();
    f->StringGrid1()->viewport()->repaint();
    extra = std::max(extra, ResidentMB() - before);
    f->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  // Memory beyond the matrix: the working copy is one more matrix.
  state.counters["MB_beyond_matrix"] = extra - 8.0 * a.ElementCount() / 1048576.0;
}

void BM_PeerTableWidgetOpenClose(benchmark::State& state) {
  EnsureApplication();
  orb::TQrm a;
  const int n = static_cast<int>(state.range(0));
  Fill(a, n);
  double extra = 0;
  for (auto _ : state) {
    const double before = ResidentMB();
    auto* t = new QTableWidget(n, n);
    for (int r = 0; r < n; ++r)
      for (int c = 0; c < n; ++c)
        t->setItem(
            r, c,
            new QTableWidgetItem(QString::fromStdString(orb::FormatSample("0.0000", a(r, c)))));
    t->resize(600, 400);
    t->show();
    QApplication::processEvents();
    t->viewport()->repaint();
    extra = std::max(extra, ResidentMB() - before);
    delete t;
  }
  state.counters["MB_beyond_matrix"] = extra;
}

void BM_EditorScrollScreen(benchmark::State& state) {
  EnsureApplication();
  orb::TQrm a;
  Fill(a, 1000);
  orb::TOrbanumEditForm* f = orb::ViewValues(a, "", false, false);
  f->resize(1000, 700);
  QApplication::processEvents();
  QTableView* g = f->StringGrid1();
  QScrollBar* bar = g->verticalScrollBar();
  for (auto _ : state) {
    // One screen down (back to the top at the end), then the paint.
    int next = bar->value() + bar->pageStep();
    if (next > bar->maximum()) next = 0;
    bar->setValue(next);
    g->viewport()->repaint();
  }
  f->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

template <bool Fast>
void DrawMillion(benchmark::State& state) {
  EnsureApplication();
  orb::TChart chart;
  chart.resize(800, 500);
  auto* s = new orb::TFastLineSeries(&chart);
  chart.AddSeries(s);
  orb::TVec y;
  y.Size(static_cast<int>(state.range(0)), false);
  y.RandGauss(0, 1);
  for (auto _ : state) orb::DrawValues(y, *s, Fast);
  state.counters["points"] = s->Count();
}
void BM_DrawValuesFast(benchmark::State& state) { DrawMillion<true>(state); }
void BM_PeerDrawValuesAll(benchmark::State& state) { DrawMillion<false>(state); }

void BM_GridSeriesRepaint(benchmark::State& state) {
  EnsureApplication();
  orb::TQrm a;
  Fill(a, static_cast<int>(state.range(0)));
  orb::TChart chart;
  chart.resize(800, 600);
  auto* s = new orb::TQrmGridSeries(&chart);
  chart.AddSeries(s);
  orb::DrawValues(a, *s);
  chart.Draw();
  for (auto _ : state) chart.Draw();
}

}  // namespace

BENCHMARK(BM_EditorOpenClose)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_PeerTableWidgetOpenClose)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_EditorScrollScreen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawValuesFast)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeerDrawValuesAll)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridSeriesRepaint)->Arg(1000)->Unit(benchmark::kMillisecond);

ORB_BENCHMARK_MAIN();

namespace {
// The image alone, without the chart's layout and painting.
void BM_GridSeriesImage(benchmark::State& state) {
  EnsureApplication();
  orb::TQrm a;
  Fill(a, static_cast<int>(state.range(0)));
  orb::TQrmGridSeries s;
  orb::DrawValues(a, s);
  s.DoBeforeDrawChart();
  for (auto _ : state) s.RenderImage();
}
}  // namespace
BENCHMARK(BM_GridSeriesImage)->Arg(1000)->Unit(benchmark::kMillisecond);
