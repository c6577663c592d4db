#include "demo/SourceViewer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QPlainTextEdit>
#include <QTextCharFormat>
#include <QTextCursor>
#include <algorithm>
#include <array>
#include <string_view>

#include "components/Colors.h"
#include "components/UserSettings.h"
#include "numeric/ByteStream.h"

#ifndef ORB_DEMO_SOURCE_DIR
#define ORB_DEMO_SOURCE_DIR ""
#endif

namespace orb {

namespace {

QString& BuiltIn() {
  static QString folder = QString::fromUtf8(ORB_DEMO_SOURCE_DIR);
  return folder;
}

// The reserved words of C++20 ([lex.key]); the alternative tokens ("and",
// "or", ...) are operators, and "override", "final", "import" and "module"
// are identifiers with a meaning in some places only.
constexpr std::array<std::string_view, 81> kKeywords = {
    "alignas",       "alignof",     "asm",       "auto",      "bool",         "break",
    "case",          "catch",       "char",      "char8_t",   "char16_t",     "char32_t",
    "class",         "concept",     "const",     "consteval", "constexpr",    "constinit",
    "const_cast",    "continue",    "co_await",  "co_return", "co_yield",     "decltype",
    "default",       "delete",      "do",        "double",    "dynamic_cast", "else",
    "enum",          "explicit",    "export",    "extern",    "false",        "float",
    "for",           "friend",      "goto",      "if",        "inline",       "int",
    "long",          "mutable",     "namespace", "new",       "noexcept",     "nullptr",
    "operator",      "private",     "protected", "public",    "register",     "reinterpret_cast",
    "requires",      "return",      "short",     "signed",    "sizeof",       "static",
    "static_assert", "static_cast", "struct",    "switch",    "template",     "this",
    "thread_local",  "throw",       "true",      "try",       "typedef",      "typeid",
    "typename",      "union",       "unsigned",  "using",     "virtual",      "void",
    "volatile",      "wchar_t",     "while"};

constexpr TColor kCommentColor = 0x800000;  // dark blue

bool IsLetter(QChar c) {
  const char16_t u = c.unicode();
  return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u == '_';
}
bool IsDigit(QChar c) { return c.unicode() >= '0' && c.unicode() <= '9'; }
bool IsWordChar(QChar c) { return IsLetter(c) || IsDigit(c); }
bool IsQuote(QChar c) { return c == u'"' || c == u'\''; }
bool IsLineEnd(QChar c) { return c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator; }

bool StartsWith(QStringView t, qsizetype pos, std::string_view s) {
  if (pos + static_cast<qsizetype>(s.size()) > t.size()) return false;
  for (std::size_t k = 0; k < s.size(); ++k)
    if (t[pos + static_cast<qsizetype>(k)] != QLatin1Char(s[k])) return false;
  return true;
}

qsizetype LineEnd(QStringView t, qsizetype pos) {
  while (pos < t.size() && !IsLineEnd(t[pos])) ++pos;
  return pos;
}

// A number and its suffix as the preprocessor reads it (1.5e-3, 0x1p-53,
// 1'000'000, 10u), so that neither its letters nor its digit separators are
// taken for words or character literals.
qsizetype SkipNumber(QStringView t, qsizetype pos) {
  ++pos;
  while (pos < t.size()) {
    const QChar c = t[pos];
    const QChar prev = t[pos - 1];
    if ((c == u'+' || c == u'-') &&
        (prev == u'e' || prev == u'E' || prev == u'p' || prev == u'P')) {
      ++pos;
    } else if (c == u'\'' && pos + 1 < t.size() && IsWordChar(t[pos + 1])) {
      pos += 2;
    } else if (IsWordChar(c) || c == u'.') {
      ++pos;
    } else {
      break;
    }
  }
  return pos;
}

// A quoted literal from its opening quote at Pos: to the closing quote that
// no backslash escapes, or to the end of the line when none closes it.
qsizetype SkipQuoted(QStringView t, qsizetype pos) {
  const QChar quote = t[pos++];
  while (pos < t.size() && !IsLineEnd(t[pos])) {
    if (t[pos] == u'\\') {
      pos += 2;
      continue;
    }
    if (t[pos++] == quote) return pos;
  }
  return std::min(pos, t.size());
}

// A raw string R"delim( ... )delim" from its opening quote at Pos; one
// without its closing sequence runs to the end of the text.
qsizetype SkipRaw(QStringView t, qsizetype pos) {
  const qsizetype open = t.indexOf(u'(', pos + 1);
  if (open < 0 || open - pos - 1 > 16) return SkipQuoted(t, pos);
  const QString closer =
      QStringLiteral(")") + t.mid(pos + 1, open - pos - 1).toString() + QStringLiteral("\"");
  const qsizetype end = t.indexOf(closer, open + 1);
  return end < 0 ? t.size() : end + closer.size();
}

bool IsRawPrefix(QStringView word) {
  return word == u"R" || word == u"LR" || word == u"uR" || word == u"UR" || word == u"u8R";
}

}  // namespace

// ===================================================================== folder

QString BuiltInDemoPath() { return BuiltIn(); }

void SetBuiltInDemoPath(const QString& folder) { BuiltIn() = folder; }

bool HoldsDemoSources(const QString& Folder) {
  return !Folder.isEmpty() && QFileInfo(QDir(Folder), kDemoProjectMarker).isFile();
}

QString GetDemoPath() {
  const QString remembered = UserSettings(kDemoPathSection)->value(kDemoPathValue).toString();
  if (!remembered.isEmpty()) return remembered;
  const QString current = QDir::currentPath();
  if (HoldsDemoSources(current)) return current;
  if (HoldsDemoSources(BuiltIn())) return BuiltIn();
  return {};
}

void SetDemoPath(const QString& Folder) {
  QString folder = QDir::cleanPath(Folder);
  if (folder.size() > 1 && folder.endsWith(u'/')) folder.chop(1);
  UserSettings(kDemoPathSection)->setValue(kDemoPathValue, folder);
}

void DeleteDemoPath() { UserSettings(kDemoPathSection)->remove(QString()); }

QString DemoSourceFile(const QString& Folder, const QString& Unit) {
  const QDir dir(Folder);
  const QString name = Unit + kDemoSourceExtension;
  if (dir.exists(name)) return dir.filePath(name);
  // The catalogue's unit names were written for a file system that ignores
  // case ("ANOVA_Tests" for Anova_Tests.cpp); where the exact name is not
  // there, a file that differs from it in case only serves.
  const QStringList files = dir.entryList({"*" + QString(kDemoSourceExtension)}, QDir::Files);
  for (const QString& file : files)
    if (file.compare(name, Qt::CaseInsensitive) == 0) return dir.filePath(file);
  return dir.filePath(name);
}

QString LoadSourceText(const QString& FileName) {
  TFileStream file(QFile::encodeName(FileName).toStdString(), fmOpenRead);
  std::string bytes(static_cast<std::size_t>(file.Size()), '\0');
  bytes.resize(file.Read(bytes.data(), bytes.size()));
  QString text = QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
  if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
  return text;
}

// ================================================================ highlighter

bool IsKeyword(QStringView Word) {
  for (std::string_view k : kKeywords)
    if (Word == QLatin1StringView(k.data(), static_cast<qsizetype>(k.size()))) return true;
  return false;
}

bool NextToken(TSourceScan& Scan) {
  const QStringView t = Scan.T;
  qsizetype& pos = Scan.Pos;
  // Skip to a word.
  while (pos < t.size()) {
    const QChar c = t[pos];
    if (IsLetter(c)) break;
    if (StartsWith(t, pos, "/*")) {
      const qsizetype closer = t.indexOf(u"*/", pos + 2);
      const qsizetype end = closer < 0 ? t.size() : closer + 2;
      Scan.Comments.push_back({TSourceSpan::Comment, pos, end - pos});
      pos = end;
    } else if (StartsWith(t, pos, "//")) {
      const qsizetype end = LineEnd(t, pos);
      Scan.Comments.push_back({TSourceSpan::Comment, pos, end - pos});
      pos = end;
    } else if (IsQuote(c)) {
      pos = SkipQuoted(t, pos);
    } else if (IsDigit(c) || (c == u'.' && pos + 1 < t.size() && IsDigit(t[pos + 1]))) {
      pos = SkipNumber(t, pos);
    } else {
      ++pos;
    }
  }
  // The word.
  const qsizetype start = pos;
  while (pos < t.size() && IsWordChar(t[pos])) ++pos;
  if (start == pos) return false;
  const QStringView word = t.mid(start, pos - start);
  Scan.WordStart = start;
  Scan.WordLength = pos - start;
  if (pos < t.size() && IsQuote(t[pos])) {
    // A literal's prefix (L"", u8'', R"()"): the literal follows at once.
    if (t[pos] == u'"' && IsRawPrefix(word))
      pos = SkipRaw(t, pos);
    else
      pos = SkipQuoted(t, pos);
    return false;
  }
  if (pos < t.size()) ++pos;
  return IsKeyword(word);
}

std::vector<TSourceSpan> HighlightSpans(QStringView T) {
  std::vector<TSourceSpan> spans;
  TSourceScan scan;
  scan.T = T;
  while (scan.Pos < T.size()) {
    const bool keyword = NextToken(scan);
    spans.insert(spans.end(), scan.Comments.begin(), scan.Comments.end());
    scan.Comments.clear();
    if (keyword) spans.push_back({TSourceSpan::Keyword, scan.WordStart, scan.WordLength});
  }
  return spans;
}

void HighlightSource(QPlainTextEdit& Viewer) {
  // The offsets are those of the text the viewer holds, where every line
  // break is one character, however the file ended its lines.
  const QString text = Viewer.document()->toPlainText();
  QTextCharFormat bold;
  bold.setFontWeight(QFont::Bold);
  QTextCharFormat comment;
  comment.setFontItalic(true);
  comment.setForeground(ColorFromBGR(kCommentColor));
  QTextCursor cursor(Viewer.document());
  cursor.beginEditBlock();
  for (const TSourceSpan& s : HighlightSpans(text)) {
    cursor.setPosition(static_cast<int>(s.Start));
    cursor.setPosition(static_cast<int>(s.Start + s.Length), QTextCursor::KeepAnchor);
    cursor.setCharFormat(s.Kind == TSourceSpan::Keyword ? bold : comment);
  }
  cursor.endEditBlock();
  cursor.setPosition(0);
  Viewer.setTextCursor(cursor);
}

QPlainTextEdit* CreateSourceViewer(QWidget* Parent) {
  auto* viewer = new QPlainTextEdit(Parent);
  viewer->setObjectName("SourceViewer");
  viewer->setReadOnly(true);
  viewer->setUndoRedoEnabled(false);
  viewer->setLineWrapMode(QPlainTextEdit::NoWrap);
  viewer->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  viewer->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  QFont font("Courier New");
  font.setStyleHint(QFont::TypeWriter);
  font.setFixedPitch(true);
  font.setPointSize(9);
  viewer->setFont(font);
  return viewer;
}

}  // namespace orb
