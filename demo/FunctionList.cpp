/*
 * Reads a list of function names and descriptions, one per line, with a tab between name and
 * description. ReadFunctionList and ParseFunctionList both feed each line through AddLine, which
 * strips a carriage return, splits the line and counts it. Count includes only the rows with a
 * description, while Rows keeps every line, blank ones too.
 */
#include "demo/FunctionList.h"

#include <filesystem>
#include <fstream>

namespace orb {

// With no tab the whole line becomes the description and the name stays empty; with a tab,
// "Mean\tAverage" splits into the name "Mean" and the description "Average".
TFunctionListRow SplitFunctionLine(const std::string& line) {
  TFunctionListRow row;
  const std::size_t tab = line.find('\t');
  if (tab == std::string::npos) {
    row.Description = line;
  } else {
    row.Name = line.substr(0, tab);
    row.Description = line.substr(tab + 1);
  }
  return row;
}

namespace {

void AddLine(TFunctionList& list, std::string line) {
  // Files opened in binary mode keep the CR of CRLF line ends, so it is removed here.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  TFunctionListRow row = SplitFunctionLine(line);
  // A blank line, or one that ends in a tab, adds a row but does not add to Count.
  if (!row.Description.empty()) ++list.Count;
  list.Rows.push_back(std::move(row));
}

}  // namespace

TFunctionList ParseFunctionList(const std::vector<std::string>& lines) {
  TFunctionList list;
  list.Rows.reserve(lines.size());
  for (const std::string& line : lines) AddLine(list, line);
  return list;
}

TFunctionList ReadFunctionList(const std::string& path) {
  TFunctionList list;
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  // A missing file gives an empty list without any error.
  if (status.type() == std::filesystem::file_type::not_found) return list;
  // Opening a folder as a file succeeds on some systems and then reads
  // nothing; say what is wrong instead of showing an empty list.
  if (ec || status.type() == std::filesystem::file_type::directory) {
    list.Error = "Cannot read \"" + path + "\": it is not a file";
    return list;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    list.Error = "Cannot open \"" + path + "\"";
    return list;
  }
  std::string line;
  while (std::getline(in, line)) AddLine(list, std::move(line));
  // End of file is normal; only a bad stream is reported, and the rows read before it are kept.
  if (in.bad()) list.Error = "Read error in \"" + path + "\"";
  return list;
}

}  // namespace orb
