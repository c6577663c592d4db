/*
 * Shows exceptions in a modal critical box over the active window. Any exception thrown while an
 * event is dispatched goes to HandleException.
 */
#include "demo/Application.h"

#include <QMessageBox>

#include "demo/Product.h"

namespace orb {

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
  SetExceptionPresenter([](const QString& message) {
    QMessageBox box(QMessageBox::Critical, QString::fromStdString(ApplicationTitle()), message,
                    QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
  });
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    HandleException();
    // The event then counts as unhandled, and the program goes on running.
    return false;
  }
}

}  // namespace orb
