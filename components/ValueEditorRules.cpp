/*
 * Plain helpers of the value editor with no shared state: the file extension for a 1-based filter
 * index and the save name it implies, the grid counts for a matrix, the window extent clamped to
 * the screen, parsing of the delimiter answer, and joining lines with CR LF. The extension table
 * is the one link between ValueFileExtension and SaveFileNameForFilter.
 */
#include "components/ValueEditorRules.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "numeric/MathCore.h"
#include "numeric/NumberText.h"

namespace orb {

namespace {
// Order matches the filter indices 1 to 4, vfQrm to vfMatrixMarket.
constexpr const char* kExtensions[] = {"qrm", "vec", "txt", "mtx"};

// Lowers ASCII letters only, so extensions compare case-insensitively without depending on the
// locale.
std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}
}  // namespace

std::string ValueFileExtension(int filterIndex) {
  if (filterIndex < 1 || filterIndex > 4) return {};
  return kExtensions[filterIndex - 1];
}

std::string SaveFileNameForFilter(const std::string& fileName, int filterIndex) {
  const std::string ext = ValueFileExtension(filterIndex);
  if (ext.empty() || fileName.empty()) return fileName;
  const std::filesystem::path path(fileName);
  std::string have = path.extension().string();
  // extension() keeps the leading dot, as in ".QRM".
  if (!have.empty() && have.front() == '.') have.erase(0, 1);
  have = Lower(have);
  if (have == ext) return fileName;
  const bool ours =
      std::find(std::begin(kExtensions), std::end(kExtensions), have) != std::end(kExtensions);
  // With filter 1, "a.dat" stays as it is, "a.VEC" becomes "a.qrm" and "a" becomes "a.qrm".
  if (!have.empty() && !ours) return fileName;
  std::filesystem::path result = path;
  result.replace_extension(ext);
  return result.string();
}

TValueGridShape ValueGridShape(int Rows, int Cols, bool Complex) {
  TValueGridShape s{};
  s.RowCount = Rows + 1;
  s.ColCount = (Complex ? 2 * Cols : Cols) + 1;
  // A 0 x 0 matrix gives a 1 x 1 grid with nothing fixed; a complex 2 x 3 matrix gives 3 rows, 7
  // columns, one fixed row and column.
  s.FixedRows = s.RowCount >= 2 ? 1 : 0;
  s.FixedCols = s.ColCount >= 2 ? 1 : 0;
  return s;
}

std::string ValueGridCornerText(int Rows, int Cols) {
  return std::to_string(Rows) + "x" + std::to_string(Cols);
}

int ClampExtent(int Low, int Value, int High) {
  if (Value < Low) return Low;
  // When the room is below Low, Low still wins.
  if (Value > High) return std::max(Low, High);
  return Value;
}

int ValueEditorWidth(int ColumnWidth, int ColCount, int Left, int ScreenWidth) {
  // For example 5 columns of 64 pixels: 65 * 5 + 15 = 340.
  const double wide = (double(ColumnWidth) + 1) * ColCount + 15;
  const int room = orb::Trunc(0.85 * (double(ScreenWidth) - Left));
  // Capping at 1e9 keeps the cast to int in range for huge counts.
  return ClampExtent(64, static_cast<int>(std::min(wide, 1e9)), room);
}

int ValueEditorHeight(int RowHeight, int RowCount, int NonClient, int Top, int ScreenHeight) {
  // For example NonClient 40 and 5 rows of 24 pixels: 40 + 25 * 6 - 13 = 177.
  const double tall = double(NonClient) + (double(RowHeight) + 1) * (double(RowCount) + 1) - 13;
  const int room = orb::Trunc(0.85 * (double(ScreenHeight) - Top));
  return ClampExtent(RowHeight + 1, static_cast<int>(std::min(tall, 1e9)), room);
}

TDelimiterChoice DelimiterFromAnswer(std::string_view Answer) {
  if (Answer.empty()) return {false, {}, {}};
  const std::string caption = "Delimiter = " + std::string(Answer);
  const std::size_t hash = Answer.find('#');
  if (hash == std::string_view::npos) return {true, std::string(Answer), caption};
  try {
    // Text after '#' that is not a number throws, and the catch below falls through to the tab.
    const int code = StrToInt(Answer.substr(hash + 1));
    if (code >= 1 && code <= 0x7F) return {true, std::string(1, static_cast<char>(code)), caption};
    // Code 200 gives the bytes 0xC3 (0xC0 | 3) and 0x88 (0x80 | 8).
    if (code >= 0x80 && code <= 0xFF) {
      // Latin-1 codes as UTF-8, the encoding of all text here.
      return {true,
              std::string{static_cast<char>(0xC0 | (code >> 6)),
                          static_cast<char>(0x80 | (code & 0x3F))},
              caption};
    }
  } catch (const Exception&) {
    // No number after '#': the TAB below, as for a code out of range.
  }
  // Reached for code 0, codes above 255 and unconvertible text; the caption names the tab, not the
  // answer.
  return {true, "\t", "Delimiter = #9"};
}

std::string JoinTextLines(const std::vector<std::string>& Lines) {
  std::string text;
  for (const std::string& line : Lines) {
    text += line;
    text += "\r\n";
  }
  return text;
}

}  // namespace orb
