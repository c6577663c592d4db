// The wait cursor for the length of a scope: it is put back however the
// scope is left, an exception included.
#pragma once

#include <QApplication>
#include <QWidget>

namespace orb {

class TWaitCursor {
 public:
  // Painted: a widget whose window is painted before the work starts, so
  // that what a closed dialog uncovered does not stay blank while the work
  // holds the event loop.
  explicit TWaitCursor(QWidget* Painted = nullptr) {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    if (Painted != nullptr && Painted->isVisible()) Painted->window()->repaint();
  }
  ~TWaitCursor() { QGuiApplication::restoreOverrideCursor(); }
  TWaitCursor(const TWaitCursor&) = delete;
  TWaitCursor& operator=(const TWaitCursor&) = delete;
};

}  // namespace orb
