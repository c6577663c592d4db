// The demonstration program: a tree of example pages over the toolkit.
#include <QScreen>

#include "components/QrmClasses.h"
#include "demo/Application.h"
#include "demo/Main.h"
#include "demo/PageRegistry.h"
#include "demo/Product.h"
#include "numeric/StartUp.h"
#include "statcomponents/StatTools.h"

int main(int argc, char** argv) {
  orb::StartUpNumericCore();
  int rc = 0;
  {
    orb::TApplication app(argc, argv);
    // Settings live under the maker's name, as "Corvanta/<section>".
    QApplication::setOrganizationName(orb::kMakerName);
    QApplication::setApplicationName("Tabulon");

    // Galleries and editor classes of the component layer, the statistics
    // components, then the pages.
    orb::RegisterQrmToolsClasses();
    orb::RegisterKesmarClasses();

    orb::TPageRegistry pages;
    orb::RegisterDemoPages(pages);

    orb::TfrmMain frmMain(pages);
    // Centred at its design size, so that it is placed well also where no
    // window manager maximizes it.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
      QRect frame = frmMain.frameGeometry();
      frame.moveCenter(screen->availableGeometry().center());
      frmMain.move(frame.topLeft());
    }
    frmMain.showMaximized();
    rc = QApplication::exec();
    orb::UnregisterQrmToolsClasses();
  }
  orb::ShutDownNumericCore();
  return rc;
}
