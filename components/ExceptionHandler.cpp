#include "components/ExceptionHandler.h"

#include <cstdio>
#include <new>

#include "components/ModalDialogs.h"

namespace orb {

namespace {

void ShowInMessageBox(const QString& message) { ModalDialogs().ShowError(nullptr, message); }

TExceptionPresenter& Presenter() {
  static TExceptionPresenter presenter = ShowInMessageBox;
  return presenter;
}

}  // namespace

QString ExceptionMessageText(std::exception_ptr error) {
  QString message;
  try {
    if (error) std::rethrow_exception(error);
  } catch (const std::bad_alloc&) {
    // Its what() is the type's name, which tells a user nothing.
    message = "Out of memory";
  } catch (const std::exception& e) {
    message = QString::fromUtf8(e.what());
  } catch (...) {
    message = "Unknown error";
  }
  // The host's rule: a full stop after a last character above '.', so that
  // "File not found!" stays as it is.
  if (!message.isEmpty() && message.back() > QChar('.')) message += '.';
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

}  // namespace orb
