// Principal components, z-scores, Bartlett's test and factorial designs.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "numeric/Orbanum.h"
#include "statistics/Regress.h"
#include "statistics/Statistics.h"
#include "support/ErrorMessage.h"

namespace orb {
namespace {

using orb::testing::ErrorMessage;

std::vector<double> Column(const TQrm& M, int j) {
  std::vector<double> c;
  for (int i = 0; i < M.Rows(); ++i) c.push_back(M(i, j));
  return c;
}

// ---------------------------------------------------------------------------
// Full factorial designs

TEST(FullFactDesign, TwoLevelsCountInBinary) {
  TQrm d;
  FullFactDesign(3, d, nullptr);
  ASSERT_EQ(8, d.Rows());
  ASSERT_EQ(3, d.Cols());
  for (int r = 0; r < 8; ++r)
    for (int j = 0; j < 3; ++j) EXPECT_EQ((r >> (2 - j)) & 1, d(r, j)) << r << "," << j;

  // MulVec[0] scales the last column, MulVec[2] the first: the row sums are
  // the subset sums of {1, 2, 3}.
  TVec mul;
  mul.SetIt(false, {1.0, 2.0, 3.0});
  FullFactDesign(3, d, &mul);
  EXPECT_EQ((std::vector<double>{0, 0, 0, 0, 3, 3, 3, 3}), Column(d, 0));
  EXPECT_EQ((std::vector<double>{0, 1, 0, 1, 0, 1, 0, 1}), Column(d, 2));
  const double sums[] = {0, 1, 2, 3, 3, 4, 5, 6};
  for (int r = 0; r < 8; ++r) EXPECT_EQ(sums[r], d(r, 0) + d(r, 1) + d(r, 2));

  FullFactDesign(0, d, nullptr);
  EXPECT_EQ(1, d.Rows());
  EXPECT_EQ(0, d.Cols());
}

TEST(FullFactDesign, TwoLevelFailures) {
  TQrm d;
  TVec mul;
  mul.SetIt(false, {1.0, 2.0});
  EXPECT_EQ("FullFactDesign : FullFactDesign : MulVec.Length <> n",
            ErrorMessage([&] { FullFactDesign(3, d, &mul); }));
  // The design is sized and zeroed before the check.
  EXPECT_EQ(8, d.Rows());
  EXPECT_EQ(0.0, d(7, 2));
  for (int n : {-1, 31, 1000})
    EXPECT_EQ("FullFactDesign : FullFactDesign: (N < 0) or (N > 30)",
              ErrorMessage([&] { FullFactDesign(n, d, nullptr); }))
        << n;
}

TEST(FullFactDesign, MultiLevelColumnZeroChangesFastest) {
  TQrm d;
  TVec levels;
  levels.SetIt(false, {2.0, 3.0});
  FullFactDesign(levels, d);
  ASSERT_EQ(6, d.Rows());
  ASSERT_EQ(2, d.Cols());
  EXPECT_EQ((std::vector<double>{1, 2, 1, 2, 1, 2}), Column(d, 0));
  EXPECT_EQ((std::vector<double>{1, 1, 2, 2, 3, 3}), Column(d, 1));

  levels.SetIt(false, {3.0, 1.0, 2.0});
  FullFactDesign(levels, d);
  ASSERT_EQ(6, d.Rows());
  EXPECT_EQ((std::vector<double>{1, 2, 3, 1, 2, 3}), Column(d, 0));
  EXPECT_EQ((std::vector<double>{1, 1, 1, 1, 1, 1}), Column(d, 1));
  EXPECT_EQ((std::vector<double>{1, 1, 1, 2, 2, 2}), Column(d, 2));

  // Rows are the truncated product of the levels; each column cycles through
  // its truncated level count.
  levels.SetIt(false, {2.5, 2.0});
  FullFactDesign(levels, d);
  ASSERT_EQ(5, d.Rows());
  EXPECT_EQ((std::vector<double>{1, 2, 1, 2, 1}), Column(d, 0));
  EXPECT_EQ((std::vector<double>{1, 1, 2, 2, 1}), Column(d, 1));

  // A factor without levels leaves no runs (also when the product of the
  // other fractional levels is positive).
  levels.SetIt(false, {0.5, 4.0});
  FullFactDesign(levels, d);
  EXPECT_EQ(0, d.Rows());
  EXPECT_EQ(2, d.Cols());

  levels.Size(0, false);
  FullFactDesign(levels, d);
  EXPECT_EQ(1, d.Rows());
  EXPECT_EQ(0, d.Cols());
}

TEST(FullFactDesign, MultiLevelFailures) {
  TQrm d;
  TVec levels;
  for (double bad : {-1.0, NaN}) {
    levels.SetIt(false, {2.0, bad});
    EXPECT_EQ("FullFactDesign : FullFactDesign: Levels[i] < 0",
              ErrorMessage([&] { FullFactDesign(levels, d); }));
  }
  levels.SetIt(false, {65536.0, 65536.0});
  EXPECT_EQ("FullFactDesign : FullFactDesign: too many rows",
            ErrorMessage([&] { FullFactDesign(levels, d); }));
  levels.SetIt(false, {2.0, INF});
  EXPECT_EQ("FullFactDesign : FullFactDesign: too many rows",
            ErrorMessage([&] { FullFactDesign(levels, d); }));
  levels.SetIt(false, {0.0, INF});  // no level: no runs
  FullFactDesign(levels, d);
  EXPECT_EQ(0, d.Rows());
  levels.SetIt(true, {2.0, 0.0});
  EXPECT_EQ("FullFactDesign : FullFactDesign: Levels.Complex = True",
            ErrorMessage([&] { FullFactDesign(levels, d); }));
}

// ---------------------------------------------------------------------------
// Principal components

// Eight observations of three variables. Reference eigenvalues from mpmath
// 1.3.0 (eigsy at 40 digits) of the covariance (divisor n - 1) and the
// correlation matrix formed from the data in exact decimal arithmetic.
struct PcaData : ::testing::Test {
  TQrm x;
  void SetUp() override {
    x.SetIt(8, 3, false, {2.5, 2.4, 1.2, 0.5, 0.7, 0.3, 2.2, 2.9, 1.1, 1.9, 2.2, 0.2,
                          3.1, 3.0, 1.9, 2.3, 2.7, 0.8, 2.0, 1.6, 1.4, 1.0, 1.1, 0.1});
  }
};

// The columns of PC are unit eigenvectors; the score columns are
// uncorrelated and have the eigenvalues as their variances.
void ExpectComponents(const TQrm& PC, const TQrm& Z, const TVec& Eig, double tol) {
  const int p = PC.Cols(), n = Z.Rows();
  for (int a = 0; a < p; ++a)
    for (int b = 0; b < p; ++b) {
      double dot = 0, cov = 0;
      for (int i = 0; i < PC.Rows(); ++i) dot += PC(i, a) * PC(i, b);
      for (int i = 0; i < n; ++i) cov += Z(i, a) * Z(i, b);
      EXPECT_NEAR(a == b ? 1.0 : 0.0, dot, tol) << a << "," << b;
      EXPECT_NEAR(a == b ? Eig[a] : 0.0, cov / (n - 1), tol) << a << "," << b;
    }
}

TEST_F(PcaData, CovarianceComponents) {
  TQrm pc, z;
  TVec eig, pct;
  PCA(x, pc, z, eig, &pct, PCACovMat);
  ASSERT_EQ(3, eig.Length());
  const double ref[] = {1.6106918650437632212, 0.19230826188312217258, 0.026821301644543177663};
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(ref[i], eig[i], 1e-13 * ref[0]) << i;
  EXPECT_EQ(3, pc.Rows());
  EXPECT_EQ(3, pc.Cols());
  EXPECT_EQ(8, z.Rows());
  EXPECT_EQ(3, z.Cols());
  ExpectComponents(pc, z, eig, 1e-13);
  const double sum = ref[0] + ref[1] + ref[2];
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(100 * ref[i] / sum, pct[i], 1e-11) << i;
}

TEST_F(PcaData, CorrelationComponents) {
  TQrm pc, z;
  TVec eig, pct;
  PCA(x, pc, z, eig, &pct, PCACorrMat);
  const double ref[] = {2.576506504234875099, 0.38271199764954858073, 0.040781498115576320306};
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(ref[i], eig[i], 1e-13 * ref[0]) << i;
  ExpectComponents(pc, z, eig, 1e-12);
  // The trace of a correlation matrix is p: VarPct = 100·lambda/3.
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(100 * ref[i] / 3, pct[i], 1e-11) << i;
  // Any mode other than PCACovMat is the correlation mode.
  TVec eig2;
  PCA(x, pc, z, eig2, nullptr, static_cast<TPCAMode>(7));
  EXPECT_NEAR(ref[0], eig2[0], 1e-13 * ref[0]);
}

// The scores are the centred data times the components, on every row of a
// data set that spans several blocks of the computation and sits far from
// zero (deviations that lose the digits of a mean near 1e6 would show), and into
// a score matrix left from a smaller analysis. The reference centres and
// multiplies in long double.
TEST(PCA, CovarianceScoresAreTheCentredDataTimesTheComponents) {
  TQrm pc, z;
  TVec eig;
  TQrm small;
  small.SetIt(3, 2, false, {1, 2, 2, 5, 3, 7});
  PCA(small, pc, z, eig, nullptr, PCACovMat);
  for (const int n : {4099, 6144}) {
    const int p = 3;
    TQrm d;
    d.Size(n, p, false);
    for (int i = 0; i < n; ++i) {
      const double t = std::sin(0.37 * i), u = std::cos(1.13 * i + 0.2);
      d(i, 0) = 1e6 + t;
      d(i, 1) = -2e6 + 0.5 * t + 0.25 * u;
      d(i, 2) = 3.5 + u;
    }
    PCA(d, pc, z, eig, nullptr, PCACovMat);
    ASSERT_EQ(n, z.Rows());
    ASSERT_EQ(p, z.Cols());
    // The mean of each column as the first value plus the mean of the exact
    // differences from it.
    long double shift[p] = {};
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < p; ++j) shift[j] += static_cast<long double>(d(i, j)) - d(0, j);
    for (int j = 0; j < p; ++j) shift[j] /= n;
    double worst = 0;
    for (int i = 0; i < n; ++i)
      for (int k = 0; k < p; ++k) {
        long double ref = 0;
        for (int j = 0; j < p; ++j)
          ref += ((static_cast<long double>(d(i, j)) - d(0, j)) - shift[j]) * pc(j, k);
        worst = std::max(worst, std::fabs(static_cast<double>(ref) - z(i, k)));
      }
    // Deviations of about 1 taken about a value of the data itself are exact
    // to the last bits; taken about 1e6 in one step they would be off by 1e-10.
    EXPECT_LT(worst, 1e-13) << n;
    ExpectComponents(pc, z, eig, 1e-9);
  }
}

// Complex data with zero imaginary parts have the real data's components.
TEST_F(PcaData, ComplexDataOfRealValues) {
  TQrm cx, pc, z;
  cx.Copy(x);
  cx.ExtendToComplex(true);
  const double ref[] = {1.6106918650437632212, 0.19230826188312217258, 0.026821301644543177663};
  TVec eig;
  PCA(cx, pc, z, eig, nullptr, PCACovMat);
  ASSERT_FALSE(eig.Complex());
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(ref[i], eig[i], 1e-13 * ref[0]) << i;
  EXPECT_TRUE(z.Complex());
  EXPECT_EQ(8, z.Rows());
}

// Two perfectly correlated columns: var(x) + var(2x) = 1 + 4 and 0.
TEST(PCA, PerfectlyCorrelatedColumns) {
  TQrm d, pc, z;
  d.SetIt(3, 2, false, {1, 2, 2, 4, 3, 6});
  TVec eig, pct;
  PCA(d, pc, z, eig, &pct, PCACovMat);
  EXPECT_NEAR(5.0, eig[0], 1e-14);
  EXPECT_NEAR(0.0, eig[1], 1e-14);
  EXPECT_NEAR(100.0, pct[0], 1e-12);
  EXPECT_NEAR(0.0, pct[1], 1e-12);
}

// The form on a given matrix: the eigenvalues of a symmetric positive
// definite matrix are its singular values. [[2, 1], [1, 2]] has 3 and 1 with
// the directions (1, 1)/sqrt 2 and (1, -1)/sqrt 2.
TEST(PCA, OfAGivenMatrix) {
  TQrm m, pc;
  m.SetIt(2, 2, false, {2, 1, 1, 2});
  TVec eig, pct;
  PCA(m, pc, eig, &pct);
  EXPECT_NEAR(3.0, eig[0], 1e-15);
  EXPECT_NEAR(1.0, eig[1], 1e-15);
  EXPECT_NEAR(75.0, pct[0], 1e-13);
  EXPECT_NEAR(25.0, pct[1], 1e-13);
  EXPECT_NEAR(1 / std::sqrt(2.0), std::fabs(pc(0, 0)), 1e-15);
  EXPECT_NEAR(pc(0, 0), pc(1, 0), 1e-15);
  EXPECT_NEAR(-pc(0, 1), pc(1, 1), 1e-15);
  EXPECT_EQ(2.0, m(0, 0));   // M keeps its values
  PCA(m, pc, eig, nullptr);  // VarPct may be nil
}

// A covariance or correlation matrix is square, symmetric (Hermitian) and
// positive semidefinite; the singular values of any other matrix are not
// variances, so it is refused and the results keep what they held.
// [[1, 2], [2, 1]] has the eigenvalues 3 and -1, diag(3, 1, -1) the ones the
// singular values would have reported as [3 1 1].
TEST(PCA, OfAGivenMatrixRefusesWhatIsNoCovariance) {
  struct TCase {
    const char* Message;
    int Rows, Cols;
    bool Cplx;
    std::vector<double> Values;
  };
  const std::vector<TCase> refused = {
      {"PCA : PCA: M.Rows <> M.Cols", 2, 3, false, {1, 0, 0, 0, 1, 0}},
      {"PCA : PCA: M is not symmetric", 2, 2, false, {2, 1, 0.5, 2}},
      {"PCA : PCA: M is not Hermitian", 2, 2, true, {2, 0, 0, 1, 0, 1, 2, 0}},
      {"PCA : PCA: M is not Hermitian", 1, 1, true, {2, 1}},
      {"PCA : PCA: M is not positive semidefinite (a negative eigenvalue)",
       2,
       2,
       false,
       {1, 2, 2, 1}},
      {"PCA : PCA: M is not positive semidefinite (a negative eigenvalue)",
       3,
       3,
       false,
       {3, 0, 0, 0, 1, 0, 0, 0, -1}},
  };
  for (const TCase& c : refused) {
    SCOPED_TRACE(c.Message);
    TQrm m, pc;
    m.SetIt(c.Rows, c.Cols, c.Cplx, c.Values);
    TVec eig, pct;
    eig.SetIt(false, {7});
    EXPECT_EQ(c.Message, ErrorMessage([&] { PCA(m, pc, eig, &pct); }));
    ASSERT_EQ(1, eig.Length());
    EXPECT_EQ(7, eig[0]);
  }
  // Accepted: a singular covariance ([[1, 1], [1, 1]]: 2 and 0, the 0 as
  // rounding leaves it) and a Hermitian one ([[2, i], [-i, 2]]: 3 and 1).
  TQrm m, pc;
  TVec eig;
  m.SetIt(2, 2, false, {1, 1, 1, 1});
  PCA(m, pc, eig, nullptr);
  EXPECT_NEAR(2.0, eig[0], 1e-15);
  EXPECT_NEAR(0.0, eig[1], 1e-15);
  m.SetIt(2, 2, true, {2, 0, 0, 1, 0, -1, 2, 0});
  PCA(m, pc, eig, nullptr);
  EXPECT_NEAR(3.0, eig[0], 1e-15);
  EXPECT_NEAR(1.0, eig[1], 1e-15);
}

// Data holding NaN or an infinity have no principal components: every result
// is NaN, in both modes and for a given matrix, not the zero eigenvalues and
// loadings of a singular value decomposition that LAPACK refused.
TEST(PCA, NonFiniteDataGiveNaN) {
  auto allNaN = [](std::span<const double> v) {
    for (const double x : v)
      if (!std::isnan(x)) return false;
    return !v.empty();
  };
  for (const double bad : {NaN, INF}) {
    TQrm d, pc, z;
    TVec eig, pct;
    d.SetIt(4, 2, false, {0, 1, 1, 2, 2, bad, 3, 10});
    for (const TPCAMode mode : {PCACorrMat, PCACovMat}) {
      SCOPED_TRACE(std::to_string(bad) + " mode " + std::to_string(mode));
      PCA(d, pc, z, eig, &pct, mode);
      EXPECT_TRUE(allNaN(eig.Values()));
      EXPECT_TRUE(allNaN(pct.Values()));
      EXPECT_TRUE(allNaN(pc.Values()));
      EXPECT_TRUE(allNaN(z.Values()));
    }
    TQrm m;
    m.SetIt(2, 2, false, {2, bad, bad, 2});
    PCA(m, pc, eig, &pct);
    EXPECT_TRUE(allNaN(eig.Values()));
    EXPECT_TRUE(allNaN(pc.Values()));
  }
}

// A PCA of constant columns (whose correlations are 0/0) once left a LAPACK
// argument report behind, and the next valid regression failed with it
// ("DLASCL: parameter 5 had an illegal value"). Each routine reports its
// own errors only: the fit that follows is exact.
TEST(PCA, UndefinedComponentsDoNotFailTheNextRoutine) {
  TQrm zeros, pc, z;
  zeros.Size(60, 4, false);
  zeros.SetZero();
  TVec eig, pct, signif;
  int numComp = 0;
  for (const TPCAMode mode : {PCACorrMat, PCACovMat}) {
    PCA(zeros, pc, z, eig, &pct, mode);
    BarlettTest(zeros, numComp, signif, mode, 0.05);
  }
  // y = 1 + 2·x1 + 3·x2 exactly.
  TQrm a;
  a.SetIt(5, 2, false, {0, 1, 1, 0, 2, 2, 3, 1, 4, 3});
  TVec y, b;
  y.SetIt(false, {4, 3, 11, 10, 18});
  EXPECT_NO_THROW(MulLinRegress(y, a, b, true));
  ASSERT_EQ(3, b.Length());
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(i + 1.0, b[i], 1e-14) << i;
}

// ---------------------------------------------------------------------------
// z-scores

TEST(ZScore, StandardisedColumns) {
  TQrm d, z;
  // Columns: mean 2 and deviation 1; mean 20 and deviation 10.
  d.SetIt(3, 2, false, {1, 10, 2, 20, 3, 30});
  ZScore(d, z);
  const double expected[] = {-1, -1, 0, 0, 1, 1};
  ASSERT_EQ(3, z.Rows());
  for (int k = 0; k < 6; ++k) EXPECT_NEAR(expected[k], z.Values()[k], 1e-15) << k;
  ZScore(d, d);  // in place
  for (int k = 0; k < 6; ++k) EXPECT_NEAR(expected[k], d.Values()[k], 1e-15) << k;
}

// A complex column: mean 2 + 2i, deviations ±(1 + i), sum of squared
// magnitudes 4 on one degree of freedom: deviation 2 (as StdCols gives it).
TEST(ZScore, ComplexColumn) {
  TQrm d, z;
  d.SetIt(2, 1, true, {1, 1, 3, 3});
  ZScore(d, z);
  ASSERT_TRUE(z.Complex());
  EXPECT_NEAR(-0.5, z.CValue(0, 0).re, 1e-15);
  EXPECT_NEAR(-0.5, z.CValue(0, 0).im, 1e-15);
  EXPECT_NEAR(0.5, z.CValue(1, 0).re, 1e-15);
  EXPECT_NEAR(0.5, z.CValue(1, 0).im, 1e-15);
}

// Three values 0.7: the sum rounded to a double and divided by 3 gives
// 0.6999999999999998 (Python: sum([0.7]*3)/3, fractions exact); the
// corrected mean is 0.7 itself, so the centred column is exactly 0 and the
// thresholded reciprocal of its zero deviation cannot blow it up.
TEST(ZScore, ConstantColumnIsZero) {
  TQrm d, z;
  d.SetIt(3, 3, false, {0.7, 1, 5, 0.7, 2, 5, 0.7, 3, 5});
  ZScore(d, z);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(0.0, z(i, 0)) << i;
    EXPECT_EQ(0.0, z(i, 2)) << i;
  }
  EXPECT_NEAR(1.0, z(2, 1), 1e-15);
}

// ---------------------------------------------------------------------------
// Residuals of a reduced reconstruction

TEST(PCAResiduals, ReconstructionInTheDataUnits) {
  // y = 2x + 1: one component carries everything.
  TQrm d, r;
  d.SetIt(4, 2, false, {1, 3, 2, 5, 4, 9, 7, 15});
  PCAResiduals(d, 1, r);
  ASSERT_EQ(4, r.Rows());
  ASSERT_EQ(2, r.Cols());
  for (double v : r.Values()) EXPECT_NEAR(0.0, v, 1e-13);
  // No component: the reconstruction is the column means (3.5 and 8).
  PCAResiduals(d, 0, r);
  const double centred[] = {-2.5, -5, -1.5, -3, 0.5, 1, 3.5, 7};
  for (int k = 0; k < 8; ++k) EXPECT_NEAR(centred[k], r.Values()[k], 1e-14) << k;
}

TEST(PCAResiduals, NumPCOutOfRange) {
  TQrm d, r;
  d.SetIt(3, 2, false, {1, 2, 3, 4, 5, 7});
  EXPECT_EQ("PCAResiduals: NumPC >= Data.Cols", ErrorMessage([&] { PCAResiduals(d, 2, r); }));
  EXPECT_EQ("PCAResiduals: NumPC < 0", ErrorMessage([&] { PCAResiduals(d, -1, r); }));
}

// ---------------------------------------------------------------------------
// Bartlett's test

// The statistic (n - 1 - (2p + 5)/6)(q ln(mean) - sum ln) on the q smallest
// eigenvalues, chi-square with (q - 1)(q + 2)/2 degrees of freedom: mpmath
// gammainc of the eigenvalues above.
TEST_F(PcaData, BartlettTest) {
  TVec signif;
  int numComp = -1;
  BarlettTest(x, numComp, signif, PCACovMat, 0.05);
  ASSERT_EQ(2, signif.Length());
  EXPECT_NEAR(0.0043357574085698005619, signif[0], 1e-12);
  EXPECT_NEAR(0.11278921630969721943, signif[1], 1e-12);
  EXPECT_EQ(1, numComp);
  BarlettTest(x, numComp, signif, PCACorrMat, 0.05);
  EXPECT_NEAR(0.0053167015400149831654, signif[0], 1e-12);
  EXPECT_NEAR(0.065473094359829384912, signif[1], 1e-12);
  EXPECT_EQ(1, numComp);
  // Every significance at or below Alpha: NumComp = p.
  BarlettTest(x, numComp, signif, PCACorrMat, 0.1);
  EXPECT_EQ(3, numComp);
}

TEST(BarlettTest, DegenerateData) {
  TQrm d;
  TVec signif;
  int numComp = -1;
  // A zero eigenvalue: an infinite statistic, never an exception.
  d.SetIt(4, 3, false, {1, 2, 5, 2, 4, 1, 3, 6, 2, 4, 8, 7});
  BarlettTest(d, numComp, signif, PCACovMat, 0.05);
  ASSERT_EQ(2, signif.Length());
  EXPECT_FALSE(signif[0] > 0.05);
  // One variable: no test.
  d.SetIt(3, 1, false, {1, 2, 4});
  BarlettTest(d, numComp, signif, PCACorrMat, 0.05);
  EXPECT_EQ(0, signif.Length());
  EXPECT_EQ(1, numComp);
  d.SetIt(1, 2, true, {1, 2, 3, 4});
  EXPECT_EQ("BarlettTest : BarlettTest: Data.Complex = True",
            ErrorMessage([&] { BarlettTest(d, numComp, signif, PCACorrMat, 0.05); }));
}

}  // namespace
}  // namespace orb
