// Accuracy of the least-squares solve on the NIST StRD linear regression
// problems (tests/data, certified values in the files' headers), fitted
// through LQRSolve on the plain design matrix. Accuracy is the log relative
// error LRE = -log10(|x - c| / |c|) (-log10|x| for c = 0), capped at the 15
// certified digits; a problem's figure is its smallest LRE.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "numeric/NumberText.h"
#include "numeric/Orbanum.h"
#include "support/NumericChecks.h"
#include "support/TestDataPath.h"

namespace orb {
namespace {

struct TNistProblem {
  std::vector<double> Certified;          // B0, B1, ...
  std::vector<std::vector<double>> Rows;  // y, x1, x2, ...
};

// Numbers are read with the library's own locale-free conversion.
double Number(const std::string& s) { return StrToFloat(s); }

TNistProblem Read(const std::string& name) {
  std::ifstream in(testing::TestDataPath(name + ".dat"));
  EXPECT_TRUE(in.good()) << name;
  TNistProblem p;
  std::string line;
  bool data = false;
  while (std::getline(in, line)) {
    std::istringstream ls(line);
    std::string first;
    if (!(ls >> first)) continue;
    if (!data) {
      // The column header of the data ("Data: y x"), not the description.
      if (first == "Data:" && line.find("Response") == std::string::npos) {
        data = true;
      } else if (first.size() >= 2 && first[0] == 'B' && std::isdigit(first[1]) &&
                 line.find("Parameters") == std::string::npos) {
        std::string estimate;
        ls >> estimate;
        p.Certified.push_back(Number(estimate));
      }
      continue;
    }
    std::vector<double> row{Number(first)};
    for (std::string v; ls >> v;) row.push_back(Number(v));
    p.Rows.push_back(row);
  }
  return p;
}

// Least squares of y on the design matrix: a polynomial of the given degree
// in the one predictor, or (degree < 0) a constant and every predictor.
double Fit(const std::string& name, int degree) {
  const TNistProblem p = Read(name);
  const int n = static_cast<int>(p.Rows.size());
  const int cols = degree >= 0 ? degree + 1 : static_cast<int>(p.Rows.at(0).size());
  EXPECT_EQ(static_cast<int>(p.Certified.size()), cols) << name;
  TQrm a;
  TVec b, x;
  a.Size(n, cols, false);
  b.Size(n, false);
  for (int i = 0; i < n; ++i) {
    const std::vector<double>& r = p.Rows[std::size_t(i)];
    b[i] = r[0];
    for (int j = 0; j < cols; ++j)
      a(i, j) = degree >= 0 ? std::pow(r[1], j) : (j == 0 ? 1.0 : r[std::size_t(j)]);
  }
  a.LQRSolve(b, x, nullptr, opNone);
  EXPECT_EQ(a.LapackInfo(), 0) << name;
  EXPECT_EQ(x.Length(), cols) << name;
  double worst = 15.0;
  for (int j = 0; j < cols && j < x.Length(); ++j)
    worst = std::min(worst, testing::LogRelError(x[j], p.Certified[std::size_t(j)]));
  ::testing::Test::RecordProperty(name + "_LRE", std::to_string(worst));
  return worst;
}

TEST(NistLinear, Longley) { EXPECT_GE(Fit("Longley", -1), 10.0); }
TEST(NistLinear, Wampler1) { EXPECT_GE(Fit("Wampler1", 5), 10.0); }
TEST(NistLinear, Wampler2) { EXPECT_GE(Fit("Wampler2", 5), 10.0); }
TEST(NistLinear, Wampler3) { EXPECT_GE(Fit("Wampler3", 5), 10.0); }
TEST(NistLinear, Wampler4) { EXPECT_GE(Fit("Wampler4", 5), 10.0); }
TEST(NistLinear, Wampler5) { EXPECT_GE(Fit("Wampler5", 5), 10.0); }
TEST(NistLinear, Filip) { EXPECT_GE(Fit("Filip", 10), 7.0); }

}  // namespace
}  // namespace orb
