/*
 * Implements the setters, copying and painting helpers of the chart's small settings objects.
 * Setters funnel through Update or SetFont, so Changed fires only on a real change, and objects
 * that own sub-objects forward the sub-objects' Changed as their own. Each Assign copies every
 * stored setting. The pen, brush, font and gradient versions emit Changed only if something
 * differed, while the marks and pointer versions block their own signals during the copy and then
 * emit once. Pens, brushes and gradients turn their settings into Qt pens and brushes, and
 * TSeriesPointer draws markers with them.
 */
#include "components/chart/ChartBase.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace orb {

// ---- TChartPen

TChartPen::TChartPen(QObject* parent, const QColor& color, int width, Qt::PenStyle style,
                     bool visible)
    : TChartPersistent(parent),
      visible_(visible),
      color_(color),
      width_(std::max(0, width)),
      style_(style) {}

// Negative widths clamp to 0, the same rule the constructor applies.
void TChartPen::SetWidth(int w) { Update(width_, std::max(0, w)); }

void TChartPen::Assign(const TChartPen& Source) {
  // Self-assignment returns silently. The change test runs before copying, so identical settings
  // emit nothing.
  if (&Source == this) return;
  const bool changed = visible_ != Source.visible_ || color_ != Source.color_ ||
                       width_ != Source.width_ || style_ != Source.style_;
  visible_ = Source.visible_;
  color_ = Source.color_;
  width_ = Source.width_;
  style_ = Source.style_;
  if (changed) emit Changed();
}

QPen TChartPen::ToQPen() const {
  // A hidden pen and a NoPen style both map to Qt::NoPen, so callers can set the result
  // unconditionally.
  if (!Draws()) return QPen(Qt::NoPen);
  QPen pen(color_, width_, style_);
  // Wide dotted pens keep the dot pattern in pixels, as the host pens did.
  pen.setCosmetic(true);
  // Solid lines get square caps, which extend each end by half the width. Patterned lines get flat
  // caps, which do not extend a dash into the next gap.
  pen.setCapStyle(style_ == Qt::SolidLine ? Qt::SquareCap : Qt::FlatCap);
  return pen;
}

// ---- TChartBrush

TChartBrush::TChartBrush(QObject* parent, const QColor& color, Qt::BrushStyle style)
    : TChartPersistent(parent), color_(color), style_(style) {}

void TChartBrush::Assign(const TChartBrush& Source) {
  if (&Source == this) return;
  const bool changed = color_ != Source.color_ || style_ != Source.style_;
  color_ = Source.color_;
  style_ = Source.style_;
  if (changed) emit Changed();
}

QBrush TChartBrush::ToQBrush(const QColor& fallback) const {
  // NoBrush wins over any colour. An invalid colour, which is the default, takes fallback, so a
  // marker brush without its own colour fills in the colour the caller passes.
  if (style_ == Qt::NoBrush) return QBrush(Qt::NoBrush);
  return QBrush(color_.isValid() ? color_ : fallback, style_);
}

// ---- TChartFont

TChartFont::TChartFont(QObject* parent, const QColor& color)
    : TChartPersistent(parent), color_(color) {}

// Each font setter edits a copy and goes through SetFont, so a result equal to the current font
// emits nothing.
void TChartFont::SetBold(bool b) {
  QFont f = font_;
  f.setBold(b);
  SetFont(f);
}

void TChartFont::SetItalic(bool b) {
  QFont f = font_;
  f.setItalic(b);
  SetFont(f);
}

void TChartFont::SetSize(int points) {
  // Zero and negative sizes are ignored instead of being stored; SetPixelHeight keeps the same
  // rule.
  if (points <= 0) return;
  QFont f = font_;
  f.setPointSize(points);
  SetFont(f);
}

void TChartFont::SetName(const QString& family) {
  QFont f = font_;
  f.setFamily(family);
  SetFont(f);
}

void TChartFont::SetPixelHeight(int pixels) {
  if (pixels <= 0) return;
  QFont f = font_;
  f.setPixelSize(pixels);
  SetFont(f);
}

void TChartFont::Assign(const TChartFont& Source) {
  if (&Source == this) return;
  const bool changed = font_ != Source.font_ || color_ != Source.color_;
  font_ = Source.font_;
  color_ = Source.color_;
  if (changed) emit Changed();
}

// ---- TChartGradient

TChartGradient::TChartGradient(QObject* parent) : TChartPersistent(parent) {}

void TChartGradient::Assign(const TChartGradient& Source) {
  if (&Source == this) return;
  const bool changed = visible_ != Source.visible_ || start_ != Source.start_ ||
                       end_ != Source.end_ || direction_ != Source.direction_;
  visible_ = Source.visible_;
  start_ = Source.start_;
  end_ = Source.end_;
  direction_ = Source.direction_;
  if (changed) emit Changed();
}

// The top-bottom and bottom-top directions run along the left edge, and the left-right ones along
// the top. A linear gradient spreads along that axis across the whole brush area.
QBrush TChartGradient::ToQBrush(const QRectF& r, const QColor& ownerColor) const {
  QPointF from, to;
  switch (direction_) {
    case gdTopBottom:
      from = r.topLeft(), to = r.bottomLeft();
      break;
    case gdBottomTop:
      from = r.bottomLeft(), to = r.topLeft();
      break;
    case gdLeftRight:
      from = r.topLeft(), to = r.topRight();
      break;
    case gdRightLeft:
      from = r.topRight(), to = r.topLeft();
      break;
  }
  QLinearGradient g(from, to);
  g.setColorAt(0, start_);
  // An invalid end colour takes ownerColor, so a bar's gradient fades from start_ to the bar's own
  // colour.
  g.setColorAt(1, end_.isValid() ? end_ : ownerColor);
  return QBrush(g);
}

// ---- TChartTitle

TChartTitle::TChartTitle(QObject* parent)
    : TChartPersistent(parent), font_(new TChartFont(this, Qt::blue)) {
  connect(font_, &TChartPersistent::Changed, this, &TChartPersistent::Changed);
}

void TChartTitle::SetCaption(const QString& line) {
  // An empty caption clears the block to zero lines rather than one empty line, so Shows() becomes
  // false.
  SetText(line.isEmpty() ? QStringList() : QStringList{line});
}

void TChartTitle::SetLine(int i, const QString& line) {
  // Negative indices are ignored. SetLine(3, x) on a one-line block appends three empty lines and
  // then sets index 3 to x, giving four lines.
  if (i < 0) return;
  QStringList t = text_;
  while (t.size() <= i) t.append(QString());
  t[i] = line;
  SetText(t);
}

void TChartTitle::Add(const QString& line) {
  QStringList t = text_;
  t.append(line);
  SetText(t);
}

bool TChartTitle::Shows() const {
  if (!visible_) return false;
  return std::any_of(text_.begin(), text_.end(), [](const QString& s) { return !s.isEmpty(); });
}

// ---- TChartLegend

TChartLegend::TChartLegend(QObject* parent)
    : TChartPersistent(parent), font_(new TChartFont(this)), frame_(new TChartPen(this)) {
  connect(font_, &TChartPersistent::Changed, this, &TChartPersistent::Changed);
  connect(frame_, &TChartPersistent::Changed, this, &TChartPersistent::Changed);
}

// ---- TSeriesMarks

TSeriesMarks::TSeriesMarks(QObject* parent)
    : TChartPersistent(parent),
      font_(new TChartFont(this)),
      frame_(new TChartPen(this, Qt::black)),
      arrow_(new TChartPen(this, QColor(0x80, 0x80, 0x80))) {
  for (TChartPersistent* p : std::initializer_list<TChartPersistent*>{font_, frame_, arrow_})
    connect(p, &TChartPersistent::Changed, this, &TChartPersistent::Changed);
}

void TSeriesMarks::Assign(const TSeriesMarks& Source) {
  if (&Source == this) return;
  {
    // Blocking only this object silences both its own emits and those forwarded from font_, frame_
    // and arrow_ through the constructor's connections. The whole copy therefore produces a single
    // Changed.
    const QSignalBlocker block(this);
    visible_ = Source.visible_;
    font_->Assign(*Source.font_);
    backColor_ = Source.backColor_;
    transparent_ = Source.transparent_;
    frame_->Assign(*Source.frame_);
    arrow_->Assign(*Source.arrow_);
    arrowLength_ = Source.arrowLength_;
    clip_ = Source.clip_;
  }
  // This is emitted even when nothing differed, unlike the Assign of a pen, brush or font.
  emit Changed();
}

// ---- TSeriesPointer

TSeriesPointer::TSeriesPointer(QObject* parent, bool visible)
    : TChartPersistent(parent),
      visible_(visible),
      brush_(new TChartBrush(this)),
      pen_(new TChartPen(this, Qt::black)) {
  connect(brush_, &TChartPersistent::Changed, this, &TChartPersistent::Changed);
  connect(pen_, &TChartPersistent::Changed, this, &TChartPersistent::Changed);
}

void TSeriesPointer::SetHorizSize(int s) { Update(horizSize_, std::max(0, s)); }
void TSeriesPointer::SetVertSize(int s) { Update(vertSize_, std::max(0, s)); }

void TSeriesPointer::Assign(const TSeriesPointer& Source) {
  if (&Source == this) return;
  {
    // Uses the same single-signal pattern as TSeriesMarks::Assign, covering the forwarded brush
    // and pen signals.
    const QSignalBlocker block(this);
    visible_ = Source.visible_;
    style_ = Source.style_;
    horizSize_ = Source.horizSize_;
    vertSize_ = Source.vertSize_;
    brush_->Assign(*Source.brush_);
    pen_->Assign(*Source.pen_);
    inflateMargins_ = Source.inflateMargins_;
  }
  emit Changed();
}

void TSeriesPointer::DrawShape(QPainter& p, const QPointF& c) const {
  const double h = horizSize_, v = vertSize_;
  switch (style_) {
    case psRectangle:
      // h and v are half extents, so sizes of 4 give an 8 by 8 rect centred on c.
      p.drawRect(QRectF(c.x() - h, c.y() - v, 2 * h, 2 * v));
      break;
    case psCircle:
      p.drawEllipse(c, h, v);
      break;
    case psTriangle: {
      // Screen y grows downward, so c.y() - v places the apex at the top.
      const QPointF t[3] = {{c.x(), c.y() - v}, {c.x() + h, c.y() + v}, {c.x() - h, c.y() + v}};
      p.drawPolygon(t, 3);
      break;
    }
    case psDownTriangle: {
      const QPointF t[3] = {{c.x(), c.y() + v}, {c.x() + h, c.y() - v}, {c.x() - h, c.y() - v}};
      p.drawPolygon(t, 3);
      break;
    }
    case psDiamond: {
      const QPointF t[4] = {
          {c.x(), c.y() - v}, {c.x() + h, c.y()}, {c.x(), c.y() + v}, {c.x() - h, c.y()}};
      p.drawPolygon(t, 4);
      break;
    }
    case psCross:
      p.drawLine(QPointF(c.x() - h, c.y()), QPointF(c.x() + h, c.y()));
      p.drawLine(QPointF(c.x(), c.y() - v), QPointF(c.x(), c.y() + v));
      break;
    case psDiagCross:
      p.drawLine(QPointF(c.x() - h, c.y() - v), QPointF(c.x() + h, c.y() + v));
      p.drawLine(QPointF(c.x() - h, c.y() + v), QPointF(c.x() + h, c.y() - v));
      break;
    case psStar:
      p.drawLine(QPointF(c.x() - h, c.y()), QPointF(c.x() + h, c.y()));
      p.drawLine(QPointF(c.x(), c.y() - v), QPointF(c.x(), c.y() + v));
      p.drawLine(QPointF(c.x() - h, c.y() - v), QPointF(c.x() + h, c.y() + v));
      p.drawLine(QPointF(c.x() - h, c.y() + v), QPointF(c.x() + h, c.y() - v));
      break;
    case psSmallDot:
      p.drawPoint(c);
      break;
    case psNothing:
      break;
  }
}

void TSeriesPointer::Draw(QPainter& p, const QPointF& center, const QColor& fill) const {
  DrawMany(p, &center, 1, fill);
}

void TSeriesPointer::DrawMany(QPainter& p, const QPointF* centers, std::size_t count,
                              const QColor& fill) const {
  // psNothing and an empty input return before save(), so the painter state is never touched.
  if (style_ == psNothing || count == 0) return;
  p.save();
  const bool lineShape =
      style_ == psCross || style_ == psDiagCross || style_ == psStar || style_ == psSmallDot;
  if (lineShape) {
    // Line-only shapes have nothing to fill: they are stroked in the fill
    // colour with the width of the marker pen.
    QPen pen(brush_->Color().isValid() ? brush_->Color() : fill, std::max(1, pen_->Width()));
    pen.setCosmetic(true);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
  } else {
    // Filled shapes are outlined with the marker pen, which may be NoPen, and filled with the
    // brush, which falls back to fill.
    p.setPen(pen_->ToQPen());
    p.setBrush(brush_->ToQBrush(fill));
  }
  // Pen and brush are set once for all centres, and restore() gives the caller back its painter
  // state.
  for (std::size_t i = 0; i < count; ++i) DrawShape(p, centers[i]);
  p.restore();
}

}  // namespace orb
