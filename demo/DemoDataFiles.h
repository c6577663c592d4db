// Writing the set of data files of a group of pages with one error report,
// the fixed random numbers they are made from, and the pages' reading of
// them.
#pragma once

#include <exception>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>

#include "demo/DemoRandom.h"

namespace orb {

class TVec;
class TQrm;

// One file of a set: its name in the folder and what writes it there.
struct TDataFileWriter {
  const char* Name;
  std::function<void(const std::string& Path)> Write;
};

// Writes the files in order into Folder. False with Error naming the file
// when one cannot be made or written; the files before it stay written.
inline bool WriteDataFiles(const std::string& Folder, std::initializer_list<TDataFileWriter> Files,
                           std::string& Error) {
  for (const TDataFileWriter& f : Files) {
    const std::string path = (std::filesystem::path(Folder) / f.Name).string();
    try {
      f.Write(path);
    } catch (const std::exception& e) {
      Error = "cannot write " + path + ": " + e.what();
      return false;
    }
  }
  return true;
}

// A page reads its data file into Target with LoadFromFile; true when it was
// read. A missing file is no error: the page starts empty, as it does before
// the files are written. A file that is there and cannot be read (damaged,
// of another kind, not readable) goes to the program's exception handler,
// so that it is never taken for a missing one; Target then holds what the
// reader left. (Defined with the pages: the data generator has no Qt.)
bool LoadDemoFile(TVec& Target, const std::string& Path);
bool LoadDemoFile(TQrm& Target, const std::string& Path);

}  // namespace orb
