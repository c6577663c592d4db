// Helpers of the page tests: a temporary current folder for the data files
// that pages read, the messages the program's handler would show, a look at
// a page, and closing the modal windows a page opens.
#pragma once

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <functional>

#include "components/ModalDialogs.h"
#include "demo/Application.h"
#include "support/ScriptedDialogs.h"

namespace orb::testing {

// The current folder for the scope of a test, empty until files are put in.
class TCurrentFolder {
 public:
  TCurrentFolder() : old_(QDir::currentPath()) { QDir::setCurrent(dir_.path()); }
  ~TCurrentFolder() { QDir::setCurrent(old_); }
  QString Path() const { return dir_.path(); }
  std::string File(const char* name) const { return (dir_.path() + "/" + name).toStdString(); }

 private:
  QTemporaryDir dir_;
  QString old_;
};

// Records what the program's exception handler would show.
class TReported {
 public:
  TReported() : previous_(SetExceptionPresenter([this](const QString& m) { Messages << m; })) {}
  ~TReported() { SetExceptionPresenter(previous_); }
  QStringList Messages;

 private:
  TExceptionPresenter previous_;
};

// Shows a page at a size that fits its controls and lets it lay out.
inline void ShowPage(QWidget& page, int width = 800, int height = 600) {
  page.resize(width, height);
  page.show();
  QApplication::processEvents();
}

// Writes the page as it looks when ORB_CHART_SNAPSHOTS names a folder.
inline void SnapshotPage(QWidget& page, const char* name) {
  const QByteArray dir = qgetenv("ORB_CHART_SNAPSHOTS");
  if (dir.isEmpty()) return;
  QApplication::processEvents();
  page.grab().save(QString::fromUtf8(dir) + "/" + name + ".png");
}

// Runs Action, which opens a modal window; Inspect sees that window (nullptr
// when none opened) and it is closed after. Returns whether one opened. A
// window shown through scripted dialogs (ModalDialogs().ExecModal) is met in
// their OnModal, any other one while its own modal loop runs.
inline bool WithModal(const std::function<void()>& action,
                      const std::function<void(QWidget*)>& inspect = {}) {
  bool opened = false, fired = false, scriptedMet = false;
  auto* scripted = dynamic_cast<TScriptedDialogs*>(&ModalDialogs());
  std::function<void(QWidget&)> before;
  if (scripted) {
    before = scripted->OnModal;
    scripted->OnModal = [&](QWidget& w) {
      scriptedMet = opened = true;
      if (inspect) inspect(&w);
      w.close();
    };
  }
  QTimer::singleShot(0, [&] {
    fired = true;
    if (scriptedMet) return;
    QWidget* w = QApplication::activeModalWidget();
    opened = w != nullptr;
    if (inspect) inspect(w);
    if (w) w->close();
  });
  action();
  if (scripted) scripted->OnModal = before;
  // Without a modal window the timer is still due; it must run while the
  // locals it refers to live.
  while (!fired) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return opened;
}

// Keystrokes as the user types them, then Return (which finishes editing).
inline void Type(QLineEdit* edit, const QString& text, bool finish = true) {
  edit->selectAll();
  for (const QChar c : text) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(edit, &press);
  }
  if (finish) {
    QKeyEvent ret(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(edit, &ret);
  }
}

}  // namespace orb::testing
