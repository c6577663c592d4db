// Every modal question of the component layer (input boxes, file dialogs,
// message boxes, forms shown modally) and the warning beep go through one
// replaceable object, so that the forms can be driven by tests without a
// dialog ever blocking, and so that a program may style its dialogs in one
// place.
#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <string_view>

class QWidget;

namespace orb {

struct TFileDialogRequest {
  QString Title;
  // Folder the dialog starts in; empty: the current folder.
  QString InitialDir;
  // Qt filter texts, e.g. "Qrm files (*.qrm)"; see FileDialogFilters.
  QStringList Filters;
  // 1-based, as the host counts its filters: the filter shown first, and on
  // return the one the user chose.
  int FilterIndex = 1;
  // On return: the chosen file (absolute path).
  QString FileName;
  // Save dialogs: the dialog asks before replacing a file. Off for callers
  // that change the name afterwards and ask about the final one
  // (ConfirmReplace).
  bool ConfirmOverwrite = true;
};

class TModalDialogs {
 public:
  virtual ~TModalDialogs() = default;
  // An input box with Caption and Prompt, prefilled with Value. False when
  // cancelled; Value then keeps what it held.
  virtual bool InputQuery(QWidget* parent, const QString& caption, const QString& prompt,
                          QString& value);
  // False when cancelled; the request is then unchanged.
  virtual bool OpenFileName(QWidget* parent, TFileDialogRequest& request);
  virtual bool SaveFileName(QWidget* parent, TFileDialogRequest& request);
  // A folder picker titled Title that offers folders of the file system
  // only, starting at Folder (empty: the top of the file system). False when
  // cancelled; Folder then keeps what it held.
  virtual bool SelectDirectory(QWidget* parent, const QString& title, QString& folder);
  // An error message with an OK button.
  virtual void ShowError(QWidget* parent, const QString& text);
  // A Yes/No question; True for Yes.
  virtual bool Confirm(QWidget* parent, const QString& caption, const QString& question);
  // Shows a window of the program's own application-modal and returns when
  // it closes (is hidden) or is destroyed: a QDialog through its exec, with
  // its result; any other window in a loop of its own, with 0.
  virtual int ExecModal(QWidget& form);
  // The warning sound of a refused key.
  virtual void Beep();
};

// The dialogs in use.
TModalDialogs& ModalDialogs();
// Installs Dialogs for all later questions (nullptr: the real dialogs again)
// and returns the ones it replaces.
std::unique_ptr<TModalDialogs> SetModalDialogs(std::unique_ptr<TModalDialogs> dialogs);

// Asks whether the existing FileName may be replaced ("<name> already
// exists. Do you want to replace it?"); True at once for a name that does
// not exist.
bool ConfirmReplace(QWidget* parent, const QString& fileName);

// The host's filter text "Description|*.ext|Description|*.ext" as Qt filter
// texts: a description that does not end in its patterns in parentheses gets
// them appended. The real file dialogs match the patterns in either case.
QStringList FileDialogFilters(std::string_view hostFilter);

}  // namespace orb
