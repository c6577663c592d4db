#include "components/chart/AxisTicks.h"

#include <algorithm>
#include <cmath>

namespace orb {

double NiceStep(double raw) {
  if (!(raw > 0) || !std::isfinite(raw)) return 1;
  const double mag = std::pow(10.0, std::floor(std::log10(raw)));
  const double m = raw / mag;
  const double f = m <= 1 + 1e-9 ? 1 : m <= 2 + 1e-9 ? 2 : m <= 5 + 1e-9 ? 5 : 10;
  return f * mag;
}

double NextNiceStep(double step) { return NiceStep(step * 1.000001); }

std::vector<double> StepMultiples(double lo, double hi, double step) {
  std::vector<double> ticks;
  if (!(step > 0) || !std::isfinite(step)) return ticks;
  const double first = std::ceil(lo / step - 1e-9);
  const double last = std::floor(hi / step + 1e-9);
  if (!(last >= first) || last - first > 5000) return ticks;
  ticks.reserve(static_cast<std::size_t>(last - first) + 1);
  for (double k = first; k <= last; k += 1) {
    double t = k * step;
    if (std::fabs(t) < step * 1e-9) t = 0;
    ticks.push_back(t);
  }
  return ticks;
}

bool IsNarrowLogRange(double lo, double hi) {
  if (!(lo > 0) || !(hi > lo)) return false;
  const double first = std::ceil(std::log10(lo) - 1e-9);
  const double last = std::floor(std::log10(hi) + 1e-9);
  return last - first < 1;
}

namespace {

// Whether every two neighbouring ticks lie at least half their labels'
// extents apart on a logarithmic axis of Length pixels over [Lo, Hi].
bool LabelsKeepApart(const std::vector<double>& ticks, double lo, double hi, double length,
                     const TLabelExtent& extent) {
  const double scale = length / std::log(hi / lo);
  for (std::size_t i = 1; i < ticks.size(); ++i) {
    const double gap = scale * std::log(ticks[i] / ticks[i - 1]);
    if (gap < (extent(ticks[i - 1]) + extent(ticks[i])) / 2) return false;
  }
  return true;
}

// The values m * 10^e in [Lo, Hi] for the given mantissas, in order.
std::vector<double> MantissaTicks(double lo, double hi, std::initializer_list<int> mantissas) {
  std::vector<double> ticks;
  const int e0 = static_cast<int>(std::floor(std::log10(lo))) - 1;
  const int e1 = static_cast<int>(std::ceil(std::log10(hi))) + 1;
  for (int e = e0; e <= e1; ++e) {
    const double p = std::pow(10.0, e);
    for (int m : mantissas) {
      const double t = m * p;
      if (t >= lo * (1 - 1e-12) && t <= hi * (1 + 1e-12)) ticks.push_back(t);
    }
  }
  return ticks;
}

}  // namespace

std::vector<double> NarrowLogTicks(double lo, double hi, double length,
                                   const TLabelExtent& extent) {
  std::vector<double> best;
  if (!(lo > 0) || !(hi > lo) || !std::isfinite(hi) || !(length > 0)) return best;
  auto consider = [&](std::vector<double> ticks) {
    if (ticks.size() > best.size() && LabelsKeepApart(ticks, lo, hi, length, extent))
      best = std::move(ticks);
  };
  // From fine to coarse; a finer step cannot fit where more than one label
  // per pixel would be needed.
  const double span = hi - lo;
  for (double step = NiceStep(span / std::max(1.0, length)); step <= NiceStep(span) * 10;
       step = NextNiceStep(step))
    consider(StepMultiples(lo, hi, step));
  consider(MantissaTicks(lo, hi, {1, 2, 3, 4, 5, 6, 7, 8, 9}));
  consider(MantissaTicks(lo, hi, {1, 2, 5}));
  consider(MantissaTicks(lo, hi, {1}));
  return best;
}

}  // namespace orb
