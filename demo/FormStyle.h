// Small helpers that give a widget the look the forms declare: a font of a
// given pixel height and colours given as stored host colour values.
#pragma once

#include <QFont>
#include <QHBoxLayout>
#include <QPalette>
#include <QVBoxLayout>
#include <QWidget>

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

// Makes child fill page, as a client-aligned control fills its form.
inline void FillWithChild(QWidget* page, QWidget* child) {
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(child);
}

// Lays Area out as a settings panel of the given width on the left with
// Content filling the rest, as the pages place their settings beside a chart.
// Returns the panel's layout, which puts its first control at (10, 20).
inline QVBoxLayout* SettingsBeside(QWidget* area, QWidget* panel, int width, QWidget* content) {
  panel->setFixedWidth(width);
  auto* settings = new QVBoxLayout(panel);
  settings->setContentsMargins(10, 20, 10, 10);
  settings->setSpacing(8);
  auto* layout = new QHBoxLayout(area);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(panel);
  layout->addWidget(content, 1);
  return settings;
}

}  // namespace orb
