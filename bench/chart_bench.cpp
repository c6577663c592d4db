// Redrawing a chart that holds a line of 10^6 points: a full layout and
// drawing of the chart per iteration, as a resize or a zoom does, so that
// long vectors stay interactive.
#include <QApplication>
#include <cmath>
#include <random>
#include <vector>

#include "BenchMain.h"
#include "components/chart/Chart.h"
#include "components/chart/StandardSeries.h"

namespace {

// The widgets need an application; one is made on first use, off screen.
void EnsureApplication() {
  if (QApplication::instance()) return;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "chart_bench";
  static char* argv[] = {name, nullptr};
  new QApplication(argc, argv);
}

// A noisy signal over sorted X, the shape of a long measured series.
void Fill(orb::TChartSeries& s, std::size_t n, bool sortedX) {
  std::mt19937 gen(42);
  std::normal_distribution<double> noise(0, 0.2);
  std::uniform_real_distribution<double> any(0, 1000);
  std::vector<double> x(n), y(n);
  for (std::size_t i = 0; i < n; ++i) {
    x[i] = sortedX ? static_cast<double>(i) * 1e-3 : any(gen);
    y[i] = std::sin(x[i] * 0.05) + noise(gen);
  }
  s.SetXY(x, y);
}

template <class Series>
void Redraw(benchmark::State& state, bool sortedX, bool ordered) {
  EnsureApplication();
  orb::TChart chart;
  chart.resize(1000, 600);
  auto* s = new Series(&chart);
  if (!ordered) s->XValues().SetOrder(orb::loNone);
  Fill(*s, static_cast<std::size_t>(state.range(0)), sortedX);
  chart.AddSeries(s);
  chart.Draw();
  for (auto _ : state) chart.Draw();
  // The time column is the time per redraw, in milliseconds.
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// X in order: the line is reduced per pixel column.
void BM_LineSortedX(benchmark::State& state) { Redraw<orb::TLineSeries>(state, true, true); }
void BM_FastLineSortedX(benchmark::State& state) {
  Redraw<orb::TFastLineSeries>(state, true, true);
}
// X in random order, joined in the order written: the worst case of the
// reduction (almost every step changes column).
void BM_LineRandomXUnordered(benchmark::State& state) {
  Redraw<orb::TLineSeries>(state, false, false);
}
// Markers: one drawn per occupied pixel.
void BM_PointsRandomX(benchmark::State& state) { Redraw<orb::TPointSeries>(state, false, true); }

// Changing the data and redrawing, as a page does after a recalculation.
void BM_SetValuesAndRedraw(benchmark::State& state) {
  EnsureApplication();
  orb::TChart chart;
  chart.resize(1000, 600);
  auto* s = new orb::TFastLineSeries(&chart);
  chart.AddSeries(s);
  const auto n = static_cast<std::size_t>(state.range(0));
  std::vector<double> y(n);
  for (std::size_t i = 0; i < n; ++i) y[i] = std::sin(static_cast<double>(i) * 1e-4);
  for (auto _ : state) {
    s->SetY(y);
    chart.Draw();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace

BENCHMARK(BM_LineSortedX)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FastLineSortedX)->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LineRandomXUnordered)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PointsRandomX)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SetValuesAndRedraw)->Arg(1000000)->Unit(benchmark::kMillisecond);

ORB_BENCHMARK_MAIN();
