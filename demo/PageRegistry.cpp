/*
 * Fills the page registry with every example page class, each under its own C++ name. Each line
 * expands to registry.Register<PageClass>("PageClass"), so the string the catalogue must give is
 * the class's spelling as written here, and renaming a class changes that string.
 */
#include "demo/PageRegistry.h"

#include "demo/ANOVA1_Box.h"
#include "demo/Anova_Tests.h"
#include "demo/EWMA_Demo.h"
#include "demo/Fit_Model.h"
#include "demo/Hypothesis_Test.h"
#include "demo/List_Func.h"
#include "demo/LogReg_Demo.h"
#include "demo/MLR_Editor.h"
#include "demo/NIST_Introduction.h"
#include "demo/NLin_Tests.h"
#include "demo/NormalProbPlot.h"
#include "demo/QC_Attr.h"
#include "demo/QC_CP.h"
#include "demo/QC_Pareto.h"
#include "demo/QC_XR.h"
#include "demo/QQPlot.h"
#include "demo/Quick_Start.h"
#include "demo/Random_Generator.h"
#include "demo/WeibullProbPlot.h"
#include "demo/Welcome_Stat.h"
#include "demo/Wizard_MLReg.h"
#include "demo/Wizard_PCA.h"

namespace orb {

// One line per page class; a catalogue entry whose class is missing here is
// shown as a category until its page is written.
void RegisterDemoPages(TPageRegistry& registry) {
  // Adding a page takes its header among the includes above and one line here. The class must be
  // constructible from a QWidget* parent, the constructor argument of TPageRegistry.
  ORB_REGISTER_PAGE(registry, TfrmWelcome);
  ORB_REGISTER_PAGE(registry, TfrmListFunc);
  ORB_REGISTER_PAGE(registry, TfrmNISTIntro);
  ORB_REGISTER_PAGE(registry, TfrmQuickStart);
  ORB_REGISTER_PAGE(registry, TfrmRandomGen);
  ORB_REGISTER_PAGE(registry, TfrmModels);
  ORB_REGISTER_PAGE(registry, TfrmQCXR);
  ORB_REGISTER_PAGE(registry, TfrmQCAttr);
  ORB_REGISTER_PAGE(registry, TfrmQCCP);
  ORB_REGISTER_PAGE(registry, TfrmParetoChart);
  ORB_REGISTER_PAGE(registry, TfrmEWMA);
  ORB_REGISTER_PAGE(registry, TfrmQQPlot);
  ORB_REGISTER_PAGE(registry, TfrmNormalProb);
  ORB_REGISTER_PAGE(registry, TfrmWeibullProb);
  ORB_REGISTER_PAGE(registry, TfrmANOVA1Box);
  ORB_REGISTER_PAGE(registry, TfrmLogReg);
  ORB_REGISTER_PAGE(registry, TfrmShowMLRWizard);
  ORB_REGISTER_PAGE(registry, TfrmShowPCAWizard);
  ORB_REGISTER_PAGE(registry, TfrmHypTest);
  ORB_REGISTER_PAGE(registry, TfrmMLREditor);
  ORB_REGISTER_PAGE(registry, TfrmNonLinTest);
  ORB_REGISTER_PAGE(registry, TfrmANOVATest);
}

}  // namespace orb
