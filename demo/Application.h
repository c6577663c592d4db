// The program's one exception handler. An exception that leaves an event
// handler is shown in a message box and the program goes on, so that a failed
// computation never ends a session.
#pragma once

#include <QApplication>
#include <QString>
#include <exception>
#include <functional>

namespace orb {

// The text shown for an exception: its message with a closing full stop.
QString ExceptionMessageText(std::exception_ptr error);

// Shows the message of the given exception (the one being handled when called
// without one); never throws.
void HandleException(std::exception_ptr error = std::current_exception()) noexcept;

// What shows the message. The default is a modal error box titled with the
// application title; tests put a recorder here. Returns the one it replaces.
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

// The application object: every event goes through notify, which sends what
// an event handler throws to HandleException.
class TApplication : public QApplication {
 public:
  TApplication(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace orb
