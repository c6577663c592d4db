/*
 * Tests TQrmDialog, which opens a component's editor form, and the commands that save and load
 * settings files through file dialogs. The Launcher fixture swaps in scripted dialogs, registers
 * the edited test classes, and points a dialog named HypDlg at a source component. Its tests run
 * the dialog embedded, modal or modeless and check which form exists, where it sits, the source's
 * EditorActive flag, and when forms are freed. The SettingsFiles fixture queues file-dialog
 * answers in a temporary folder to drive the extension rule, the replace question, cancellation
 * and the error messages.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QLayout>
#include <QTemporaryDir>
#include <QToolButton>
#include <memory>

#include "support/EditorTestSupport.h"
#include "support/ErrorMessage.h"
#include "support/ScriptedDialogs.h"
#include "support/TempSettings.h"

namespace orb {
namespace {

using testing::TEditedComp;
using testing::TEditedCompDialog;
using testing::TEditedCompEditor;

using testing::ProcessDeletes;

class Launcher : public ::testing::Test {
 protected:
  Launcher() {
    testing::RegisterEditedClasses();
    dialog_.SetName("HypDlg");
    dialog_.SetSource(&source_);
  }
  // Closed forms are freed later, so they are cleared here before the fixture's members go.
  ~Launcher() override { ProcessDeletes(); }

  // Members are destroyed in reverse order: the dialog before its source, and the scripted dialogs
  // last.
  testing::TScriptedDialogsScope dialogs_;
  TEditedComp source_;
  TEditedCompDialog dialog_;
};

TEST_F(Launcher, DefaultsAndTheFreeNotifiedSource) {
  TQrmDialog d;
  EXPECT_EQ(d.Source(), nullptr);
  EXPECT_FALSE(d.ShowLive());
  EXPECT_FALSE(d.StayOnTop());
  EXPECT_FALSE(d.Docking());
  EXPECT_FALSE(d.StoreInRegistry());
  EXPECT_EQ(d.RegistryPath(), "\\Software\\Corvanta\\Orbanum");
  {
    TEditedComp gone;
    d.SetSource(&gone);
    EXPECT_EQ(d.Source(), &gone);
  }
  // When the source is destroyed, the dialog's Source is cleared instead of being left dangling.
  EXPECT_EQ(d.Source(), nullptr);
  // With no source, Execute returns without doing anything.
  d.Execute(true);  // no source: nothing
}

TEST_F(Launcher, EmbeddedTheFormFillsItsParentBorderlessAndExecuteReturnsAtOnce) {
  QWidget page;
  page.resize(400, 300);
  QWidget* updated = nullptr;
  QObject::connect(&dialog_, &TQrmDialog::OnBeforeUpdate, [&](QWidget* form) {
    updated = form;
    dialog_.log.push_back("OnBeforeUpdate");
    EXPECT_TRUE(source_.EditorActive());
  });
  dialog_.Execute(true, &page);

  auto* form = dynamic_cast<TEditedCompEditor*>(dialog_.Form());
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(updated, form);
  // The OnBeforeUpdate handler runs before InternalExecute, with EditorActive already set.
  EXPECT_EQ(dialog_.log,
            (std::vector<std::string>{"OnBeforeUpdate", "InternalExecute(not modal)"}));
  EXPECT_EQ(form->parentWidget(), &page);
  EXPECT_FALSE(form->isWindow());
  EXPECT_EQ(form->Tag(), &source_);
  EXPECT_TRUE(source_.EditorActive());
  page.show();
  page.layout()->activate();
  // Once the page's layout is activated, the embedded form covers the whole page.
  EXPECT_EQ(form->geometry(), page.rect());
  EXPECT_TRUE(dialogs_->ModalShown.empty());
  EXPECT_TRUE(form->isVisible());
  // InternalExecute gave the form its component and the dialog's options.
  EXPECT_EQ(form->Component(), &source_);
  EXPECT_EQ(form->displays, 1);
  EXPECT_TRUE(form->updatingSeen);
  EXPECT_FALSE(form->Updating());
  EXPECT_FALSE(form->LiveItem->isChecked());
  EXPECT_FALSE(form->DockItem->isChecked());
  EXPECT_FALSE(form->StayOnTopItem->isChecked());
}

TEST_F(Launcher, ModalTheFormRunsThroughTheSeamUntilItCloses) {
  dialog_.SetShowLive(true);
  dialog_.SetDocking(true);
  dialog_.SetStayOnTop(true);
  QWidget* shown = nullptr;
  // The scripted hook stands in for the modal loop. Clicking OK closes the form, which ends the
  // run.
  dialogs_->OnModal = [&](QWidget& w) {
    shown = &w;
    auto& form = dynamic_cast<TEditedCompEditor&>(w);
    EXPECT_TRUE(form.isWindow());
    EXPECT_TRUE(source_.EditorActive());
    EXPECT_TRUE(form.LiveItem->isChecked());
    EXPECT_TRUE(form.DockItem->isChecked());
    EXPECT_EQ(form.DragKind(), dkDock);
    EXPECT_TRUE(form.StayOnTopItem->isChecked());
    EXPECT_EQ(form.FormStyle(), fsStayOnTop);
    EXPECT_TRUE(form.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    form.ButtonOK->click();
  };
  dialog_.Execute(true);
  EXPECT_NE(shown, nullptr);
  // No OnBeforeUpdate handler is connected here, so only InternalExecute is logged.
  EXPECT_EQ(dialog_.log, (std::vector<std::string>{"InternalExecute(modal)"}));
  // EditorActive is cleared as the modal run ends. The form itself goes only once deletes are
  // processed.
  EXPECT_FALSE(source_.EditorActive());
  ProcessDeletes();
  EXPECT_EQ(dialog_.Form(), nullptr);
  EXPECT_EQ(TEditedCompEditor::Alive(), 0);
}

TEST_F(Launcher, ASecondExecuteShowsTheOpenFormAndMakesNoOther) {
  const int made = TEditedCompEditor::Made();
  dialog_.Execute(false);
  QWidget* first = dialog_.Form();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->isVisible());
  first->hide();
  // Executing a dialog whose form is still open shows that form again, even when asked for modal.
  dialog_.Execute(true);  // shown, not modally
  EXPECT_EQ(dialog_.Form(), first);
  EXPECT_TRUE(first->isVisible());
  // Another dialog on the same component makes none either.
  TEditedCompDialog other;
  other.SetSource(&source_);
  // A component whose editor is active gets no second form from any dialog.
  other.Execute(true);
  EXPECT_EQ(other.Form(), nullptr);
  EXPECT_EQ(TEditedCompEditor::Made(), made + 1);
  // Once it has closed, the component can be edited again.
  first->close();
  EXPECT_FALSE(source_.EditorActive());
  dialog_.Execute(false);
  EXPECT_EQ(TEditedCompEditor::Made(), made + 2);
}

TEST_F(Launcher, AnEditorFreedWithItsDialogOrParentEndsEditorActive) {
  {
    TEditedCompDialog owner;
    owner.SetSource(&source_);
    owner.Execute(false);
    EXPECT_TRUE(source_.EditorActive());
  }
  // Destroying the owning dialog frees its form and clears EditorActive.
  EXPECT_FALSE(source_.EditorActive());
  EXPECT_EQ(TEditedCompEditor::Alive(), 0);

  auto page = std::make_unique<QWidget>();
  dialog_.Execute(false, page.get());
  EXPECT_TRUE(source_.EditorActive());
  // Destroying the parent page frees the embedded form, and the dialog drops its pointer to it.
  page.reset();
  EXPECT_FALSE(source_.EditorActive());
  EXPECT_EQ(dialog_.Form(), nullptr);
  dialog_.Execute(false);
  EXPECT_NE(dialog_.Form(), nullptr);
  EXPECT_TRUE(source_.EditorActive());
}

TEST_F(Launcher, AFormClosedEarlierDoesNotEndTheNextOnesEditorActive) {
  dialog_.Execute(false);
  dialog_.Form()->close();  // freed later
  dialog_.Execute(false);
  ASSERT_TRUE(source_.EditorActive());
  // Freeing the earlier form must not clear the flag that belongs to the newer form.
  ProcessDeletes();  // the first form goes now
  EXPECT_TRUE(source_.EditorActive());
}

TEST_F(Launcher, AFailingInternalExecuteFreesTheNewForm) {
  dialog_.failInternalExecute = true;
  // The error reaches the caller, and the half-made form is freed with the flag cleared.
  EXPECT_EQ(testing::ErrorMessage([&] { dialog_.Execute(false); }), "editor failed");
  EXPECT_FALSE(source_.EditorActive());
  EXPECT_EQ(dialog_.Form(), nullptr);
  EXPECT_EQ(TEditedCompEditor::Alive(), 0);
}

TEST_F(Launcher, NoEditorClassOrAnUnregisteredOneDoesNothing) {
  // Neither component names a registered editor, so Execute makes no form and leaves EditorActive
  // alone.
  TQrmComponent plain;  // names no editor
  dialog_.SetSource(&plain);
  dialog_.Execute(true);
  testing::TOtherEditedComp other;  // names none either
  dialog_.SetSource(&other);
  dialog_.Execute(true);
  EXPECT_EQ(dialog_.Form(), nullptr);
  EXPECT_FALSE(plain.EditorActive());
}

TEST_F(Launcher, FloatEditsOnTheFormStoreUnderTheDialogsKey) {
  testing::TTempSettings settings;
  {
    // The block ends the settings object before the dialog opens the same file.
    const auto preset = settings.Read();
    preset->setValue("Orbanum/HypDlg/EditAlpha/ReFormat", "0.0000");
    preset->setValue("Orbanum/HypDlg/EditAlpha/Increment", "0.01");
    preset->setValue("Orbanum/HypDlg/EditAlpha/Value", "9");
  }
  dialog_.SetStoreInRegistry(true);
  source_.alpha = 0.25;
  dialog_.Execute(false);
  auto* form = dynamic_cast<TEditedCompEditor*>(dialog_.Form());
  ASSERT_NE(form, nullptr);
  for (TQrmFloatEdit* e : {form->EditAlpha, form->EditBeta}) {
    EXPECT_EQ(e->RegistryPath(), "\\Software\\Corvanta\\Orbanum\\HypDlg");
    EXPECT_TRUE(e->StoreInRegistry());
    EXPECT_FALSE(e->LockDisplay());
  }
  // The formats and the step came in; the stored value did not show.
  EXPECT_EQ(form->EditAlpha->ReFormat(), "0.0000");
  EXPECT_EQ(form->EditAlpha->Increment(), "0.01");
  // The shown text comes from the source's alpha in the edit's ReFormat, and the stored 9 is
  // ignored.
  EXPECT_EQ(form->EditAlpha->text(), "0.2500");  // the editor's display
  form->EditBeta->SetValue("7");
  // Freeing the form is what writes the edits' values to the settings.
  delete form;
  const auto stored = settings.Read();
  EXPECT_EQ(stored->value("Orbanum/HypDlg/EditAlpha/Value").toString(), "0.2500");
  // EditBeta had no preset, so its own format and increment are what get stored.
  EXPECT_EQ(stored->value("Orbanum/HypDlg/EditBeta/Value").toString(), "7.00");
  EXPECT_EQ(stored->value("Orbanum/HypDlg/EditBeta/Increment").toString(), "0.1");
}

TEST_F(Launcher, WithoutStoreInRegistryNothingIsReadOrWritten) {
  testing::TTempSettings settings;
  dialog_.Execute(false);
  auto* form = dynamic_cast<TEditedCompEditor*>(dialog_.Form());
  ASSERT_NE(form, nullptr);
  EXPECT_FALSE(form->EditAlpha->StoreInRegistry());
  EXPECT_EQ(form->EditAlpha->RegistryPath(), "\\Software\\Corvanta\\Orbanum\\HypDlg");
  delete form;
  // The edit still knows its key path, but with StoreInRegistry off the file stays empty.
  EXPECT_TRUE(settings.Read()->allKeys().isEmpty());
}

// ---------------------------------------------------------------------------

TEST(SettingsFileDialogs, ChangeFileExtIsTheHosts) {
  struct Case {
    const char* name;
    const char* changed;
  };
  // Only the last extension is replaced. A dot in a folder name, with either kind of slash, is
  // left alone, and a name without an extension gets one.
  const Case cases[] = {
      {"/tmp/a.txt", "/tmp/a.cfg"},
      {"/tmp/a", "/tmp/a.cfg"},
      {"/tmp/a.b.c", "/tmp/a.b.cfg"},
      {"/tmp/x.d/a", "/tmp/x.d/a.cfg"},
      {"C:\\x.d\\a", "C:\\x.d\\a.cfg"},
      {"a.", "a.cfg"},
      {"", ".cfg"},
  };
  for (const Case& c : cases) EXPECT_EQ(ChangeFileExt(c.name, ".cfg"), c.changed) << c.name;
}

class SettingsFiles : public ::testing::Test {
 protected:
  SettingsFiles() { testing::RegisterEditedClasses(); }
  QString Path(const char* Name) const { return dir_.filePath(Name); }
  bool Exists(const char* Name) const { return QFile::exists(Path(Name)); }
  // The user's answer to the next file dialog; Filter counts from 1.
  void Answer(const char* Name, int Filter = 1) {
    dialogs_->Files.push_back(testing::TScriptedDialogs::FileAnswer{Path(Name), Filter});
  }

  testing::TScriptedDialogsScope dialogs_;
  QTemporaryDir dir_;
  TEditedComp comp_;
};

TEST_F(SettingsFiles, TheFirstFilterMakesTheExtensionCfg) {
  comp_.alpha = 0.125;
  // With the first filter chosen, the typed extension is replaced by .cfg. The second filter keeps
  // the name as typed.
  Answer("a.txt", 1);
  EXPECT_TRUE(SaveConfiguration(&comp_));
  EXPECT_TRUE(Exists("a.cfg"));
  EXPECT_FALSE(Exists("a.txt"));
  Answer("b.txt", 2);
  EXPECT_TRUE(SaveConfiguration(&comp_));
  EXPECT_TRUE(Exists("b.txt"));
  EXPECT_FALSE(Exists("b.cfg"));
  Answer("plain", 1);
  EXPECT_TRUE(SaveConfiguration(&comp_));
  EXPECT_TRUE(Exists("plain.cfg"));

  TEditedComp loaded;
  Answer("b.txt");
  // A settings file loads whatever its name, even with the .txt extension.
  EXPECT_TRUE(LoadConfigurationFile(&loaded));
  EXPECT_EQ(loaded.alpha, 0.125);

  // Both dialogs: the settings filter first, no folder, and the save
  // dialog leaves the question about replacing to the caller.
  ASSERT_EQ(dialogs_->FilesAsked.size(), 4u);
  for (const TFileDialogRequest& r : dialogs_->FilesAsked) {
    EXPECT_EQ(r.Filters, (QStringList{"Config files (*.cfg)", "All files (*.*)"}));
    EXPECT_EQ(r.FilterIndex, 1);
    EXPECT_TRUE(r.InitialDir.isEmpty());
  }
  EXPECT_EQ(dialogs_->FilesAsked[0].Title, "Save As");
  EXPECT_FALSE(dialogs_->FilesAsked[0].ConfirmOverwrite);
  EXPECT_EQ(dialogs_->FilesAsked[3].Title, "Open");
}

TEST_F(SettingsFiles, SavingAsksBeforeReplacingTheFinalName) {
  Answer("a.cfg");
  ASSERT_TRUE(SaveConfiguration(&comp_));
  EXPECT_TRUE(dialogs_->ConfirmsAsked.empty());  // a new name asks nothing
  comp_.alpha = 0.5;
  // The name turns into a.cfg, which exists. Answering No makes the save return false without
  // writing anything.
  Answer("a.txt");  // becomes a.cfg, which exists
  dialogs_->Confirms.push_back(false);
  EXPECT_FALSE(SaveConfiguration(&comp_));
  ASSERT_EQ(dialogs_->ConfirmsAsked.size(), 1u);
  EXPECT_EQ(dialogs_->ConfirmsAsked[0].second,
            Path("a.cfg") + " already exists.\nDo you want to replace it?");
  TEditedComp check;
  check.LoadFromFile(Path("a.cfg").toStdString());
  EXPECT_EQ(check.alpha, 0.05);  // untouched
  Answer("a.txt");
  dialogs_->Confirms.push_back(true);
  EXPECT_TRUE(SaveConfiguration(&comp_));
  check.LoadFromFile(Path("a.cfg").toStdString());
  EXPECT_EQ(check.alpha, 0.5);
}

TEST_F(SettingsFiles, CancelledDialogsReturnFalse) {
  // With no answers queued, every file dialog counts as cancelled.
  EXPECT_FALSE(SaveConfiguration(&comp_));  // no answers queued: cancelled
  EXPECT_FALSE(LoadConfigurationFile(&comp_));
  EXPECT_FALSE(LoadTemplate(&comp_));
  EXPECT_FALSE(SaveConfiguration(nullptr));
  EXPECT_FALSE(LoadTemplate(nullptr));
  // Across these five calls only one True and one False were logged: the cancelled LoadTemplate on
  // the real component still turned BlockAssign on and back off.
  EXPECT_EQ(comp_.blockAssignLog, (std::vector<bool>{true, false}));
}

TEST_F(SettingsFiles, AMissingFileIsNotFound) {
  Answer("missing.cfg");
  // A chosen file that does not exist raises instead of being ignored the way LoadFromFile ignores
  // it.
  EXPECT_EQ(testing::ErrorMessage([&] { LoadConfigurationFile(&comp_); }), "File not found!");
}

TEST_F(SettingsFiles, LoadTemplateHoldsBlockAssignAndGivesItBackOnFailure) {
  comp_.alpha = 0.75;
  Answer("t.cfg");
  ASSERT_TRUE(SaveConfiguration(&comp_));
  TEditedComp target;
  Answer("t.cfg");
  EXPECT_TRUE(LoadTemplate(&target));
  EXPECT_TRUE(target.blockSeenInSetter);  // the values came in with BlockAssign True
  EXPECT_FALSE(target.BlockAssign());
  EXPECT_EQ(target.alpha, 0.75);

  // Another class in the file: the mismatch, and BlockAssign is False again.
  testing::TOtherEditedComp other;
  Answer("other.cfg");
  ASSERT_TRUE(SaveConfiguration(&other));
  Answer("other.cfg");
  // The class check fails inside the template load, and BlockAssign is still turned back off.
  EXPECT_EQ(testing::ErrorMessage([&] { LoadTemplate(&target); }),
            "Data format type missmatch: TOtherEditedComp <> TEditedComp");
  EXPECT_FALSE(target.BlockAssign());
  Answer("missing.cfg");
  EXPECT_EQ(testing::ErrorMessage([&] { LoadTemplate(&target); }), "File not found!");
  EXPECT_FALSE(target.BlockAssign());
}

}  // namespace
}  // namespace orb
