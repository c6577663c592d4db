#include "demo/Application.h"

#include <QMessageBox>
#include <cstdio>

#include "demo/Product.h"

namespace orb {

namespace {

void ShowInMessageBox(const QString& message) {
  QMessageBox box(QMessageBox::Critical, QString::fromStdString(ApplicationTitle()), message,
                  QMessageBox::Ok, QApplication::activeWindow());
  box.exec();
}

TExceptionPresenter& Presenter() {
  static TExceptionPresenter presenter = ShowInMessageBox;
  return presenter;
}

}  // namespace

QString ExceptionMessageText(std::exception_ptr error) {
  QString message;
  try {
    if (error) std::rethrow_exception(error);
  } catch (const std::exception& e) {
    message = QString::fromUtf8(e.what());
  } catch (...) {
    message = "Unknown error";
  }
  if (!message.isEmpty() && !message.endsWith('.')) message += '.';
  return message;
}

void HandleException(std::exception_ptr error) noexcept {
  try {
    const QString message = ExceptionMessageText(error);
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    if (Presenter()) Presenter()(message);
  } catch (...) {
    // Showing the message failed too; the program still goes on.
  }
}

TExceptionPresenter SetExceptionPresenter(TExceptionPresenter presenter) {
  TExceptionPresenter previous = std::move(Presenter());
  Presenter() = std::move(presenter);
  return previous;
}

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    HandleException();
    return false;
  }
}

}  // namespace orb
