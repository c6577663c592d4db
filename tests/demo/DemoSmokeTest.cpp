#include <gtest/gtest.h>

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QUrl>
#include <set>

#include "demo/Application.h"
#include "demo/Catalogue.h"
#include "demo/FitDemoData.h"
#include "demo/Main.h"
#include "demo/PageRegistry.h"
#include "demo/QCDemoData.h"
#include "support/TempSettings.h"

namespace orb {
namespace {

TEST(DemoSmokeTest, EveryRegisteredNameIsInTheCatalogueAndInfoPagesAreThere) {
  TPageRegistry pages;
  RegisterDemoPages(pages);
  std::set<std::string> catalogue;
  for (const TCatalogueEntry& e : ParseCatalogue(CatalogueLines()))
    if (e.HasPage) catalogue.insert(e.FormClass);
  for (const std::string& name : pages.Names()) EXPECT_TRUE(catalogue.count(name)) << name;
  for (const char* name : {"TfrmWelcome", "TfrmListFunc", "TfrmNISTIntro", "TfrmQuickStart"})
    EXPECT_TRUE(pages.Contains(name)) << name;
}

// The real pages in the real window, headless, on the program's data files:
// every registered entry is selected and shown once with its source in the
// "Source code" tab, and nothing is reported.
TEST(DemoSmokeTest, MainWindowShowsEveryRegisteredEntry) {
  QTemporaryDir folder;  // pages read their data from the current folder
  const QString old = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(folder.path()));
  std::string error;
  ASSERT_TRUE(WriteQCDataFiles(folder.path().toStdString(), error)) << error;
  ASSERT_TRUE(WriteFitDataFiles(folder.path().toStdString(), error)) << error;
  // Nothing remembered: the sources come from the folder the build names.
  testing::TTempSettings settings;
  QStringList reported;
  TExceptionPresenter previous =
      SetExceptionPresenter([&reported](const QString& m) { reported << m; });

  TPageRegistry real;
  RegisterDemoPages(real);
  TPageRegistry counted;
  int constructions = 0;
  for (const std::string& name : real.Names())
    counted.Register(name, [&real, &constructions, name](QWidget* parent) {
      ++constructions;
      return real.Create(name, parent);
    });

  {
    TfrmMain w(counted);
    w.resize(1000, 700);
    w.show();
    QApplication::processEvents();
    int pageEntries = 0;
    for (int i = 0; i < w.NodeCount(); ++i) {
      const TExampleInfo* info = w.ExampleInfo(i);
      if (!info) continue;
      ++pageEntries;
      w.SelectIndex(i);
      QApplication::processEvents();
      ASSERT_NE(w.CurrentExample(), nullptr) << info->FormClass;
      EXPECT_TRUE(w.CurrentExample()->isVisible()) << info->FormClass;
      EXPECT_EQ(w.CurrentExample()->metaObject()->className(), "orb::" + info->FormClass);
      if (info->SourceUnit.empty()) continue;
      w.PageControl1->setCurrentWidget(w.TabSource);
      ASSERT_NE(w.SourceViewerControl(), nullptr) << info->SourceUnit;
      EXPECT_EQ(w.ShownSourceUnit().toStdString(), info->SourceUnit);
      // The unit's file defines the page class.
      EXPECT_TRUE(w.SourceViewerControl()->toPlainText().contains(
          QString::fromStdString(info->FormClass + "::" + info->FormClass)))
          << info->SourceUnit;
      EXPECT_FALSE(w.btnConfig->isVisibleTo(&w));
    }
    EXPECT_GE(pageEntries, 4);
    // One page per entry; the first was built by the start-up selection.
    EXPECT_EQ(constructions, pageEntries);
  }
  EXPECT_TRUE(reported.isEmpty()) << reported.join('\n').toStdString();
  SetExceptionPresenter(previous);
  QDir::setCurrent(old);
}

class UrlRecorder : public QObject {
  Q_OBJECT

 public:
  QList<QUrl> urls;

 public slots:
  void open(const QUrl& url) { urls << url; }
};

TEST(DemoSmokeTest, LinkUnderlinesUnderTheMouseAndOpensOnClick) {
  TPageRegistry none;
  TfrmMain w(none);
  w.show();
  QApplication::processEvents();
  const QPointF inside(2, 2);
  QMouseEvent move(QEvent::MouseMove, inside, w.Label3->mapToGlobal(inside), Qt::NoButton,
                   Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(w.Label3, &move);
  EXPECT_TRUE(w.Label3->font().underline());
  QMouseEvent away(QEvent::MouseMove, inside, w.Panel2->mapToGlobal(inside), Qt::NoButton,
                   Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(w.Panel2, &away);
  EXPECT_FALSE(w.Label3->font().underline());

  UrlRecorder recorder;
  const QString scheme = QUrl(w.Label3->text()).scheme();
  QDesktopServices::setUrlHandler(scheme, &recorder, "open");
  QMouseEvent press(QEvent::MouseButtonPress, inside, w.Label3->mapToGlobal(inside), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QMouseEvent release(QEvent::MouseButtonRelease, inside, w.Label3->mapToGlobal(inside),
                      Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(w.Label3, &press);
  QApplication::sendEvent(w.Label3, &release);
  QDesktopServices::unsetUrlHandler(scheme);
  ASSERT_EQ(recorder.urls.size(), 1);
  EXPECT_EQ(recorder.urls[0], QUrl(w.Label3->text()));
}

}  // namespace
}  // namespace orb

#include "DemoSmokeTest.moc"
