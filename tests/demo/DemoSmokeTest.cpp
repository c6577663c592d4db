/*
 * Smoke tests of the whole demo program. They check that the page registry and the catalogue
 * agree, that TfrmMain shows every page entry with its source unit, and that Next and Previous
 * walk all entries while freeing each page in turn. They also check that the header link
 * underlines under the mouse and opens through QDesktopServices. The window tests run in a
 * temporary current folder holding the program's data files, fail on any reported exception, and
 * restore the folder and presenter at the end.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QTemporaryDir>
#include <QToolButton>
#include <QUrl>
#include <fstream>
#include <set>

#include "PageTestSupport.h"
#include "demo/Application.h"
#include "demo/Catalogue.h"
#include "demo/FitDemoData.h"
#include "demo/FunctionList.h"
#include "demo/Main.h"
#include "demo/PageRegistry.h"
#include "demo/QCDemoData.h"
#include "demo/StatDemoData.h"
#include "support/TempSettings.h"

namespace orb {
namespace {

TEST(DemoSmokeTest, EveryRegisteredNameIsInTheCatalogueAndInfoPagesAreThere) {
  TPageRegistry pages;
  RegisterDemoPages(pages);
  std::set<std::string> catalogue;
  for (const TCatalogueEntry& e : ParseCatalogue(CatalogueLines()))
    if (e.HasPage) catalogue.insert(e.FormClass);
  // count on a set returns 0 or 1, so every registered name must appear among the catalogue's page
  // classes.
  for (const std::string& name : pages.Names()) EXPECT_TRUE(catalogue.count(name)) << name;
  for (const char* name : {"TfrmWelcome", "TfrmListFunc", "TfrmNISTIntro", "TfrmQuickStart"})
    EXPECT_TRUE(pages.Contains(name)) << name;
}

// Every entry of the catalogue that names a page has its page in the
// program: the tree greys nothing and the status bar lists nothing.
TEST(DemoSmokeTest, EveryCataloguePageIsRegistered) {
  TPageRegistry pages;
  RegisterDemoPages(pages);
  const std::vector<TCatalogueEntry> entries = ParseCatalogue(CatalogueLines());
  for (const TCatalogueEntry& e : entries) {
    if (e.HasPage) {
      EXPECT_TRUE(pages.Contains(e.FormClass)) << e.FormClass;
    }
  }
  // The window is built on the same registry the catalogue was checked against. That is why no
  // class is expected to be unregistered and the status label is expected hidden.
  TfrmMain w(pages);
  w.show();
  QApplication::processEvents();
  EXPECT_TRUE(w.UnregisteredClasses().empty());
  const auto* unregistered = w.findChild<QLabel*>("UnregisteredPages");
  ASSERT_NE(unregistered, nullptr);
  EXPECT_FALSE(unregistered->isVisibleTo(&w));
  // The tree has one node per catalogue entry, so node i lines up with entries[i].
  ASSERT_EQ(w.NodeCount(), static_cast<int>(entries.size()));
  for (int i = 0; i < w.NodeCount(); ++i) {
    if (entries[static_cast<std::size_t>(i)].HasPage) {
      EXPECT_NE(w.ExampleInfo(i), nullptr) << entries[static_cast<std::size_t>(i)].Caption;
    }
  }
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
  // The counted registry wraps each real factory and counts every page built. Each lambda captures
  // its name by value, so it creates its own page.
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
      // Category nodes have no example info and are skipped.
      if (!info) continue;
      ++pageEntries;
      w.SelectIndex(i);
      QApplication::processEvents();
      ASSERT_NE(w.CurrentExample(), nullptr) << info->FormClass;
      EXPECT_TRUE(w.CurrentExample()->isVisible()) << info->FormClass;
      // The expected class name includes the orb:: namespace that the page classes are declared
      // in.
      EXPECT_EQ(w.CurrentExample()->metaObject()->className(), "orb::" + info->FormClass);
      // Entries without a source unit (the information pages) do not check the source tab.
      if (info->SourceUnit.empty()) continue;
      w.PageControl1->setCurrentWidget(w.TabSource);
      ASSERT_NE(w.SourceViewerControl(), nullptr) << info->SourceUnit;
      EXPECT_EQ(w.ShownSourceUnit().toStdString(), info->SourceUnit);
      // The unit's file defines the page class.
      EXPECT_TRUE(w.SourceViewerControl()->toPlainText().contains(
          QString::fromStdString(info->FormClass + "::" + info->FormClass)))
          << info->SourceUnit;
      // With the source tab current, the configure button is expected hidden for every such page.
      EXPECT_FALSE(w.btnConfig->isVisibleTo(&w));
    }
    EXPECT_GE(pageEntries, 4);
    // One page per entry; the first was built by the start-up selection.
    EXPECT_EQ(constructions, pageEntries);
  }
  // This is checked after the window's scope ends, so reports raised while it is destroyed also
  // fail the test.
  EXPECT_TRUE(reported.isEmpty()) << reported.join('\n').toStdString();
  SetExceptionPresenter(previous);
  QDir::setCurrent(old);
}

// The program as a user walks it: with every data file in its folder, Next
// from the first entry to the last and Previous back, each page built when
// its entry is reached and freed when the next page is, then Close. Nothing
// is reported and no page outlives the window.
TEST(DemoSmokeTest, NextAndPreviousWalkEveryPageAndCloseCleanly) {
  QTemporaryDir folder;
  const QString old = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(folder.path()));
  std::string error;
  ASSERT_TRUE(WriteQCDataFiles(folder.path().toStdString(), error)) << error;
  ASSERT_TRUE(WriteFitDataFiles(folder.path().toStdString(), error)) << error;
  ASSERT_TRUE(WriteStatDataFiles(folder.path().toStdString(), error)) << error;
  // The walk visits every page, so a one-line function list is written into the current folder
  // alongside the other data files.
  std::ofstream(kFunctionListFile) << "(Statistics) Mean\tMean of a sample\n";
  QStringList reported;
  TExceptionPresenter previous =
      SetExceptionPresenter([&reported](const QString& m) { reported << m; });

  TPageRegistry pages;
  RegisterDemoPages(pages);
  // A QPointer becomes null when its widget is deleted, so built records pages without keeping
  // them alive.
  std::vector<QPointer<QWidget>> built;
  {
    TfrmMain w(pages);
    w.resize(1000, 700);
    w.show();
    QApplication::processEvents();
    w.SelectIndex(0);
    auto visit = [&](const char* direction) {
      const int i = w.SelectedIndex();
      QApplication::processEvents();
      // Pending deleteLater deletions are flushed, so a page that was just replaced is gone before
      // the live pages are counted.
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      int alive = 0;
      for (const QPointer<QWidget>& p : built) alive += !p.isNull();
      const TExampleInfo* info = w.ExampleInfo(i);
      // A category keeps the page shown before it.
      EXPECT_LE(alive, 1) << direction << " at " << i;
      if (!info) return;
      ASSERT_NE(w.CurrentExample(), nullptr) << info->FormClass;
      EXPECT_TRUE(w.CurrentExample()->isVisible()) << info->FormClass;
      EXPECT_EQ(w.CurrentExample()->metaObject()->className(), "orb::" + info->FormClass);
      // A page is recorded only when it differs from the last one recorded, so staying on a page
      // across a category does not record it twice.
      if (built.empty() || built.back() != w.CurrentExample()) {
        built.emplace_back(w.CurrentExample());
        // Snapshots are taken only at the start and on Next, so each page is captured once.
        if (direction[0] != 'P')
          testing::SnapshotPage(w, ("Walk_" + std::to_string(i) + "_" + info->FormClass).c_str());
      }
    };
    visit("start");
    int steps = 0;
    // The step bound ends the loop even if Next never turns disabled.
    while (w.btnNext->isEnabled() && steps < w.NodeCount()) {
      w.btnNext->click();
      ++steps;
      visit("Next");
    }
    EXPECT_EQ(w.SelectedIndex(), w.NodeCount() - 1);
    // Each click moves one node, so reaching the last node takes NodeCount-1 steps.
    EXPECT_EQ(steps, w.NodeCount() - 1);
    while (w.btnPrevious->isEnabled() && steps > 0) {
      w.btnPrevious->click();
      --steps;
      visit("Previous");
    }
    EXPECT_EQ(w.SelectedIndex(), 0);
    w.btnClose->click();
    QApplication::processEvents();
    EXPECT_FALSE(w.isVisible());
  }
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // Every page is built once going Next and again going Previous, except one still shown when the
  // walk turns. That gives about two builds per registered name, which is checked as a lower
  // bound.
  EXPECT_GE(built.size(), 2 * pages.Names().size() - 2);
  // Once the window is destroyed and deferred deletions are flushed, no recorded page may survive.
  for (const QPointer<QWidget>& p : built) EXPECT_TRUE(p.isNull());
  EXPECT_TRUE(reported.isEmpty()) << reported.join('\n').toStdString();
  SetExceptionPresenter(previous);
  QDir::setCurrent(old);
}

// A URL handler for QDesktopServices: URLs arrive through the slot named "open" and are stored,
// not opened. Q_OBJECT needs the moc include at the end of the file.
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
  // A mouse move sent to Label3 should underline it, and a move sent to Panel2 should take the
  // underline away again.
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
  // The handler is registered for the label's own scheme, so the click is captured instead of
  // launching anything. It is unregistered right after the click.
  QDesktopServices::setUrlHandler(scheme, &recorder, "open");
  QMouseEvent press(QEvent::MouseButtonPress, inside, w.Label3->mapToGlobal(inside), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QMouseEvent release(QEvent::MouseButtonRelease, inside, w.Label3->mapToGlobal(inside),
                      Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(w.Label3, &press);
  QApplication::sendEvent(w.Label3, &release);
  QDesktopServices::unsetUrlHandler(scheme);
  // One press and release must open the label's URL exactly once.
  ASSERT_EQ(recorder.urls.size(), 1);
  EXPECT_EQ(recorder.urls[0], QUrl(w.Label3->text()));
}

}  // namespace
}  // namespace orb

#include "DemoSmokeTest.moc"
