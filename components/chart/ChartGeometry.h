// The arithmetic of drawing a chart, free of widgets: clipping a segment to
// the plot, reducing a long line to what its pixel columns show, and a range
// that the plotting library accepts. The drawing code calls these; tests
// reach them directly.
#pragma once

#include <QPointF>
#include <QRectF>
#include <vector>

namespace orb {

// Cuts the segment P0-P1 down to its part inside R; false when no part of it
// lies inside. Drawing code clips before painting, so that a point far off
// the plot never reaches the painter as a huge coordinate.
bool ClipSegment(QPointF& p0, QPointF& p1, const QRectF& r);

// Consecutive points that fall into one pixel column are drawn as that
// column's first point, its lowest and highest point in the order they
// occur, and its last point: the polyline then covers exactly the pixels the
// full line would (the M4 reduction of Jugel et al., VLDB 2014), whatever
// the order of X, in at most four points per column visited.
class TColumnReducer {
 public:
  explicit TColumnReducer(std::vector<QPointF>& out) : out_(out) {}
  void Add(const QPointF& p);
  // Writes the open column; call after the last point.
  void Flush();

 private:
  std::vector<QPointF>& out_;
  bool open_ = false;
  long col_ = 0;
  QPointF first_, lo_, hi_, last_;
  long loAt_ = 0, hiAt_ = 0, n_ = 0;
};

struct TAxisRange {
  double lower;
  double upper;
};

// The automatic range of an axis Length pixels long over the data [Lo, Hi]
// (Lo <= Hi, both finite): RoomLo and RoomHi pixels are left between the
// data and the ends of the axis (measured in ln-units on a logarithmic
// axis, where Lo > 0). Without room, or when the room would leave the data
// fewer than 10 pixels, the data range itself.
TAxisRange RangeWithRoom(double lo, double hi, bool logarithmic, double length, int roomLo,
                         int roomHi);

// Moves the mark boxes, taken in drawing order, so that none overlaps one
// placed before it and each lies inside Bounds where it fits: a box that
// meets an earlier one goes above the boxes in its way, or below them when
// above would leave Bounds. A box larger than Bounds keeps its top-left
// corner inside.
void PlaceMarks(std::vector<QRectF>& boxes, const QRectF& bounds);

// A range the plotting library accepts (finite, ordered, not degenerate,
// within its limits of 1e250 and its relative resolution), positive on a
// logarithmic axis.
TAxisRange SanitizeAxisRange(double lo, double hi, bool logarithmic);

}  // namespace orb
