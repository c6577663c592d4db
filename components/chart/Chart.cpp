/*
 * Implements the chart widget on top of a hidden renderer held in impl_, which binds each axis to
 * a QCustomPlot axis. The titles, legend, gradient and axes are created as children of the widget.
 * Series and tools join and leave through their own SetParentChart and report their deletion back
 * through SeriesDestroyed and ToolDestroyed. Almost every change ends in Invalidate, which queues
 * one coalesced replot. Exports wrap rendering in ExportScope so that the layout suits the export
 * size, then restore the screen layout with a fresh Invalidate.
 */
#include "components/chart/Chart.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QFile>
#include <QPageLayout>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QResizeEvent>
#include <algorithm>
#include <iterator>

#include "components/chart/detail/ChartImpl.h"
#include "numeric/ByteStream.h"

namespace orb {

namespace {

// Distinct colours that read on white and on the grey and blue backgrounds
// of the pages; series that are given no colour take them in turn.
const QColor kPalette[] = {
    QColor(0xFF, 0x00, 0x00), QColor(0x00, 0x80, 0x00), QColor(0x00, 0x00, 0xFF),
    QColor(0xFF, 0xA5, 0x00), QColor(0x80, 0x00, 0x80), QColor(0x00, 0x80, 0x80),
    QColor(0x80, 0x80, 0x00), QColor(0xFF, 0x00, 0xFF), QColor(0x80, 0x00, 0x00),
    QColor(0x00, 0x00, 0x80), QColor(0x80, 0x80, 0x80), QColor(0x00, 0xC0, 0x00)};

}  // namespace

// Watch is connected before impl_ exists, which is harmless because Invalidate returns early while
// impl_ is null. The axes are therefore bound only once the renderer has been created.
TChart::TChart(QWidget* parent)
    : QWidget(parent),
      title_(new TChartTitle(this)),
      subTitle_(new TChartTitle(this)),
      foot_(new TChartTitle(this)),
      subFoot_(new TChartTitle(this)),
      legend_(new TChartLegend(this)),
      gradient_(new TChartGradient(this)),
      zoomPen_(new TChartPen(this, Qt::black)),
      zoomBrush_(new TChartBrush(this, QColor(0xC0, 0xC0, 0xC0), Qt::FDiagPattern)) {
  foot_->Font().SetColor(Qt::red);
  subFoot_->Font().SetColor(Qt::red);
  // The push order fixes the indices 0 to 4 that BottomAxis to DepthAxis use directly. Custom axes
  // are appended after them.
  axes_.push_back(new TChartAxis(this, akBottom, true));
  axes_.push_back(new TChartAxis(this, akTop, true));
  axes_.push_back(new TChartAxis(this, akLeft, false));
  axes_.push_back(new TChartAxis(this, akRight, false));
  axes_.push_back(new TChartAxis(this, akDepth, false));
  for (TChartPersistent* p : std::initializer_list<TChartPersistent*>{title_, subTitle_, foot_,
                                                                      subFoot_, legend_, gradient_})
    Watch(p);
  impl_ = std::make_unique<detail::ChartImpl>(this);
  for (TChartAxis* a : axes_) impl_->BindAxis(a);
}

// What the plot needs for its axes, labels and titles; a layout that gave
// less would cut them.
QSize TChart::minimumSizeHint() const {
  // The floor is 60 × 40 pixels, raised to whatever the plot itself asks for.
  const QSize least(60, 40);
  const QWidget* plot = impl_ ? impl_->plot : nullptr;  // its override is protected
  return plot ? plot->minimumSizeHint().expandedTo(least) : least;
}

TChart::~TChart() {
  // Series and tools are not owned, so only their back-pointers are cleared here. After that they
  // no longer call into this chart.
  for (TChartSeries* s : series_) s->chart_ = nullptr;
  for (TChartTool* t : tools_) t->chart_ = nullptr;
  series_.clear();
  tools_.clear();
  // The renderer is destroyed here, in the destructor body, while every member of the widget is
  // still alive.
  impl_.reset();
}

void TChart::Watch(TChartPersistent* part) {
  // Any change signal from a watched part queues a repaint of the whole chart.
  connect(part, &TChartPersistent::Changed, this, &TChart::Invalidate);
}

void TChart::SetColor(const QColor& c) {
  // A repaint is queued only when StoreChanged reports a new value.
  if (StoreChanged(color_, c)) Invalidate();
}

void TChart::SetBackColor(const QColor& c) {
  if (StoreChanged(backColor_, c)) Invalidate();
}

void TChart::SetBorder(bool b) {
  if (StoreChanged(border_, b)) Invalidate();
}

// ---- axes

TChartAxis* TChart::Axis(int index) const {
  // An out-of-range index returns nullptr instead of indexing the vector.
  if (index < 0 || index >= AxisCount()) return nullptr;
  return axes_[static_cast<std::size_t>(index)];
}

int TChart::AxisIndex(const TChartAxis* axis) const {
  const auto it = std::find(axes_.begin(), axes_.end(), axis);
  return it == axes_.end() ? -1 : static_cast<int>(it - axes_.begin());
}

TChartAxis* TChart::AddCustomAxis(bool horizontal) {
  auto* a = new TChartAxis(this, akCustom, horizontal);
  axes_.push_back(a);
  if (impl_) impl_->BindAxis(a);
  Invalidate();
  return a;
}

void TChart::RemoveCustomAxis(TChartAxis* axis) {
  const int index = AxisIndex(axis);
  // An unknown axis gives index -1 and is ignored as well.
  if (index < akCustom) return;  // the standard axes stay
  // A series on the removed axis falls back to the bottom or left axis. A series on a later axis
  // moves down one place to follow the erase, so one on axis 7 moves to 6 when axis 6 is removed.
  for (TChartSeries* s : series_) {
    if (s->horizAxis_ == index) s->horizAxis_ = akBottom;
    if (s->horizAxis_ > index) --s->horizAxis_;
    if (s->vertAxis_ == index) s->vertAxis_ = akLeft;
    if (s->vertAxis_ > index) --s->vertAxis_;
  }
  for (TChartTool* t : tools_)
    if (auto* at = qobject_cast<TChartAxisTool*>(t)) {
      // An axis tool on the removed axis is left with no axis (-1). A tool on a later axis shifts
      // down by one.
      if (at->AxisIndex() == index)
        at->SetAxisIndex(-1);
      else if (at->AxisIndex() > index)
        at->SetAxisIndex(at->AxisIndex() - 1);
    }
  // The axis is unbound from the renderer before it is erased and deleted, so no binding keeps a
  // pointer to it.
  if (impl_) impl_->UnbindAxis(axis);
  axes_.erase(axes_.begin() + index);
  delete axis;
  Invalidate();
}

void TChart::AxisChanged(TChartAxis* axis, bool structure) {
  // A structural change rebuilds the renderer's axis. Any other change only repaints.
  if (structure && impl_) impl_->RebuildAxis(axis);
  Invalidate();
}

// ---- series

void TChart::AddSeries(TChartSeries* series) {
  // The series registers itself through SetParentChart; this function does not touch series_.
  if (series) series->SetParentChart(this);
}

void TChart::RemoveSeries(TChartSeries* series) {
  // A series is detached only if it belongs to this chart.
  if (series && series->chart_ == this) series->SetParentChart(nullptr);
}

TChartSeries* TChart::Series(int i) const {
  if (i < 0 || i >= SeriesCount()) return nullptr;
  return series_[static_cast<std::size_t>(i)];
}

int TChart::SeriesIndex(const TChartSeries* series) const {
  const auto it = std::find(series_.begin(), series_.end(), series);
  return it == series_.end() ? -1 : static_cast<int>(it - series_.begin());
}

void TChart::FreeAllSeries() {
  // Deleting a series removes it from the list through SeriesDestroyed.
  while (!series_.empty()) delete series_.back();
  Invalidate();
}

void TChart::ExchangeSeries(int a, int b) {
  // Out-of-range or equal indices leave the order unchanged.
  if (a < 0 || b < 0 || a >= SeriesCount() || b >= SeriesCount() || a == b) return;
  std::swap(series_[static_cast<std::size_t>(a)], series_[static_cast<std::size_t>(b)]);
  Invalidate();
}

void TChart::SeriesDestroyed(TChartSeries* s) {
  // The erase-remove idiom drops every occurrence of the series from the list.
  series_.erase(std::remove(series_.begin(), series_.end(), s), series_.end());
  Invalidate();
}

// ---- tools

void TChart::AddTool(TChartTool* tool) {
  if (tool) tool->SetParentChart(this);
}

void TChart::RemoveTool(TChartTool* tool) {
  if (tool && tool->chart_ == this) tool->SetParentChart(nullptr);
}

TChartTool* TChart::Tool(int i) const {
  if (i < 0 || i >= ToolCount()) return nullptr;
  return tools_[static_cast<std::size_t>(i)];
}

void TChart::ToolDestroyed(TChartTool* t) {
  tools_.erase(std::remove(tools_.begin(), tools_.end(), t), tools_.end());
  Invalidate();
}

// ---- zoom and scroll

void TChart::ZoomRect(const QRect& r) {
  // Each bound axis maps the two rectangle edges along its direction to data and divides them by
  // the binding's scale. For vertical axes the bottom edge is used as the first point. An axis
  // whose result is not finite or has zero width keeps its view.
  if (!impl_ || r.width() <= 0 || r.height() <= 0) return;
  for (auto& b : impl_->bindings) {
    if (!b->qcp) continue;
    const bool horiz = b->axis->Horizontal();
    const double p0 = horiz ? r.left() : r.bottom();
    const double p1 = horiz ? r.right() : r.top();
    const double v0 = b->qcp->pixelToCoord(p0) / b->scale;
    const double v1 = b->qcp->pixelToCoord(p1) / b->scale;
    if (std::isfinite(v0) && std::isfinite(v1) && v0 != v1)
      b->view = QCPRange(std::min(v0, v1), std::max(v0, v1));
  }
  Invalidate();
  emit OnZoom();
}

void TChart::Scroll(int dx, int dy) {
  // Panning mode pmNone disables scrolling entirely.
  if (!impl_ || panning_ == pmNone) return;
  std::vector<std::pair<detail::AxisBinding*, TAxisMapper>> from;
  std::vector<QCPRange> ranges;
  // The mapper and data range of every bound axis are collected first, so the shift is worked out
  // from the state before it.
  for (auto& b : impl_->bindings)
    if (b->qcp) {
      from.emplace_back(b.get(), b->axis->Mapper());
      ranges.push_back(b->DataRange());
    }
  impl_->ShiftView(from, ranges, dx, dy);
  Invalidate();
  emit OnScroll();
}

void TChart::UndoZoom() {
  if (!impl_) return;
  // Clearing every view makes IsZoomed return false until the next zoom or scroll.
  for (auto& b : impl_->bindings) b->view.reset();
  Invalidate();
  emit OnUndoZoom();
}

bool TChart::IsZoomed() const {
  if (!impl_) return false;
  return std::any_of(impl_->bindings.begin(), impl_->bindings.end(),
                     [](const auto& b) { return b->view.has_value(); });
}

// ---- drawing and export

void TChart::Invalidate() {
  // Repaints requested during Prepare or a replot, or while auto repaint is off, are dropped. A
  // queued replot merges repeated requests into one.
  if (!impl_ || !autoRepaint_ || impl_->preparing || impl_->replotting) return;
  impl_->plot->replot(QCustomPlot::rpQueuedReplot);
}

void TChart::SetAutoRepaint(bool b) {
  autoRepaint_ = b;
  // Turning auto repaint back on repaints once, so the chart catches up on changes made while it
  // was off.
  if (b) Invalidate();
}

void TChart::Draw() {
  if (!impl_) return;
  // Draws synchronously. The geometry and viewport are first matched to the widget so the layout
  // fits its current size.
  impl_->plot->setGeometry(rect());
  impl_->plot->setViewport(QRect(QPoint(0, 0), size()));
  impl_->plot->replot(QCustomPlot::rpImmediateRefresh);
}

// Without a renderer the result is an empty rectangle.
QRect TChart::ChartRect() const { return impl_ ? impl_->rect->rect() : QRect(); }

namespace {
// Lays the chart out at the export size before QCustomPlot renders it, so
// that ticks and margins suit that size.
struct ExportScope {
  // The viewport is restored and the exporting flag cleared in the destructor, so this also
  // happens if rendering throws.
  detail::ChartImpl& impl;
  QRect old;
  ExportScope(detail::ChartImpl& i, int w, int h) : impl(i), old(i.plot->viewport()) {
    impl.exporting = true;
    impl.plot->setViewport(QRect(0, 0, w, h));
    impl.plot->LayoutNow();
    impl.Prepare();
  }
  ~ExportScope() {
    impl.plot->setViewport(old);
    impl.exporting = false;
  }
};
}  // namespace

QImage TChart::ToImage(int width, int height) {
  if (!impl_) return {};
  // A width or height of zero or less means the widget's size, and each dimension is at least 1.
  const int w = width > 0 ? width : std::max(1, this->width());
  const int h = height > 0 ? height : std::max(1, this->height());
  QImage image;
  {
    ExportScope scope(*impl_, w, h);
    image = impl_->plot->toPixmap(w, h).toImage();
  }
  // Once the scope has restored the screen viewport, a repaint is queued to lay the chart out for
  // the widget again.
  Invalidate();
  return image;
}

namespace {

// Exports are saved like every other file: made in memory first, then written
// beside the target and renamed over it once they are on the disk, so that a
// full disk leaves the old file and the failure is told.
bool WriteExport(const QString& fileName, const QByteArray& bytes, QString* error) {
  try {
    // Errors from writing arrive as exceptions, and their message becomes the reported reason.
    WriteFileAtomically(QFile::encodeName(fileName).toStdString(), [&](TByteStream& s) {
      s.Write(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    });
    return true;
  } catch (const std::exception& e) {
    if (error) *error = QString::fromUtf8(e.what());
    return false;
  }
}

bool Fail(QString* error, const QString& reason) {
  if (error) *error = reason;
  return false;
}

}  // namespace

bool TChart::SaveToPng(const QString& fileName, int width, int height, QString* error) {
  const QImage image = ToImage(width, height);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  // Every failure is reported with the same message: a null image, a buffer that will not open, or
  // a failed PNG encoding.
  if (image.isNull() || !buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG"))
    return Fail(error, QStringLiteral("The chart could not be drawn as a PNG image"));
  return WriteExport(fileName, bytes, error);
}

bool TChart::SaveToPdf(const QString& fileName, int width, int height, QString* error) {
  if (!impl_) return Fail(error, QStringLiteral("The chart could not be drawn as a PDF file"));
  const int w = width > 0 ? width : std::max(1, this->width());
  const int h = height > 0 ? height : std::max(1, this->height());
  QByteArray bytes;
  bool drawn = false;
  {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setCreator(QStringLiteral("Tabulon"));
    // The title's lines are joined with spaces to form the document title.
    writer.setTitle(Title().Text().join(QLatin1Char(' ')));
    // One page of exactly the export size in points, without margins.
    writer.setPageLayout(
        QPageLayout(QPageSize(QSizeF(w, h), QPageSize::Point, QString(), QPageSize::ExactMatch),
                    QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Point));
    QCPPainter painter;
    if (painter.begin(&writer)) {
      // The painter is set to vector output with no cached layers, and its pens are non-cosmetic
      // so they scale with the page.
      painter.setMode(QCPPainter::pmVectorized);
      painter.setMode(QCPPainter::pmNoCaching);
      painter.setMode(QCPPainter::pmNonCosmetic);
      // The window maps w × h logical units onto the page, so the plot draws in export pixels.
      painter.setWindow(0, 0, w, h);
      {
        ExportScope scope(*impl_, w, h);
        impl_->plot->toPainter(&painter, w, h);
      }
      // A failed end counts as a failed export, as does an empty output.
      drawn = painter.end();
    }
  }
  Invalidate();
  if (!drawn || bytes.isEmpty())
    return Fail(error, QStringLiteral("The chart could not be drawn as a PDF file"));
  return WriteExport(fileName, bytes, error);
}

void TChart::CopyToClipboard() { QApplication::clipboard()->setImage(ToImage()); }

void TChart::Print(QWidget* dialogParent) {
  if (!impl_) return;
  QPrinter printer(QPrinter::HighResolution);
  QPrintDialog dialog(&printer, dialogParent ? dialogParent : this);
  if (dialog.exec() != QDialog::Accepted) return;
  const QRectF page = printer.pageRect(QPrinter::DevicePixel);
  // The print always lays out at the widget's size. The scale takes the smaller page ratio so the
  // aspect is kept: for a 4800 × 6600 page and a 400 × 300 widget, min(12, 22) gives 12.
  const int w = std::max(1, width()), h = std::max(1, height());
  const double scale = std::min(page.width() / w, page.height() / h);
  QCPPainter painter(&printer);
  painter.setMode(QCPPainter::pmVectorized);
  painter.setMode(QCPPainter::pmNoCaching);
  painter.scale(scale, scale);
  {
    ExportScope scope(*impl_, w, h);
    impl_->plot->toPainter(&painter, w, h);
  }
  Invalidate();
}

QColor TChart::NextSeriesColor() {
  const int n = static_cast<int>(std::size(kPalette));
  // The palette index wraps modulo the 12 colours, so the 13th call returns the first colour
  // again.
  return kPalette[paletteIndex_++ % n];
}

void TChart::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  if (!impl_) return;
  // The plot is kept covering the whole widget after every resize.
  impl_->plot->setGeometry(rect());
  impl_->NoteMinimumSize();
}

}  // namespace orb
