// Accuracy of the least-squares solve on the NIST StRD linear regression
// problems (tests/data, certified values in the files' headers), fitted
// through LQRSolve on the plain design matrix. Accuracy is the log relative
// error LRE = -log10(|x - c| / |c|) (-log10|x| for c = 0), capped at the 15
// certified digits; a problem's figure is its smallest LRE.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "numeric/NumberText.h"
#include "numeric/Orbanum.h"
#include "numeric/detail/TallLeastSquares.h"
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

// The design matrix A and y of a problem: a polynomial of the given degree
// in the one predictor, or (degree < 0) a constant and every predictor.
TNistProblem Design(const std::string& name, int degree, TQrm& a, TVec& b) {
  TNistProblem p = Read(name);
  const int n = static_cast<int>(p.Rows.size());
  const int cols = degree >= 0 ? degree + 1 : static_cast<int>(p.Rows.at(0).size());
  EXPECT_EQ(static_cast<int>(p.Certified.size()), cols) << name;
  a.Size(n, cols, false);
  b.Size(n, false);
  for (int i = 0; i < n; ++i) {
    const std::vector<double>& r = p.Rows[std::size_t(i)];
    b[i] = r[0];
    for (int j = 0; j < cols; ++j)
      a(i, j) = degree >= 0 ? std::pow(r[1], j) : (j == 0 ? 1.0 : r[std::size_t(j)]);
  }
  return p;
}

// Least squares of y on the design matrix.
double Fit(const std::string& name, int degree) {
  TQrm a;
  TVec b, x;
  const TNistProblem p = Design(name, degree, a, b);
  const int cols = a.Cols();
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

// The solve on a column-major copy that the caller built, factored in place:
// LQRSolve's X, R and INFO bit for bit, since both make the same LAPACK
// calls on the same data. The NIST problems are ill-conditioned enough for
// the refinement, which reads the row-major matrix through the callback; a
// well-conditioned matrix is solved without it. A NaN and a column that
// repeats another take the paths of a length from the stored matrix and of
// a rank-deficient design.
TEST(NistLinear, TallLeastSquaresInPlaceIsLQRSolve) {
  struct TCase {
    const char* name;
    int degree;
    int spoil;     // 0 as read, 1 a NaN in column 2, 2 column 2 := column 1
    bool refines;  // whether the row-major matrix is asked for
  };
  const TCase cases[] = {{"", 0, 0, false},        {"Longley", -1, 0, true},
                         {"Wampler1", 5, 0, true}, {"Wampler4", 5, 0, true},
                         {"Wampler5", 5, 0, true}, {"Filip", 10, 0, true},
                         {"Longley", -1, 1, true}, {"Longley", -1, 2, false}};
  const auto list = [](std::span<const double> d) {
    return std::vector<double>(d.begin(), d.end());
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.spoil));
    TQrm a, at, r, rw;
    TVec b, x;
    if (*c.name) {
      Design(c.name, c.degree, a, b);
    } else {
      // Well-conditioned: 40 x 4 uniform on [-1/2, 1/2), y their sum; a
      // first QR solution that needs no refinement.
      a.Size(40, 4, false);
      b.Size(40, false);
      std::uint64_t state = 7;
      for (int i = 0; i < 40; ++i) {
        b[i] = 0;
        for (int j = 0; j < 4; ++j) {
          state = state * 6364136223846793005ULL + 1442695040888963407ULL;
          a(i, j) = static_cast<double>(state >> 11) * 0x1p-53 - 0.5;
          b[i] += a(i, j);
        }
      }
    }
    const int n = a.Rows(), cols = a.Cols();
    for (int i = 0; i < n; ++i) {
      if (c.spoil == 1 && i == 3) a(i, 2) = NaN;
      if (c.spoil == 2) a(i, 2) = a(i, 1);
    }
    a.LQRSolve(b, x, &r, opNone);
    at.Transp(a);  // a stored column-major
    std::vector<double> w(b.Doubles().begin(), b.Doubles().end());
    int asked = 0;
    const std::function<const double*()> rows = [&] {
      ++asked;
      return a.Values().data();
    };
    const int info = detail::TallLeastSquares(at.Values().data(), n, cols, w.data(), rows, &rw);
    EXPECT_EQ(info, a.LapackInfo());
    EXPECT_EQ(c.spoil == 2, info > 0);
    EXPECT_EQ(asked, c.refines ? 1 : 0);
    w.resize(std::size_t(cols));
    // EXPECT_EQ on the lists compares NaN unequal: compare the bits.
    const auto bits = [](const std::vector<double>& v) {
      std::vector<std::uint64_t> u(v.size());
      std::memcpy(u.data(), v.data(), v.size() * sizeof(double));
      return u;
    };
    EXPECT_EQ(bits(w), bits(list(x.Doubles())));
    EXPECT_EQ(bits(list(rw.Doubles())), bits(list(r.Doubles())));
  }
  std::vector<double> wide(6), y(2);
  EXPECT_THROW(detail::TallLeastSquares(wide.data(), 2, 3, y.data(), {}, nullptr), Exception);
}

}  // namespace
}  // namespace orb
