#include "components/chart/ChartGeometry.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace orb {

// Liang and Barsky (1984) parametric clipping.
bool ClipSegment(QPointF& p0, QPointF& p1, const QRectF& r) {
  const double dx = p1.x() - p0.x(), dy = p1.y() - p0.y();
  double t0 = 0, t1 = 1;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {p0.x() - r.left(), r.right() - p0.x(), p0.y() - r.top(),
                       r.bottom() - p0.y()};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0) {
      if (t > t1) return false;
      t0 = std::max(t0, t);
    } else {
      if (t < t0) return false;
      t1 = std::min(t1, t);
    }
  }
  const QPointF a(p0.x() + t0 * dx, p0.y() + t0 * dy), b(p0.x() + t1 * dx, p0.y() + t1 * dy);
  if (t0 > 0) p0 = a;
  if (t1 < 1) p1 = b;
  return true;
}

void TColumnReducer::Add(const QPointF& p) {
  const long col = static_cast<long>(std::floor(p.x()));
  if (open_ && col == col_) {
    if (p.y() < lo_.y()) lo_ = p, loAt_ = n_;
    if (p.y() > hi_.y()) hi_ = p, hiAt_ = n_;
    last_ = p;
    ++n_;
    return;
  }
  Flush();
  open_ = true;
  col_ = col;
  first_ = lo_ = hi_ = last_ = p;
  loAt_ = hiAt_ = 0;
  n_ = 1;
}

void TColumnReducer::Flush() {
  if (!open_) return;
  out_.push_back(first_);
  if (n_ > 1) {
    const QPointF& a = loAt_ < hiAt_ ? lo_ : hi_;
    const QPointF& b = loAt_ < hiAt_ ? hi_ : lo_;
    if (a != first_) out_.push_back(a);
    if (b != first_ && b != a) out_.push_back(b);
    if (last_ != out_.back()) out_.push_back(last_);
  }
  open_ = false;
}

TAxisRange SanitizeAxisRange(double lo, double hi, bool log) {
  if (!std::isfinite(lo) || !std::isfinite(hi)) lo = log ? 1 : 0, hi = log ? 10 : 1;
  if (lo > hi) std::swap(lo, hi);
  constexpr double big = 4.9e249;
  lo = std::clamp(lo, -big, big);
  hi = std::clamp(hi, -big, big);
  if (log) {
    constexpr double tiny = 1e-249;
    if (hi <= tiny) lo = 1, hi = 10;
    if (lo <= tiny) lo = std::max(tiny, hi * 1e-3);
    if (hi / lo < 1 + 1e-9) lo /= 10, hi *= 10;
    return {lo, hi};
  }
  const double mag = std::max(std::fabs(lo), std::fabs(hi));
  if (hi - lo <= mag * 1e-12) {
    const double d = mag == 0 ? 1 : mag * 0.1;
    lo -= d, hi += d;
  }
  if (!(hi - lo > 1e-270)) lo -= 1e-270, hi += 1e-270;
  return {lo, hi};
}

}  // namespace orb
