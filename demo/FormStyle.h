// Small helpers that give a widget the look the forms declare: a font of a
// given pixel height and colours given as stored host colour values.
#pragma once

#include <QFont>
#include <QPalette>
#include <QWidget>

#include "components/Colors.h"

namespace orb {

// A form font of the given character height in pixels; the family stays the
// platform's sans-serif unless one is named (fonts of the host platform are
// mapped by the font system to the nearest installed face).
inline void SetPixelFont(QWidget* widget, int pixelHeight, bool bold = false,
                         const QString& family = QString()) {
  QFont font = widget->font();
  if (!family.isEmpty()) {
    font.setFamily(family);
    font.setStyleHint(QFont::SansSerif);
  }
  font.setPixelSize(pixelHeight);
  font.setBold(bold);
  widget->setFont(font);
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

}  // namespace orb
