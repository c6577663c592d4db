/*
 * Widget-free drawing arithmetic: segment clipping, shrinking a polyline pixel column by pixel
 * column, padding or repairing an axis range, and spreading mark boxes apart. The free functions
 * share no state; a TColumnReducer keeps its open column between Add calls, so Flush must follow
 * the last Add.
 */
#include "components/chart/ChartGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace orb {

// Liang and Barsky (1984) parametric clipping.
bool ClipSegment(QPointF& p0, QPointF& p1, const QRectF& r) {
  const double dx = p1.x() - p0.x(), dy = p1.y() - p0.y();
  double t0 = 0, t1 = 1;
  // For each edge (left, right, top, bottom), t = q/p is where the segment meets that edge's line;
  // p < 0 means it enters there and p > 0 means it leaves.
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
  // E.g. (0,0)-(20,0) against QRectF(5,-1,5,2): t0 = 0.25 and t1 = 0.5 give (5,0)-(10,0).
  const QPointF a(p0.x() + t0 * dx, p0.y() + t0 * dy), b(p0.x() + t1 * dx, p0.y() + t1 * dy);
  if (t0 > 0) p0 = a;
  if (t1 < 1) p1 = b;
  return true;
}

void TColumnReducer::Add(const QPointF& p) {
  // Uses floor rather than truncation, so x = -0.5 falls in column -1 instead of sharing column 0.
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
    // Low and high are written in the order they occurred, so column values 5, 1, 9, 3 come out as
    // 5, 1, 9, 3; repeats of the first or previous output are skipped.
    const QPointF& a = loAt_ < hiAt_ ? lo_ : hi_;
    const QPointF& b = loAt_ < hiAt_ ? hi_ : lo_;
    if (a != first_) out_.push_back(a);
    if (b != first_ && b != a) out_.push_back(b);
    if (last_ != out_.back()) out_.push_back(last_);
  }
  open_ = false;
}

TAxisRange RangeWithRoom(double lo, double hi, bool log, double length, int roomLo, int roomHi) {
  const double inner = length - roomLo - roomHi;
  if ((roomLo <= 0 && roomHi <= 0) || !(inner >= 10) || (log && !(lo > 0))) return {lo, hi};
  const double a = log ? std::log(lo) : lo, b = log ? std::log(hi) : hi;
  // Half the range each way keeps the span finite for data near the
  // largest double.
  const double half = b * 0.5 - a * 0.5;
  const double perPixel = half / inner;
  // Room is counted in data units per pixel, 2*half/inner. With lo 0, hi 100, length 120 and room
  // 10 at each end, inner is 100 and the range becomes -10 to 110.
  const double l = a - 2 * perPixel * roomLo, h = b + 2 * perPixel * roomHi;
  // One value: the sanitiser gives it a range of its own.
  if (!(half > 0)) return {lo, hi};
  if (log) return {std::exp(l), std::exp(h)};
  return {std::isfinite(l) ? l : -std::numeric_limits<double>::max(),
          std::isfinite(h) ? h : std::numeric_limits<double>::max()};
}

void PlaceMarks(std::vector<QRectF>& boxes, const QRectF& bounds) {
  // Right and bottom are pulled in before left and top, so a box larger than Bounds ends with its
  // left and top on the edges.
  auto inside = [&bounds](QRectF& r) {
    if (r.right() > bounds.right()) r.moveRight(bounds.right());
    if (r.left() < bounds.left()) r.moveLeft(bounds.left());
    if (r.bottom() > bounds.bottom()) r.moveBottom(bounds.bottom());
    if (r.top() < bounds.top()) r.moveTop(bounds.top());
  };
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    QRectF& r = boxes[i];
    inside(r);
    const QRectF start = r;
    auto firstHit = [&](const QRectF& c) -> const QRectF* {
      for (std::size_t j = 0; j < i; ++j)
        if (c.intersects(boxes[j])) return &boxes[j];
      return nullptr;
    };
    // Upwards over every box in the way; each step passes one box, so i
    // steps suffice.
    QRectF up = start;
    for (std::size_t k = 0; k <= i; ++k) {
      const QRectF* hit = firstHit(up);
      if (!hit) break;
      up.moveBottom(hit->top() - 1);
    }
    if (!firstHit(up) && up.top() >= bounds.top()) {
      r = up;
      continue;
    }
    QRectF down = start;
    for (std::size_t k = 0; k <= i; ++k) {
      const QRectF* hit = firstHit(down);
      if (!hit) break;
      down.moveTop(hit->bottom() + 1);
    }
    if (!firstHit(down) && down.bottom() <= bounds.bottom()) r = down;
  }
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
    // A non-positive lower end goes three decades under the upper one, so 0 to 50 becomes 0.05 to
    // 50.
    if (lo <= tiny) lo = std::max(tiny, hi * 1e-3);
    if (hi / lo < 1 + 1e-9) lo /= 10, hi *= 10;
    return {lo, hi};
  }
  const double mag = std::max(std::fabs(lo), std::fabs(hi));
  // A nearly empty range widens by a tenth of its magnitude each way, so 5..5 becomes 4.5..5.5;
  // when both ends are zero it widens by one instead.
  if (hi - lo <= mag * 1e-12) {
    const double d = mag == 0 ? 1 : mag * 0.1;
    lo -= d, hi += d;
  }
  if (!(hi - lo > 1e-270)) lo -= 1e-270, hi += 1e-270;
  return {lo, hi};
}

}  // namespace orb
