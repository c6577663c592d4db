// The "Source code" tab: where the program's own page sources are, how one
// is loaded, and the highlighter that sets its keywords in bold and its
// comments in italic.
#pragma once

#include <QString>
#include <QStringView>
#include <vector>

class QPlainTextEdit;
class QWidget;

namespace orb {

// A folder holds the program's sources exactly when it holds this file.
inline constexpr const char* kDemoProjectMarker = "Tabulon.cpp";
// A page unit's source file: the unit name and this extension.
inline constexpr const char* kDemoSourceExtension = ".cpp";
// The settings section and value that remember the folder.
inline constexpr const char* kDemoPathSection = "Statistics";
inline constexpr const char* kDemoPathValue = "DemoPath";

// ---- the folder

// The folder the build took the program from; the program falls back to it
// when no folder is remembered and the current one holds no sources. Tests
// set another (empty: none).
QString BuiltInDemoPath();
void SetBuiltInDemoPath(const QString& folder);

// Whether Folder (not empty) holds the marker file.
bool HoldsDemoSources(const QString& Folder);

// The remembered folder; when none is remembered, the current folder or
// else the built-in one, whichever holds the marker file; empty when none.
// A remembered folder is returned as it stands, marker or not.
QString GetDemoPath();
// Remembers Folder (without a trailing separator).
void SetDemoPath(const QString& Folder);
// Forgets the remembered folder (nothing remembered is no error).
void DeleteDemoPath();

// Folder/Unit plus the source extension; where no file of that name is
// there, one whose name differs from it in case only, if there is one.
QString DemoSourceFile(const QString& Folder, const QString& Unit);
// The file's text as UTF-8 (a byte-order mark dropped). Raises the file-open
// error "Cannot open file "<name>". <reason>" when it cannot be read.
QString LoadSourceText(const QString& FileName);

// ---- the highlighter

// True exactly when Word is one of the language's reserved words, spelled as
// the language spells them (C++ keywords are case-sensitive).
bool IsKeyword(QStringView Word);

// A run of the viewer's text: 0-based offset and length in characters of
// the text the viewer holds.
struct TSourceSpan {
  enum TKind { Keyword, Comment };
  TKind Kind;
  qsizetype Start;
  qsizetype Length;
  bool operator==(const TSourceSpan&) const = default;
};

// The scan of one text: NextToken moves Pos (0-based) through T.
struct TSourceScan {
  QStringView T;
  qsizetype Pos = 0;
  // The last word NextToken stopped at.
  qsizetype WordStart = 0, WordLength = 0;
  // The comments passed on the way, in order.
  std::vector<TSourceSpan> Comments;
};

// Skips to the next word and selects it; returns whether it is a keyword.
// Block comments ("/*" to the first "*/" after it, or to the end of the text
// when none closes it) and line comments ("//" to the end of the line) met
// on the way are recorded; string and character literals are passed over
// whole, so neither comment openers nor keywords inside them count. The
// character after a word is passed over unexamined (a comment that begins
// right after a word is not taken for one), unless it opens a literal.
bool NextToken(TSourceScan& Scan);

// Every keyword and comment of T, in order of their start.
std::vector<TSourceSpan> HighlightSpans(QStringView T);

// Keywords of the viewer's text in bold, comments in italic and dark blue;
// the selection is left empty at the start.
void HighlightSource(QPlainTextEdit& Viewer);

// The viewer of the tab: read-only, no word wrap, both scroll bars, a
// fixed-pitch face of 9 points.
QPlainTextEdit* CreateSourceViewer(QWidget* Parent);

}  // namespace orb
