// The eleven NIST StRD one-way analysis-of-variance sets (tests/data/nist/anova):
// reader, certified tables and the accuracy measure, shared by the accuracy
// test and the LRE table of the ANOVA bench.
//
// The certified tables hold for the decimal data. SmLs07 to SmLs09 put 13
// constant leading digits in front of deviations of 0.1 (values such as
// 1000000000000.4), where a double's spacing is 2^-13 = 1.2e-4: read into
// doubles, the deviations 0.3, 0.4 and 0.5 become 0.30004883, 0.40002441 and
// 0.5, so the data as doubles carry only about 4 digits of their certified
// sums of squares (3.9 to 4.4), and no algorithm on doubles can do better.
// Each set therefore also carries the exact table of its data as read into
// doubles (computed in rational arithmetic with Python's fractions module over
// float(token) of every data token), against which every set must reach
// nearly full accuracy: that is the algorithm's own error.
#pragma once

#include <charconv>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "numeric/Orbanum.h"
#include "tests/support/NumericChecks.h"
#include "tests/support/TestDataPath.h"

namespace orb::nist {

struct AnovaValues {
  double ssBetween, ssWithin, msBetween, msWithin, f;
};

struct AnovaSet {
  const char* name;
  const char* difficulty;  // "lower", "average" or "higher"
  int dfBetween, dfWithin;
  AnovaValues cert;   // certified (decimal data)
  AnovaValues exact;  // exact for the data as doubles
};

// Certified values from the files; exact values as described above.
inline const AnovaSet kAnovaSets[] = {
    {"SiRstv",
     "lower",
     4,
     20,
     {5.11462616000000E-02, 2.16636560000000E-01, 1.27865654000000E-02, 1.08318280000000E-02,
      1.18046237440255E+00},
     {0.05114626159999952, 0.2166365600000165, 0.01278656539999988, 0.010831828000000824,
      1.1804623744024467}},
    {"SmLs01",
     "lower",
     8,
     180,
     {1.68000000000000E+00, 1.80000000000000E+00, 2.10000000000000E-01, 1.00000000000000E-02,
      2.10000000000000E+01},
     {1.680000000000001, 1.800000000000001, 0.21000000000000013, 0.010000000000000005, 21.0}},
    {"SmLs02",
     "lower",
     8,
     1800,
     {1.60800000000000E+01, 1.80000000000000E+01, 2.01000000000000E+00, 1.00000000000000E-02,
      2.01000000000000E+02},
     {16.08000000000001, 18.00000000000001, 2.010000000000001, 0.010000000000000005,
      201.00000000000003}},
    {"SmLs03",
     "lower",
     8,
     18000,
     {1.60080000000000E+02, 1.80000000000000E+02, 2.00100000000000E+01, 1.00000000000000E-02,
      2.00100000000000E+03},
     {160.0800000000001, 180.00000000000009, 20.010000000000012, 0.010000000000000005,
      2001.0000000000002}},
    {"AtmWtAg",
     "average",
     1,
     46,
     {3.63834187500000E-09, 1.04951729166667E-08, 3.63834187500000E-09, 2.28155932971014E-10,
      1.59467335677930E+01},
     {3.6383418747907132e-09, 1.049517291679747e-08, 3.6383418747907132e-09, 2.2815593297385806e-10,
      15.946733566676926}},
    {"SmLs04",
     "average",
     8,
     180,
     {1.68000000000000E+00, 1.80000000000000E+00, 2.10000000000000E-01, 1.00000000000000E-02,
      2.10000000000000E+01},
     {1.6800000001490116, 1.8000000000931322, 0.21000000001862645, 0.0100000000005174,
      21.0000000007761}},
    {"SmLs05",
     "average",
     8,
     1800,
     {1.60800000000000E+01, 1.80000000000000E+01, 2.01000000000000E+00, 1.00000000000000E-02,
      2.01000000000000E+02},
     {16.080000001825393, 18.000000000931323, 2.010000000228174, 0.0100000000005174,
      201.00000001241764}},
    {"SmLs06",
     "average",
     8,
     18000,
     {1.60080000000000E+02, 1.80000000000000E+02, 2.00100000000000E+01, 1.00000000000000E-02,
      2.00100000000000E+03},
     {160.0800000185892, 180.00000000931323, 20.01000000232365, 0.0100000000005174,
      2001.0000001288329}},
    {"SmLs07",
     "higher",
     8,
     180,
     {1.68000000000000E+00, 1.80000000000000E+00, 2.10000000000000E-01, 1.00000000000000E-02,
      2.10000000000000E+01},
     {1.6801562694014696, 1.8000978373345875, 0.2100195336751837, 0.010000543540747708,
      21.00081188781877}},
    {"SmLs08",
     "higher",
     8,
     1800,
     {1.60800000000000E+01, 1.80000000000000E+01, 2.01000000000000E+00, 1.00000000000000E-02,
      2.01000000000000E+02},
     {16.081914284204238, 18.00097824625708, 2.0102392855255298, 0.010000543470142823,
      201.01300409594845}},
    {"SmLs09",
     "higher",
     8,
     18000,
     {1.60080000000000E+02, 1.80000000000000E+02, 2.00100000000000E+01, 1.00000000000000E-02,
      2.00100000000000E+03},
     {160.09949443572512, 180.00978232919425, 20.01243680446564, 0.010000543462733014,
      2001.1349262209505}},
};

// The smallest log relative error of the five values against a reference.
inline double MinLRE(const AnovaValues& x, const AnovaValues& ref) {
  return std::fmin(std::fmin(std::fmin(testing::LogRelError(x.ssBetween, ref.ssBetween),
                                       testing::LogRelError(x.ssWithin, ref.ssWithin)),
                             std::fmin(testing::LogRelError(x.msBetween, ref.msBetween),
                                       testing::LogRelError(x.msWithin, ref.msWithin))),
                   testing::LogRelError(x.f, ref.f));
}

// The observations of a set: (treatment, response) pairs after the last line
// that starts with "Data:".
struct AnovaData {
  std::vector<double> group;
  std::vector<double> response;
};

inline AnovaData ReadAnova(const std::string& name) {
  std::ifstream in(testing::TestDataPath("nist/anova/" + name + ".dat"));
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  std::size_t start = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].find_first_not_of(' ') != std::string::npos &&
        lines[i].compare(lines[i].find_first_not_of(' '), 5, "Data:") == 0)
      start = i + 1;
  }
  AnovaData d;
  for (std::size_t i = start; i < lines.size(); ++i) {
    std::istringstream tokens(lines[i]);
    std::string g, y;
    if (!(tokens >> g >> y)) continue;
    double gv, yv;
    // from_chars: correctly rounded and independent of the locale.
    if (std::from_chars(g.data(), g.data() + g.size(), gv).ec != std::errc() ||
        std::from_chars(y.data(), y.data() + y.size(), yv).ec != std::errc())
      continue;
    d.group.push_back(gv);
    d.response.push_back(yv);
  }
  return d;
}

// The grouped layout: responses and their treatment numbers.
inline void LoadGrouped(const AnovaData& d, TVec& Data, TVec& GroupIndex) {
  Data.SetIt(false, std::span<const double>(d.response.data(), d.response.size()));
  GroupIndex.SetIt(false, std::span<const double>(d.group.data(), d.group.size()));
}

// The matrix layout: one column per treatment (in increasing order), row r
// holding the r-th replicate of every treatment. The sets are balanced.
inline void LoadMatrix(const AnovaData& d, TQrm& Data) {
  std::map<double, std::vector<double>> cols;
  for (std::size_t i = 0; i < d.group.size(); ++i) cols[d.group[i]].push_back(d.response[i]);
  const int c = static_cast<int>(cols.size());
  const int r = c ? static_cast<int>(cols.begin()->second.size()) : 0;
  std::vector<double> values(static_cast<std::size_t>(r) * c);
  int j = 0;
  for (const auto& [g, v] : cols) {
    for (int i = 0; i < r; ++i) values[static_cast<std::size_t>(i) * c + j] = v.at(i);
    ++j;
  }
  Data.SetIt(r, c, false, std::span<const double>(values.data(), values.size()));
}

}  // namespace orb::nist
