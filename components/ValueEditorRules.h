// The arithmetic and text rules of the value editor window, as plain
// functions: the host grid's counts for a matrix, the window extent, the
// delimiter command, file names by filter and text lines.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orb {

// File filters of the value editor's dialogs, in the host's notation. The
// Matrix Market entry matches "*.mtx", the extension the writer's files have.
inline constexpr const char* kValueEditorOpenFilter =
    "Qrm files (*.qrm)|*.QRM|Vec files (*.vec)|*.VEC|text file (*.txt)|*.TXT";
inline constexpr const char* kValueEditorSaveFilter =
    "Qrm files (*.qrm)|*.QRM|Vec files (*.vec)|*.VEC|text file (*.txt)|*.TXT|"
    "Matrix market files (*.mtx)|*.mtx";

// Filter indices (1-based, as the dialogs count them).
enum TValueFileKind : int { vfQrm = 1, vfVec = 2, vfText = 3, vfMatrixMarket = 4 };

// "qrm", "vec", "txt", "mtx"; empty for any other index.
std::string ValueFileExtension(int filterIndex);

// The name a file is saved under with the filter chosen: a name without an
// extension, or with the extension of another of the editor's kinds, gets
// the filter's extension; any other extension is the user's choice and kept.
std::string SaveFileNameForFilter(const std::string& fileName, int filterIndex);

// The host grid showing a Rows x Cols matrix: one header row and column
// around the values, a complex column taking two grid columns; a row or
// column of headers is fixed only when there is a second one.
struct TValueGridShape {
  int RowCount;
  int ColCount;
  int FixedRows;
  int FixedCols;
};
TValueGridShape ValueGridShape(int Rows, int Cols, bool Complex);

// The text of the top-left cell: "3x2".
std::string ValueGridCornerText(int Rows, int Cols);

// clamp(Low, V, High) of the host's form sizing: Low below Low, High above
// High, and never below Low even when the room (High) is smaller.
int ClampExtent(int Low, int Value, int High);

// Window width for ColCount columns of ColumnWidth pixels, within 85 % of
// the screen right of Left.
int ValueEditorWidth(int ColumnWidth, int ColCount, int Left, int ScreenWidth);
// Window height for RowCount rows of RowHeight pixels plus NonClient pixels
// of menu and frame, within 85 % of the screen below Top.
int ValueEditorHeight(int RowHeight, int RowCount, int NonClient, int Top, int ScreenHeight);

// The delimiter command's answer. "#<code>" gives the character of that
// decimal code (1 .. 255), a code that does not convert gives the tab with
// the caption "Delimiter = #9", other text is the delimiter itself. An empty
// answer is refused (Accepted false): it would run the numbers together.
struct TDelimiterChoice {
  bool Accepted;
  std::string Delimiter;
  std::string Caption;
};
TDelimiterChoice DelimiterFromAnswer(std::string_view Answer);

// Every line followed by CR LF (the lines of a text: TextToLines).
std::string JoinTextLines(const std::vector<std::string>& Lines);

}  // namespace orb
