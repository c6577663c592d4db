/*
 * Tests the main demo window against a page registry in which each catalogue page class is built
 * as a CountingPage, which records, per class name, how many pages were built and how many are
 * still alive. With that, the tests check which page a selection builds, that a category node
 * keeps the current page, and that old pages are freed. They cover the shape of the tree,
 * Previous/Next stepping by absolute node index, the source tab, and pages that are unregistered
 * or fail to build. The fixture swaps the exception presenter in SetUp and restores it in
 * TearDown. ShownMainWindowTest shows the window at its design size, so the tests that need it can
 * check pixels, focus order, the header layout, tooltips and hover.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDesktopServices>
#include <QLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolTip>
#include <map>
#include <set>

#include "demo/Application.h"
#include "demo/Catalogue.h"
#include "demo/Main.h"
#include "demo/PageRegistry.h"
#include "numeric/MathCore.h"
#include "tests/support/ScriptedDialogs.h"

namespace orb {
namespace {

// Counts what the main window builds and frees, per class name.
struct Counts {
  // Pages built per class name. It is never decremented, so it counts every build, including pages
  // already freed.
  std::map<std::string, int> created;
  // Pages of any class built and not yet destroyed.
  int alive = 0;
  int total() const {
    int n = 0;
    for (const auto& [name, c] : created) n += c;
    return n;
  }
};

// Counts a build in its constructor and a free in its destructor. The Counts it refers to must
// outlive every page, so each test declares it before the window.
class CountingPage : public QWidget {
 public:
  CountingPage(QWidget* parent, Counts& counts, std::string name)
      : QWidget(parent), counts_(counts), name_(std::move(name)) {
    ++counts_.created[name_];
    ++counts_.alive;
  }
  ~CountingPage() override { --counts_.alive; }
  const std::string& name() const { return name_; }

 private:
  Counts& counts_;
  std::string name_;
};

// The set holds each class once, even when it appears on several nodes, such as the two "Logistic
// regression" nodes.
std::set<std::string> CatalogueClasses() {
  std::set<std::string> names;
  for (const TCatalogueEntry& e : ParseCatalogue(CatalogueLines()))
    if (e.HasPage) names.insert(e.FormClass);
  return names;
}

void RegisterCounting(TPageRegistry& registry, Counts& counts, const std::string& name) {
  // The factory holds counts by reference and name by value, so each page built later is counted
  // under the class it was registered for.
  registry.Register(name, [&counts, name](QWidget* parent) -> std::unique_ptr<QWidget> {
    return std::make_unique<CountingPage>(parent, counts, name);
  });
}

// Every class of the catalogue registered as a counting page.
class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const std::string& name : CatalogueClasses()) RegisterCounting(registry_, counts_, name);
    previous_ = SetExceptionPresenter([this](const QString& m) { reported_ << m; });
  }
  void TearDown() override { SetExceptionPresenter(previous_); }

  // Returns null when no page is current, or when the current page was not built by a counting
  // factory.
  const CountingPage* Page(const TfrmMain& w) const {
    return dynamic_cast<const CountingPage*>(w.CurrentExample());
  }
  // Returns the index of the first node at or after from whose caption matches, or -1 if there is
  // none. Passing the last hit plus one finds the next node with the same caption.
  static int IndexOf(const TfrmMain& w, const QString& caption, int from = 0) {
    for (int i = from; i < w.NodeCount(); ++i)
      if (NodeText(w, i) == caption) return i;
    return -1;
  }
  // Counts nodes in the order QTreeWidgetItemIterator visits them, which is pre-order. The tests
  // use this as the window's node index.
  static QString NodeText(const TfrmMain& w, int index) {
    QTreeWidgetItemIterator it(w.TreeView1);
    for (int i = 0; *it; ++it, ++i)
      if (i == index) return (*it)->text(0);
    return {};
  }
  static bool SourceTabVisible(const TfrmMain& w) {
    return w.PageControl1->isTabVisible(w.PageControl1->indexOf(w.TabSource));
  }

  TPageRegistry registry_;
  Counts counts_;
  TExceptionPresenter previous_;
  QStringList reported_;
};

// There are 40 nodes in all, 14 of them top level, and 31 of them carry a page record. "New custom
// series" has no record, and the node right after it is its first child page.
TEST_F(MainWindowTest, TreeHoldsTheCatalogueWithRecordsOnPageNodes) {
  TfrmMain w(registry_);
  EXPECT_EQ(w.NodeCount(), 40);
  EXPECT_EQ(w.TreeView1->topLevelItemCount(), 14);
  EXPECT_TRUE(w.UnregisteredClasses().empty());
  EXPECT_FALSE(w.findChild<QLabel*>("UnregisteredPages")->isVisibleTo(&w));
  // "Chart series" > "New custom series" > two pages: three levels deep.
  const int custom = IndexOf(w, "New custom series");
  ASSERT_GT(custom, 0);
  EXPECT_EQ(w.ExampleInfo(custom), nullptr);
  ASSERT_NE(w.ExampleInfo(custom + 1), nullptr);
  EXPECT_EQ(w.ExampleInfo(custom + 1)->FormClass, "TfrmQQPlot");
  EXPECT_EQ(w.ExampleInfo(custom + 1)->SourceUnit, "QQPlot");
  int records = 0;
  for (int i = 0; i < w.NodeCount(); ++i) records += w.ExampleInfo(i) != nullptr;
  EXPECT_EQ(records, 31);
  EXPECT_EQ(w.windowTitle(), "Corvanta: Statistics 1.1 demo");
}

// Building the window builds exactly one page, the welcome page on node 0. Previous is disabled
// there, and the source tab is hidden.
TEST_F(MainWindowTest, OpensOnTheWelcomePage) {
  TfrmMain w(registry_);
  EXPECT_EQ(w.SelectedIndex(), 0);
  ASSERT_NE(Page(w), nullptr);
  EXPECT_EQ(Page(w)->name(), "TfrmWelcome");
  EXPECT_EQ(counts_.total(), 1);
  EXPECT_EQ(w.Label1->text(), "Welcome to Statistics 1.1");
  EXPECT_EQ(w.StatusText(), "Welcome to Statistics 1.1");
  EXPECT_FALSE(w.btnPrevious->isEnabled());
  EXPECT_TRUE(w.btnNext->isEnabled());
  EXPECT_FALSE(SourceTabVisible(w));
  EXPECT_EQ(w.PageControl1->currentWidget(), w.TabForm);
}

// The page must be a child of TabForm, not a separate window, and must cover the whole tab.
TEST_F(MainWindowTest, PageIsABorderlessChildFillingTheExampleTab) {
  TfrmMain w(registry_);
  w.resize(1000, 700);
  w.show();
  QApplication::processEvents();
  QWidget* page = w.CurrentExample();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->parentWidget(), w.TabForm);
  EXPECT_FALSE(page->isWindow());
  EXPECT_TRUE(page->isVisible());
  EXPECT_EQ(page->geometry(), w.TabForm->rect());
}

// Stepping onto a category node builds nothing: the same page object stays, and counts_.total() is
// unchanged. Only the title and the status bar switch to the category's caption.
TEST_F(MainWindowTest, PreviousAndNextStepByAbsoluteIndexThroughCategories) {
  TfrmMain w(registry_);
  w.btnNext->click();
  EXPECT_EQ(w.SelectedIndex(), 1);
  EXPECT_EQ(Page(w)->name(), "TfrmListFunc");
  w.btnPrevious->click();
  EXPECT_EQ(w.SelectedIndex(), 0);
  EXPECT_FALSE(w.btnPrevious->isEnabled());

  // From "Fitting various models" (3) onto the category "Hypothesis testing" (4):
  // the page stays, the title and the status bar show the category.
  w.SelectIndex(3);
  const QWidget* fitting = w.CurrentExample();
  const int built = counts_.total();
  w.btnNext->click();
  EXPECT_EQ(w.SelectedIndex(), 4);
  EXPECT_EQ(w.CurrentExample(), fitting);
  EXPECT_EQ(counts_.total(), built);
  EXPECT_EQ(w.Label1->text(), "Hypothesis testing");
  EXPECT_EQ(w.StatusText(), "Hypothesis testing");
  EXPECT_FALSE(SourceTabVisible(w));
  w.btnNext->click();
  EXPECT_EQ(Page(w)->name(), "TfrmHypTest");

  w.SelectIndex(39);
  EXPECT_EQ(w.Label1->text(), "Quick Start");
  EXPECT_TRUE(w.btnPrevious->isEnabled());
  EXPECT_FALSE(w.btnNext->isEnabled());
  w.SelectIndex(38);
  EXPECT_TRUE(w.btnNext->isEnabled());

  // Walking the whole tree with Next visits every node once.
  w.SelectIndex(0);
  int steps = 0;
  while (w.btnNext->isEnabled()) {
    w.btnNext->click();
    ++steps;
  }
  // With 40 nodes, Next is enabled 39 times, and the walk ends on node 39, where Next turns off.
  EXPECT_EQ(steps, 39);
  EXPECT_EQ(w.SelectedIndex(), 39);
}

// Each selection of a page node builds a new page, even for the same class, and frees the previous
// one, which QPointer then sees as null. Selecting logistic regression three times in all builds
// TfrmLogReg 3 times, the return to node 0 builds a second welcome page, and only 1 page is alive
// at the end.
TEST_F(MainWindowTest, EverySelectionBuildsAFreshPageAndFreesTheOld) {
  TfrmMain w(registry_);
  const int logReg1 = IndexOf(w, "Logistic regression");
  const int logReg2 = IndexOf(w, "Logistic regression", logReg1 + 1);
  ASSERT_GT(logReg2, logReg1);
  QPointer<QWidget> welcome = w.CurrentExample();
  w.SelectIndex(logReg1);
  EXPECT_TRUE(welcome.isNull());
  QPointer<QWidget> first = w.CurrentExample();
  w.SelectIndex(logReg2);
  EXPECT_TRUE(first.isNull());
  EXPECT_EQ(counts_.created["TfrmLogReg"], 2);
  w.SelectIndex(0);
  w.SelectIndex(logReg1);
  EXPECT_EQ(counts_.created["TfrmLogReg"], 3);
  EXPECT_EQ(counts_.created["TfrmWelcome"], 2);
  EXPECT_EQ(counts_.alive, 1);
}

// The source tab is visible only when the node has a unit. Selecting another node brings back the
// example tab, even if the source tab was current.
TEST_F(MainWindowTest, SourceTabFollowsTheUnitAndExampleTabComesBack) {
  TfrmMain w(registry_);
  w.SelectIndex(2);  // Random number generators: unit Random_Generator
  EXPECT_EQ(w.GetSelectedUnit(), "Random_Generator");
  EXPECT_TRUE(SourceTabVisible(w));
  w.PageControl1->setCurrentWidget(w.TabSource);
  w.SelectIndex(3);
  EXPECT_EQ(w.PageControl1->currentWidget(), w.TabForm);
  w.SelectIndex(15);  // NIST Statistical Tests: page without unit
  EXPECT_EQ(w.GetSelectedUnit(), "");
  EXPECT_FALSE(SourceTabVisible(w));
}

// Destroying the window destroys its page as well, which leaves alive at 0.
TEST_F(MainWindowTest, WindowFreesItsPage) {
  QPointer<QWidget> page;
  {
    TfrmMain w(registry_);
    w.SelectIndex(2);
    page = w.CurrentExample();
    ASSERT_FALSE(page.isNull());
  }
  EXPECT_TRUE(page.isNull());
  EXPECT_EQ(counts_.alive, 0);
}

// With only 2 classes registered, 20 distinct classes are missing. The equal sizes of the list and
// of its set show that each class is listed once, and TfrmListFunc, node 1's class, comes first.
// The missing classes are shown in a label rather than through the exception presenter. Their
// nodes behave like categories: the current page stays.
TEST_F(MainWindowTest, UnregisteredClassesAreReportedOnceAndShownAsCategories) {
  TPageRegistry few;
  Counts counts;
  RegisterCounting(few, counts, "TfrmWelcome");
  RegisterCounting(few, counts, "TfrmQuickStart");
  TfrmMain w(few);
  EXPECT_EQ(w.NodeCount(), 40);
  ASSERT_EQ(w.UnregisteredClasses().size(), 20u);
  EXPECT_EQ(w.UnregisteredClasses().front(), "TfrmListFunc");
  EXPECT_EQ(
      std::set<std::string>(w.UnregisteredClasses().begin(), w.UnregisteredClasses().end()).size(),
      20u);
  const QLabel* report = w.findChild<QLabel*>("UnregisteredPages");
  ASSERT_NE(report, nullptr);
  EXPECT_TRUE(report->isVisibleTo(&w));
  EXPECT_TRUE(report->text().contains("TfrmListFunc"));
  EXPECT_EQ(report->text().count("TfrmQCXR"), 1);
  EXPECT_TRUE(reported_.isEmpty());

  // The line keeps its caption and acts as a category: the page stays.
  const QWidget* welcome = w.CurrentExample();
  w.SelectIndex(2);
  EXPECT_EQ(NodeText(w, 2), "Random number generators");
  EXPECT_EQ(w.ExampleInfo(2), nullptr);
  EXPECT_EQ(w.CurrentExample(), welcome);
  EXPECT_EQ(w.StatusText(), "Random number generators");
  EXPECT_FALSE(SourceTabVisible(w));
  w.SelectIndex(39);
  EXPECT_EQ(counts.created["TfrmQuickStart"], 1);
}

// The factory for node 1 throws. The message reaches the presenter with a final period added, the
// selection still moves to node 1 with no page shown, and a later selection builds pages normally
// again.
TEST_F(MainWindowTest, AFailingPageIsReportedAndTheWindowGoesOn) {
  TPageRegistry registry;
  Counts counts;
  RegisterCounting(registry, counts, "TfrmWelcome");
  RegisterCounting(registry, counts, "TfrmQuickStart");
  registry.Register("TfrmListFunc",
                    [](QWidget*) -> std::unique_ptr<QWidget> { ERaise("List: cannot build"); });
  TfrmMain w(registry);
  w.btnNext->click();
  ASSERT_EQ(reported_.size(), 1);
  EXPECT_EQ(reported_[0], "List: cannot build.");
  EXPECT_EQ(w.SelectedIndex(), 1);
  EXPECT_EQ(w.CurrentExample(), nullptr);
  EXPECT_EQ(w.Label1->text(), "Function List");
  EXPECT_TRUE(w.btnPrevious->isEnabled());
  w.SelectIndex(39);
  EXPECT_EQ(counts.created["TfrmQuickStart"], 1);
  EXPECT_NE(w.CurrentExample(), nullptr);
}

// What a grab of a widget shows: the most frequent colour taken as its
// background, and the share of pixels that stand out from it (text, frames).
struct Ink {
  // The colour that occurs most often in the grab, taken as the background.
  QColor background;
  // The fraction of all pixels that stand out from the background, from 0 to 1.
  double share = 0;
};

// Alpha is forced to opaque, so pixels that differ only in alpha count as one colour. On a tie,
// the first colour in map order wins, because the comparison is strict. A pixel counts as ink when
// its summed RGB distance from the background exceeds 90. For example, 300 ink pixels in a 100×20
// grab give a share of 0.15.
Ink InkOf(const QImage& image) {
  std::map<QRgb, int> counts;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) ++counts[image.pixel(x, y) | 0xFF000000u];
  QRgb bg = 0;
  int most = -1;
  for (const auto& [rgb, n] : counts)
    if (n > most) bg = rgb, most = n;
  int ink = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QRgb p = image.pixel(x, y);
      const int d = std::abs(qRed(p) - qRed(bg)) + std::abs(qGreen(p) - qGreen(bg)) +
                    std::abs(qBlue(p) - qBlue(bg));
      ink += d > 90;
    }
  return {QColor(bg), double(ink) / (image.width() * image.height())};
}

// Compares only the area the two images share and counts the positions whose pixels differ.
int Differing(const QImage& a, const QImage& b) {
  int n = 0;
  for (int y = 0; y < std::min(a.height(), b.height()); ++y)
    for (int x = 0; x < std::min(a.width(), b.width()); ++x) n += a.pixel(x, y) != b.pixel(x, y);
  return n;
}

class ShownMainWindowTest : public MainWindowTest {
 protected:
  // The window at its design size, shown and active, so that focus and
  // layout are those a user meets.
  void Show(TfrmMain& w) {
    // 790×600 is the design size the header and footer positions below are checked at.
    w.resize(790, 600);
    w.show();
    w.activateWindow();
    QApplication::processEvents();
  }
};

// In every state, a button's background must stay within a summed RGB distance of 120 from the bar
// colour. Its ink share must lie between 1% and 50%, so the caption is there but does not cover
// the button.
TEST_F(ShownMainWindowTest, FooterButtonsStayReadableOnTheBarInEveryState) {
  TfrmMain w(registry_);
  Show(w);
  const QColor bar(0x00, 0x66, 0x97);  // colour value 0x976600
  auto readable = [&](QToolButton* b, const char* state) {
    const Ink ink = InkOf(b->grab().toImage());
    SCOPED_TRACE(std::string(b->objectName().toStdString()) + " " + state);
    // The bar shows through, at most lightened or darkened a little (no
    // light panel under the white text), and the caption stands out from it.
    EXPECT_LT(std::abs(ink.background.red() - bar.red()) +
                  std::abs(ink.background.green() - bar.green()) +
                  std::abs(ink.background.blue() - bar.blue()),
              120);
    EXPECT_GT(ink.share, 0.01);
    EXPECT_LT(ink.share, 0.5);
  };
  for (QToolButton* b : {w.btnNext, w.btnClose}) {
    readable(b, "normal");
    // WA_UnderMouse and setDown give the hovered and pressed looks without any real mouse input.
    // Both are reset before the next button is checked.
    b->setAttribute(Qt::WA_UnderMouse, true);
    readable(b, "hovered");
    b->setDown(true);
    readable(b, "pressed");
    b->setDown(false);
    b->setAttribute(Qt::WA_UnderMouse, false);
  }
  ASSERT_FALSE(w.btnPrevious->isEnabled());  // on the first node
  readable(w.btnPrevious, "disabled");

  // The keyboard focus shows on the button.
  const QImage before = w.btnClose->grab().toImage();
  w.btnClose->setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
  ASSERT_TRUE(w.btnClose->hasFocus());
  readable(w.btnClose, "focused");
  // Taking focus must change more than 20 pixels of the Close button, so keyboard focus is
  // visible.
  EXPECT_GT(Differing(before, w.btnClose->grab().toImage()), 20);
}

// TfrmListFunc is swapped for a page holding a single QLineEdit. The loop then walks the focus
// chain from the tree, keeping only widgets that Tab can reach: those that accept Tab focus and
// are visible and enabled. The guard stops the walk after 200 steps if the chain never returns to
// the tree.
TEST_F(ShownMainWindowTest, TabGoesFromTreeThroughThePageToTheFooter) {
  TPageRegistry registry;
  Counts counts;
  for (const std::string& name : CatalogueClasses())
    if (name != "TfrmListFunc") RegisterCounting(registry, counts, name);
  QLineEdit* field = nullptr;  // something in the page that takes the focus
  registry.Register("TfrmListFunc", [&field](QWidget* parent) {
    auto page = std::make_unique<QWidget>(parent);
    field = new QLineEdit(page.get());
    return page;
  });
  TfrmMain w(registry);
  Show(w);
  w.SelectIndex(1);
  ASSERT_NE(field, nullptr);
  std::vector<QWidget*> order;
  QWidget* at = w.TreeView1;
  for (int guard = 0; guard < 200; ++guard) {
    at = at->nextInFocusChain();
    if (at == w.TreeView1) break;
    if ((at->focusPolicy() & Qt::TabFocus) && at->isVisibleTo(&w) && at->isEnabled())
      order.push_back(at);
  }
  // Yields order.size() for a widget that is not in the chain, which is why the two ASSERT_LT
  // lines come before the ordering checks.
  auto pos = [&](QWidget* x) { return std::find(order.begin(), order.end(), x) - order.begin(); };
  ASSERT_LT(pos(field), static_cast<long>(order.size()));
  ASSERT_LT(pos(w.btnClose), static_cast<long>(order.size()));
  EXPECT_LT(pos(field), pos(w.btnPrevious));
  EXPECT_LT(pos(w.btnPrevious), pos(w.btnNext));
  EXPECT_LT(pos(w.btnNext), pos(w.btnClose));
}

// Each position is measured relative to Panel2. The title is measured at its contents rectangle,
// so margins do not shift it.
TEST_F(ShownMainWindowTest, HeaderPlacesLogoTitleAndLinkAtTheirPositions) {
  TfrmMain w(registry_);
  Show(w);
  EXPECT_EQ(w.Image1->mapTo(w.Panel2, QPoint(0, 0)), QPoint(22, 0));
  // The title's text starts at (226, 10), however long the link is.
  const QPoint title = w.Label1->mapTo(w.Panel2, w.Label1->contentsRect().topLeft());
  EXPECT_EQ(title, QPoint(226, 10));
  EXPECT_EQ(w.Label3->mapTo(w.Panel2, QPoint(0, 0)), QPoint(22, 80));
  EXPECT_GT(w.Label3->width(), 188);  // the link is wider than the logo above it
}

// NodeToolTip gives the full caption only when the tree cuts it off: the long ANOVA caption gets
// one, and "Regression" does not. A QHelpEvent at the centre of the cell checks that the tree
// actually shows that tooltip. Widening the tree to 500 pixels then removes it.
TEST_F(ShownMainWindowTest, CutCaptionsShowWholeAsTooltip) {
  TfrmMain w(registry_);
  Show(w);
  const int anova = IndexOf(w, "ANOVA (Analysis of variance)");
  const int regression = IndexOf(w, "Regression");
  ASSERT_GE(anova, 0);
  ASSERT_GE(regression, 0);
  EXPECT_EQ(w.NodeToolTip(anova), "ANOVA (Analysis of variance)");
  EXPECT_EQ(w.NodeToolTip(regression), "");

  // What the tree shows when the mouse rests on the caption.
  w.SelectIndex(anova);
  QTreeWidgetItemIterator it(w.TreeView1);
  for (int i = 0; i < anova; ++i) ++it;
  const QRect cell = w.TreeView1->visualItemRect(*it);
  QHelpEvent help(QEvent::ToolTip, cell.center(),
                  w.TreeView1->viewport()->mapToGlobal(cell.center()));
  QApplication::sendEvent(w.TreeView1->viewport(), &help);
  EXPECT_EQ(QToolTip::text(), "ANOVA (Analysis of variance)");
  QToolTip::hideText();

  // A tree wide enough shows the caption whole and adds no tooltip.
  w.Splitter1->setSizes({500, 290});
  QApplication::processEvents();
  EXPECT_EQ(w.NodeToolTip(anova), "");
}

// A hover move over node 2, which is not selected, must change more than 20 pixels of its cell.
TEST_F(ShownMainWindowTest, TreeTracksTheCaptionUnderTheMouse) {
  TfrmMain w(registry_);
  Show(w);
  QTreeWidgetItemIterator it(w.TreeView1);
  ++it;
  ++it;  // "Random number generators", not selected
  const QRect cell = w.TreeView1->visualItemRect(*it);
  QWidget* vp = w.TreeView1->viewport();
  const QImage before = vp->grab(cell).toImage();
  QHoverEvent hover(QEvent::HoverMove, cell.center(), vp->mapToGlobal(cell.center()),
                    QPointF(-1, -1));
  QApplication::sendEvent(vp, &hover);
  QApplication::processEvents();
  EXPECT_GT(Differing(before, vp->grab(cell).toImage()), 20);
}

// With only the welcome page registered, the report no longer fits. The shown text is cut and ends
// in "…" (U+2026), while the tooltip lists each unregistered class on its own line.
TEST_F(ShownMainWindowTest, UnregisteredPagesPanelIsElidedWithTheWholeListAsTooltip) {
  TPageRegistry few;
  Counts counts;
  RegisterCounting(few, counts, "TfrmWelcome");
  TfrmMain w(few);
  Show(w);
  const auto* report = w.findChild<TElidedLabel*>("UnregisteredPages");
  ASSERT_NE(report, nullptr);
  const QString shown = report->ShownText();
  EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
  EXPECT_LT(shown.size(), report->text().size());
  for (const std::string& name : w.UnregisteredClasses())
    EXPECT_TRUE(report->toolTip().split('\n').contains(QString::fromStdString(name))) << name;
}

// OpenUrl is replaced so no browser is started. When it returns false, exactly one error dialog
// says so and includes the link's address. When it returns true, no further error appears. The
// press and release at (3, 3) fall inside Label3.
TEST_F(MainWindowTest, LinkWithoutABrowserSaysSoAndShowsTheAddress) {
  testing::TScriptedDialogsScope dialogs;
  TfrmMain w(registry_);
  std::vector<QUrl> asked;
  bool opens = false;
  w.OpenUrl = [&](const QUrl& url) {
    asked.push_back(url);
    return opens;
  };
  auto click = [&] {
    const QPointF at(3, 3);
    QMouseEvent press(QEvent::MouseButtonPress, at, w.Label3->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, w.Label3->mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w.Label3, &press);
    QApplication::sendEvent(w.Label3, &release);
  };
  click();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].toString(), w.Label3->text());
  ASSERT_EQ(dialogs->Errors.size(), 1u);
  EXPECT_TRUE(dialogs->Errors[0].contains("No web browser could be started"));
  EXPECT_TRUE(dialogs->Errors[0].contains(w.Label3->text()));
  opens = true;
  click();
  EXPECT_EQ(asked.size(), 2u);
  EXPECT_EQ(dialogs->Errors.size(), 1u);
}

}  // namespace
}  // namespace orb
