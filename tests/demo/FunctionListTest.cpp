/*
 * Tests the parsing of a TAB-separated function list into rows and a count, the reading of that
 * list from a file in the current folder, and the list page that shows it in a two-column grid.
 * The parser test feeds lines straight to ParseFunctionList. The file tests use a fixture that
 * moves the current folder to a fresh temporary one and collects reported exceptions, so each test
 * either writes its own kFunctionListFile or leaves it absent. Each page is built after its file
 * is written, and the tests check the rows, the count label, the column widths and the keyboard
 * focus it then shows.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <filesystem>
#include <fstream>

#include "demo/Application.h"
#include "demo/FunctionList.h"
#include "demo/List_Func.h"

namespace orb {
namespace {

TEST(FunctionListTest, SplitsAtTheFirstTabAndCountsDescribedLines) {
  // Each line splits at its first TAB only. A line without a TAB becomes a row with an empty name.
  // A trailing CR is dropped. Count includes only rows whose description is non-empty: rows 0, 1,
  // 4 and 5 here, so 4 of the 6 rows.
  const TFunctionList list = ParseFunctionList({
      "(Statistics) Percentile\tPercentile of data",
      "NoTabAtAll",
      "(Regress) ANOVA1\t",  // trailing TAB: a row, but not counted
      "",                    // empty line: a row, but not counted
      "Name\tDescription\twith a second TAB",
      "(MathCore) Gamma\tGamma function\r",
  });
  ASSERT_EQ(list.Rows.size(), 6u);
  EXPECT_EQ(list.Count, 4);
  EXPECT_EQ(list.Rows[0].Name, "(Statistics) Percentile");
  EXPECT_EQ(list.Rows[0].Description, "Percentile of data");
  EXPECT_EQ(list.Rows[1].Name, "");
  EXPECT_EQ(list.Rows[1].Description, "NoTabAtAll");
  EXPECT_EQ(list.Rows[2].Name, "(Regress) ANOVA1");
  EXPECT_EQ(list.Rows[2].Description, "");
  EXPECT_EQ(list.Rows[3].Description, "");
  // The text after the first TAB stays whole, so a second TAB ends up inside the description.
  EXPECT_EQ(list.Rows[4].Description, "Description\twith a second TAB");
  EXPECT_EQ(list.Rows[5].Description, "Gamma function");
  EXPECT_TRUE(list.Error.empty());
}

// Runs the test body with the current folder set to a fresh temporary one.
class InTempFolder : public ::testing::Test {
 protected:
  // The temporary folder is checked before the current folder moves into it. The old path and the
  // old presenter are kept so TearDown can put both back. Reported exceptions go into reported_,
  // so the tests can count them and nothing is shown.
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    old_ = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir_.path()));
    previous_ = SetExceptionPresenter([this](const QString& m) { reported_ << m; });
  }
  // TearDown restores the current folder before dir_ is destroyed with the fixture. This way the
  // temporary folder is never the current one while it is removed.
  void TearDown() override {
    SetExceptionPresenter(previous_);
    QDir::setCurrent(old_);
  }
  // Binary mode writes "\r\n" byte for byte, so the CR handling is tested as written. The relative
  // name lands in the temporary folder that SetUp made current.
  void Write(const std::string& content) {
    std::ofstream(kFunctionListFile, std::ios::binary) << content;
  }

  QTemporaryDir dir_;
  QString old_;
  TExceptionPresenter previous_;
  QStringList reported_;
};

using FunctionListFileTest = InTempFolder;

// A list file that does not exist is not an error: the result is just empty, unlike the folder
// case below.
TEST_F(FunctionListFileTest, MissingFileIsAnEmptyListWithoutError) {
  const TFunctionList list = ReadFunctionList(kFunctionListFile);
  EXPECT_TRUE(list.Rows.empty());
  EXPECT_EQ(list.Count, 0);
  EXPECT_TRUE(list.Error.empty());
}

TEST_F(FunctionListFileTest, ReadsCrLfAndLastLineWithoutBreak) {
  // Of the 4 rows, the blank third line is not counted, which gives 3. The last line is read even
  // though no line break ends it.
  Write("A\tfirst\r\nB\tsecond\r\n\r\nC\tthird");
  const TFunctionList list = ReadFunctionList(kFunctionListFile);
  ASSERT_EQ(list.Rows.size(), 4u);
  EXPECT_EQ(list.Count, 3);
  EXPECT_EQ(list.Rows[1].Description, "second");
  EXPECT_EQ(list.Rows[3].Name, "C");
}

TEST_F(FunctionListFileTest, FolderInPlaceOfTheFileIsReportedNotShown) {
  // A folder with the file's name makes the read fail. The page then reports the failure once
  // through the presenter, naming the file, and still shows an empty grid with a count of 0.
  std::filesystem::create_directory(kFunctionListFile);
  const TFunctionList list = ReadFunctionList(kFunctionListFile);
  EXPECT_TRUE(list.Rows.empty());
  EXPECT_FALSE(list.Error.empty());

  TfrmListFunc page;
  EXPECT_EQ(page.StringGrid1->rowCount(), 0);
  EXPECT_EQ(page.Label1->text(), "Function list: Count = 0  (not counting overloaded functions)");
  ASSERT_EQ(reported_.size(), 1);
  EXPECT_TRUE(reported_[0].contains("List_Functions.txt")) << reported_[0].toStdString();
}

// When the file is absent, the page shows only the two headers and reports nothing, unlike the
// folder case above.
TEST_F(FunctionListFileTest, PageWithoutFileShowsHeaderOnlyAndCountZero) {
  TfrmListFunc page;
  EXPECT_EQ(page.StringGrid1->rowCount(), 0);
  EXPECT_EQ(page.StringGrid1->columnCount(), 2);
  EXPECT_EQ(page.StringGrid1->horizontalHeaderItem(0)->text(), "(Unit) Name");
  EXPECT_EQ(page.StringGrid1->horizontalHeaderItem(1)->text(), "Description");
  EXPECT_EQ(page.Label1->text(), "Function list: Count = 0  (not counting overloaded functions)");
  EXPECT_TRUE(reported_.isEmpty());
}

TEST_F(FunctionListFileTest, PageWithEmptyFileShowsHeaderOnlyWithoutError) {
  Write("");
  TfrmListFunc page;
  EXPECT_EQ(page.StringGrid1->rowCount(), 0);
  EXPECT_EQ(page.Label1->text(), "Function list: Count = 0  (not counting overloaded functions)");
  EXPECT_TRUE(reported_.isEmpty());
}

TEST_F(FunctionListFileTest, PageFillsRowsAndDescriptionColumnFillsTheWidth) {
  // "Two only" has no TAB, so its row has an empty name. "(Unit) Three" has an empty description
  // and is not counted, so 4 rows give Count = 3.
  Write("(Unit) One\tFirst\nTwo only\n(Unit) Three\t\n(Unit) Four\tFourth\n");
  TfrmListFunc page;
  ASSERT_EQ(page.StringGrid1->rowCount(), 4);
  EXPECT_EQ(page.StringGrid1->item(0, 0)->text(), "(Unit) One");
  EXPECT_EQ(page.StringGrid1->item(0, 1)->text(), "First");
  EXPECT_EQ(page.StringGrid1->item(1, 0)->text(), "");
  EXPECT_EQ(page.StringGrid1->item(1, 1)->text(), "Two only");
  EXPECT_EQ(page.Label1->text(), "Function list: Count = 3  (not counting overloaded functions)");
  // Before the page is shown, the first column has its fixed width of 194. After each resize, the
  // two columns together exactly fill the viewport, so the description column takes all the width
  // left over.
  EXPECT_EQ(page.StringGrid1->columnWidth(0), 194);

  for (int width : {500, 900}) {
    page.resize(width, 400);
    page.show();
    QApplication::processEvents();
    const int viewport = page.StringGrid1->viewport()->width();
    EXPECT_EQ(page.StringGrid1->columnWidth(0) + page.StringGrid1->columnWidth(1), viewport)
        << width;
  }
}

// Tab and Shift+Tab must move focus out of the grid to its neighbours instead of moving between
// cells. Arrow keys must still change the current row.
TEST_F(FunctionListFileTest, TabLeavesTheListAndArrowsMoveInside) {
  Write("(Unit) One\tFirst\n(Unit) Two\tSecond\n(Unit) Three\tThird\n");
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  auto* before = new QLineEdit(&window);
  auto* page = new TfrmListFunc(&window);
  auto* after = new QLineEdit(&window);
  layout->addWidget(before);
  layout->addWidget(page);
  layout->addWidget(after);
  window.show();
  window.activateWindow();
  QApplication::processEvents();
  QTableWidget* grid = page->StringGrid1;
  grid->setFocus(Qt::OtherFocusReason);
  grid->setCurrentCell(0, 0);
  // Each key goes to whatever widget has focus at that moment, so the lambda follows focus as it
  // leaves the grid.
  auto press = [&](int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QKeyEvent event(QEvent::KeyPress, key, mods);
    QApplication::sendEvent(window.focusWidget(), &event);
  };
  press(Qt::Key_Down);
  EXPECT_EQ(grid->currentRow(), 1);
  EXPECT_EQ(window.focusWidget(), grid);
  press(Qt::Key_Tab);
  EXPECT_EQ(window.focusWidget(), after);
  EXPECT_EQ(grid->currentRow(), 1);
  // Focus goes back to the grid before Shift+Tab, so the test checks the backwards step from the
  // grid itself. The current row stays at 1 throughout.
  grid->setFocus(Qt::OtherFocusReason);
  press(Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(window.focusWidget(), before);
  EXPECT_EQ(grid->currentRow(), 1);
}

}  // namespace
}  // namespace orb
