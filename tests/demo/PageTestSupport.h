// Helpers of the page tests: a temporary current folder for the data files
// that pages read, the messages the program's handler would show, a look at
// a page, closing the modal windows a page opens, and a page's fixed text
// against a table of its lines.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <functional>
#include <vector>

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

// One line of a page's fixed text as the program's documentation quotes it.
// Where only some words of a line are fixed and the rest was the author's to
// word, Like marks each free stretch with "…" (U+2026), e.g.
// Like("Taken from NIST introduction (…)").
class TPageLine {
 public:
  TPageLine(const char* exact) : TPageLine(QString::fromUtf8(exact)) {}
  TPageLine(const QString& exact)
      : shown_(exact),
        pattern_(QRegularExpression::anchoredPattern(QRegularExpression::escape(exact))) {}

  static TPageLine Like(const char* text) { return Like(QString::fromUtf8(text)); }
  static TPageLine Like(const QString& t) {
    QStringList pieces = t.split(QChar(0x2026));
    for (QString& p : pieces) p = QRegularExpression::escape(p);
    TPageLine line(t);
    line.pattern_.setPattern(QRegularExpression::anchoredPattern(pieces.join(".*")));
    return line;
  }

  bool Matches(const QString& line) const { return pattern_.match(line).hasMatch(); }
  const QString& Shown() const { return shown_; }

 private:
  QString shown_;
  QRegularExpression pattern_;
};

// The text against the table, every line in its place: the number of lines
// and each line that differs are named in the failure.
inline ::testing::AssertionResult PageTextIs(const QString& text,
                                             const std::vector<TPageLine>& table) {
  const QStringList lines = text.split('\n');
  QString why;
  if (lines.size() != static_cast<qsizetype>(table.size()))
    why += QString("%1 lines instead of %2\n").arg(lines.size()).arg(table.size());
  const qsizetype n = std::min<qsizetype>(lines.size(), static_cast<qsizetype>(table.size()));
  for (qsizetype i = 0; i < n; ++i) {
    const TPageLine& want = table[static_cast<std::size_t>(i)];
    if (!want.Matches(lines[i]))
      why += QString("line %1: \"%2\"\n    wanted \"%3\"\n").arg(i).arg(lines[i], want.Shown());
  }
  for (qsizetype i = n; i < lines.size(); ++i)
    why += QString("line %1 beyond the table: \"%2\"\n").arg(i).arg(lines[i]);
  for (qsizetype i = n; i < static_cast<qsizetype>(table.size()); ++i)
    why +=
        QString("line %1 missing: \"%2\"\n").arg(i).arg(table[static_cast<std::size_t>(i)].Shown());
  if (why.isEmpty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << why.toStdString();
}

}  // namespace orb::testing
