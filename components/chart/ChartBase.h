// Small sub-objects of the chart layer: pens, brushes, fonts, gradients,
// title blocks, the legend, series marks and point markers. Each one tells its
// owner through Changed() that the chart needs repainting; an editor or a pen
// button that holds a QPointer to one edits the live object.
#pragma once

#include <QColor>
#include <QFont>
#include <QObject>
#include <QPen>
#include <QStringList>
#include <cstddef>

class QPainter;

namespace orb {

enum TGradientDirection : int { gdTopBottom, gdBottomTop, gdLeftRight, gdRightLeft };

enum TLegendAlignment : int { laLeft, laRight, laTop, laBottom };

enum TPanningMode : int { pmNone, pmHorizontal, pmVertical, pmBoth };

// Point marker shapes. psNothing draws no marker but keeps the point.
enum TSeriesPointerStyle : int {
  psRectangle,
  psCircle,
  psTriangle,
  psDownTriangle,
  psCross,
  psDiagCross,
  psStar,
  psDiamond,
  psSmallDot,
  psNothing
};

// Stores Value in Field; true when that changed it, so that a setter
// reacts (redraws, tells its owner) only to a real change.
template <class T>
bool StoreChanged(T& field, const T& value) {
  if (field == value) return false;
  field = value;
  return true;
}

class TChartPersistent : public QObject {
  Q_OBJECT
 public:
  explicit TChartPersistent(QObject* parent = nullptr) : QObject(parent) {}

 signals:
  void Changed();

 protected:
  template <class T>
  void Update(T& field, const T& value) {
    if (StoreChanged(field, value)) emit Changed();
  }
};

class TChartPen : public TChartPersistent {
  Q_OBJECT
 public:
  explicit TChartPen(QObject* parent = nullptr, const QColor& color = Qt::black, int width = 1,
                     Qt::PenStyle style = Qt::SolidLine, bool visible = true);

  bool Visible() const { return visible_; }
  void SetVisible(bool v) { Update(visible_, v); }
  QColor Color() const { return color_; }
  void SetColor(const QColor& c) { Update(color_, c); }
  int Width() const { return width_; }
  void SetWidth(int w);
  Qt::PenStyle Style() const { return style_; }
  void SetStyle(Qt::PenStyle s) { Update(style_, s); }

  // Copies every setting of Source (not its owner), as the pen setters of
  // the series do.
  void Assign(const TChartPen& Source);

  // Qt::NoPen when the pen is hidden or its style is NoPen.
  QPen ToQPen() const;
  bool Draws() const { return visible_ && style_ != Qt::NoPen; }

 private:
  bool visible_;
  QColor color_;
  int width_;
  Qt::PenStyle style_;
};

class TChartBrush : public TChartPersistent {
  Q_OBJECT
 public:
  explicit TChartBrush(QObject* parent = nullptr, const QColor& color = QColor(),
                       Qt::BrushStyle style = Qt::SolidPattern);

  // An invalid colour means "the colour of the owning series".
  QColor Color() const { return color_; }
  void SetColor(const QColor& c) { Update(color_, c); }
  Qt::BrushStyle Style() const { return style_; }
  void SetStyle(Qt::BrushStyle s) { Update(style_, s); }
  void Assign(const TChartBrush& Source);
  QBrush ToQBrush(const QColor& fallback) const;

 private:
  QColor color_;
  Qt::BrushStyle style_;
};

class TChartFont : public TChartPersistent {
  Q_OBJECT
 public:
  explicit TChartFont(QObject* parent = nullptr, const QColor& color = Qt::black);

  QFont Font() const { return font_; }
  void SetFont(const QFont& f) { Update(font_, f); }
  QColor Color() const { return color_; }
  void SetColor(const QColor& c) { Update(color_, c); }
  bool Bold() const { return font_.bold(); }
  void SetBold(bool b);
  bool Italic() const { return font_.italic(); }
  void SetItalic(bool b);
  // Point size; the application font's size until set.
  int Size() const { return font_.pointSize(); }
  void SetSize(int points);
  QString Name() const { return font_.family(); }
  void SetName(const QString& family);
  // Pixel height, as the forms' resources give font heights.
  void SetPixelHeight(int pixels);
  void Assign(const TChartFont& Source);

 private:
  QFont font_;
  QColor color_;
};

class TChartGradient : public TChartPersistent {
  Q_OBJECT
 public:
  explicit TChartGradient(QObject* parent = nullptr);

  bool Visible() const { return visible_; }
  void SetVisible(bool v) { Update(visible_, v); }
  QColor StartColor() const { return start_; }
  void SetStartColor(const QColor& c) { Update(start_, c); }
  // An invalid end colour means "the colour of the owner" (a bar's colour).
  QColor EndColor() const { return end_; }
  void SetEndColor(const QColor& c) { Update(end_, c); }
  TGradientDirection Direction() const { return direction_; }
  void SetDirection(TGradientDirection d) { Update(direction_, d); }
  void Assign(const TChartGradient& Source);
  // A brush filling Rect from the start to the end colour.
  QBrush ToQBrush(const QRectF& rect, const QColor& ownerColor = QColor()) const;

 private:
  bool visible_ = false;
  QColor start_ = Qt::white;
  QColor end_ = Qt::yellow;
  TGradientDirection direction_ = gdTopBottom;
};

// Title, subtitle, foot and subfoot: lines of text above or below the plot.
class TChartTitle : public TChartPersistent {
  Q_OBJECT
 public:
  explicit TChartTitle(QObject* parent = nullptr);

  QStringList Text() const { return text_; }
  void SetText(const QStringList& lines) { Update(text_, lines); }
  // One line of text (empty clears the block).
  void SetCaption(const QString& line);
  // Line i, growing the block with empty lines when i is beyond its end.
  void SetLine(int i, const QString& line);
  void Add(const QString& line);
  void Clear() { SetText({}); }
  bool Visible() const { return visible_; }
  void SetVisible(bool v) { Update(visible_, v); }
  TChartFont& Font() { return *font_; }
  const TChartFont& Font() const { return *font_; }
  Qt::Alignment Alignment() const { return alignment_; }
  void SetAlignment(Qt::Alignment a) { Update(alignment_, a); }
  QColor ShadowColor() const { return shadowColor_; }
  void SetShadowColor(const QColor& c) { Update(shadowColor_, c); }
  // Offset of the shadow in pixels; 0 draws none.
  int ShadowSize() const { return shadowSize_; }
  void SetShadowSize(int s) { Update(shadowSize_, s); }
  // Drawn when visible and holding at least one non-empty line.
  bool Shows() const;

 private:
  QStringList text_;
  bool visible_ = true;
  TChartFont* font_;
  Qt::Alignment alignment_ = Qt::AlignHCenter;
  QColor shadowColor_ = Qt::black;
  int shadowSize_ = 0;
};

class TChartLegend : public TChartPersistent {
  Q_OBJECT
 public:
  explicit TChartLegend(QObject* parent = nullptr);

  bool Visible() const { return visible_; }
  void SetVisible(bool v) { Update(visible_, v); }
  TLegendAlignment Alignment() const { return alignment_; }
  void SetAlignment(TLegendAlignment a) { Update(alignment_, a); }
  TChartFont& Font() { return *font_; }
  QColor Color() const { return color_; }
  void SetColor(const QColor& c) { Update(color_, c); }
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool t) { Update(transparent_, t); }
  TChartPen& Frame() { return *frame_; }

 private:
  bool visible_ = true;
  TLegendAlignment alignment_ = laRight;
  TChartFont* font_;
  QColor color_ = Qt::white;
  bool transparent_ = false;
  TChartPen* frame_;
};

// The value labels drawn next to the points of a series.
class TSeriesMarks : public TChartPersistent {
  Q_OBJECT
 public:
  explicit TSeriesMarks(QObject* parent = nullptr);

  bool Visible() const { return visible_; }
  void SetVisible(bool v) { Update(visible_, v); }
  TChartFont& Font() { return *font_; }
  const TChartFont& Font() const { return *font_; }
  QColor BackColor() const { return backColor_; }
  void SetBackColor(const QColor& c) { Update(backColor_, c); }
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool t) { Update(transparent_, t); }
  TChartPen& Frame() { return *frame_; }
  // The line from the point to its mark; hidden arrows keep the distance.
  TChartPen& Arrow() { return *arrow_; }
  int ArrowLength() const { return arrowLength_; }
  void SetArrowLength(int l) { Update(arrowLength_, l); }
  // Marks outside the plotting rectangle are cut off when clipped.
  bool Clip() const { return clip_; }
  void SetClip(bool c) { Update(clip_, c); }
  void Assign(const TSeriesMarks& Source);

 private:
  bool visible_ = false;
  TChartFont* font_;
  QColor backColor_ = QColor(255, 255, 225);
  bool transparent_ = false;
  TChartPen* frame_;
  TChartPen* arrow_;
  int arrowLength_ = 8;
  bool clip_ = false;
};

// The marker drawn at each point of a point, line or box series.
class TSeriesPointer : public TChartPersistent {
  Q_OBJECT
 public:
  explicit TSeriesPointer(QObject* parent = nullptr, bool visible = false);

  bool Visible() const { return visible_; }
  void SetVisible(bool v) { Update(visible_, v); }
  TSeriesPointerStyle Style() const { return style_; }
  void SetStyle(TSeriesPointerStyle s) { Update(style_, s); }
  // Half the marker's extent in pixels, so a size of 3 draws 7 pixels across.
  int HorizSize() const { return horizSize_; }
  void SetHorizSize(int s);
  int VertSize() const { return vertSize_; }
  void SetVertSize(int s);
  void SetSize(int s) {
    SetHorizSize(s);
    SetVertSize(s);
  }
  TChartBrush& Brush() { return *brush_; }
  const TChartBrush& Brush() const { return *brush_; }
  TChartPen& Pen() { return *pen_; }
  const TChartPen& Pen() const { return *pen_; }
  // Widen the automatic axis ranges so markers at the extremes stay whole.
  bool InflateMargins() const { return inflateMargins_; }
  void SetInflateMargins(bool b) { Update(inflateMargins_, b); }
  void Assign(const TSeriesPointer& Source);

  // Draws one marker centred at Center; Fill is used when the brush has no
  // colour of its own.
  void Draw(QPainter& painter, const QPointF& center, const QColor& fill) const;
  // Draws markers at many points at once with the pen and brush set up once.
  void DrawMany(QPainter& painter, const QPointF* centers, std::size_t count,
                const QColor& fill) const;

 private:
  void DrawShape(QPainter& painter, const QPointF& c) const;

  bool visible_;
  TSeriesPointerStyle style_ = psRectangle;
  int horizSize_ = 4;
  int vertSize_ = 4;
  TChartBrush* brush_;
  TChartPen* pen_;
  bool inflateMargins_ = true;
};

}  // namespace orb
