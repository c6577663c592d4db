#include <gtest/gtest.h>

#include "components/ModalDialogs.h"
#include "components/UserSettings.h"
#include "support/ScriptedDialogs.h"
#include "support/TempSettings.h"

namespace orb {
namespace {

TEST(FileDialogFilters, HostPairsBecomeQtFilters) {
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
    EXPECT_EQ(&ModalDialogs(), &*scripted);
    scripted->Inputs.push_back(QString("7"));
    QString v = "3";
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
    auto s = UserSettings("Orbanum");
    s->beginGroup("OrbanumEditor");
    s->setValue("ColumnWidth", 80);
  }
  auto back = temp.Read();
  EXPECT_EQ(back->value("Orbanum/OrbanumEditor/ColumnWidth").toInt(), 80);
  EXPECT_EQ(UserSettings("Orbanum")->value("OrbanumEditor/ColumnWidth").toInt(), 80);
  EXPECT_FALSE(UserSettings("Statistics")->contains("OrbanumEditor/ColumnWidth"));
}

}  // namespace
}  // namespace orb
