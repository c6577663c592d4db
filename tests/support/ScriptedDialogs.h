// A stand-in for the modal dialogs of the component layer: answers are queued
// by the test, questions are recorded, and a question without a queued answer
// is answered with Cancel, so a test never blocks on a dialog. Beeps are
// counted.
#pragma once

#include <QString>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "components/ModalDialogs.h"

namespace orb::testing {

class TScriptedDialogs : public TModalDialogs {
 public:
  struct FileAnswer {
    QString FileName;
    int FilterIndex;
  };
  // nullopt answers Cancel.
  std::deque<std::optional<QString>> Inputs;
  std::deque<std::optional<FileAnswer>> Files;
  std::deque<bool> Confirms;
  std::deque<std::optional<QString>> Folders;

  std::vector<std::pair<QString, QString>> InputsAsked;  // caption, prompt
  std::vector<QString> InputsPrefilled;
  std::vector<TFileDialogRequest> FilesAsked;
  std::vector<QString> Errors;
  std::vector<std::pair<QString, QString>> ConfirmsAsked;  // caption, question
  std::vector<std::pair<QString, QString>> FoldersAsked;   // title, starting folder
  // Windows shown modally, in order; they return at once with 0. Hook, when
  // set, runs while the window is up (to grab it, or to play the user and
  // close it, say).
  std::vector<QWidget*> ModalShown;
  std::function<void(QWidget&)> OnModal;
  int Beeps = 0;

  bool InputQuery(QWidget*, const QString& caption, const QString& prompt,
                  QString& value) override {
    InputsAsked.emplace_back(caption, prompt);
    InputsPrefilled.push_back(value);
    return Answer(Inputs, value);
  }
  bool OpenFileName(QWidget*, TFileDialogRequest& r) override { return File(r); }
  bool SaveFileName(QWidget*, TFileDialogRequest& r) override { return File(r); }
  bool SelectDirectory(QWidget*, const QString& title, QString& folder) override {
    FoldersAsked.emplace_back(title, folder);
    return Answer(Folders, folder);
  }
  void ShowError(QWidget*, const QString& text) override { Errors.push_back(text); }
  int ExecModal(QWidget& form) override {
    ModalShown.push_back(&form);
    if (OnModal) OnModal(form);
    return 0;
  }
  void Beep() override { ++Beeps; }
  bool Confirm(QWidget*, const QString& caption, const QString& question) override {
    ConfirmsAsked.emplace_back(caption, question);
    if (Confirms.empty()) return false;
    const bool a = Confirms.front();
    Confirms.pop_front();
    return a;
  }

 private:
  // The next queued answer into Value; false (Value untouched) for Cancel.
  static bool Answer(std::deque<std::optional<QString>>& queue, QString& value) {
    if (queue.empty()) return false;
    const std::optional<QString> a = queue.front();
    queue.pop_front();
    if (!a) return false;
    value = *a;
    return true;
  }
  bool File(TFileDialogRequest& r) {
    FilesAsked.push_back(r);
    if (Files.empty()) return false;
    const std::optional<FileAnswer> a = Files.front();
    Files.pop_front();
    if (!a) return false;
    r.FileName = a->FileName;
    r.FilterIndex = a->FilterIndex;
    return true;
  }
};

// Installs a TScriptedDialogs for the scope and puts the previous dialogs back.
class TScriptedDialogsScope {
 public:
  TScriptedDialogsScope() {
    auto d = std::make_unique<TScriptedDialogs>();
    dialogs_ = d.get();
    previous_ = SetModalDialogs(std::move(d));
  }
  ~TScriptedDialogsScope() { SetModalDialogs(std::move(previous_)); }
  TScriptedDialogs* operator->() { return dialogs_; }
  TScriptedDialogs& operator*() { return *dialogs_; }

 private:
  TScriptedDialogs* dialogs_;
  std::unique_ptr<TModalDialogs> previous_;
};

}  // namespace orb::testing
