/*
 * Builds the data for probability plots. Each routine returns the data sorted ascending as one
 * axis and, as the other, the matching theoretical quantiles (normal, Weibull) or the second
 * sample's sorted values. It also returns the ends, at the smallest and largest data value, of a
 * reference line through the two quartile points. Data checks raise their own texts, and later
 * failures come behind the routine's name.
 */
#include "statistics/ProbabilityPlots.h"

#include <cmath>

#include "numeric/Probabilities.h"
#include "statistics/Descriptive.h"
#include "statistics/StatError.h"

namespace orb {

namespace {

// Draw := Src, ascending unless the caller says it is sorted already.
void PlotCopy(const TVec& Src, TVec& Draw, bool Sorted) {
  Draw.Copy(Src);
  // With Sorted true the order is taken as given, so X0 and X1 are the extremes only if the
  // caller's data really is ascending.
  if (!Sorted) Draw.SortAscend();
}

struct Quartiles {
  double q1, q3;
};

Quartiles QuartilesOf(const TVec& V) { return {Percentile(V, 0.25), Percentile(V, 0.75)}; }

// The values at X0 and X1 of the line through (Qx.q1, Qy.q1) and (Qx.q3,
// Qy.q3), formed through the midpoint of the two quartile points.
void LineEnds(Quartiles Qx, Quartiles Qy, double X0, double X1, double& Y0, double& Y1) {
  // The slope joins the first and third quartile points. The line is then anchored at their
  // midpoint, which lies on that same line.
  const double b = (Qy.q3 - Qy.q1) / (Qx.q3 - Qx.q1);
  const double mx = (Qx.q1 + Qx.q3) / 2, my = (Qy.q1 + Qy.q3) / 2;
  Y0 = my + b * (X0 - mx);
  Y1 = my + b * (X1 - mx);
}

// For n = 4 the positions are 0.125, 0.375, 0.625 and 0.875. They never reach 0 or 1, so the
// inverse normal CDF and the Weibull logarithms stay finite.
double PlotPosition(int i, int n) { return (i + 0.5) / n; }

}  // namespace

void StatNormalPlot(const TVec& Data, TVec& XDraw, TVec& YDraw, double& X0, double& X1, double& Y0,
                    double& Y1, bool Sorted) {
  if (Data.Complex()) ERaise("StatNormalPlot: (Data.Complex)");
  if (Data.Length() < 1) ERaise("StatNormalPlot: Data.Length < 1");
  PlotCopy(Data, XDraw, Sorted);
  const int n = XDraw.Length();
  YDraw.Size(n, false);
  X0 = XDraw[0];
  X1 = XDraw[n - 1];
  Rethrow("StatNormalPlot", [&] {
    const std::span<double> y = YDraw.Values();
    for (int i = 0; i < n; ++i) y[static_cast<std::size_t>(i)] = NormalCDFInv(PlotPosition(i, n));
    LineEnds(QuartilesOf(XDraw), QuartilesOf(YDraw), X0, X1, Y0, Y1);
  });
}

void StatQQPlot(const TVec& XData, const TVec& YData, TVec& XDraw, TVec& YDraw, double& X0,
                double& X1, double& Y0, double& Y1, bool XSorted, bool YSorted) {
  if (XData.Complex() || YData.Complex()) ERaise("StatQQPlot: (XData.Complex) or YData.Complex");
  // Equal lengths let the i-th smallest values of the two samples form one plotted pair.
  if (XData.Length() != YData.Length()) ERaise("StatQQPlot: (XData.Length <> YData.Length");
  if (XData.Length() < 1) ERaise("StatQQPlot: XData.Length < 1");
  Rethrow("StatQQPlot", [&] {
    PlotCopy(XData, XDraw, XSorted);
    PlotCopy(YData, YDraw, YSorted);
    X0 = XDraw[0];
    X1 = XDraw[XDraw.Length() - 1];
    LineEnds(QuartilesOf(XDraw), QuartilesOf(YDraw), X0, X1, Y0, Y1);
  });
}

void StatWeibullPlot(const TVec& Data, TVec& XDraw, TVec& YDraw, double& X0, double& X1, double& Y0,
                     double& Y1, bool Sorted) {
  if (Data.Complex()) ERaise("StatWeibullPlot: (Data.Complex)");
  if (Data.Length() < 1) ERaise("StatWeibullPlot: Data.Length < 1");
  Rethrow("StatWeibullPlot", [&] {
    PlotCopy(Data, XDraw, Sorted);
    const int n = XDraw.Length();
    X0 = XDraw[0];
    X1 = XDraw[n - 1];
    const Quartiles qx = QuartilesOf(XDraw);
    // The Weibull line is fitted in ln x, so its x quartiles are logged here and its ends are
    // taken at ln X0 and ln X1.
    const Quartiles lnx{std::log(qx.q1), std::log(qx.q3)};
    // ln(ln(1/(1 - p))) as ln(-log1p(-p)): 1 - p rounded would cost the
    // smallest positions of a long sample most of their digits.
    YDraw.Size(n, false);
    const std::span<double> y = YDraw.Values();
    for (int i = 0; i < n; ++i)
      y[static_cast<std::size_t>(i)] = std::log(-std::log1p(-PlotPosition(i, n)));
    const Quartiles qy = QuartilesOf(YDraw);
    LineEnds(lnx, qy, std::log(X0), std::log(X1), Y0, Y1);
  });
}

}  // namespace orb
