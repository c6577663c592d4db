// How the pages read their data files: a missing file leaves the page empty
// without a word, a damaged one is reported.
#include <gtest/gtest.h>

#include <QWidget>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "PageTestSupport.h"
#include "components/QrmClasses.h"
#include "demo/ANOVA1_Box.h"
#include "demo/DemoDataFiles.h"
#include "demo/EWMA_Demo.h"
#include "demo/MLR_Editor.h"
#include "demo/QCDemoData.h"
#include "demo/QC_Attr.h"
#include "demo/QC_CP.h"
#include "demo/QC_Pareto.h"
#include "demo/QC_XR.h"
#include "demo/StatDemoData.h"
#include "demo/Wizard_MLReg.h"
#include "demo/Wizard_PCA.h"
#include "numeric/Orbanum.h"
#include "statcomponents/StatTools.h"
#include "support/ScriptedDialogs.h"

namespace orb {
namespace {

using testing::ShowPage;
using testing::TCurrentFolder;
using testing::TReported;

// Bytes that no vector or matrix reader takes for its own.
void WriteDamaged(const std::string& Path) {
  // The temporary stream is flushed and closed at the end of this statement, before any reader
  // opens the file.
  std::ofstream(Path, std::ios::binary) << "not a data file at all\n";
}

class DemoDataFiles : public ::testing::Test {
 protected:
  // SetUp runs before each test, so both class sets are registered before any page or vector is
  // read.
  void SetUp() override {
    RegisterQrmToolsClasses();
    RegisterKesmarClasses();
  }
  // folder_ gives the paths the tests write to, and reported_ collects the messages they count.
  TCurrentFolder folder_;
  TReported reported_;
  testing::TScriptedDialogsScope dialogs_;
};

TEST_F(DemoDataFiles, AMissingFileIsNoErrorAndADamagedOneIsReported) {
  TVec v;
  v.SetIt(false, {7});
  // A missing file returns false, reports nothing and leaves the vector holding its earlier single
  // value.
  EXPECT_FALSE(LoadDemoFile(v, folder_.File("absent.vec")));
  EXPECT_TRUE(reported_.Messages.isEmpty());
  EXPECT_EQ(1, v.Length());

  WriteDamaged(folder_.File("damaged.vec"));
  EXPECT_FALSE(LoadDemoFile(v, folder_.File("damaged.vec")));
  // A damaged file also returns false, but adds exactly one message.
  EXPECT_EQ(1, reported_.Messages.size());

  TVec saved;
  saved.SetIt(false, {1, 2, 3});
  saved.SaveToFile(folder_.File("good.vec"));
  EXPECT_TRUE(LoadDemoFile(v, folder_.File("good.vec")));
  EXPECT_EQ(3, v.Length());
  EXPECT_EQ(3, v[2]);
  // A good file replaces the contents (3 values, the last being 3) and adds no message, so the
  // count stays at 1.
  EXPECT_EQ(1, reported_.Messages.size());
}

struct TPageCase {
  const char* Name;
  const char* File;
  std::function<std::unique_ptr<QWidget>()> Create;
};

template <class Page>
std::function<std::unique_ptr<QWidget>()> Make() {
  return [] { return std::make_unique<Page>(); };
}

// Each page is paired with the file it reads. The capability page shares the variables-chart file,
// and both regression pages share kMulLinRegYFile.
const TPageCase kPages[] = {
    {"variables chart", kQCXRFile, Make<TfrmQCXR>()},
    {"capability", kQCXRFile, Make<TfrmQCCP>()},
    {"attribute chart", kQCAttributeFile, Make<TfrmQCAttr>()},
    {"Pareto chart", kQCParetoFile, Make<TfrmParetoChart>()},
    {"EWMA chart", kEWMADataFile, Make<TfrmEWMA>()},
    {"ANOVA boxes", kANOVA1DataFile, Make<TfrmANOVA1Box>()},
    {"regression editor", kMulLinRegYFile, Make<TfrmMLREditor>()},
    {"regression wizard", kMulLinRegYFile, Make<TfrmShowMLRWizard>()},
    {"PCA wizard", kPCADataFile, Make<TfrmShowPCAWizard>()},
};

TEST_F(DemoDataFiles, EveryPageIsSilentWithoutItsFileAndReportsADamagedOne) {
  for (const TPageCase& c : kPages) {
    SCOPED_TRACE(c.Name);
    reported_.Messages.clear();
    // The file is removed first so the page starts without it. std::filesystem::remove returns
    // false rather than throwing when the file is absent.
    std::filesystem::remove(folder_.File(c.File));
    {
      // The inner scope destroys the page before the messages are checked, so anything reported
      // while the page closes counts as well.
      const std::unique_ptr<QWidget> page = c.Create();
      ShowPage(*page);
    }
    EXPECT_TRUE(reported_.Messages.isEmpty()) << reported_.Messages.join('\n').toStdString();

    WriteDamaged(folder_.File(c.File));
    {
      const std::unique_ptr<QWidget> page = c.Create();
      ShowPage(*page);
    }
    // The damaged file must give exactly one report per page, not one per read attempt or none.
    EXPECT_EQ(1, reported_.Messages.size()) << reported_.Messages.join('\n').toStdString();
    std::filesystem::remove(folder_.File(c.File));
  }
}

}  // namespace
}  // namespace orb
