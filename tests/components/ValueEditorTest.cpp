// The value editor window, headless: shapes, write-back, the delimiter
// command, clipboard and files, settings and the Chart menu. Dialogs are
// scripted and settings go to a temporary file.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QHeaderView>
#include <QMenu>
#include <QPointer>
#include <QTableView>
#include <QTemporaryDir>

#include "components/OrbanumEdit.h"
#include "components/ValueGridModel.h"
#include "numeric/CellGrid.h"
#include "numeric/Orbanum.h"
#include "support/ScriptedDialogs.h"
#include "support/TempSettings.h"

namespace orb {
namespace {

using testing::TScriptedDialogs;

// Each test gets its own temporary settings file and scripted dialogs. Windows opened through Show
// or Keep are tracked by QPointer, so a window that has already freed itself reads as null and is
// skipped.
class ValueEditor : public ::testing::Test {
 protected:
  // Runs while settings_ and dialogs_ still exist. A window deleted here can therefore still reach
  // both as it goes.
  void TearDown() override {
    for (QPointer<TOrbanumEditForm>& f : open_)
      if (f) delete f.data();
  }
  // A non-modal window, deleted at the end of the test if still open.
  TOrbanumEditForm* Show(TQrm& a) { return Keep(ViewValues(a, "", false, false)); }
  TOrbanumEditForm* Show(TVec& v) { return Keep(ViewValues(v, "", false, false)); }
  // Every window a test opens must pass through here. Otherwise a window still open at the end of
  // the test is never deleted.
  TOrbanumEditForm* Keep(TOrbanumEditForm* f) {
    open_.emplace_back(f);
    return f;
  }
  // Goes through the view's model with EditRole, as a typed cell would. The assertion fails the
  // test if the model refuses, for example before the Editable command has been triggered. It
  // returns only from this helper, not from the test.
  static void Edit(TOrbanumEditForm& f, int row, int col, const QString& text) {
    QAbstractItemModel* m = f.StringGrid1()->model();
    ASSERT_TRUE(m->setData(m->index(row, col), text, Qt::EditRole));
  }
  // Delivering pending deferred deletions right after close lets a window that frees itself be
  // gone before the next check. Settings it writes as it goes can then be read.
  static void CloseAndFlush(TOrbanumEditForm* f) {
    f->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  static QString Clipboard() { return QApplication::clipboard()->text(); }

  // Declared before open_, so it outlives the windows' pointer list.
  testing::TTempSettings settings_;
  testing::TScriptedDialogsScope dialogs_;
  std::vector<QPointer<TOrbanumEditForm>> open_;
};

// Grid coordinates include one label row and one label column. A real 3x2 matrix gives 4x3. A
// complex 3x2 matrix gives 4x(1+2*2)=5, because each column splits into Re and Im. The empty
// matrix keeps only its "0x0" corner and no fixed row or column.
TEST_F(ValueEditor, GridShapesOfRealComplexOneByOneAndEmpty) {
  TQrm real, cplx, one, none;
  real.Size(3, 2, false);
  cplx.Size(3, 2, true);
  one.Size(1, 1, false);
  struct Case {
    TQrm* a;
    int rows, cols, fixedRows, fixedCols;
    const char* corner;
  };
  const Case cases[] = {{&real, 4, 3, 1, 1, "3x2"},
                        {&cplx, 4, 5, 1, 1, "3x2"},
                        {&one, 2, 2, 1, 1, "1x1"},
                        {&none, 1, 1, 0, 0, "0x0"}};
  for (const Case& c : cases) {
    TOrbanumEditForm* f = Show(*c.a);
    EXPECT_EQ(f->Grid().RowCount(), c.rows) << c.corner;
    EXPECT_EQ(f->Grid().ColCount(), c.cols) << c.corner;
    EXPECT_EQ(f->FixedRows(), c.fixedRows) << c.corner;
    EXPECT_EQ(f->FixedCols(), c.fixedCols) << c.corner;
    EXPECT_EQ(f->Grid().Cells(0, 0), c.corner);
    EXPECT_EQ(f->StringGrid1()->horizontalHeader()->isVisibleTo(f), c.fixedRows == 1);
    // The label row is the view's header, not a model row, so the model has one row fewer than the
    // grid.
    EXPECT_EQ(f->StringGrid1()->model()->rowCount(), c.rows - 1);
  }
}

// OnModal runs in place of the modal loop. The window must be made editable before Edit can change
// a cell. A modal call returns no window.
TEST_F(ValueEditor, ModalWindowWritesEditsBackIntoTheVector) {
  TVec v;
  v.SetIt(false, {1.0 / 3, 2, 3, 4, 5});
  dialogs_->OnModal = [](QWidget& w) {
    auto* f = qobject_cast<TOrbanumEditForm*>(&w);
    ASSERT_NE(f, nullptr);
    f->ActionEditable()->trigger();
    // A vector shows as one column, so model cell (2,0) is v[2].
    Edit(*f, 2, 0, "42");
    f->close();
  };
  EXPECT_EQ(ViewValues(v, "", true, false), nullptr);
  ASSERT_EQ(v.Length(), 5);
  EXPECT_EQ(v[2], 42);
  // Untouched values come back exactly, not rounded to the display format.
  EXPECT_EQ(v[0], 1.0 / 3);
  EXPECT_EQ(v[4], 5);
}

// Inputs answer the size command's two prompts in order: rows, then columns.
TEST_F(ValueEditor, ModalWindowWritesResizedMatrixBack) {
  TQrm a;
  a.SetIt(2, 2, false, {1, 2, 3, 4});
  dialogs_->Inputs = {QString("3"), QString("1")};
  dialogs_->OnModal = [](QWidget& w) {
    auto* f = qobject_cast<TOrbanumEditForm*>(&w);
    ASSERT_NE(f, nullptr);
    f->ActionEditable()->trigger();
    f->ActionSize()->trigger();
    Edit(*f, 2, 0, "-1.5");
    f->close();
  };
  // Resizing 2x2 to 3x1 keeps the first column of the row-major 1,2,3,4, which is 1 and 3. The new
  // third row is the one that gets -1.5.
  ViewValues(a, "Caption", true, false);
  ASSERT_EQ(a.Rows(), 3);
  ASSERT_EQ(a.Cols(), 1);
  EXPECT_EQ(a(0, 0), 1);
  EXPECT_EQ(a(1, 0), 3);
  EXPECT_EQ(a(2, 0), -1.5);
}

// First part: a non-modal window never writes into v, even when made editable and edited.
TEST_F(ValueEditor, NonModalOrNotEditableNeverWritesBack) {
  TVec v;
  v.SetIt(false, {1, 2, 3, 4, 5});
  TOrbanumEditForm* f = Show(v);
  f->ActionEditable()->trigger();
  Edit(*f, 2, 0, "42");
  QPointer<TOrbanumEditForm> guard(f);
  CloseAndFlush(f);
  EXPECT_TRUE(guard.isNull());  // the window frees itself
  EXPECT_EQ(v[2], 3);

  // Second part: a modal window that was never made editable. Even zeroing its working copy leaves
  // v alone, which shows the working copy is separate storage.
  dialogs_->OnModal = [](QWidget& w) {
    auto* m = qobject_cast<TOrbanumEditForm*>(&w);
    ASSERT_NE(m, nullptr);
    m->WorkingCopy().SetZero();
    m->close();
  };
  ViewValues(v, "", true, false);
  EXPECT_EQ(v[2], 3);
}

TEST_F(ValueEditor, BadCellTextKeepsTheModalWindowOpen) {
  TVec v;
  v.SetIt(false, {1, 2});
  // Captures this so the lambda can read dialogs_ while the window is still open.
  dialogs_->OnModal = [this](QWidget& w) {
    auto* f = qobject_cast<TOrbanumEditForm*>(&w);
    ASSERT_NE(f, nullptr);
    f->ActionEditable()->trigger();
    Edit(*f, 0, 0, "abc");
    // close() returning false means the close was refused. Exactly one error message is reported
    // for the bad cell.
    EXPECT_FALSE(f->close());
    EXPECT_EQ(dialogs_->Errors.size(), 1u);
    Edit(*f, 0, 0, "7");
    f->close();
  };
  ViewValues(v, "", true, false);
  EXPECT_EQ(v[0], 7);
}

// DisplayText takes grid coordinates, so (1,1) is element (0,0) and (2,2) is element (1,1).
TEST_F(ValueEditor, DefaultsTabsAndFourDecimals) {
  TQrm a;
  a.SetIt(2, 2, false, {1.5, 2, -3.25, 1.0 / 3});
  TOrbanumEditForm* f = Show(a);
  EXPECT_EQ(f->Delimiter(), "\t");
  EXPECT_EQ(f->StringFormat(), "0.0000");
  EXPECT_EQ(f->ColumnWidth(), 64);
  EXPECT_EQ(f->GridModel().DisplayText(1, 1), "1.5000");
  EXPECT_EQ(f->GridModel().DisplayText(2, 2), "0.3333");
  f->ActionCopy()->trigger();
  // Text keeps the values in the general format with 15 digits.
  EXPECT_EQ(Clipboard(), "1.5\t2\r\n-3.25\t0.333333333333333\r\n");
  EXPECT_TRUE(f->ActionPaste()->isEnabled());
  // Copy-as-real is only enabled for a complex working copy.
  EXPECT_FALSE(f->ActionCopyAsReal()->isEnabled());
}

TEST_F(ValueEditor, DelimiterCommand) {
  TQrm a;
  a.SetIt(1, 3, false, {1, 2, 3});
  TOrbanumEditForm* f = Show(a);
  // "#59" gives a delimiter by its character code. The copy below shows that it yields ';'.
  dialogs_->Inputs = {QString("#59")};
  f->ActionDelimiter()->trigger();
  // The prompt was prefilled with the current delimiter, the tab, written as its code.
  EXPECT_EQ(dialogs_->InputsPrefilled.back(), "#9");
  EXPECT_EQ(f->ActionDelimiter()->text(), "Delimiter = #59");
  f->ActionCopy()->trigger();
  EXPECT_EQ(Clipboard(), "1;2;3\r\n");

  // An empty answer is refused and changes nothing.
  dialogs_->Inputs = {QString("")};
  f->ActionDelimiter()->trigger();
  EXPECT_EQ(f->Delimiter(), ";");
  EXPECT_EQ(f->ActionDelimiter()->text(), "Delimiter = #59");
  EXPECT_EQ(dialogs_->Errors.size(), 1u);

  // A code that does not convert, and Cancel, give the tab.
  dialogs_->Inputs = {QString("#x")};
  f->ActionDelimiter()->trigger();
  EXPECT_EQ(f->Delimiter(), "\t");
  EXPECT_EQ(f->ActionDelimiter()->text(), "Delimiter = #9");
  dialogs_->Inputs = {QString(",")};
  f->ActionDelimiter()->trigger();
  EXPECT_EQ(f->Delimiter(), ",");
  dialogs_->Inputs = {std::nullopt};
  f->ActionDelimiter()->trigger();
  EXPECT_EQ(f->Delimiter(), "\t");
  EXPECT_EQ(f->ActionDelimiter()->text(), "Delimiter = #9");
}

// The block fills a pooled 4x4 matrix with 7s and releases it at the closing brace. Cells missing
// from a short pasted line must still read 0.
TEST_F(ValueEditor, PasteShortLinesGiveZerosAndComplexPairs) {
  // A pooled matrix left full of other values: the paste must not show them.
  {
    CachedQrm dirty;
    dirty->Size(4, 4, false);
    dirty->SetVal(7);
  }
  TQrm a;
  TOrbanumEditForm* f = Show(a);
  QApplication::clipboard()->setText("1\t2\t3\r\n4\r\n");
  // The longest line sets the width. "4" becomes 4,0,0 in a 2x3 result.
  f->ActionPaste()->trigger();
  // Taken once and still used after later pastes: each paste replaces the working copy's contents
  // in place.
  TQrm& w = f->WorkingCopy();
  ASSERT_EQ(w.Rows(), 2);
  ASSERT_EQ(w.Cols(), 3);
  EXPECT_EQ(w(1, 0), 4);
  EXPECT_EQ(w(1, 1), 0);
  EXPECT_EQ(w(1, 2), 0);
  EXPECT_EQ(f->Grid().Cells(0, 0), "2x3");

  // Pairs of columns become complex; an odd last column gets 0i.
  QApplication::clipboard()->setText("1\t2\t3\r\n4\t5\t6\r\n");
  // Three columns become two complex columns: (1,2) and (3,0i), then (4,5) and (6,0i).
  f->ActionPasteAsComplex()->trigger();
  ASSERT_TRUE(w.Complex());
  ASSERT_EQ(w.Cols(), 2);
  EXPECT_EQ(w.CValue(0, 0).re, 1);
  EXPECT_EQ(w.CValue(0, 0).im, 2);
  EXPECT_EQ(w.CValue(0, 1).re, 3);
  EXPECT_EQ(w.CValue(0, 1).im, 0);
  EXPECT_EQ(w.CValue(1, 0).re, 4);
  EXPECT_EQ(w.CValue(1, 1).re, 6);
  EXPECT_TRUE(f->ActionCopyAsReal()->isEnabled());
  // Writes each complex column back out as a Re,Im pair of columns, so the filler 0i comes back as
  // a trailing 0.
  f->ActionCopyAsReal()->trigger();
  EXPECT_EQ(Clipboard(), "1\t2\t3\t0\r\n4\t5\t6\t0\r\n");

  // Text that is no table leaves the working copy as it was.
  QApplication::clipboard()->setText("1\t2\r\n3\t4\t5\r\n");
  // Here the second line is longer than the first. The paste refuses that with one error, whereas
  // a shorter line was padded with zeros above.
  f->ActionPaste()->trigger();
  EXPECT_TRUE(w.Complex());
  EXPECT_EQ(dialogs_->Errors.size(), 1u);
}

TEST_F(ValueEditor, TextSaveAndLoadRoundTrip) {
  QTemporaryDir dir;
  TQrm a;
  a.SetIt(3, 2, false, {1.5, -2.25, 1e-7, 123456.789, 0, -0.125});
  TOrbanumEditForm* f = Show(a);
  // Sets ';' as the delimiter before the file is written.
  dialogs_->Inputs = {QString("#59")};
  f->ActionDelimiter()->trigger();
  // Filter 3 adds the ".txt" extension to the bare name "m".
  dialogs_->Files = {TScriptedDialogs::FileAnswer{dir.filePath("m"), 3}};
  f->ActionSave()->trigger();
  ASSERT_TRUE(QFile::exists(dir.filePath("m.txt")));
  EXPECT_EQ(f->LastSaveDir(), dir.path());

  // Zeroing first means the load has to restore the values itself.
  f->ActionInitZero()->trigger();
  dialogs_->Files = {TScriptedDialogs::FileAnswer{dir.filePath("m.txt"), 3}};
  f->ActionLoad()->trigger();
  // The load dialog is offered three filters and proposes the first.
  EXPECT_EQ(dialogs_->FilesAsked.back().FilterIndex, 1);
  EXPECT_EQ(dialogs_->FilesAsked.back().Filters.size(), 3);
  TQrm& w = f->WorkingCopy();
  ASSERT_EQ(w.Rows(), 3);
  ASSERT_EQ(w.Cols(), 2);
  // Exact equality, 1e-7 and 123456.789 included, shows that the text file keeps full precision.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(w.Values()[i], a.Values()[i]) << i;
  EXPECT_EQ(f->LastOpenDir(), dir.path());
  EXPECT_TRUE(dialogs_->Errors.empty());
}

TEST_F(ValueEditor, BinaryFilesAndMatrixMarketByFilter) {
  QTemporaryDir dir;
  TQrm a;
  a.SetIt(2, 2, true, {1.0 / 3, 1, 2, -2, 3, 3, 4, -4});
  TOrbanumEditForm* f = Show(a);
  // The save dialog lists the Matrix Market filter with its real mask.
  dialogs_->Files = {TScriptedDialogs::FileAnswer{dir.filePath("m.qrm"), 4}};
  f->ActionSave()->trigger();
  EXPECT_TRUE(dialogs_->FilesAsked.back().Filters.back().contains("*.mtx"));
  EXPECT_TRUE(QFile::exists(dir.filePath("m.mtx")));
  EXPECT_FALSE(QFile::exists(dir.filePath("m.qrm")));
  QFile mm(dir.filePath("m.mtx"));
  ASSERT_TRUE(mm.open(QIODevice::ReadOnly));
  EXPECT_TRUE(mm.readLine().startsWith("%%MatrixMarket matrix array complex general"));

  // Two answers are consumed by the two saves below, in order: filter 1 gives .qrm, filter 2 gives
  // .vec.
  dialogs_->Files = {TScriptedDialogs::FileAnswer{dir.filePath("m"), 1},
                     TScriptedDialogs::FileAnswer{dir.filePath("v"), 2}};
  f->ActionSave()->trigger();
  f->ActionSave()->trigger();
  ASSERT_TRUE(QFile::exists(dir.filePath("m.qrm")));
  ASSERT_TRUE(QFile::exists(dir.filePath("v.vec")));

  TQrm empty;
  TOrbanumEditForm* g = Show(empty);
  dialogs_->Files = {TScriptedDialogs::FileAnswer{dir.filePath("m.qrm"), 1}};
  g->ActionLoad()->trigger();
  ASSERT_TRUE(g->WorkingCopy().Complex());
  // Doubles() interleaves Re and Im, so 2x2 complex values are 8 doubles.
  for (int i = 0; i < 8; ++i) EXPECT_EQ(g->WorkingCopy().Doubles()[i], a.Doubles()[i]) << i;
  // A vector file becomes one column of the values in storage order.
  dialogs_->Files = {TScriptedDialogs::FileAnswer{dir.filePath("v.vec"), 2}};
  g->ActionLoad()->trigger();
  ASSERT_EQ(g->WorkingCopy().Rows(), 4);
  ASSERT_EQ(g->WorkingCopy().Cols(), 1);
  // Storage order is row-major. Element 1 is a(0,1) = 2-2i, so its Re is 2.
  EXPECT_EQ(g->WorkingCopy().CValue(1, 0).re, 2);
  EXPECT_EQ(g->Grid().Cells(0, 0), "4x1");
  // A file that is not there: an error, and the working copy stays.
  dialogs_->Files = {TScriptedDialogs::FileAnswer{dir.filePath("none.qrm"), 1}};
  g->ActionLoad()->trigger();
  EXPECT_EQ(dialogs_->Errors.size(), 1u);
  EXPECT_EQ(g->WorkingCopy().Rows(), 4);
}

TEST_F(ValueEditor, SizeOperationsAndEnabledStates) {
  TQrm a;
  // Row-major complex pairs: a(1,2) is 6+6i.
  a.SetIt(2, 3, true, {1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6});
  TOrbanumEditForm* f = Show(a);
  TQrm& w = f->WorkingCopy();
  EXPECT_TRUE(f->ActionMag()->isEnabled());
  // The conjugate transpose turns 2x3 into 3x2. Element (2,1) is conj(a(1,2)) = 6-6i.
  f->ActionAdjung()->trigger();
  ASSERT_EQ(w.Rows(), 3);
  EXPECT_EQ(w.CValue(2, 1).re, 6);
  EXPECT_EQ(w.CValue(2, 1).im, -6);
  f->ActionImagPart()->trigger();
  EXPECT_FALSE(w.Complex());
  EXPECT_EQ(w(2, 1), -6);
  // After ImagPart the copy is real, which disables RealPart.
  EXPECT_FALSE(f->ActionRealPart()->isEnabled());

  // "4" answers the rows prompt. "abc" fails the columns prompt, whose prefill is the current
  // column count of 2. The whole resize is dropped, so the copy keeps 3 rows.
  dialogs_->Inputs = {QString("4"), QString("abc")};
  f->ActionSize()->trigger();
  ASSERT_EQ(dialogs_->InputsAsked.size(), 2u);
  EXPECT_EQ(dialogs_->InputsAsked[0].first, "New number of rows");
  EXPECT_EQ(dialogs_->InputsAsked[1].second, "Cols:");
  EXPECT_EQ(dialogs_->InputsPrefilled[1], "2");
  EXPECT_EQ(dialogs_->Errors.back(), "'abc' is not a valid integer value");
  EXPECT_EQ(w.Rows(), 3);

  TVec v;
  v.SetIt(false, {1, 2, 3});
  TOrbanumEditForm* g = Show(v);
  // A vector has no transpose command.
  EXPECT_FALSE(g->ActionTransp()->isEnabled());
  // A vector asks for one length only. Growing it keeps the old values and fills the new ones with
  // 0.
  dialogs_->Inputs = {QString("5")};
  g->ActionSize()->trigger();
  EXPECT_EQ(dialogs_->InputsAsked.back().first, "New vector length");
  EXPECT_EQ(g->WorkingCopy().Rows(), 5);
  EXPECT_EQ(g->WorkingCopy().Cols(), 1);
  EXPECT_EQ(g->WorkingCopy()(2, 0), 3);
  EXPECT_EQ(g->WorkingCopy()(4, 0), 0);
}

TEST_F(ValueEditor, ReadBackBeforeAnOperationWhenEditable) {
  TQrm a;
  a.SetIt(2, 2, false, {1, 2, 3, 4});
  TOrbanumEditForm* f = Show(a);
  // Making the window editable also turns on the view's edit triggers.
  f->ActionEditable()->trigger();
  EXPECT_TRUE(f->StringGrid1()->editTriggers() != QAbstractItemView::NoEditTriggers);
  Edit(*f, 0, 1, "9");
  // Transpose first reads the typed cell back. The 9 at (0,1) therefore ends up at (1,0).
  f->ActionTransp()->trigger();
  EXPECT_EQ(f->WorkingCopy()(1, 0), 9);
  // Operations that do not read back drop what was typed.
  Edit(*f, 0, 0, "8");
  // Zeroing does not read back. The typed 8 is lost and the model's edit state is cleared.
  f->ActionInitZero()->trigger();
  EXPECT_EQ(f->WorkingCopy()(0, 0), 0);
  EXPECT_FALSE(f->GridModel().Edited());
}

// A format without a digit placeholder would show every value as its
// text: it is refused with a message, and the format in force stays.
TEST_F(ValueEditor, AStringFormatWithoutDigitsIsRefused) {
  TQrm a;
  a.SetIt(1, 1, false, {2});
  TOrbanumEditForm* f = Show(a);
  dialogs_->Inputs = {QString("abc")};
  f->ActionStringFormat()->trigger();
  ASSERT_EQ(dialogs_->Errors.size(), 1u);
  EXPECT_EQ(dialogs_->Errors[0], "String format must hold a digit placeholder (0 or #)");
  EXPECT_EQ(f->StringFormat(), "0.0000");
  // The display still uses the four-decimal format that was in force before.
  EXPECT_EQ(f->GridModel().DisplayText(1, 1), "2.0000");
}

TEST_F(ValueEditor, SettingsAreRememberedInSectionOrbanumEditor) {
  TQrm a;
  a.SetIt(1, 1, false, {2});
  TOrbanumEditForm* f = Show(a);
  // Answers for the three commands below, in call order. "#44" sets ',' as the delimiter.
  dialogs_->Inputs = {QString("80"), QString("0.00"), QString("#44")};
  f->ActionColumnWidth()->trigger();
  f->ActionStringFormat()->trigger();
  f->ActionDelimiter()->trigger();
  EXPECT_EQ(f->GridModel().DisplayText(1, 1), "2.00");
  // The header section is one pixel wider than the chosen column width.
  EXPECT_EQ(f->StringGrid1()->horizontalHeader()->defaultSectionSize(), 81);
  // The settings are read only after the window is gone, which is when they are checked.
  CloseAndFlush(f);
  auto s = settings_.Read();
  s->beginGroup("Orbanum/OrbanumEditor");
  EXPECT_EQ(s->value("ColumnWidth").toInt(), 80);
  EXPECT_EQ(s->value("StringFormat").toString(), "0.00");
  EXPECT_EQ(s->value("Delimiter").toString(), ",");
  EXPECT_EQ(s->value("FormStyle").toInt(), 0);
  EXPECT_EQ(s->value("FormPosition").toInt(), 4);
  for (const char* key :
       {"FormLeft", "FormTop", "Scientific", "LastSaveDir", "LastOpenDir", "Width", "Height"})
    EXPECT_TRUE(s->contains(key)) << key;
  s->endGroup();

  // The last argument makes this window stay on top, and it is stored as FormStyle 3.
  TOrbanumEditForm* g = Keep(ViewValues(a, "", false, true));
  EXPECT_EQ(g->ColumnWidth(), 80);
  EXPECT_EQ(g->Delimiter(), ",");
  EXPECT_EQ(g->ActionDelimiter()->text(), "Delimiter = #9");  // as the form has it
  EXPECT_TRUE(g->windowFlags() & Qt::WindowStaysOnTopHint);
  CloseAndFlush(g);
  {
    auto w = settings_.Read();
    EXPECT_EQ(w->value("Orbanum/OrbanumEditor/FormStyle").toInt(), 3);
    // A width of 2 is not taken: the next window falls back to 64.
    w->setValue("Orbanum/OrbanumEditor/ColumnWidth", 2);
    w->setValue("Orbanum/OrbanumEditor/Scientific", true);
  }
  TOrbanumEditForm* h = Show(a);
  EXPECT_EQ(h->ColumnWidth(), 64);
  EXPECT_TRUE(h->Scientific());
  // With Scientific set, the value 2 is shown as "2", not in the "0.00" format.
  EXPECT_EQ(h->GridModel().DisplayText(1, 1), "2");
  // FormStyle 3 from the settings makes h stay on top even though it was opened with false.
  EXPECT_TRUE(h->windowFlags() & Qt::WindowStaysOnTopHint);
}

// Static counters track live instances and runs. They show that each window makes exactly one item
// and destroys it with itself.
class CountingItem : public TQrmEditTeeItem {
 public:
  explicit CountingItem(TOrbanumEditForm& f) : TQrmEditTeeItem(f) {
    Action()->setText("Count");
    ++made;
  }
  ~CountingItem() override { --made; }
  void Execute() override { ++runs; }
  // Enabled only for more than one row, so the 2x1 matrix below enables it.
  void Update() override { Action()->setEnabled(Form().WorkingCopy().Rows() > 1); }
  static inline int made = 0, runs = 0;
};
class OtherItem : public TQrmEditTeeItem {
 public:
  // Sets only its caption and keeps everything else from the base item.
  explicit OtherItem(TOrbanumEditForm& f) : TQrmEditTeeItem(f) { Action()->setText("Other"); }
};

TEST_F(ValueEditor, ChartMenuHoldsOneItemPerRegisteredClass) {
  // The registry may not exist yet, or may already hold items registered elsewhere. before counts
  // those.
  const bool hadList = EditTeeItems() != nullptr;
  const std::size_t before = hadList ? EditTeeItems()->size() : 0;
  RegisterEditTeeItem<CountingItem>();
  RegisterEditTeeItem<OtherItem>();
  TQrm a;
  a.SetIt(2, 1, false, {1, 2});
  {
    TOrbanumEditForm* f = Show(a);
    ASSERT_EQ(f->ChartItems().size(), before + 2);
    const QList<QAction*> acts = f->ChartMenu()->actions();
    // Items are appended at the end of the menu in registration order.
    EXPECT_EQ(acts[acts.size() - 2]->text(), "Count");
    EXPECT_EQ(acts.back()->text(), "Other");
    EXPECT_TRUE(f->ChartMenu()->menuAction()->isVisible());
    EXPECT_EQ(CountingItem::made, 1);
    EXPECT_TRUE(acts[acts.size() - 2]->isEnabled());
    acts[acts.size() - 2]->trigger();
    EXPECT_EQ(CountingItem::runs, 1);
    CloseAndFlush(f);
    // The item went with its window.
    EXPECT_EQ(CountingItem::made, 0);
  }
  UnRegisterEditTeeItem<CountingItem>();
  UnRegisterEditTeeItem<OtherItem>();
  ASSERT_NE(EditTeeItems(), nullptr);
  EXPECT_EQ(EditTeeItems()->size(), before);
  if (before == 0) {
    // An empty list hides the Chart menu.
    TOrbanumEditForm* g = Show(a);
    EXPECT_FALSE(g->ChartMenu()->menuAction()->isVisible());
  }
}

}  // namespace
}  // namespace orb

namespace orb {
namespace {

// For a look: ORB_CHART_SNAPSHOTS=<folder> writes the window as a PNG.
TEST_F(ValueEditor, SnapshotOfAComplexMatrix) {
  // Gives every cell a distinct Re and Im so the picture shows the layout.
  TQrm a;
  a.Size(12, 3, true);
  for (int i = 0; i < 12; ++i)
    for (int j = 0; j < 3; ++j) a.CValue(i, j) = {i + 0.25 * j, -1.0 / (1 + i + j)};
  TOrbanumEditForm* f = Show(a);
  f->setWindowTitle("Snapshot");
  const QByteArray dir = qgetenv("ORB_CHART_SNAPSHOTS");
  // Without the variable nothing is written. The corner check below still runs.
  if (!dir.isEmpty()) f->grab().save(QString::fromUtf8(dir) + "/value_editor.png");
  EXPECT_EQ(f->Grid().Cells(0, 0), "12x3");
}

}  // namespace
}  // namespace orb
