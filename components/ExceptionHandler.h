// The program's one exception handler. An exception that leaves an event
// handler or a slot is shown in a message box and the program goes on, so
// that a failed computation never ends a session.
#pragma once

#include <QString>
#include <exception>
#include <functional>

namespace orb {

// The text shown for an exception: its message with a closing full stop
// unless it ends in a full stop or a character below it ("!", ")").
QString ExceptionMessageText(std::exception_ptr error);

// Shows the message of the given exception (the one being handled when called
// without one); never throws.
void HandleException(std::exception_ptr error = std::current_exception()) noexcept;

// What shows the message. The default is the error box of ModalDialogs; the
// program puts its own titled box here, tests a recorder.
// Returns the one it replaces.
using TExceptionPresenter = std::function<void(const QString& message)>;
TExceptionPresenter SetExceptionPresenter(TExceptionPresenter presenter);

// Wraps a slot so that its exceptions end in HandleException instead of
// unwinding through Qt's signal dispatch, which is not built for them.
template <class F>
auto Guarded(F f) {
  return [f = std::move(f)]() mutable {
    try {
      f();
    } catch (...) {
      HandleException();
    }
  };
}

}  // namespace orb
