// Small helpers that give a widget the look the forms declare: a font of a
// given pixel height, colours given as stored host colour values, lengths
// of forms designed at 120 pixels per inch, and a child filling its page.
#pragma once

#include <QEvent>
#include <QFont>
#include <QLayout>
#include <QPalette>
#include <QVBoxLayout>
#include <QWidget>
#include <cmath>

#include "components/Colors.h"

namespace orb {

// The forms' face. Their declared "MS Sans Serif" and "Arial" both map to an
// Arial-metric face, so that captions fit the declared sizes.
inline constexpr const char* kFormFontFamily = "Arial";

// A form font of the given character height in pixels.
inline void SetPixelFont(QWidget* widget, int pixelHeight, bool bold = false) {
  QFont font = widget->font();
  font.setFamily(kFormFontFamily);
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(pixelHeight);
  font.setBold(bold);
  widget->setFont(font);
}

// A length of a form designed at 120 pixels per inch, in the widget's
// pixels: the host scaled such forms to the screen's logical resolution.
inline int From120ppi(const QWidget* widget, int pixels) {
  return static_cast<int>(std::lround(pixels * widget->logicalDpiY() / 120.0));
}

// Foreground of text in both editors and labels.
inline void SetTextColor(QWidget* widget, TColor color) {
  QPalette pal = widget->palette();
  pal.setColor(QPalette::Text, ColorFromBGR(color));
  pal.setColor(QPalette::WindowText, ColorFromBGR(color));
  pal.setColor(QPalette::ButtonText, ColorFromBGR(color));
  widget->setPalette(pal);
}

// Background of a panel (Window role) and of an editor or view (Base role).
inline void SetBackgroundColor(QWidget* widget, TColor color) {
  QPalette pal = widget->palette();
  pal.setColor(QPalette::Window, ColorFromBGR(color));
  pal.setColor(QPalette::Base, ColorFromBGR(color));
  widget->setPalette(pal);
  widget->setAutoFillBackground(true);
}

// Gives Widget, a form with a layout, the minimum size Design of its
// declaration, raised to what its layout needs whenever that changes. A
// plain minimum would stand in for the layout's, and the layout would then
// squeeze the controls below the sizes at which they work.
inline void KeepMinimumSize(QWidget* widget, QSize design) {
  class TKeeper final : public QObject {
   public:
    TKeeper(QWidget* w, QSize d) : QObject(w), w_(w), design_(d) { Apply(); }
    bool eventFilter(QObject* watched, QEvent* event) override {
      // The layout has handled the request when the filter sees it.
      if (watched == w_ &&
          (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Show))
        Apply();
      return false;
    }

   private:
    void Apply() {
      QSize needed = design_;
      if (QLayout* l = w_->layout()) needed = needed.expandedTo(l->totalMinimumSize());
      if (w_->minimumSize() != needed) w_->setMinimumSize(needed);
    }
    QWidget* w_;
    QSize design_;
  };
  widget->installEventFilter(new TKeeper(widget, design));
}

// Makes child fill page, as a client-aligned control fills its form.
inline void FillWithChild(QWidget* page, QWidget* child) {
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(child);
}

}  // namespace orb
