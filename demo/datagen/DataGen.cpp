// Writes the data files that the demo pages read from their current folder.
// Usage: TabulonDataGen <source folder of the data tables> <output folder>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "demo/FitDemoData.h"
#include "demo/FunctionList.h"
#include "demo/QCDemoData.h"
#include "demo/StatDemoData.h"
#include "numeric/StartUp.h"

namespace fs = std::filesystem;

namespace {

// Writes beside the target and renames, so a failed run never leaves a
// half-written file for the program to read.
bool WriteFileAtomically(const fs::path& target, const std::string& content, std::string& error) {
  const fs::path temp = target.string() + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << content;
    out.flush();
    if (!out) {
      error = "cannot write " + temp.string();
      return false;
    }
  }
  std::error_code ec;
  fs::rename(temp, target, ec);
  if (ec) {
    error = "cannot rename " + temp.string() + ": " + ec.message();
    fs::remove(temp, ec);
    return false;
  }
  return true;
}

// The function list: the toolkit's public routines as "(Unit) Name<TAB>Description"
// lines. The table may hold comment lines ('#') and blank lines; every other
// line needs a name and a description.
bool WriteFunctionList(const fs::path& table, const fs::path& outDir, std::string& error) {
  std::ifstream in(table, std::ios::binary);
  if (!in) {
    error = "cannot open " + table.string();
    return false;
  }
  std::ostringstream content;
  std::string line;
  int lineNo = 0;
  int written = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    const orb::TFunctionListRow row = orb::SplitFunctionLine(line);
    if (row.Name.empty() || row.Description.empty() ||
        row.Description.find('\t') != std::string::npos) {
      error =
          table.string() + ":" + std::to_string(lineNo) + ": want \"(Unit) Name<TAB>Description\"";
      return false;
    }
    content << row.Name << '\t' << row.Description << '\n';
    ++written;
  }
  if (in.bad()) {
    error = "read error in " + table.string();
    return false;
  }
  if (written == 0) {
    error = table.string() + " lists no function";
    return false;
  }
  return WriteFileAtomically(outDir / orb::kFunctionListFile, content.str(), error);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <data table folder> <output folder>\n", argv[0]);
    return 2;
  }
  const fs::path source = argv[1];
  const fs::path outDir = argv[2];
  std::error_code ec;
  fs::create_directories(outDir, ec);
  if (ec) {
    std::fprintf(stderr, "TabulonDataGen: cannot create %s: %s\n", outDir.string().c_str(),
                 ec.message().c_str());
    return 1;
  }
  std::string error;
  if (!WriteFunctionList(source / "functions.tsv", outDir, error)) {
    std::fprintf(stderr, "TabulonDataGen: %s\n", error.c_str());
    return 1;
  }
  orb::StartUpNumericCore();
  const bool written = orb::WriteQCDataFiles(outDir.string(), error) &&
                       orb::WriteFitDataFiles(outDir.string(), error) &&
                       orb::WriteStatDataFiles(outDir.string(), error);
  orb::ShutDownNumericCore();
  if (!written) {
    std::fprintf(stderr, "TabulonDataGen: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
