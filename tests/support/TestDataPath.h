// The path of a file below tests/data, for the tests and the benchmarks that
// read the reference data sets.
#pragma once

#include <cstdlib>
#include <string>

namespace orb::testing {

// Name is relative to tests/data. The folder is the one ORB_TEST_DATA_DIR
// names in the environment (ctest sets it), else the one compiled in under
// that name, else tests/data below the current folder.
inline std::string TestDataPath(const std::string& Name) {
  const char* dir = std::getenv("ORB_TEST_DATA_DIR");
#ifdef ORB_TEST_DATA_DIR
  if (!dir) dir = ORB_TEST_DATA_DIR;
#endif
  return std::string(dir ? dir : "tests/data") + "/" + Name;
}

}  // namespace orb::testing
