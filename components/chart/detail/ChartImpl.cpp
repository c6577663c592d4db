/*
 * Renders a chart on QCustomPlot. The constructor replaces the library's default layout with a
 * column of title, legend and plot elements, and adds three drawing layerables for background,
 * series and tools. Before every replot, Prepare runs the series hooks, collects legend entries,
 * copies axis settings to the QCustomPlot axes, lays out and computes axis ranges, in that order.
 * PlotWidget forwards mouse events to MousePress, MouseMove and MouseRelease, which share the drag
 * state (tool grab, zoom rectangle or pan). Failures while drawing are caught, and each distinct
 * message is logged once.
 */
#include "components/chart/detail/ChartImpl.h"

#include <QFontMetrics>
#include <algorithm>
#include <cmath>
#include <limits>

#include "components/chart/ChartGeometry.h"
#include "numeric/MathCore.h"

namespace orb::detail {

namespace {

// OtherSide moves the axis to the opposite edge, so akLeft with OtherSide gives atRight; other
// kinds choose their edge by orientation.
QCPAxis::AxisType QcpType(const TChartAxis& a) {
  const bool other = a.OtherSide();
  switch (a.Kind()) {
    case akBottom:
      return other ? QCPAxis::atTop : QCPAxis::atBottom;
    case akTop:
      return other ? QCPAxis::atBottom : QCPAxis::atTop;
    case akLeft:
      return other ? QCPAxis::atRight : QCPAxis::atLeft;
    case akRight:
      return other ? QCPAxis::atLeft : QCPAxis::atRight;
    default:
      if (a.Horizontal()) return other ? QCPAxis::atTop : QCPAxis::atBottom;
      return other ? QCPAxis::atRight : QCPAxis::atLeft;
  }
}

// Undoes pixel = a + b·t, where t is the value, or its natural log on a log axis. With a=10, b=2
// and px=30, t is 10, or e^10 on a log axis.
double Inverse(const TAxisMapper& m, double px) {
  const double v = (px - m.a) / m.b;
  return m.log ? std::exp(v) : v;
}

}  // namespace

// ---- widgets and layerables

void PlotWidget::mousePressEvent(QMouseEvent* e) { impl_->MousePress(e); }
void PlotWidget::mouseMoveEvent(QMouseEvent* e) { impl_->MouseMove(e); }
void PlotWidget::mouseReleaseEvent(QMouseEvent* e) { impl_->MouseRelease(e); }

// The base class paints its layer buffers first, so the zoom rectangle lands on top without a
// replot.
void PlotWidget::paintEvent(QPaintEvent* e) {
  QCustomPlot::paintEvent(e);
  QPainter p(this);
  impl_->PaintOverlay(p);
}

void DrawLayerable::draw(QCPPainter* painter) { (impl_->*fn_)(*painter); }

// One font height per text line, plus 6 pixels of padding and the shadow offset. Two lines of a
// 15-pixel font with shadow 2 give 30+6+2=38. A hidden title gives 0, so its layout row collapses.
int TitleElement::Height() const {
  if (!title_->Shows()) return 0;
  const QFontMetrics fm(title_->Font().Font());
  return static_cast<int>(title_->Text().size()) * fm.height() + 6 + title_->ShadowSize();
}

// Minimum and maximum heights are equal, which pins the row to Height while leaving the width
// free.
QSize TitleElement::minimumOuterSizeHint() const { return {0, Height()}; }
QSize TitleElement::maximumOuterSizeHint() const { return {QWIDGETSIZE_MAX, Height()}; }

void TitleElement::draw(QCPPainter* painter) {
  if (!title_->Shows()) return;
  const QFont font = title_->Font().Font();
  const QFontMetrics fm(font);
  painter->setFont(font);
  // Insets of 4 left and right and 3 at the top sit inside the padding that Height reserves.
  QRect line(mRect.left() + 4, mRect.top() + 3, mRect.width() - 8, fm.height());
  // Only the horizontal part of the alignment is kept. TextDontClip lets a line wider than the
  // element run past it.
  const int flags = static_cast<int>(title_->Alignment() & Qt::AlignHorizontal_Mask) |
                    Qt::AlignVCenter | Qt::TextDontClip;
  const int s = title_->ShadowSize();
  for (const QString& text : title_->Text()) {
    // The shadow goes first, offset by s pixels, so the text is painted over it.
    if (s > 0) {
      painter->setPen(title_->ShadowColor());
      painter->drawText(line.translated(s, s), flags, text);
    }
    painter->setPen(title_->Font().Color());
    painter->drawText(line, flags, text);
    line.translate(0, fm.height());
  }
}

// Only the element whose side matches the legend's alignment takes space, and only when there are
// entries.
bool LegendElement::InUse() const {
  return impl_->chart->Legend().Visible() && impl_->chart->Legend().Alignment() == side_ &&
         !impl_->legend.empty();
}

namespace {
constexpr int kSymbolWidth = 18;
constexpr int kPad = 4;
constexpr int kGap = 8;  // between the legend and the plot

// cells and box are relative to the box's top-left corner; textLeft is where text starts inside a
// cell, after the symbol.
struct LegendGeometry {
  int rowHeight, textLeft;
  std::vector<QRect> cells;  // one per entry, relative to the box
  QSize box;
};

// Vertical legends stack one entry per row; horizontal ones flow left to right and wrap. With
// maxWidth 200 and entries 80 wide, x goes 4, then 96; the third needs 188+80+4>200, so it wraps
// to x=4 on the next row, and the width is 180.
LegendGeometry LayOut(const std::vector<LegendEntry>& entries, const QFont& font, bool vertical,
                      int maxWidth) {
  LegendGeometry g;
  const QFontMetrics fm(font);
  g.rowHeight = fm.height() + 2;
  g.textLeft = kSymbolWidth + 4;
  int x = kPad, y = kPad, width = 0;
  for (const LegendEntry& e : entries) {
    const int w = g.textLeft + fm.horizontalAdvance(e.text);
    if (vertical) {
      g.cells.emplace_back(kPad, y, w, g.rowHeight);
      y += g.rowHeight;
      width = std::max(width, kPad + w + kPad);
    } else {
      // Because of x > kPad, the first entry of a row is placed even when it is wider than
      // maxWidth, so a row is never empty.
      if (x > kPad && x + w + kPad > maxWidth) x = kPad, y += g.rowHeight;
      g.cells.emplace_back(x, y, w, g.rowHeight);
      x += w + 12;
      width = std::max(width, x - 12 + kPad);
    }
  }
  // In vertical mode y is already past the last row; in horizontal mode it is the last row's top,
  // so one row height is added.
  g.box = QSize(width, (vertical ? y : y + g.rowHeight) + kPad);
  return g;
}
}  // namespace

// Vertical legends get a gap on both sides and horizontal ones one gap toward the plot. The width
// limit matches the one draw uses, so both lay out the same cells.
QSize LegendElement::Extent() const {
  if (!InUse()) return {0, 0};
  const bool vertical = side_ == laLeft || side_ == laRight;
  const LegendGeometry g = LayOut(impl_->legend, impl_->chart->Legend().Font().Font(), vertical,
                                  impl_->plot->viewport().width() - 2 * kGap);
  return vertical ? QSize(g.box.width() + 2 * kGap, g.box.height())
                  : QSize(g.box.width(), g.box.height() + kGap);
}

// Only the dimension across the side is fixed; the other stays free.
QSize LegendElement::minimumOuterSizeHint() const {
  const QSize e = Extent();
  return side_ == laLeft || side_ == laRight ? QSize(e.width(), 0) : QSize(0, e.height());
}

QSize LegendElement::maximumOuterSizeHint() const {
  const QSize e = Extent();
  return side_ == laLeft || side_ == laRight ? QSize(e.width(), QWIDGETSIZE_MAX)
                                             : QSize(QWIDGETSIZE_MAX, e.height());
}

void LegendElement::draw(QCPPainter* painter) {
  if (!InUse()) return;
  TChartLegend& legend = impl_->chart->Legend();
  const bool vertical = side_ == laLeft || side_ == laRight;
  const QFont font = legend.Font().Font();
  const LegendGeometry g =
      LayOut(impl_->legend, font, vertical, impl_->plot->viewport().width() - 2 * kGap);
  // Side legends are centred vertically after the gap. A top legend sits at the element's top with
  // the gap below; a bottom one has the gap above.
  QPoint origin;
  if (vertical)
    origin = QPoint(mRect.left() + kGap, mRect.center().y() - g.box.height() / 2);
  else
    origin = QPoint(mRect.center().x() - g.box.width() / 2,
                    side_ == laTop ? mRect.top() : mRect.top() + kGap);
  const QRect box(origin, g.box);
  if (!legend.Transparent()) painter->fillRect(box, legend.Color());
  if (legend.Frame().Draws()) {
    painter->setPen(legend.Frame().ToQPen());
    painter->setBrush(Qt::NoBrush);
    // Shrinking by one pixel keeps the frame's right and bottom edges inside the filled box.
    painter->drawRect(box.adjusted(0, 0, -1, -1));
  }
  painter->setFont(font);
  for (std::size_t i = 0; i < impl_->legend.size(); ++i) {
    const LegendEntry& e = impl_->legend[i];
    const QRect cell = g.cells[i].translated(origin);
    const QRect symbol(cell.left(), cell.top() + 3, kSymbolWidth, cell.height() - 6);
    // The painter state is saved around the series' symbol so that its pen and brush changes don't
    // reach the text.
    painter->save();
    e.series->DrawLegendSymbol(*painter, symbol, e.item);
    painter->restore();
    painter->setPen(legend.Font().Color());
    painter->drawText(
        QRect(cell.left() + g.textLeft, cell.top(), cell.width() - g.textLeft, cell.height()),
        Qt::AlignLeft | Qt::AlignVCenter, e.text);
  }
}

// ---- the implementation

ChartImpl::ChartImpl(TChart* c) : chart(c) {
  // The plot is a child covering the whole chart. Its background is transparent because
  // DrawBackground paints it.
  plot = new PlotWidget(c, this);
  plot->setGeometry(c->rect());
  plot->setBackground(Qt::NoBrush);
  rect = plot->axisRect();
  // The default axes go; RebuildAxis adds one for each bound chart axis.
  for (QCPAxis* a : rect->axes()) rect->removeAxis(a);
  if (plot->legend) plot->legend->setVisible(false);

  QCPLayoutGrid* outer = plot->plotLayout();
  // The axis rect is taken out of the default grid, and simplify drops the emptied cell, before
  // the grid is rebuilt.
  outer->take(rect);
  outer->simplify();
  outer->setRowSpacing(0);
  // Rows run title, subtitle, top legend, middle, bottom legend, subfoot, foot. This array order
  // fills titles so that titles[2] is the subfoot and titles[3] the foot.
  TChartTitle* blocks[4] = {&c->Title(), &c->SubTitle(), &c->SubFoot(), &c->Foot()};
  for (int i = 0; i < 4; ++i) titles[i] = new TitleElement(plot, blocks[i]);
  // legends is indexed by alignment value, so these four values must lie in 0..3.
  for (TLegendAlignment side : {laLeft, laRight, laTop, laBottom})
    legends[side] = new LegendElement(plot, this, side);
  // The middle row holds the left legend, the axis rect and the right legend.
  auto* middle = new QCPLayoutGrid;
  middle->setColumnSpacing(0);
  outer->addElement(0, 0, titles[0]);
  outer->addElement(1, 0, titles[1]);
  outer->addElement(2, 0, legends[laTop]);
  outer->addElement(3, 0, middle);
  outer->addElement(4, 0, legends[laBottom]);
  outer->addElement(5, 0, titles[2]);
  outer->addElement(6, 0, titles[3]);
  middle->addElement(0, 0, legends[laLeft]);
  middle->addElement(0, 1, rect);
  middle->addElement(0, 2, legends[laRight]);
  for (auto* e : titles) e->setLayer(QStringLiteral("legend"));
  for (auto* e : legends) e->setLayer(QStringLiteral("legend"));

  // The tools layer sits above the overlay layer and has its own paint buffer.
  plot->addLayer(QStringLiteral("tools"), plot->layer(QStringLiteral("overlay")),
                 QCustomPlot::limAbove);
  plot->layer(QStringLiteral("tools"))->setMode(QCPLayer::lmBuffered);
  // The background draws under everything, series on the main layer, and tools plus the after-draw
  // hook on top.
  new DrawLayerable(plot, QStringLiteral("background"), this, &ChartImpl::DrawBackground);
  new DrawLayerable(plot, QStringLiteral("main"), this, &ChartImpl::DrawSeries);
  new DrawLayerable(plot, QStringLiteral("tools"), this, &ChartImpl::DrawTools);

  // Prepare runs before each replot, so ranges, legend and layout are current when the layers
  // draw.
  QObject::connect(plot, &QCustomPlot::beforeReplot, plot, [this] {
    replotting = true;
    Prepare();
  });
  QObject::connect(plot, &QCustomPlot::afterReplot, plot, [this] { replotting = false; });
}

// Bindings outlive the plot's axes only briefly. Clearing each axis' pointer keeps a chart axis
// that outlives this object from reaching a freed binding.
ChartImpl::~ChartImpl() {
  // The plot's layerables call back into this object; they go first.
  delete plot;
  plot = nullptr;
  for (auto& b : bindings) b->axis->binding_ = nullptr;
}

// The implementation owns the binding; the axis keeps only a raw pointer to it.
void ChartImpl::BindAxis(TChartAxis* axis) {
  auto b = std::make_unique<AxisBinding>();
  b->axis = axis;
  b->impl = this;
  axis->binding_ = b.get();
  bindings.push_back(std::move(b));
  RebuildAxis(axis);
}

// Depth axes and unbound axes get no QCustomPlot axis. A rebuilt axis keeps the previous range
// until the next ComputeRanges.
void ChartImpl::RebuildAxis(TChartAxis* axis) {
  AxisBinding* b = axis->binding_;
  if (!b || axis->IsDepth()) return;
  std::optional<QCPRange> range;
  if (b->qcp) {
    range = b->qcp->range();
    // removeAxis also deletes the old QCPAxis, so b->qcp is reset at once.
    rect->removeAxis(b->qcp);
    b->qcp = nullptr;
  }
  const QCPAxis::AxisType type = QcpType(*axis);
  auto* q = new ChartQcpAxis(rect, type, b);
  rect->addAxis(type, q);
  q->setTicker(QSharedPointer<QCPAxisTicker>(new ChartTicker(b)));
  q->setNumberFormat(QStringLiteral("g"));
  // Axes are drawn over the series, their grids under them.
  q->setLayer(QStringLiteral("axes"));
  q->grid()->setLayer(QStringLiteral("grid"));
  q->setTickLength(0, 4);
  q->setSubTickLength(0, 2);
  q->setLabelPadding(4);
  q->grid()->setSubGridVisible(false);
  q->grid()->setZeroLinePen(Qt::NoPen);
  if (range) q->setRange(*range);
  b->qcp = q;
}

void ChartImpl::UnbindAxis(TChartAxis* axis) {
  AxisBinding* b = axis->binding_;
  if (!b) return;
  if (b->qcp) rect->removeAxis(b->qcp);
  axis->binding_ = nullptr;
  bindings.erase(
      std::remove_if(bindings.begin(), bindings.end(),
                     [b](const std::unique_ptr<AxisBinding>& p) { return p.get() == b; }),
      bindings.end());
}

// Before the first layout the rect may be 0 pixels long; the widget size minus 80, at least 100,
// stands in. A 500-pixel-wide widget gives 420.
double ChartImpl::AxisLength(const AxisBinding& b) const {
  const int len = b.axis->Horizontal() ? rect->width() : rect->height();
  if (len > 0) return len;
  return b.axis->Horizontal() ? std::max(100, plot->width() - 80)
                              : std::max(100, plot->height() - 80);
}

void ChartImpl::ReportDrawingError(const char* where, const std::exception& error) {
  std::string key = std::string(where) + ": " + error.what();
  // A where/message pair already in the set returns here, so a repeating failure is logged once.
  if (!reportedErrors.insert(key).second) return;
  qWarning("Chart %s: %s failed: %s", qPrintable(chart->objectName()), where, error.what());
}

void ChartImpl::Prepare() {
  // Guards against re-entry, since geometry changes made here can request another replot.
  if (preparing) return;
  preparing = true;
  if (plot->size() != chart->size()) plot->setGeometry(chart->rect());
  // While exporting, the viewport is left at the export size.
  if (plot->viewport() != plot->rect() && !exporting) plot->setViewport(plot->rect());
  for (TChartSeries* s : chart->series_) {
    if (!s->Active()) continue;
    try {
      s->EnsureValid();
      s->DoBeforeDrawChart();
    } catch (const std::exception& e) {
      ReportDrawingError("preparing a series", e);
    }
  }
  CollectLegend();
  SyncAxes();
  // The layout must come before ComputeRanges, which reads the axis rect's pixel length through
  // AxisLength.
  plot->LayoutNow();  // for the pixel sizes the ranges depend on
  ComputeRanges();
  preparing = false;
  // This runs after preparing is cleared because updateGeometry can start a new layout pass.
  NoteMinimumSize();
}

// Titles, labels and legend decide the least size that shows them, and the
// labels follow the size; the chart's layout learns of every change.
void ChartImpl::NoteMinimumSize() {
  // updateGeometry is called only on a change, so repeated prepares don't keep relaying out the
  // parent.
  if (const QSize least = chart->minimumSizeHint(); least != minimumShown) {
    minimumShown = least;
    chart->updateGeometry();
  }
}

void ChartImpl::CollectLegend() {
  legend.clear();
  for (TChartSeries* s : chart->series_) {
    if (!s->Active() || !s->ShowInLegend()) continue;
    // A negative count means one entry for the series itself (item -1), titled SeriesN when it has
    // no title; otherwise there is one entry per item.
    const int n = s->CountLegendItems();
    if (n < 0) {
      QString t = s->Title();
      if (t.isEmpty()) t = QStringLiteral("Series%1").arg(chart->SeriesIndex(s) + 1);
      legend.push_back({s, -1, t});
    } else {
      for (int i = 0; i < n; ++i) legend.push_back({s, i, s->LegendItemText(i)});
    }
  }
}

void ChartImpl::SyncAxes() {
  for (auto& up : bindings) {
    AxisBinding& b = *up;
    TChartAxis& a = *b.axis;
    if (!b.qcp) continue;
    // The bottom, left and custom axes always count as used; others do only if an active series or
    // active axis tool refers to them. An unused axis stays hidden even when Visible.
    bool used = a.Kind() == akBottom || a.Kind() == akLeft || a.IsCustom();
    if (!used) {
      for (TChartSeries* s : chart->series_)
        if (s->Active() && s->UsesAxis(&a)) used = true;
      for (TChartTool* t : chart->tools_)
        if (auto* at = qobject_cast<TChartAxisTool*>(t); at && at->Active() && at->Axis() == &a)
          used = true;
    }
    b.shown = a.Visible() && used;
    QCPAxis& q = *b.qcp;
    q.setVisible(b.shown);
    q.setLabel(a.Title().Visible() ? a.Title().Caption() : QString());
    q.setLabelFont(a.Title().Font().Font());
    q.setLabelColor(a.Title().Font().Color());
    q.setTickLabels(a.Labels().Visible());
    q.setTickLabelFont(a.Labels().Font().Font());
    q.setTickLabelColor(a.Labels().Font().Color());
    const QPen pen = a.AxisPen().ToQPen();
    q.setBasePen(pen);
    q.setTickPen(pen);
    q.setSubTickPen(pen);
    q.grid()->setVisible(b.shown && a.Grid().Draws());
    q.grid()->setPen(a.Grid().ToQPen());
    q.setScaleType(a.Logarithmic() ? QCPAxis::stLogarithmic : QCPAxis::stLinear);
    q.setRangeReversed(a.Inverted());
  }
}

// The automatic range spans the finite data minima and maxima of the active series on the axis.
// Margins take the largest of the axis offsets and each series' extent margins.
void ChartImpl::ComputeRanges() {
  for (auto& up : bindings) {
    AxisBinding& b = *up;
    TChartAxis& a = *b.axis;
    if (!b.qcp) continue;
    const bool horiz = a.Horizontal();
    const bool log = a.Logarithmic();
    double lo = NaN, hi = NaN, minPos = NaN;
    int marginLo = a.MinimumOffset(), marginHi = a.MaximumOffset();
    for (TChartSeries* s : chart->series_) {
      if (!s->Active() || !s->UsesAxis(&a)) continue;
      const double mn = horiz ? s->MinXValue() : s->MinYValue();
      const double mx = horiz ? s->MaxXValue() : s->MaxYValue();
      if (std::isfinite(mn)) lo = std::isnan(lo) ? mn : std::min(lo, mn);
      if (std::isfinite(mx)) hi = std::isnan(hi) ? mx : std::max(hi, mx);
      if (log) {
        const double p = horiz ? s->MinPositiveXValue() : s->MinPositiveYValue();
        if (std::isfinite(p) && p > 0) minPos = std::isnan(minPos) ? p : std::min(minPos, p);
      }
      int l = 0, h = 0;
      s->ExtentMargins(horiz, l, h);
      marginLo = std::max(marginLo, l);
      marginHi = std::max(marginHi, h);
    }
    double autoLo = lo, autoHi = hi;
    // On a log axis, a lowest value of zero or below is replaced by the smallest positive value.
    if (log && !(autoLo > 0)) autoLo = minPos;
    // No data, or reversed limits, fall back to 0..1, or 1..10 on a log axis.
    if (!std::isfinite(autoLo) || !std::isfinite(autoHi) || autoLo > autoHi) {
      autoLo = log ? 1 : 0;
      autoHi = log ? 10 : 1;
    } else {
      // The data keep len - lo - hi pixels; the margins get the rest.
      const TAxisRange room = RangeWithRoom(autoLo, autoHi, log, AxisLength(b), marginLo, marginHi);
      autoLo = room.lower, autoHi = room.upper;
    }
    // Only limits marked automatic are overwritten; a zoom or pan view then overrides both.
    if (a.autoMin_) a.min_ = autoLo;
    if (a.autoMax_) a.max_ = autoHi;
    double useLo = a.min_, useHi = a.max_;
    if (b.view) useLo = b.view->lower, useHi = b.view->upper;
    const double mag = std::max(std::fabs(useLo), std::fabs(useHi));
    // The power of two keeps scaling exact and puts the largest magnitude in [2^700, 2^701), about
    // 5e210 to 1e211. For 1e300, ilogb is 996 and the scale is 2^-296.
    b.scale =
        !log && std::isfinite(mag) && mag > 1e249 ? std::ldexp(1.0, 700 - std::ilogb(mag)) : 1;
    const TAxisRange sane = SanitizeAxisRange(useLo * b.scale, useHi * b.scale, log);
    b.qcp->setRange(QCPRange(sane.lower, sane.upper));
    // The effective limits are stored back in axis values, undoing the scale.
    a.effMin_ = sane.lower / b.scale;
    a.effMax_ = sane.upper / b.scale;
  }
}

// ---- drawing

void ChartImpl::DrawBackground(QCPPainter& p) {
  const QRect vp = plot->viewport();
  if (chart->Gradient().Visible())
    p.fillRect(vp, chart->Gradient().ToQBrush(vp, chart->Color()));
  else
    p.fillRect(vp, chart->Color());
  // BackColor fills only the plot area, over the chart colour or gradient.
  if (chart->BackColor().isValid()) p.fillRect(rect->rect(), chart->BackColor());
  if (chart->Border()) {
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(vp.adjusted(0, 0, -1, -1));
  }
}

void ChartImpl::DrawSeries(QCPPainter& p) {
  TChartCanvas canvas(p, *chart, rect->rect());
  for (TChartSeries* s : chart->series_) {
    if (!s->Active()) continue;
    p.save();
    try {
      // Only the values are clipped; marks and the after-values hook draw unclipped, so labels may
      // extend past the plot.
      canvas.ClipToPlot();
      s->DrawAllValues(canvas);
      canvas.Unclip();
      s->DrawMarks(canvas);
      s->DoAfterDrawValues(canvas);
    } catch (const std::exception& e) {
      // Exceptions never leave a paint event; the next series still draws.
      ReportDrawingError("drawing a series", e);
    }
    p.restore();
  }
}

void ChartImpl::DrawTools(QCPPainter& p) {
  TChartCanvas canvas(p, *chart, rect->rect());
  for (TChartTool* t : chart->tools_) {
    if (!t->Active()) continue;
    p.save();
    try {
      t->Draw(canvas);
    } catch (const std::exception& e) {
      ReportDrawingError("drawing a tool", e);
    }
    p.restore();
  }
  p.save();
  try {
    // The hook gets the same canvas as the tools, after all of them.
    emit chart->OnAfterDraw(canvas);
  } catch (const std::exception& e) {
    ReportDrawingError("the after-draw handler", e);
  }
  p.restore();
}

void ChartImpl::PaintOverlay(QPainter& p) {
  if (drag != dragZoom) return;
  const QRect r = QRect(pressPos, currentPos).normalized();
  p.setPen(chart->ZoomPen().ToQPen());
  // The grey colour is passed to ToQBrush alongside the zoom brush.
  p.setBrush(chart->ZoomBrush().ToQBrush(QColor(0xC0, 0xC0, 0xC0)));
  p.drawRect(r);
}

// ---- mouse

void ChartImpl::MousePress(QMouseEvent* e) {
  pressPos = currentPos = e->position().toPoint();
  pressButton = e->button();
  panMoved = false;
  const auto& tools = chart->tools_;
  // Tools are asked from last to first, and the first that accepts the press grabs all further
  // moves and the release.
  for (auto it = tools.rbegin(); it != tools.rend(); ++it) {
    if ((*it)->Active() && (*it)->MouseDown(*e)) {
      drag = dragTool;
      grabbed = *it;
      e->accept();
      return;
    }
  }
  const bool inPlot = rect->rect().contains(pressPos);
  const bool left = e->button() == Qt::LeftButton;
  if (left && chart->MouseMode() == cmZoom && chart->AllowZoom() && inPlot) {
    drag = dragZoom;
  } else if (inPlot && chart->AllowPanning() != pmNone &&
             (e->button() == Qt::RightButton || (left && chart->MouseMode() == cmMove))) {
    // Each bound axis' mapper and range are captured at the press, so every move shifts from that
    // state rather than adding up steps.
    drag = dragPan;
    panFrom.clear();
    panRanges.clear();
    for (auto& b : bindings)
      if (b->qcp) {
        panFrom.emplace_back(b.get(), b->axis->Mapper());
        panRanges.push_back(b->DataRange());
      }
  } else {
    drag = dragNone;
  }
  e->accept();
}

// Each allowed axis maps its captured range ends to pixels, subtracts the drag offset and maps
// back. With a=0 and b=2, range 10..20 is pixels 20..40; dx=10 gives 10..30, which is 5..15.
void ChartImpl::ShiftView(const std::vector<std::pair<AxisBinding*, TAxisMapper>>& from,
                          const std::vector<QCPRange>& ranges, int dx, int dy) {
  const TPanningMode mode = chart->AllowPanning();
  for (std::size_t i = 0; i < from.size(); ++i) {
    AxisBinding* b = from[i].first;
    const TAxisMapper& m = from[i].second;
    if (!m.valid) continue;
    const bool horiz = b->axis->Horizontal();
    if (horiz && !(mode == pmHorizontal || mode == pmBoth)) continue;
    if (!horiz && !(mode == pmVertical || mode == pmBoth)) continue;
    const int d = horiz ? dx : dy;
    const double lo = Inverse(m, m.Map(ranges[i].lower) - d);
    const double hi = Inverse(m, m.Map(ranges[i].upper) - d);
    // min/max keeps the view ordered whatever the sign of b; non-finite or zero-width results
    // leave the view unchanged.
    if (std::isfinite(lo) && std::isfinite(hi) && lo != hi)
      b->view = QCPRange(std::min(lo, hi), std::max(lo, hi));
  }
}

void ChartImpl::MouseMove(QMouseEvent* e) {
  currentPos = e->position().toPoint();
  switch (drag) {
    case dragTool:
      if (grabbed) grabbed->MouseMove(*e);
      break;
    case dragZoom:
      // Repainting runs paintEvent, which redraws the zoom rectangle from currentPos.
      plot->update();
      break;
    case dragPan: {
      const QPoint d = currentPos - pressPos;
      if (d.manhattanLength() == 0) break;
      panMoved = true;
      ShiftView(panFrom, panRanges, d.x(), d.y());
      chart->Invalidate();
      break;
    }
    case dragNone: {
      Qt::CursorShape shape = Qt::ArrowCursor;
      bool found = false;
      for (TChartTool* t : chart->tools_)
        if (t->Active() && t->CursorAt(currentPos.x(), currentPos.y(), shape)) found = true;
      if (found)
        plot->setCursor(shape);
      else
        plot->unsetCursor();
      break;
    }
  }
  e->accept();
}

void ChartImpl::MouseRelease(QMouseEvent* e) {
  currentPos = e->position().toPoint();
  const Drag was = drag;
  drag = dragNone;
  const QPoint d = currentPos - pressPos;
  const int minPx = chart->ZoomMinimumPixels();
  // A drag is short only when both offsets are under the minimum; with 5, a move of (3,-4) is
  // short.
  const bool shortDrag = std::abs(d.x()) < minPx && std::abs(d.y()) < minPx;
  switch (was) {
    case dragTool:
      if (grabbed) grabbed->MouseUp(*e);
      grabbed = nullptr;
      break;
    case dragZoom:
      plot->update();
      if (!shortDrag) {
        // Dragging up or to the left undoes the zoom, as the host charts did.
        if (d.x() < 0 || d.y() < 0)
          chart->UndoZoom();
        else
          chart->ZoomRect(QRect(pressPos, currentPos).normalized());
        break;
      }
      // A short zoom drag is treated as a click.
      [[fallthrough]];
    case dragNone:
      if (shortDrag) {
        const auto& series = chart->series_;
        // Series are hit-tested from last to first; the first hit emits and stops the search.
        for (auto it = series.rbegin(); it != series.rend(); ++it) {
          if (!(*it)->Active()) continue;
          const int idx = (*it)->Clicked(currentPos.x(), currentPos.y());
          if (idx >= 0) {
            emit chart->OnClickSeries(*it, idx, pressButton);
            break;
          }
        }
      }
      break;
    case dragPan:
      // OnScroll fires only when the pan actually moved.
      if (panMoved) emit chart->OnScroll();
      break;
  }
  e->accept();
}

}  // namespace orb::detail
