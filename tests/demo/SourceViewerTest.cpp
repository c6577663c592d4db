// The "Source code" tab: the highlighter on short sources, and the tab in
// the main window with its folder remembered in temporary settings and the
// folder picker answered by the test.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <memory>
#include <ostream>

#include "PageTestSupport.h"
#include "demo/Catalogue.h"
#include "demo/Main.h"
#include "demo/PageRegistry.h"
#include "demo/SourceViewer.h"
#include "support/ScriptedDialogs.h"
#include "support/TempSettings.h"

namespace orb {
namespace {

using Spans = std::vector<TSourceSpan>;
constexpr auto K = TSourceSpan::Keyword;
constexpr auto C = TSourceSpan::Comment;

Spans Of(const char* text) { return HighlightSpans(QString::fromUtf8(text)); }

}  // namespace

void PrintTo(const TSourceSpan& s, std::ostream* os) {
  *os << (s.Kind == TSourceSpan::Keyword ? "K" : "C") << "(" << s.Start << ", " << s.Length << ")";
}

namespace {

// ---------------------------------------------------------------- highlighter

TEST(Highlighter, KeywordsAreWholeWordsInTheLanguagesSpelling) {
  EXPECT_EQ(Of("int main() { return 0; }"), (Spans{{K, 0, 3}, {K, 13, 6}}));
  // Identifiers that hold a keyword, and other letter cases (C++ keywords
  // are case-sensitive), are no keywords.
  EXPECT_EQ(Of("interval for_each do_it xint _if int32_t Int CLASS Return"), Spans{});
  EXPECT_EQ(Of("char16_t c; co_await x;"), (Spans{{K, 0, 8}, {K, 12, 8}}));
  // A word at the very end of the text is whole, with or without one more
  // character after it.
  EXPECT_EQ(Of("x = new"), (Spans{{K, 4, 3}}));
  EXPECT_EQ(Of("x = new;"), (Spans{{K, 4, 3}}));
  EXPECT_TRUE(IsKeyword(u"static_assert"));
  EXPECT_FALSE(IsKeyword(u"override"));
  EXPECT_FALSE(IsKeyword(u"WHILE"));
}

TEST(Highlighter, CommentsAndTheKeywordsInThem) {
  EXPECT_EQ(Of("/* for */ while"), (Spans{{C, 0, 9}, {K, 10, 5}}));
  EXPECT_EQ(Of("x; // for\nfor"), (Spans{{C, 3, 6}, {K, 10, 3}}));
  // Two comments back to back.
  EXPECT_EQ(Of("/*a*//*b*/do"), (Spans{{C, 0, 5}, {C, 5, 5}, {K, 10, 2}}));
}

TEST(Highlighter, ACommentRightAfterAWordIsNoComment) {
  // The character after a word is passed over, so "/*" is not seen; the
  // keyword inside is then bold.
  EXPECT_EQ(Of("a/*if*/b"), (Spans{{K, 3, 2}}));
  EXPECT_EQ(Of("a// if"), (Spans{{K, 4, 2}}));
  // With anything between, the comment is one.
  EXPECT_EQ(Of("a /*if*/b"), (Spans{{C, 2, 6}}));
  EXPECT_EQ(Of("a;// if"), (Spans{{C, 2, 5}}));
}

TEST(Highlighter, AnUnterminatedCommentRunsToTheEnd) {
  EXPECT_EQ(Of("int a; /* open\nint b; return"), (Spans{{K, 0, 3}, {C, 7, 21}}));
  EXPECT_EQ(Of("/*"), (Spans{{C, 0, 2}}));
}

TEST(Highlighter, LiteralsHoldNeitherCommentsNorKeywords) {
  EXPECT_EQ(Of(R"("/* for */" if)"), (Spans{{K, 12, 2}}));
  EXPECT_EQ(Of(R"(s = "http://x"; do)"), (Spans{{K, 16, 2}}));
  EXPECT_EQ(Of(R"("a \" // b" if)"), (Spans{{K, 12, 2}}));
  EXPECT_EQ(Of(R"(c = '"'; int)"), (Spans{{K, 9, 3}}));
  EXPECT_EQ(Of(R"(L"for" u8'x' int)"), (Spans{{K, 13, 3}}));
  EXPECT_EQ(Of("R\"x(// \" for)x\" if"), (Spans{{K, 16, 2}}));
  // An unclosed literal ends with its line.
  EXPECT_EQ(Of("\"open\nfor"), (Spans{{K, 6, 3}}));
  // Digit separators and number suffixes are parts of numbers.
  EXPECT_EQ(Of("1'000'000 int 0x1p-53 1e5f do"), (Spans{{K, 10, 3}, {K, 27, 2}}));
}

// Bold or italic at each character of the viewer's text.
QString Styles(QPlainTextEdit& viewer) {
  QString styles;
  const QTextDocument* doc = viewer.document();
  for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextFragment f = it.fragment();
      const QChar c = f.charFormat().fontItalic()                  ? 'i'
                      : f.charFormat().fontWeight() == QFont::Bold ? 'b'
                                                                   : '.';
      styles += QString(f.length(), c);
    }
    if (b.next().isValid()) styles += '\n';
  }
  return styles;
}

TEST(Highlighter, OffsetsAreThoseOfTheViewersTextWhateverTheLineEnds) {
  const std::unique_ptr<QPlainTextEdit> viewer(CreateSourceViewer(nullptr));
  // Lines ended by CR LF: the viewer holds one break per line, and the
  // styles fall on the words, not one character later per line.
  viewer->setPlainText("int a;\r\n/* c */\r\nreturn b; // x\r\n");
  HighlightSource(*viewer);
  EXPECT_EQ(Styles(*viewer), "bbb...\niiiiiii\nbbbbbb....iiii\n");
  EXPECT_EQ(viewer->textCursor().position(), 0);
  EXPECT_FALSE(viewer->textCursor().hasSelection());
  EXPECT_TRUE(viewer->isReadOnly());
  EXPECT_EQ(viewer->lineWrapMode(), QPlainTextEdit::NoWrap);
  EXPECT_EQ(viewer->font().pointSize(), 9);
}

// ---------------------------------------------------------------- the tab

class Page : public QWidget {
 public:
  explicit Page(QWidget* parent) : QWidget(parent) {}
};

// The main window over plain pages, with the folders of the test: the
// built-in one and the current one start without sources.
class SourceTab : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const TCatalogueEntry& e : ParseCatalogue(CatalogueLines()))
      if (e.HasPage && !registry_.Contains(e.FormClass))
        registry_.Register(e.FormClass, [](QWidget* p) -> std::unique_ptr<QWidget> {
          return std::make_unique<Page>(p);
        });
    oldBuiltIn_ = BuiltInDemoPath();
    SetBuiltInDemoPath(builtIn_.path());
    window_ = std::make_unique<TfrmMain>(registry_);
  }
  void TearDown() override {
    window_.reset();
    SetBuiltInDemoPath(oldBuiltIn_);
  }

  static void Write(const QString& folder, const QString& name, const QByteArray& text) {
    QFile f(QDir(folder).filePath(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
  }
  // A source folder: the marker and the random page's source.
  static void MakeSources(const QString& folder, const QByteArray& text) {
    Write(folder, kDemoProjectMarker, "int main() {}\n");
    Write(folder, "Random_Generator.cpp", text);
  }
  // Selects "Random number generators" and opens the source tab.
  void OpenRandomPageSource() {
    TfrmMain& w = *window_;
    w.SelectIndex(2);
    ASSERT_EQ(w.GetSelectedUnit(), "Random_Generator");
    w.PageControl1->setCurrentWidget(w.TabSource);
  }
  QString Shown() const {
    QPlainTextEdit* v = window_->SourceViewerControl();
    return v ? v->toPlainText() : QString("(no viewer)");
  }
  bool ConfigureShown() const { return window_->btnConfig->isVisibleTo(window_.get()); }
  QString Remembered() const {
    return UserSettings(kDemoPathSection)->value(kDemoPathValue).toString();
  }

  testing::TTempSettings settings_;
  testing::TScriptedDialogsScope dialogs_;
  testing::TCurrentFolder current_;
  testing::TReported reported_;
  QTemporaryDir builtIn_;
  QString oldBuiltIn_;
  TPageRegistry registry_;
  std::unique_ptr<TfrmMain> window_;
};

TEST_F(SourceTab, ShowsTheSourceFromTheBuiltInFolderWithoutConfiguration) {
  MakeSources(builtIn_.path(), "class TfrmRandomGen; // the page\n");
  OpenRandomPageSource();
  EXPECT_EQ(Shown(), "class TfrmRandomGen; // the page\n");
  EXPECT_EQ(window_->ShownSourceUnit(), "Random_Generator");
  EXPECT_FALSE(ConfigureShown());
  EXPECT_TRUE(reported_.Messages.isEmpty());
  EXPECT_EQ(window_->SourceViewerControl()->parentWidget(), window_->TabSource);
  // Back to the same unit: the viewer is kept as it is.
  QPlainTextEdit* viewer = window_->SourceViewerControl();
  window_->PageControl1->setCurrentWidget(window_->TabForm);
  window_->PageControl1->setCurrentWidget(window_->TabSource);
  EXPECT_EQ(window_->SourceViewerControl(), viewer);
  window_->resize(900, 600);
  window_->show();
  QApplication::processEvents();
  EXPECT_EQ(viewer->geometry(), window_->TabSource->rect());
  testing::SnapshotPage(*window_, "source_tab");
}

TEST_F(SourceTab, TheCurrentFolderComesBeforeTheBuiltInOneAndTheRememberedBeforeBoth) {
  MakeSources(builtIn_.path(), "built in");
  MakeSources(current_.Path(), "current");
  OpenRandomPageSource();
  EXPECT_EQ(Shown(), "current");

  QTemporaryDir remembered;
  MakeSources(remembered.path(), "remembered");
  Write(remembered.path(), "Fit_Model.cpp", "model");
  SetDemoPath(remembered.path() + "/");
  EXPECT_EQ(Remembered(), remembered.path());  // without the trailing separator
  // The viewer is rebuilt when the unit changes: another unit, then back.
  window_->SelectIndex(3);
  window_->PageControl1->setCurrentWidget(window_->TabSource);
  EXPECT_EQ(Shown(), "model");
  window_->SelectIndex(2);
  window_->PageControl1->setCurrentWidget(window_->TabSource);
  EXPECT_EQ(Shown(), "remembered");
}

TEST_F(SourceTab, ARememberedFolderWithoutTheMarkerIsForgotten) {
  MakeSources(builtIn_.path(), "built in");
  QTemporaryDir stale;
  SetDemoPath(stale.path());
  OpenRandomPageSource();
  EXPECT_EQ(Remembered(), "");
  EXPECT_EQ(Shown(), "built in");
}

TEST_F(SourceTab, WithoutAFolderConfigureAsksForOne) {
  OpenRandomPageSource();
  EXPECT_TRUE(ConfigureShown());
  EXPECT_EQ(window_->SourceViewerControl(), nullptr);
  EXPECT_EQ(window_->ShownSourceUnit(), "");
  window_->resize(900, 600);
  window_->show();
  testing::SnapshotPage(*window_, "source_tab_configure");

  // Cancelled: nothing changes.
  window_->btnConfig->click();
  ASSERT_EQ(dialogs_->FoldersAsked.size(), 1u);
  EXPECT_EQ(dialogs_->FoldersAsked[0].first, "Folder with Statistics demo source");
  EXPECT_TRUE(ConfigureShown());

  // A folder without the marker is stored and forgotten at once.
  QTemporaryDir empty, sources;
  dialogs_->Folders = {empty.path()};
  window_->btnConfig->click();
  EXPECT_EQ(Remembered(), "");
  EXPECT_TRUE(ConfigureShown());
  EXPECT_EQ(window_->SourceViewerControl(), nullptr);

  MakeSources(sources.path(), "int x;");
  dialogs_->Folders = {sources.path()};
  window_->btnConfig->click();
  EXPECT_EQ(Remembered(), sources.path());
  EXPECT_FALSE(ConfigureShown());
  EXPECT_EQ(Shown(), "int x;");
  EXPECT_TRUE(reported_.Messages.isEmpty());
}

TEST_F(SourceTab, AMissingSourceFileIsReportedAndTriedAgainNextTime) {
  Write(builtIn_.path(), kDemoProjectMarker, "");
  OpenRandomPageSource();
  const QString file = QDir(builtIn_.path()).filePath("Random_Generator.cpp");
  ASSERT_EQ(reported_.Messages.size(), 1);
  EXPECT_EQ(reported_.Messages[0], "Cannot open file \"" + file + "\". No such file or directory.");
  EXPECT_EQ(Shown(), "");
  EXPECT_EQ(window_->ShownSourceUnit(), "");
  MakeSources(builtIn_.path(), "now there");
  window_->PageControl1->setCurrentWidget(window_->TabForm);
  window_->PageControl1->setCurrentWidget(window_->TabSource);
  EXPECT_EQ(Shown(), "now there");
  EXPECT_EQ(reported_.Messages.size(), 1);
}

// The catalogue names units as a file system that ignores case would find
// them; the exact name comes first where both are there.
TEST(DemoSourceFile, AFileDifferingInCaseOnlyServes) {
  QTemporaryDir dir;
  const auto write = [&](const char* name) {
    QFile f(QDir(dir.path()).filePath(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  };
  write("Anova_Tests.cpp");
  write("Anova_Tests.h");
  const QDir d(dir.path());
  EXPECT_EQ(d.filePath("Anova_Tests.cpp"), DemoSourceFile(dir.path(), "ANOVA_Tests"));
  EXPECT_EQ(d.filePath("Missing.cpp"), DemoSourceFile(dir.path(), "Missing"));
  write("ANOVA_Tests.cpp");
  EXPECT_EQ(d.filePath("ANOVA_Tests.cpp"), DemoSourceFile(dir.path(), "ANOVA_Tests"));
  EXPECT_EQ(d.filePath("Anova_Tests.cpp"), DemoSourceFile(dir.path(), "Anova_Tests"));
}

TEST_F(SourceTab, TheSourceIsHighlighted) {
  MakeSources(builtIn_.path(), "int a; /* note */\r\nreturn a;");
  OpenRandomPageSource();
  EXPECT_EQ(Styles(*window_->SourceViewerControl()), "bbb....iiiiiiiiii\nbbbbbb...");
}

}  // namespace
}  // namespace orb
