// Writing the set of data files of a group of pages with one error report,
// and the fixed random numbers they are made from.
#pragma once

#include <exception>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>

#include "demo/DemoRandom.h"

namespace orb {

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

}  // namespace orb
