/*
 * Implements the real dialogs on Qt's own widgets, plus the swap point through which a replacement
 * takes over. ModalDialogs() answers with the object held by Installed() when there is one, else
 * with a static real instance; SetModalDialogs moves ownership into that holder and hands the
 * previous one back. Each dialog turns a null parent into the active window. FileDialogFilters
 * builds the filter texts a TFileDialogRequest carries, and RunFileDialog maps its 1-based
 * FilterIndex to Qt's filter text on the way in and back again on the way out.
 */
#include "components/ModalDialogs.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>

namespace orb {

namespace {

// Kept apart from the real instance so that an empty pointer means "the real dialogs"; the object
// held here is owned here until SetModalDialogs hands it back.
std::unique_ptr<TModalDialogs>& Installed() {
  static std::unique_ptr<TModalDialogs> dialogs;
  return dialogs;
}

QWidget* Owner(QWidget* parent) { return parent ? parent : QApplication::activeWindow(); }

// Qt's own dialog: its file model matches name filters without regard to
// case, as the host's dialogs did, where a native one may not.
bool RunFileDialog(QWidget* parent, TFileDialogRequest& request, bool save) {
  QFileDialog dialog(Owner(parent), request.Title, request.InitialDir);
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.ConfirmOverwrite);
  dialog.setNameFilters(request.Filters);
  // An index out of range, such as 0, or 3 with two filters, leaves Qt's default first filter; the
  // minus one turns the host's 1-based count into a list index.
  if (request.FilterIndex >= 1 && request.FilterIndex <= request.Filters.size())
    dialog.selectNameFilter(request.Filters[request.FilterIndex - 1]);
  // Returning before any assignment leaves the request unchanged on cancel, as the header
  // promises.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  request.FileName = dialog.selectedFiles().front();
  // Qt reports the chosen filter only by its text, so its position is looked up: the second of two
  // filters gives 1 and so FilterIndex 2. When the text is not found, FilterIndex keeps the
  // caller's value.
  const qsizetype chosen = request.Filters.indexOf(dialog.selectedNameFilter());
  if (chosen >= 0) request.FilterIndex = static_cast<int>(chosen) + 1;
  return true;
}

// Ends a local event loop when the watched form is hidden: closing a form
// hides it, whether it then frees itself or not.
class THideWatcher : public QObject {
 public:
  // The watcher has no parent and lives on ExecModal's stack; destroying it removes the filter
  // from the form again.
  THideWatcher(QWidget& form, QEventLoop& loop) : loop_(loop) { form.installEventFilter(this); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Hide) loop_.quit();
    // Handing the event on unfiltered keeps the Hide reaching the form itself.
    return QObject::eventFilter(watched, event);
  }

 private:
  QEventLoop& loop_;
};

}  // namespace

bool TModalDialogs::InputQuery(QWidget* parent, const QString& caption, const QString& prompt,
                               QString& value) {
  bool ok = false;
  const QString answer =
      QInputDialog::getText(Owner(parent), caption, prompt, QLineEdit::Normal, value, &ok);
  // On cancel the answer is dropped and Value keeps what it held.
  if (ok) value = answer;
  return ok;
}

bool TModalDialogs::OpenFileName(QWidget* parent, TFileDialogRequest& request) {
  return RunFileDialog(parent, request, false);
}

bool TModalDialogs::SaveFileName(QWidget* parent, TFileDialogRequest& request) {
  return RunFileDialog(parent, request, true);
}

bool TModalDialogs::SelectDirectory(QWidget* parent, const QString& title, QString& folder) {
  const QString chosen = QFileDialog::getExistingDirectory(
      Owner(parent), title, folder, QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
  // Qt returns an empty string on cancel, so an empty result counts as no choice.
  if (chosen.isEmpty()) return false;
  folder = chosen;
  return true;
}

void TModalDialogs::ShowError(QWidget* parent, const QString& text) {
  QMessageBox box(QMessageBox::Critical, QApplication::applicationDisplayName(), text,
                  QMessageBox::Ok, Owner(parent));
  box.exec();
}

bool TModalDialogs::Confirm(QWidget* parent, const QString& caption, const QString& question) {
  return QMessageBox::question(Owner(parent), caption, question,
                               QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

int TModalDialogs::ExecModal(QWidget& form) {
  // A QDialog has its own loop and result code, so it needs no watcher.
  if (auto* dialog = qobject_cast<QDialog*>(&form)) return dialog->exec();
  // A form that frees itself on close would leave the reference dangling after the loop; the
  // QPointer turns null instead.
  QPointer<QWidget> guard(&form);
  QEventLoop loop;
  THideWatcher watcher(form, loop);
  // A form deleted while shown also ends the loop, through its destroyed signal.
  QObject::connect(&form, &QObject::destroyed, &loop, &QEventLoop::quit);
  // The form's own modality is remembered so that it can be restored after this one modal run.
  const Qt::WindowModality before = form.windowModality();
  form.setWindowModality(Qt::ApplicationModal);
  form.show();
  // When show left the form hidden or destroyed, no Hide would come to end the loop, so the loop
  // is skipped.
  if (guard && guard->isVisible()) loop.exec(QEventLoop::DialogExec);
  // Modality can change only while the window is hidden.
  if (guard && !guard->isVisible()) guard->setWindowModality(before);
  return 0;
}

void TModalDialogs::Beep() { QApplication::beep(); }

bool ConfirmReplace(QWidget* parent, const QString& fileName) {
  // A name that does not exist needs no question.
  if (!QFileInfo::exists(fileName)) return true;
  return ModalDialogs().Confirm(
      parent, QStringLiteral("Confirm Save As"),
      fileName + QStringLiteral(" already exists.\nDo you want to replace it?"));
}

TModalDialogs& ModalDialogs() {
  static TModalDialogs real;
  return Installed() ? *Installed() : real;
}

std::unique_ptr<TModalDialogs> SetModalDialogs(std::unique_ptr<TModalDialogs> dialogs) {
  std::unique_ptr<TModalDialogs> previous = std::move(Installed());
  Installed() = std::move(dialogs);
  return previous;
}

QStringList FileDialogFilters(std::string_view hostFilter) {
  QStringList parts =
      QString::fromUtf8(hostFilter.data(), static_cast<qsizetype>(hostFilter.size()))
          .split(QLatin1Char('|'));
  QStringList filters;
  // The parts are taken in description/mask pairs; a trailing description without masks is
  // dropped. For "Qrm files|*.qrm;*.qrx" the result is "Qrm files (*.qrm *.qrx)".
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString description = parts[i].trimmed();
    const QString masks = parts[i + 1].trimmed().replace(QLatin1Char(';'), QLatin1Char(' '));
    // A description that already ends in ")" is taken to show its patterns and is kept as written.
    if (!description.endsWith(QLatin1Char(')')))
      description += QStringLiteral(" (") + masks + QLatin1Char(')');
    filters.push_back(description);
  }
  return filters;
}

}  // namespace orb
