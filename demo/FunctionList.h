// The function list that the "Function List" page shows: a text file with one
// routine per line, "(Unit) Name", a TAB, then the description.
#pragma once

#include <string>
#include <vector>

namespace orb {

inline constexpr const char* kFunctionListFile = "List_Functions.txt";

struct TFunctionListRow {
  std::string Name;         // "(Unit) Name"; empty when the line has no TAB
  std::string Description;  // the rest after the first TAB, or the whole line
};

// Splits at the first TAB; a line without one is all description.
TFunctionListRow SplitFunctionLine(const std::string& line);

struct TFunctionList {
  std::vector<TFunctionListRow> Rows;  // one per line of the file, empty lines included
  int Count = 0;                       // rows whose description is not empty
  std::string Error;                   // why reading stopped early; empty when it did not
};

// Parses text lines (a trailing CR of CR LF text is dropped).
TFunctionList ParseFunctionList(const std::vector<std::string>& lines);

// Reads and parses the file. A missing file is an empty list and no error;
// a file that exists but cannot be read keeps the rows read so far and says
// why in Error.
TFunctionList ReadFunctionList(const std::string& path);

}  // namespace orb
