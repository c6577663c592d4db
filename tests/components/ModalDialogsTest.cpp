/*
 * Tests the seams that components use for dialogs and user settings. It checks that host-style
 * filter strings become Qt filter lists and that a scripted scope replaces the process-wide
 * modal-dialog object and then restores it. It also checks that settings opened by application
 * name land in the one file the temporary-settings fixture redirects them to, that registry-style
 * key paths split into organization, application and group, and that a real modal run of a form
 * returns.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include "components/ModalDialogs.h"
#include "components/UserSettings.h"
#include "support/ScriptedDialogs.h"
#include "support/TempSettings.h"

namespace orb {
namespace {

TEST(FileDialogFilters, HostPairsBecomeQtFilters) {
  // The pieces alternate description and pattern, so the trailing piece with no pattern is dropped
  // and seven pieces make three filters.
  const QStringList f =
      FileDialogFilters("Qrm files (*.qrm)|*.QRM|Vec files (*.vec)|*.VEC|All|*.a;*.b|Dangling");
  ASSERT_EQ(f.size(), 3);
  EXPECT_EQ(f[0], "Qrm files (*.qrm)");
  EXPECT_EQ(f[1], "Vec files (*.vec)");
  // A description without its patterns gets them; ";" separates patterns.
  EXPECT_EQ(f[2], "All (*.a *.b)");
  EXPECT_TRUE(FileDialogFilters("").isEmpty());
}

TEST(ModalDialogs, ReplacedForTheScopeThenRestored) {
  TModalDialogs* real = &ModalDialogs();
  {
    testing::TScriptedDialogsScope scripted;
    // While the scope lives, ModalDialogs() hands out the scripted object.
    EXPECT_EQ(&ModalDialogs(), &*scripted);
    scripted->Inputs.push_back(QString("7"));
    QString v = "3";
    // The queued answer replaces the value, and the call reports acceptance.
    EXPECT_TRUE(ModalDialogs().InputQuery(nullptr, "c", "p", v));
    EXPECT_EQ(v, "7");
    // Unscripted questions are cancelled and leave the value alone.
    EXPECT_FALSE(ModalDialogs().InputQuery(nullptr, "c", "p", v));
    EXPECT_EQ(v, "7");
  }
  EXPECT_EQ(&ModalDialogs(), real);
}

TEST(UserSettings, RedirectedIntoATemporaryFileByApplication) {
  testing::TTempSettings temp;
  {
    // The block ends the settings object before temp.Read() looks at the file.
    auto s = UserSettings("Orbanum");
    s->beginGroup("OrbanumEditor");
    s->setValue("ColumnWidth", 80);
  }
  auto back = temp.Read();
  // In the file, the application name given to UserSettings is the top group above the caller's
  // own groups.
  EXPECT_EQ(back->value("Orbanum/OrbanumEditor/ColumnWidth").toInt(), 80);
  EXPECT_EQ(UserSettings("Orbanum")->value("OrbanumEditor/ColumnWidth").toInt(), 80);
  // Another application name opens a different top group, so the key is not visible there.
  EXPECT_FALSE(UserSettings("Statistics")->contains("OrbanumEditor/ColumnWidth"));
}

TEST(UserSettings, RegistryPathsNameOrganizationApplicationAndGroup) {
  struct Case {
    const char* path;
    const char* org;
    const char* app;
    const char* group;
  };
  // Leading and doubled backslashes, a lower-case "software" and a trailing backslash are all
  // tolerated. Parts below the application join with "/" into the group, and a path too short for
  // an application still yields the organization shown in the case.
  const Case cases[] = {
      {"\\Software\\Corvanta\\Orbanum", "Corvanta", "Orbanum", ""},
      {"\\Software\\Corvanta\\Orbanum\\HypDlg", "Corvanta", "Orbanum", "HypDlg"},
      {"Software\\Corvanta\\Statistics", "Corvanta", "Statistics", ""},
      {"\\\\software\\Corvanta\\\\Orbanum\\A\\B\\", "Corvanta", "Orbanum", "A/B"},
      {"\\Software\\Corvanta", "Corvanta", "", ""},
      {"", "Corvanta", "", ""},
  };
  for (const Case& c : cases) {
    const TRegistryKeyName k = ParseRegistryKey(c.path);
    EXPECT_EQ(k.Organization, c.org) << c.path;
    EXPECT_EQ(k.Application, c.app) << c.path;
    EXPECT_EQ(k.Group, c.group) << c.path;
  }
}

TEST(UserSettings, RegistryKeysOpenInTheirGroup) {
  testing::TTempSettings temp;
  // The optional second argument adds one more group below the path's own group.
  OpenRegistryKey("\\Software\\Corvanta\\Orbanum\\HypDlg", "EditAlpha")->setValue("Value", "1.5");
  // A key under a different organization is stored with that organization ahead of the
  // application.
  OpenRegistryKey("\\Software\\Other\\Tool")->setValue("Size", 3);
  auto back = temp.Read();
  EXPECT_EQ(back->value("Orbanum/HypDlg/EditAlpha/Value").toString(), "1.5");
  EXPECT_EQ(back->value("Other/Tool/Size").toInt(), 3);
  // Naming the extra group inside the path reaches the same value as passing it separately.
  EXPECT_EQ(OpenRegistryKey("\\Software\\Corvanta\\Orbanum\\HypDlg\\EditAlpha")
                ->value("Value")
                .toString(),
            "1.5");
}

TEST(ModalDialogs, AFormShownModallyRunsUntilItCloses) {
  QWidget form;
  bool wasModal = false;
  // A zero-delay timer fires only once the modal loop runs, so it can see the form as the active
  // modal widget and then close it, which ends ExecModal.
  QTimer::singleShot(0, [&] {
    wasModal = QApplication::activeModalWidget() == &form;
    form.close();
  });
  TModalDialogs real;
  EXPECT_EQ(real.ExecModal(form), 0);
  EXPECT_TRUE(wasModal);
  EXPECT_FALSE(form.isVisible());
  // After the run the form's modality is back to non-modal.
  EXPECT_EQ(form.windowModality(), Qt::NonModal);
}

}  // namespace
}  // namespace orb
