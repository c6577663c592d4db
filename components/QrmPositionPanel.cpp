// TQrmPositionPanel of QrmComCtrls: its setters, mouse handling and painting.
#include <QMouseEvent>
#include <QPainter>

#include "components/QrmComCtrls.h"

namespace orb {

namespace {

// The host's Frame3D: Width rings, each with its top and left edges in Top
// and its bottom and right edges in Bottom, shrinking R by one per ring.
void Frame3D(QPainter& Painter, QRect& R, const QColor& Top, const QColor& Bottom, int Width) {
  // Stops once R has no width or height left, and leaves R shrunk by the rings drawn, ready for
  // the next layer. Example: a 10 by 4 rect with Width 3 gets two rings and ends 6 by 0.
  for (int i = 0; i < Width && R.width() > 0 && R.height() > 0; ++i) {
    Painter.fillRect(QRect(R.left(), R.top(), R.width(), 1), Top);
    Painter.fillRect(QRect(R.left(), R.top(), 1, R.height()), Top);
    // The bottom and right edges are drawn after the top and left ones, so the top-right and
    // bottom-left corner pixels take the Bottom colour.
    Painter.fillRect(QRect(R.left(), R.bottom(), R.width(), 1), Bottom);
    Painter.fillRect(QRect(R.right(), R.top(), 1, R.height()), Bottom);
    R.adjust(1, 1, -1, -1);
  }
}

// A lowered bevel is shadowed at the top left and lit at the bottom right, a
// raised one the other way round; a space bevel has the face colour.
void Bevel(QPainter& Painter, QRect& R, TBevelCut Cut, int Width, const QPalette& Palette,
           const QColor& Face) {
  switch (Cut) {
    // No bevel draws nothing and leaves R as it was.
    case bvNone:
      return;
    case bvLowered:
      Frame3D(Painter, R, Palette.color(QPalette::Dark), Palette.color(QPalette::Light), Width);
      return;
    case bvRaised:
      Frame3D(Painter, R, Palette.color(QPalette::Light), Palette.color(QPalette::Dark), Width);
      return;
    case bvSpace:
      Frame3D(Painter, R, Face, Face, Width);
      return;
  }
}

}  // namespace

TQrmPositionPanel::TQrmPositionPanel(QWidget* Parent) : QWidget(Parent) {
  // Starts at 185 by 15 pixels, the size sizeHint also reports.
  resize(185, 15);
  // paintEvent covers every pixel itself, because its last fillRect fills what the rings leave, so
  // Qt need not erase the background first.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

// Every setter except SetSliderSpan comes through here. The state changes, OnChangePosition fires
// even when the value stays the same, and then a repaint is queued.
void TQrmPositionPanel::MoveSlider(void (*Setter)(TSliderState&, double), double Value) {
  Setter(slider_, Value);
  emit OnChangePosition(this);
  update();
}

void TQrmPositionPanel::SetSliderMin(double Value) { MoveSlider(&orb::SetSliderMin, Value); }
void TQrmPositionPanel::SetSliderMax(double Value) { MoveSlider(&orb::SetSliderMax, Value); }
void TQrmPositionPanel::SetSliderRange(double Value) { MoveSlider(&orb::SetSliderRange, Value); }
void TQrmPositionPanel::SetSliderPosition(double Value) {
  MoveSlider(&orb::SetSliderPosition, Value);
}

// Changes the span and repaints without firing OnChangePosition.
void TQrmPositionPanel::SetSliderSpan(double Value) {
  orb::SetSliderSpan(slider_, Value);
  update();
}

void TQrmPositionPanel::SetSliderColor(TColor Value) { Restyle(sliderColor_, Value); }
void TQrmPositionPanel::SetSliderBevelInner(TBevelCut Value) { Restyle(sliderBevelInner_, Value); }
void TQrmPositionPanel::SetSliderBevelOuter(TBevelCut Value) { Restyle(sliderBevelOuter_, Value); }
void TQrmPositionPanel::SetSliderBevelWidth(int Value) {
  // A negative width becomes zero, which draws no rings.
  Restyle(sliderBevelWidth_, std::max(0, Value));
}
void TQrmPositionPanel::SetBevelOuter(TBevelCut Value) { Restyle(bevelOuter_, Value); }
void TQrmPositionPanel::SetBevelInner(TBevelCut Value) { Restyle(bevelInner_, Value); }
void TQrmPositionPanel::SetBevelWidth(int Value) { Restyle(bevelWidth_, std::max(0, Value)); }
void TQrmPositionPanel::SetBorderWidth(int Value) { Restyle(borderWidth_, std::max(0, Value)); }
void TQrmPositionPanel::SetCaption(const QString& Value) { Restyle(caption_, Value); }
void TQrmPositionPanel::SetAlignment(Qt::Alignment Value) {
  // Only the horizontal bits are kept; paintEvent always adds vertical centring.
  Restyle(alignment_, Value & Qt::AlignHorizontal_Mask);
}

QSize TQrmPositionPanel::sizeHint() const { return QSize(185, 15); }

void TQrmPositionPanel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QColor face = palette().color(QPalette::Window);
  QRect r = rect();
  // Layers run from the outside in: outer bevel, border in the face colour, inner bevel, each
  // shrinking r, and the rest is filled with the face colour.
  Bevel(painter, r, bevelOuter_, bevelWidth_, palette(), face);
  Frame3D(painter, r, face, face, borderWidth_);
  Bevel(painter, r, bevelInner_, bevelWidth_, palette(), face);
  painter.fillRect(r, face);

  // The slider is drawn only when SliderPixels yields a range. It spans the full height from the
  // top, not the inset rect, and its space rings and fill use its own colour.
  if (const auto pixels = SliderPixels(slider_, width(), sliderSpanMin_)) {
    const QColor color = ColorFromBGR(sliderColor_);
    QRect s(pixels->Left, 0, pixels->Right - pixels->Left, height());
    if (s.width() > 0) {
      Bevel(painter, s, sliderBevelOuter_, sliderBevelWidth_, palette(), color);
      Frame3D(painter, s, color, color, borderWidth_);
      Bevel(painter, s, sliderBevelInner_, sliderBevelWidth_, palette(), color);
      painter.fillRect(s, color);
    }
  }

  if (!caption_.isEmpty()) {
    painter.setPen(palette().color(QPalette::WindowText));
    painter.setFont(font());
    // The caption uses the whole rect, not the inset one, and is drawn over the slider.
    painter.drawText(rect(), int(alignment_ | Qt::AlignVCenter | Qt::TextSingleLine), caption_);
  }
}

void TQrmPositionPanel::mousePressEvent(QMouseEvent* Event) {
  QWidget::mousePressEvent(Event);
  // The panel takes its mouse input, also while it ignores it.
  Event->accept();
  // While mouse input is cancelled, a press, move or release is only accepted and does nothing
  // else.
  if (cancelMouse_) return;
  dragging_ = false;
  const auto v = SliderValueAt(slider_, Event->position().x(), width());
  // A press at an x for which SliderValueAt yields no value leaves dragging off.
  if (!v) return;
  // A press on the slider starts a drag and records the value under the pointer and the slider's
  // position. A press elsewhere makes the pressed value the new position at once.
  if (SliderHit(slider_, *v)) {
    dragging_ = true;
    dragStart_ = *v;
    dragPosition_ = slider_.Position;
  } else {
    SetSliderPosition(*v);
  }
}

void TQrmPositionPanel::mouseMoveEvent(QMouseEvent* Event) {
  QWidget::mouseMoveEvent(Event);
  Event->accept();
  if (cancelMouse_ || !dragging_ || !(Event->buttons() & Qt::LeftButton)) return;
  if (const auto v = SliderValueAt(slider_, Event->position().x(), width()))
    SetSliderPosition(*v - dragStart_ + dragPosition_);
}

void TQrmPositionPanel::mouseReleaseEvent(QMouseEvent* Event) {
  QWidget::mouseReleaseEvent(Event);
  Event->accept();
  if (cancelMouse_) return;
  dragging_ = false;
  // OnSetPosition fires on every release while input is not cancelled, also after a plain click or
  // a press with no move.
  emit OnSetPosition(this);
}

}  // namespace orb
