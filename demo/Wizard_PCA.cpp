/*
 * The PCA example page. It sets the explanation, embeds a PCA wizard in Panel1 and loads the demo
 * data file into the wizard's component.
 */
#include "demo/Wizard_PCA.h"

#include "demo/DemoDataFiles.h"
#include "demo/PCAWizard.h"
#include "demo/StatDemoData.h"
#include "statcomponents/StatTools.h"

namespace orb {

TfrmShowPCAWizard::TfrmShowPCAWizard(QWidget* parent) : TfrmBasic(parent) {
  setObjectName("frmShowPCAWizard");
  SetExplanation({"Principal Component Analysis (PCA)", "",
                  "PCA can be done with only one procedure call :",
                  "PCA(Data,PrinCom,EigValues,ZScores,VarPercent);",
                  "This form demonstrates how you can use basic and advanced  Statistics "
                  "procedures. In this case PCA data is pre-loaded. But you can test this with "
                  "your data - just press the \"Edit\"  button..."});
  // The wizard is created as a child of Panel1 and embedded there; afterwards its component's Data
  // receives the file.
  Wizard = new TfrmPCAWiz(Panel1);
  EmbedWizard(*Wizard, *Panel1);
  // Without its file the wizard starts with an empty matrix.
  LoadDemoFile(Wizard->QrmPCA->Data(), kPCADataFile);
}

}  // namespace orb
