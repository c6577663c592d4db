// The NIST StRD univariate summary-statistics sets (tests/data/nist/univariate):
// reader, certified values and the accuracy measure, shared by the accuracy
// test and the LRE table of the statistics bench.
//
// The certified mean and standard deviation hold for the decimal data. The
// sets NumAcc3 and NumAcc4 differ only in the ninth digit of values near 1e6
// and 1e7, where a double's representation error is 1e-10 and 1e-9: the
// deviations of the stored doubles are off by up to 1e-9 relative to 0.1, so
// no algorithm on doubles can reproduce their certified deviation beyond 9.5
// and 8.3 digits. Each set therefore also carries the exact mean and
// deviation of its data as read into doubles (computed in rational arithmetic
// with Python's fractions module over float(token) of every data token, the
// square root to 40 digits), against which every set must reach full
// accuracy.
#pragma once

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "numeric/Orbanum.h"
#include "tests/support/NumericChecks.h"
#include "tests/support/TestDataPath.h"

namespace orb::nist {

struct UnivariateSet {
  const char* name;
  const char* difficulty;
  double certMean, certSD;    // certified (decimal data)
  double exactMean, exactSD;  // exact for the data as doubles
};

// Certified values from the files; exact values as described above.
inline const UnivariateSet kUnivariateSets[] = {
    {"PiDigits", "lower", 4.53480000000000, 2.86733906028871, 4.5347999999999997,
     2.8673390602887081},
    {"Lottery", "lower", 518.958715596330, 291.699727470969, 518.95871559633031,
     291.69972747096909},
    {"Lew", "lower", -177.435000000000, 277.332168044316, -177.435, 277.33216804431612},
    {"Mavro", "lower", 2.00185600000000, 0.000429123454003053, 2.0018560000000001,
     0.0004291234540030854},
    {"Michelso", "lower", 299.852400000000, 0.0790105478190518, 299.85239999999999,
     0.079010547819050661},
    {"NumAcc1", "lower", 10000002, 1, 10000002, 1},
    {"NumAcc2", "average", 1.2, 0.1, 1.2, 0.099999999999999978},
    {"NumAcc3", "average", 1000000.2, 0.1, 1000000.2, 0.1000000000349246},
    {"NumAcc4", "higher", 10000000.2, 0.1, 10000000.199999999, 0.10000000055879354},
};

// The data of a set: every number after the last separator line (a row of
// dashes in the original format, of hashes in the reformatted one).
inline std::vector<double> ReadUnivariate(const std::string& name) {
  std::ifstream in(testing::TestDataPath("nist/univariate/" + name + ".dat"));
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  std::size_t start = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].rfind("-----", 0) == 0 || lines[i].rfind("#####", 0) == 0) start = i + 1;
  }
  std::vector<double> data;
  for (std::size_t i = start; i < lines.size(); ++i) {
    std::istringstream tokens(lines[i]);
    for (std::string t; tokens >> t;) {
      double v;
      // from_chars: correctly rounded and independent of the locale.
      const auto r = std::from_chars(t.data(), t.data() + t.size(), v);
      if (r.ec == std::errc()) data.push_back(v);
    }
  }
  return data;
}

inline void Load(TVec& v, const std::vector<double>& data) {
  v.SetIt(false, std::span<const double>(data.data(), data.size()));
}

}  // namespace orb::nist
