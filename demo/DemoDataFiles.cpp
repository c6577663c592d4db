/*
 * Defines the pages' two LoadDemoFile overloads, which both forward to one template that checks
 * for the file before reading it.
 */
#include "demo/DemoDataFiles.h"

#include <system_error>

#include "components/ExceptionHandler.h"
#include "numeric/Orbanum.h"
#include "numeric/Qrm.h"

namespace orb {

namespace {

template <class T>
bool LoadExisting(T& Target, const std::string& Path) {
  std::error_code ec;
  // A failed existence check, with ec set, also counts as a missing file, so the page starts
  // empty.
  if (!std::filesystem::exists(Path, ec)) return false;
  try {
    Target.LoadFromFile(Path);
    return true;
  } catch (...) {
    HandleException();
    return false;
  }
}

}  // namespace

bool LoadDemoFile(TVec& Target, const std::string& Path) { return LoadExisting(Target, Path); }

bool LoadDemoFile(TQrm& Target, const std::string& Path) { return LoadExisting(Target, Path); }

}  // namespace orb
