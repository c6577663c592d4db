// The program's application object. Its exception handler, the presenter
// and the slot guard are those of the component layer.
#pragma once

#include <QApplication>

#include "components/ExceptionHandler.h"

namespace orb {

// The application object: every event goes through notify, which sends what
// an event handler throws to HandleException. It shows the messages in an
// error box titled with the application title.
class TApplication : public QApplication {
 public:
  TApplication(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace orb
