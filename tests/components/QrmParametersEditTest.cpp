/*
 * Tests the parameters edit form and the editor that a component dialog opens on it: the form's
 * bar, options menu and defaults, adding pages and bar buttons, and how closing decides whether
 * the component keeps its edits. The EditorClose fixture registers the test classes and points one
 * dialog at one component. Each Edit opens the editor through the dialog, hooks OnBeforeClose to
 * record Cancelled, runs the test's actions, then calls ProcessDeletes so the closed editor is
 * gone before the checks. Scripted dialogs answer the file dialogs and collect error texts, so
 * save, load and a failing load run without a user.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>

#include "support/EditorTestSupport.h"
#include "support/ErrorMessage.h"
#include "support/ScriptedDialogs.h"

namespace orb {
namespace {

using testing::TEditedComp;
using testing::TEditedCompDialog;
using testing::TEditedCompEditor;

using testing::ProcessDeletes;

TEST(ParametersEditForm, BarMenuAndDefaults) {
  TParametersEditForm form;
  EXPECT_EQ(form.windowTitle(), "ParametersEditForm");
  EXPECT_FALSE(form.Cancelled);
  EXPECT_EQ(form.ButtonOK->text(), "OK");
  EXPECT_EQ(form.ButtonCancel->text(), "Cancel");
  // The padding spaces are part of the expected caption, so a trimmed caption fails this check.
  EXPECT_EQ(form.ButtonOptions->text(), "        Options    ");
  EXPECT_EQ(form.ButtonOptions->menu(), form.WindowEditMenu);
  EXPECT_EQ(form.EditBar->toolButtonStyle(), Qt::ToolButtonTextOnly);
  QStringList items;
  // Separators are recorded as "-" so the expected list shows where the menu is split.
  for (QAction* a : form.WindowEditMenu->actions())
    items << (a->isSeparator() ? QString("-") : a->text());
  EXPECT_EQ(items, (QStringList{"Live", "-", "Stay on top", "Dock", "-", "Save settings",
                                "Load settings"}));
  EXPECT_FALSE(form.LiveItem->isChecked());
  EXPECT_TRUE(form.StayOnTopItem->isChecked());
  EXPECT_TRUE(form.DockItem->isChecked());
  EXPECT_EQ(form.FormStyle(), fsNormal);
  EXPECT_EQ(form.DragKind(), dkDrag);
  // The panel holds the bar at the bottom, under the client area.
  form.show();
  EXPECT_GT(form.EditPanel->y(), form.ClientArea->y());
  EXPECT_EQ(form.EditPanel->geometry().bottom(), form.rect().bottom());
}

TEST(ParametersEditForm, MenuClicksToggleTheirChecksAndWhatTheyStandFor) {
  TParametersEditForm form;
  form.LiveItem->trigger();
  EXPECT_TRUE(form.LiveItem->isChecked());
  form.LiveItem->trigger();
  EXPECT_FALSE(form.LiveItem->isChecked());
  form.StayOnTopItem->trigger();  // checked at first: now off
  EXPECT_FALSE(form.StayOnTopItem->isChecked());
  // After the first trigger the item is unchecked and the style is normal; the second trigger
  // checks it again, and only then is the style stay-on-top, which also shows in the window flags.
  EXPECT_EQ(form.FormStyle(), fsNormal);
  form.StayOnTopItem->trigger();
  EXPECT_EQ(form.FormStyle(), fsStayOnTop);
  EXPECT_TRUE(form.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  // Dock starts checked while the drag kind is dkDrag; the first trigger unchecks it and the kind
  // stays dkDrag, and the second checks it again and gives dkDock.
  form.DockItem->trigger();
  EXPECT_EQ(form.DragKind(), dkDrag);
  form.DockItem->trigger();
  EXPECT_EQ(form.DragKind(), dkDock);
}

TEST(ParametersEditForm, PagesAndBarButtonsForTheEditors) {
  TParametersEditForm form;
  // Pages are appended in call order, so Data is tab 1; the first argument becomes the page's
  // object name.
  QWidget* settings = form.AddPage("tsSettings", "Hypothesis");
  QWidget* data = form.AddPage("tsData", "Data");
  EXPECT_EQ(form.PageControl()->count(), 2);
  EXPECT_EQ(form.PageControl()->tabText(1), "Data");
  EXPECT_EQ(settings->objectName(), "tsSettings");
  form.AddBarSeparator();
  QToolButton* recalc = form.AddBarButton("ButtonRecalc", "Recalculate");
  // A button added to the bar takes the OK button's size and is parented to the bar.
  EXPECT_EQ(recalc->size(), form.ButtonOK->size());
  EXPECT_EQ(recalc->parentWidget(), form.EditBar);
  form.PageControl()->setCurrentWidget(data);
}

class EditorClose : public ::testing::Test {
 protected:
  EditorClose() {
    testing::RegisterEditedClasses();
    dialog_.SetSource(&comp_);
  }
  ~EditorClose() override { ProcessDeletes(); }

  // Opens the editor, lets Act work on it and records Cancelled as the
  // close handler sees it.
  void Edit(const std::function<void(TEditedCompEditor&)>& Act) {
    // Reset so that a run in which the close handler never fires leaves the optional empty and the
    // equality checks fail.
    cancelledAtClose_.reset();
    dialog_.Execute(false);
    auto* form = dynamic_cast<TEditedCompEditor*>(dialog_.Form());
    ASSERT_NE(form, nullptr);
    // Cancelled is read as it stands when OnBeforeClose is emitted, and the sender must be the
    // editor itself.
    QObject::connect(form, &TParametersEditForm::OnBeforeClose, [this, form](QObject* sender) {
      EXPECT_EQ(sender, form);
      cancelledAtClose_ = form->Cancelled;
    });
    Act(*form);
    // Run the deferred deletions so the closed editor is destroyed before the test checks Alive
    // and EditorActive.
    ProcessDeletes();
  }

  testing::TScriptedDialogsScope dialogs_;
  TEditedComp comp_;
  TEditedCompDialog dialog_;
  // Empty until the close handler runs, so a close that never happened is told apart from one with
  // Cancelled false.
  std::optional<bool> cancelledAtClose_;
};

TEST_F(EditorClose, CancelGivesTheComponentBackItsStateAndOkKeepsTheEdits) {
  comp_.alpha = 0.05;
  Edit([this](TEditedCompEditor& form) {
    comp_.SetAlpha(0.2);
    comp_.SetColumns(7);
    form.ButtonCancel->click();
  });
  // Cancel restores the state the component had when the editor opened: alpha 0.05 and columns 3,
  // undoing both setters.
  EXPECT_EQ(cancelledAtClose_, true);
  EXPECT_EQ(comp_.alpha, 0.05);
  EXPECT_EQ(comp_.columns, 3);
  EXPECT_FALSE(comp_.EditorActive());
  EXPECT_EQ(TEditedCompEditor::Alive(), 0);

  // A second edit on the same component: OK leaves Cancelled false and keeps alpha at 0.2.
  Edit([this](TEditedCompEditor& form) {
    comp_.SetAlpha(0.2);
    form.ButtonOK->click();
  });
  EXPECT_EQ(cancelledAtClose_, false);
  EXPECT_EQ(comp_.alpha, 0.2);
  EXPECT_FALSE(comp_.EditorActive());
}

TEST_F(EditorClose, TheCloseBoxKeepsTheEditsUnlessCancelWasPressedBefore) {
  Edit([this](TEditedCompEditor& form) {
    comp_.SetAlpha(0.3);
    // Closing with the close box, with no Cancel pressed, keeps the edit like OK.
    form.close();
  });
  EXPECT_EQ(cancelledAtClose_, false);
  EXPECT_EQ(comp_.alpha, 0.3);

  // A Cancel whose close was refused leaves Cancelled set for the close box.
  class TRefusingOnce : public QObject {
   public:
    // Only the first Close event is swallowed; later ones pass through, so the second close in the
    // edit goes ahead.
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() != QEvent::Close || refused) return false;
      refused = true;
      e->ignore();
      return true;
    }
    bool refused = false;
  } refuse;
  Edit([&](TEditedCompEditor& form) {
    form.installEventFilter(&refuse);
    comp_.SetAlpha(0.4);
    form.ButtonCancel->click();
    // The refused close leaves the editor open with Cancelled already set, so the close box that
    // follows still cancels and alpha returns to 0.3.
    EXPECT_TRUE(form.isVisible());
    form.close();
  });
  EXPECT_EQ(cancelledAtClose_, true);
  EXPECT_EQ(comp_.alpha, 0.3);
}

TEST_F(EditorClose, SaveAndLoadSettingsGoThroughTheFileDialogs) {
  QTemporaryDir dir;
  const QString file = dir.filePath("comp.cfg");
  comp_.SetAlpha(0.125);
  Edit([&](TEditedCompEditor& form) {
    // Each file dialog takes one queued answer: one for the save here and one for the load below.
    dialogs_->Files.push_back(testing::TScriptedDialogs::FileAnswer{file, 1});
    form.Savesettings1->trigger();
    EXPECT_TRUE(QFile::exists(file));
    comp_.SetAlpha(0.5);
    const int displays = form.displays;
    dialogs_->Files.push_back(testing::TScriptedDialogs::FileAnswer{file, 1});
    form.Loadsettings1->trigger();
    EXPECT_EQ(comp_.alpha, 0.125);
    EXPECT_EQ(form.displays, displays + 1);  // shown again, without a new copy
    // The backup now holds the loaded alpha, so the Cancel below restores 0.125 after alpha was
    // set to 0.5 again.
    EXPECT_EQ(static_cast<TEditedComp*>(form.Backup())->alpha, 0.125);
    comp_.SetAlpha(0.5);
    form.ButtonCancel->click();
  });
  EXPECT_EQ(comp_.alpha, 0.125);
}

TEST_F(EditorClose, AFailingLoadIsReportedAndTheEditorGoesOn) {
  Edit([&](TEditedCompEditor& form) {
    dialogs_->Files.push_back(testing::TScriptedDialogs::FileAnswer{"/nonexistent/x.cfg", 1});
    form.Loadsettings1->trigger();
    // After the failed load, assignment is no longer blocked and the editor stays active, so OK
    // still closes it normally.
    EXPECT_FALSE(comp_.BlockAssign());
    EXPECT_TRUE(comp_.EditorActive());
    form.ButtonOK->click();
  });
  // Through the exception handler into the error box.
  EXPECT_EQ(dialogs_->Errors, std::vector<QString>{"File not found!"});
}

TEST(ParametersEditForm, AnUnregisteredComponentClassCannotBeCopied) {
  testing::TOtherEditedComp comp;
  TParametersEditForm form;
  form.SetTag(&comp);
  // UpdateEditor(true) needs a copy of the tagged component, which fails for a class that was
  // never registered; with false the form uses the component itself.
  EXPECT_EQ(testing::ErrorMessage([&] { form.UpdateEditor(true); }),
            "Class TOtherEditedComp not found");
  form.UpdateEditor(false);  // no copy needed
  EXPECT_EQ(form.Component(), &comp);
}

}  // namespace
}  // namespace orb
