// DrawValues and the DrawIt chart window.
#include <QCoreApplication>
#include <QDialog>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "components/ModalDialogs.h"
#include "components/OrbanumTee.h"
#include "components/UserSettings.h"
#include "components/chart/Chart.h"
#include "components/chart/StandardSeries.h"
#include "numeric/Orbanum.h"

namespace orb {

namespace {

// Reduction applies only to a series in a chart narrower than a third of the
// points; a chart of width 0 counts as 1 pixel wide.
int ReductionPoints(const TChartSeries& series, int length) {
  const TChart* chart = series.ParentChart();
  if (!chart) return 0;
  const int w = std::max(chart->width(), 1);
  return std::int64_t(w) * 3 < length ? 3 * w : 0;
}

// Writes the finite points straight into the series' lists, replacing what
// it held: x = X[j] when X is given, else X0 + j·Dx. The points keep the
// order of the vectors, so that a path or a loop is drawn as the caller
// wrote it.
void FillSeries(TChartSeries& series, const double* x, std::span<const double> y, double x0,
                double dx) {
  std::vector<double>& xs = series.XValues().Values();
  std::vector<double>& ys = series.YValues().Values();
  xs.resize(y.size());
  ys.resize(y.size());
  std::size_t i = 0;
  for (std::size_t j = 0; j < y.size(); ++j) {
    const double xj = x ? x[j] : x0 + static_cast<double>(j) * dx;
    if (!std::isfinite(y[j]) || !std::isfinite(xj)) continue;
    xs[i] = xj;
    ys[i] = y[j];
    ++i;
  }
  xs.resize(i);
  ys.resize(i);
  series.XValues().SetModified(true);
  series.YValues().SetModified(true);
  series.RefreshSeriesAsWritten();
}

// The reusable chart window.
class TDrawItForm : public QDialog {
 public:
  TDrawItForm() {
    setWindowTitle(QStringLiteral("DrawIt"));
    resize(500, 400);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    chart = new TChart(this);
    layout->addWidget(chart);
    auto s = UserSettings(QStringLiteral("Orbanum"));
    s->beginGroup(QStringLiteral("DrawIt"));
    const int left = s->value("Left", x()).toInt(), top = s->value("Top", y()).toInt();
    const int w = s->value("Width", width()).toInt(), h = s->value("Height", height()).toInt();
    move(left, top);
    resize(std::max(w, 100), std::max(h, 80));
  }

  // Every call starts from the same chart.
  void Reset() {
    chart->FreeAllSeries();
    chart->Title().Clear();
    chart->SetColor(Qt::white);
    chart->ZoomBrush().SetStyle(Qt::FDiagPattern);
    chart->ZoomBrush().SetColor(ColorFromBGR(clSilver));
    chart->ZoomPen().SetColor(Qt::black);
    layout()->activate();
  }

  TChart* chart;
  // What a complex matrix shows; the series refers to it until the next call.
  TQrm magnitudes;
};

QPointer<TDrawItForm>& Window() {
  static QPointer<TDrawItForm> window;
  return window;
}

TDrawItForm& PreparedWindow() {
  if (!Window()) {
    Window() = new TDrawItForm;
    // Freed while the widgets still stand, never by static destruction.
    if (QCoreApplication* app = QCoreApplication::instance())
      QObject::connect(app, &QCoreApplication::aboutToQuit, Window().data(), &FreeDrawItWindow);
  }
  Window()->Reset();
  return *Window();
}

void IndexAxis(TChartAxis& axis, int count) {
  axis.Title().SetCaption(QStringLiteral("Index"));
  axis.SetIncrement(1);
  // An empty object gives the range 0 .. 0, never an inverted one.
  axis.SetMinMax(0, std::max(0, count - 1));
}

}  // namespace

void DrawValues(const TVec& Y, TChartSeries& Series, bool Fast, double X0, double Dx) {
  if (Y.Complex()) ERaise("Y.Complex");
  ClearFPUExceptions();
  const int points = Fast ? ReductionPoints(Series, Y.Length()) : 0;
  if (points > 0) {
    CachedVec reduced;
    reduced->Decimate(points, Y, nullptr, nullptr, true);
    if (reduced->Length() > 0) Dx *= static_cast<double>(Y.Length()) / reduced->Length();
    FillSeries(Series, nullptr, reduced->Values(), X0, Dx);
    return;
  }
  FillSeries(Series, nullptr, Y.Values(), X0, Dx);
}

void DrawValues(const TVec& X, const TVec& Y, TChartSeries& Series, bool Fast) {
  if (X.Complex() || Y.Complex()) ERaise("X.Complex or Y.Complex");
  if (X.Length() != Y.Length()) ERaise("X.Length or Y.Length");
  ClearFPUExceptions();
  // The buckets of the reduction are runs of X, so only a graph of X (X
  // non-decreasing) can be reduced; a curve keeps all its points.
  const std::span<const double> xs = X.Values();
  const bool graph = std::is_sorted(xs.begin(), xs.end());
  const int points = Fast && graph ? ReductionPoints(Series, Y.Length()) : 0;
  if (points > 0) {
    auto [ry, rx] = TakeVecs<2>();
    ry->DecimateXY(points, Y, rx.get(), &X, Y.Length(), 0);
    FillSeries(Series, rx->Values().data(), ry->Values(), 0, 1);
    return;
  }
  FillSeries(Series, X.Values().data(), Y.Values(), 0, 1);
}

void DrawValues(const TQrm& A, TQrmGridSeries& Series) {
  if (A.Complex()) ERaise("A.Complex");
  ClearFPUExceptions();
  Series.SetMatrix(&A);
}

void DrawIt(const TQrm& A, const std::string& Caption) {
  TDrawItForm& w = PreparedWindow();
  w.setWindowTitle(Caption.empty() ? QStringLiteral("Matrix values")
                                   : QString::fromStdString(Caption));
  TChart& chart = *w.chart;
  chart.BottomAxis().SetOtherSide(true);
  IndexAxis(chart.BottomAxis(), A.Cols());
  IndexAxis(chart.LeftAxis(), A.Rows());
  chart.Legend().SetVisible(true);
  auto* series = new TQrmGridSeries(&w);
  chart.AddSeries(series);
  if (A.Complex()) {
    chart.Title().SetCaption(QStringLiteral("Magnitude"));
    w.magnitudes.Mag(A);
    DrawValues(w.magnitudes, *series);
  } else {
    chart.Title().SetCaption(QStringLiteral("Value"));
    DrawValues(A, *series);
  }
  ModalDialogs().ExecModal(w);
}

void DrawIt(const TVec& V, const std::string& Caption, bool Fast) {
  TDrawItForm& w = PreparedWindow();
  w.setWindowTitle(Caption.empty() ? QStringLiteral("Vector values")
                                   : QString::fromStdString(Caption));
  TChart& chart = *w.chart;
  chart.Legend().SetVisible(false);
  chart.BottomAxis().SetOtherSide(false);
  IndexAxis(chart.BottomAxis(), V.Length());
  chart.LeftAxis().SetAutomatic(true);
  chart.LeftAxis().Title().SetCaption(V.Complex() ? QStringLiteral("Magnitude")
                                                  : QStringLiteral("Value"));
  auto* series = new TFastLineSeries(&w);
  chart.AddSeries(series);
  if (V.Complex()) {
    CachedVec magnitudes;
    magnitudes->Mag(V);
    DrawValues(*magnitudes, *series, Fast, 0, 1);
  } else {
    DrawValues(V, *series, Fast, 0, 1);
  }
  ModalDialogs().ExecModal(w);
}

QWidget* DrawItWindow() { return Window().data(); }

void FreeDrawItWindow() { delete Window().data(); }

}  // namespace orb
