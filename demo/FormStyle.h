// The form helpers of the component layer, which the pages share, and the
// pages' own layout of a settings panel beside a chart.
#pragma once

#include <QAbstractScrollArea>
#include <QHBoxLayout>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWidget>

#include "components/FormStyle.h"

namespace orb {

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

// A wrapped text kept at least Chars average characters wide, so that a
// narrow window does not leave it one word per line. Call it once the
// text's font is set.
inline void KeepReadableWidth(QAbstractScrollArea* text, int chars) {
  text->setMinimumWidth(chars * text->fontMetrics().averageCharWidth() +
                        text->verticalScrollBar()->sizeHint().width() + 2 * text->frameWidth() + 8);
}

}  // namespace orb
