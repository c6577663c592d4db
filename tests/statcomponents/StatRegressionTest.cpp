// The regression components and their result holders.
//
// References:
// - R 4 (r-base) lm and confint on the line
//     x <- c(1, 2, 3, 4); y <- c(2.1, 3.9, 6.2, 7.8)
//   lm(y ~ x): B = 0.15000000000000124, 1.93999999999999972, standard errors
//   0.24799193535274522, 0.09055385138137427; confint 95 %: [-0.9170231776013400,
//   1.2170231776013425], [1.5503782241646027, 2.3296217758353968]; 90 %:
//   [-0.57413287527402823, 0.87413287527403016], [1.67558405972089242,
//   2.20441594027910659]; sigma^2 0.041000000000000099, R^2 0.99566137566137558,
//   adjusted 0.99349206349206343, F 458.97560975609639 on (1, 2), p 0.0021716702451389865;
//   fitted 2.09, 4.03, 5.97, 7.91.
//   lm(y ~ x, weights = c(1, 2, 1, 0.5)): B = 0.058823529411764337,
//   1.973529411764705976, standard errors 0.25845562086841423,
//   0.10752403770841711, sigma^2 0.043676470588235282, R^2 0.99409821732161074,
//   F 336.88065843621399.
//   lm(y ~ x - 1): B = 1.9899999999999998, standard error 0.032829526005986945,
//   confint [1.8855217962580313, 2.0944782037419682], R^2 0.99918418839360812,
//   F 3674.319587628881 on (1, 3).
// - R lm(y ~ x1 + x2) on ten points (below): confint 95 %
//   [-0.56169654432950811, 0.41841882682543563], [1.05293328185735824,
//   1.16878562610426417], [1.11752269842465868, 1.38320932786332751]; qt(0.975, 7)
//   = 2.3646242515927844.
// - y = b0·exp(b1·x) on x = 1..6, y = (3.0, 4.4, 6.7, 10.1, 14.9, 22.5):
//   scipy.optimize.least_squares (method "lm", analytic Jacobian, all
//   tolerances 1e-15) b = 1.98642291473016, 0.404318468323785, residual sum
//   of squares 0.022932815749594278 (R nls agrees to its tolerance: 1.9864224851930352,
//   0.4043185090691000).
// - The proportional-odds model P(Y <= c) = logistic(theta_c - a·beta) on
//     a = (0.5, 1.2, 1.9, 2.3, 2.8, 3.1, 3.7, 4.2, 4.8, 5.5, 6.1, 6.6),
//     y = (1, 1, 2, 1, 2, 3, 2, 2, 3, 3, 2, 3):
//   Newton's method on the log-likelihood in mpmath 1.3 at 50 digits:
//   theta = 2.1341307753056049603, 5.4253100313549371914, beta =
//   1.1468571277861660278, -2 ln L = 17.24242232883085808, standard errors
//   (inverse negative Hessian) 1.4738431167272270484, 2.2750744794876633345,
//   0.49564710485607624702 (statsmodels OrderedModel agrees to 1e-7).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <new>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "components/persist/Filer.h"
#include "numeric/ByteStream.h"
#include "numeric/MathCore.h"
#include "statcomponents/StatTools.h"
#include "support/ErrorMessage.h"
#include "support/NumericChecks.h"

namespace orb {
namespace {

using orb::testing::ErrorMessage;

void ExpectInterval(const std::vector<double>& Lower, const std::vector<double>& Upper,
                    const TQrm& ConfInt, double Tol) {
  ASSERT_EQ(static_cast<int>(Lower.size()), ConfInt.Rows());
  ASSERT_EQ(2, ConfInt.Cols());
  for (int i = 0; i < ConfInt.Rows(); ++i) {
    EXPECT_REL(ConfInt(i, 0), Lower[std::size_t(i)], Tol);
    EXPECT_REL(ConfInt(i, 1), Upper[std::size_t(i)], Tol);
  }
}

void FourPointLine(TQrmMulLinReg& m) {
  TQrm a;
  a.SetIt(4, 1, false, {1, 2, 3, 4});
  TVec y;
  y.SetIt(false, {2.1, 3.9, 6.2, 7.8});
  m.SetA(a);
  m.SetY(y);
}

TEST(StatMulLinReg, FourPointLineAgainstRLm) {
  TQrmMulLinReg m;
  FourPointLine(m);
  ASSERT_TRUE(m.ValidSystem());
  m.Recalc();
  EXPECT_FALSE(m.Dirty());
  const TRegResultClass& r = m.RegressResult();
  EXPECT_REL(r.B(), (std::vector<double>{0.15000000000000124, 1.93999999999999972}), 1e-12) << "B";
  EXPECT_REL(r.BStdDev(), (std::vector<double>{0.24799193535274522, 0.09055385138137427}), 1e-12)
      << "BStdDev";
  ExpectInterval({-0.9170231776013400, 1.5503782241646027},
                 {1.2170231776013425, 2.3296217758353968}, r.ConfInt(), 1e-12);
  EXPECT_REL(r.YCalc(), (std::vector<double>{2.09, 4.03, 5.97, 7.91}), 1e-13) << "YCalc";
  EXPECT_REL(r.Residuals(), (std::vector<double>{0.01, -0.13, 0.23, -0.11}), 1e-11) << "Residuals";
  const TRegStatsClass& s = m.RegressStatistics();
  EXPECT_NEAR(0.041000000000000099, s.ResidualVar, 1e-12);
  EXPECT_NEAR(0.99566137566137558, s.R2, 1e-14);
  EXPECT_NEAR(0.99349206349206343, s.AdjustedR2, 1e-14);
  EXPECT_NEAR(458.97560975609639, s.FStat, 1e-9);
  EXPECT_NEAR(0.0021716702451389865, s.Signif, 1e-14);

  // Alpha marks the results stale and leaves them, even under AutoUpdate.
  m.SetAutoUpdate(true);
  m.SetAlpha(0.1);
  EXPECT_TRUE(m.Dirty());
  ExpectInterval({-0.9170231776013400, 1.5503782241646027},
                 {1.2170231776013425, 2.3296217758353968}, r.ConfInt(), 1e-12);
  m.Recalc();
  ExpectInterval({-0.57413287527402823, 1.67558405972089242},
                 {0.87413287527403016, 2.20441594027910659}, r.ConfInt(), 1e-12);
}

TEST(StatMulLinReg, WeightsAndNoConstantAgainstRLm) {
  TQrmMulLinReg m;
  FourPointLine(m);
  TVec w;
  w.SetIt(false, {1, 2, 1, 0.5});
  m.SetWeights(w);
  m.SetUseWeights(true);
  m.Recalc();
  EXPECT_REL(m.RegressResult().B(),
             (std::vector<double>{0.058823529411764337, 1.973529411764705976}), 1e-12)
      << "B";
  EXPECT_REL(m.RegressResult().BStdDev(),
             (std::vector<double>{0.25845562086841423, 0.10752403770841711}), 1e-12)
      << "BStdDev";
  EXPECT_NEAR(0.043676470588235282, m.RegressStatistics().ResidualVar, 1e-13);
  EXPECT_NEAR(0.99409821732161074, m.RegressStatistics().R2, 1e-14);
  EXPECT_NEAR(336.88065843621399, m.RegressStatistics().FStat, 1e-9);

  m.SetUseWeights(false);
  m.SetConstant(false);
  m.Recalc();
  EXPECT_REL(m.RegressResult().B(), (std::vector<double>{1.9899999999999998}), 1e-13) << "B";
  EXPECT_REL(m.RegressResult().BStdDev(), (std::vector<double>{0.032829526005986945}), 1e-12)
      << "BStdDev";
  ExpectInterval({1.8855217962580313}, {2.0944782037419682}, m.RegressResult().ConfInt(), 1e-12);
  EXPECT_NEAR(0.99918418839360812, m.RegressStatistics().R2, 1e-14);
  EXPECT_NEAR(3674.319587628881, m.RegressStatistics().FStat, 1e-8);
}

// With the constant term and two columns the interval matrix is 3 x 2 and
// brackets each coefficient by t·sd, t the Student quantile with n - 3
// degrees of freedom.
TEST(StatMulLinReg, IntervalsOfTwoColumnsWithConstant) {
  TQrmMulLinReg m;
  TQrm a;
  a.SetIt(10, 2, false, {1.0, 3.1, 2.1, 2.2, 2.9, 4.5, 4.2, 1.9, 5.1,  5.2,
                         5.8, 3.3, 7.2, 2.8, 8.1, 6.1, 8.8, 4.4, 10.3, 3.9});
  TVec y;
  y.SetIt(false, {4.9, 5.2, 8.8, 7.1, 11.9, 10.2, 11.3, 16.8, 15.1, 16.4});
  m.SetA(a);
  m.SetY(y);
  m.Recalc();
  const TRegResultClass& r = m.RegressResult();
  ASSERT_EQ(3, r.ConfInt().Rows());
  ExpectInterval({-0.56169654432950811, 1.05293328185735824, 1.11752269842465868},
                 {0.41841882682543563, 1.16878562610426417, 1.38320932786332751}, r.ConfInt(),
                 1e-11);
  const double t = 2.3646242515927844;
  EXPECT_NEAR(t, TRegResultClass::TVal(y, TQrm().Size(3, 3, false), 0.05), 1e-12);
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(r.B()[i] - t * r.BStdDev()[i], r.ConfInt()(i, 0), 1e-13);
    EXPECT_NEAR(r.B()[i] + t * r.BStdDev()[i], r.ConfInt()(i, 1), 1e-13);
  }
}

TEST(StatMulLinReg, ValidSystem) {
  TQrmMulLinReg m;
  m.A().Size(10, 2, false);
  m.Y().Size(10, false);
  EXPECT_TRUE(m.ValidSystem());
  m.SetUseWeights(true);
  EXPECT_FALSE(m.ValidSystem());  // empty Weights
  m.Weights().Size(10, false);
  EXPECT_TRUE(m.ValidSystem());
  m.A().Size(10, 0, false);
  EXPECT_FALSE(m.ValidSystem());
  m.A().Size(9, 2, false);
  EXPECT_FALSE(m.ValidSystem());
}

// A failing computation keeps the results of the last successful one.
TEST(StatMulLinReg, AFailedRecalcKeepsTheLastResults) {
  TQrmMulLinReg m;
  FourPointLine(m);
  m.Recalc();
  m.SetUseWeights(true);  // Weights empty
  EXPECT_EQ("MulLinRegress: Y.Length<>Weights.Length", ErrorMessage([&] { m.Recalc(); }));
  EXPECT_TRUE(m.Dirty());
  EXPECT_REL(m.RegressResult().B(), (std::vector<double>{0.15000000000000124, 1.93999999999999972}),
             1e-12)
      << "B";
  EXPECT_REL(m.RegressResult().YCalc(), (std::vector<double>{2.09, 4.03, 5.97, 7.91}), 1e-13)
      << "YCalc";
  EXPECT_NEAR(0.041000000000000099, m.RegressStatistics().ResidualVar, 1e-12);
}

TEST(StatRegResult, HoldersAsSpecified) {
  // The fit of the four-point line, by the holder alone.
  TVec y;
  y.SetIt(false, {2.1, 3.9, 6.2, 7.8});
  TQrm a;
  a.SetIt(4, 1, false, {1, 2, 3, 4});
  TRegResultClass r;
  TQrm v;
  MulLinRegress(y, a, r.B(), true, &r.YCalc(), &v);

  // A nil Stats: nothing at all, V not even scaled.
  TQrm unscaled;
  unscaled.Copy(v);
  r.CalculateRegResults(y, v, nullptr, true, nullptr, 0.05);
  EXPECT_EQ(0, r.BStdDev().Length());
  EXPECT_EQ(0, r.ConfInt().Rows());
  EXPECT_EQ(0, r.Residuals().Length());
  EXPECT_EQ(unscaled(0, 0), v(0, 0));

  TRegStatsClass s;
  r.CalculateRegResults(y, v, &s, true, nullptr, 0.05);
  EXPECT_NEAR(0.041000000000000099, s.ResidualVar, 1e-12);
  EXPECT_NEAR(0.0021716702451389865, s.Signif, 1e-14);
  // Kept as specified: V is scaled in place by the residual variance.
  EXPECT_NEAR(unscaled(1, 1) * s.ResidualVar, v(1, 1), 1e-15);

  // CalculateRegStats scales the caller's matrix in place as well.
  TQrm w;
  w.Copy(unscaled);
  TRegStatsClass t;
  t.CalculateRegStats(y, r.YCalc(), w, true, nullptr);
  EXPECT_EQ(s.R2, t.R2);
  EXPECT_EQ(s.FStat, t.FStat);
  EXPECT_EQ(s.AdjustedR2, t.AdjustedR2);
  EXPECT_NEAR(unscaled(1, 1) * t.ResidualVar, w(1, 1), 1e-15);

  // Assign copies the coefficients and nothing else.
  TRegResultClass other;
  other.YCalc().SetIt(false, {9});
  other.Assign(r);
  EXPECT_REL(other.B(), (std::vector<double>{0.15000000000000124, 1.93999999999999972}), 1e-12)
      << "B";
  EXPECT_EQ(1, other.YCalc().Length());
  EXPECT_EQ(0, other.ConfInt().Rows());
  EXPECT_EQ(0, other.BStdDev().Length());
}

double Exponential(std::span<const double> B, double X) { return B[0] * std::exp(B[1] * X); }

void ExponentialData(TQrmNonLinReg& n) {
  n.X().SetIt(false, {1, 2, 3, 4, 5, 6});
  n.Y().SetIt(false, {3.0, 4.4, 6.7, 10.1, 14.9, 22.5});
  n.B().SetIt(false, {2, 0.4});
}

TEST(StatNonLinReg, FitsTheModelFromTheStartValues) {
  TQrmNonLinReg n;
  ExponentialData(n);
  n.SetRegressFunction(Exponential);
  n.SetTolerance(1e-12);
  n.SetAutoUpdate(true);  // recalculates at once
  EXPECT_FALSE(n.Dirty());
  EXPECT_REL(n.B(), (std::vector<double>{1.98642291473016, 0.404318468323785}), 1e-9) << "B";
  EXPECT_GT(n.Iterations(), 0);
  EXPECT_NE(srFailedToConverge, n.StopReason());
  ASSERT_EQ(6, n.YCalc().Length());
  double rss = 0;
  for (int i = 0; i < 6; ++i) rss += std::pow(n.Y()[i] - n.YCalc()[i], 2);
  EXPECT_NEAR(0.022932815749594278, rss, 1e-12);

  // With an analytic derivative and the simplex, the same minimum.
  n.SetDeriveProcedure(
      [](const TRegressFunction&, double X, double, std::span<const double> B, TVec& Grad) {
        Grad[0] = std::exp(B[1] * X);
        Grad[1] = B[0] * X * std::exp(B[1] * X);
      });
  n.B().SetIt(false, {2, 0.4});
  n.SetOptMethod(optBFGS);
  EXPECT_REL(n.B(), (std::vector<double>{1.98642291473016, 0.404318468323785}), 1e-7)
      << "B by BFGS";
}

TEST(StatNonLinReg, WithoutAModelOnlyClearsDirty) {
  TQrmNonLinReg n;
  ExponentialData(n);
  n.SetMaxIteration(10);
  ASSERT_TRUE(n.Dirty());
  n.Recalc();
  EXPECT_FALSE(n.Dirty());
  EXPECT_REL(n.B(), (std::vector<double>{2, 0.4}), 0) << "B";
  EXPECT_EQ(0, n.YCalc().Length());
  EXPECT_EQ(0, n.Iterations());
  EXPECT_EQ(srFailedToConverge, n.StopReason());
}

// A model that raises halfway through the fit: B, YCalc, Iterations and
// StopReason stay those of the last successful fit.
TEST(StatNonLinReg, AFailedFitKeepsTheLastResults) {
  TQrmNonLinReg n;
  ExponentialData(n);
  n.SetRegressFunction(Exponential);
  n.Recalc();
  std::vector<double> b(n.B().Values().begin(), n.B().Values().end());
  const int iterations = n.Iterations();
  int calls = 0;
  n.SetRegressFunction([&](std::span<const double> B, double X) {
    if (++calls > 20) throw std::runtime_error("model failure");
    return B[0] * std::exp(B[1] * X) + 1;
  });
  n.SetTolerance(1e-10);
  EXPECT_EQ("NLinRegress : model failure", ErrorMessage([&] { n.Recalc(); }));
  EXPECT_TRUE(n.Dirty());
  EXPECT_REL(n.B(), b, 0) << "B";
  EXPECT_EQ(iterations, n.Iterations());
}

void OrdinalData(TQrmLogistReg& l) {
  l.A().SetIt(12, 1, false, {0.5, 1.2, 1.9, 2.3, 2.8, 3.1, 3.7, 4.2, 4.8, 5.5, 6.1, 6.6});
  l.Y().SetIt(false, {1, 1, 2, 1, 2, 3, 2, 2, 3, 3, 2, 3});
}

// ---- what a settings stream may ask of a load

// A settings stream of the class with the given properties, as a few bytes
// of a hostile file would hold them.
TMemoryStream HandMadeSettings(const std::string& Class,
                               const std::function<void(TFilerWriter&)>& Properties) {
  TMemoryStream s;
  WriteStreamString(s, Class);
  TFilerWriter w(s);
  w.WriteSignature();
  w.WriteShortString(Class);
  w.WriteShortString("");
  Properties(w);
  w.WriteListEnd();
  w.WriteListEnd();
  s.SetPosition(0);
  return s;
}

// A model that counts its calls and gives up long before a runaway load
// would, so that a missing bound fails the test instead of hanging it.
struct TCountingModel {
  std::shared_ptr<long> Calls = std::make_shared<long>(0);
  double operator()(std::span<const double> B, double X) const {
    if (++*Calls > 2000000) ERaise("the load computed without bound");
    return B[0] * std::exp(B[1] * X);
  }
};

// A size without the data that would carry it asks the vector to allocate
// (and a recalculating load to fit) values that no byte of the stream holds.
TEST(StatNonLinReg, SettingsSizesWithoutTheirDataAreRefused) {
  TQrmNonLinReg n;
  TCountingModel model;
  n.SetRegressFunction(model);
  TMemoryStream s = HandMadeSettings("TQrmNonLinReg", [](TFilerWriter& w) {
    w.WriteShortString("AutoUpdate");
    w.WriteIdent("True");
    w.WriteShortString("B.Length");
    w.WriteInteger(30000);
  });
  EXPECT_EQ(ErrorMessage([&] { n.LoadFromStream(s); }),
            "Error reading TQrmNonLinReg.B.Length: 30000 asks for 30000 values, but the stream "
            "carries no data for them (it holds 0)");
  EXPECT_EQ(0, n.B().Length());
  EXPECT_FALSE(n.AutoUpdate());
  EXPECT_EQ(0, *model.Calls);

  // The same for a matrix, whichever of its sizes the stream gives.
  for (const char* size : {"A.Rows", "A.Cols"}) {
    TQrmMulLinReg m;
    m.A().Size(2, 3, false);
    TMemoryStream t = HandMadeSettings("TQrmMulLinReg", [&](TFilerWriter& w) {
      w.WriteShortString(size);
      w.WriteInteger(1 << 30);
    });
    const bool rows = std::string(size) == "A.Rows";
    EXPECT_EQ(ErrorMessage([&] { m.LoadFromStream(t); }),
              std::string("Error reading TQrmMulLinReg.") + size + ": 1073741824 asks for " +
                  std::to_string((1LL << 30) * (rows ? 3 : 2)) +
                  " values, but the stream carries no data for them (it holds 6)")
        << size;
    EXPECT_EQ(2, m.A().Rows());
    EXPECT_EQ(3, m.A().Cols());
  }
}

// Loading recalculates under AutoUpdate; a stream may not make that load
// iterate or allocate without bound. The refused load leaves the component
// as it was; the same settings load when the load does not recalculate.
TEST(StatNonLinReg, LoadsThatRecalculateAreBounded) {
  struct TCase {
    int MaxIteration;
    int Parameters, Observations;
    std::string Message;
  };
  const std::string refused = "TQrmNonLinReg: the settings read ask for ";
  const std::string tail = "; a load that recalculates (AutoUpdate) computes no more";
  const std::vector<TCase> cases = {
      {2147483647, 2, 6, refused + "2147483647 iterations, above 100000" + tail},
      {4000000, 2, 6, refused + "4000000 iterations, above 100000" + tail},
      {500, 5, 2, refused + "a fit of 5 parameters to 2 observations" + tail},
      {500, 1000, 70000,
       refused + "a fit of 1000 parameters to 70000 observations, whose work matrices pass " +
           "67108864 values" + tail},
  };
  for (const TCase& c : cases) {
    TQrmNonLinReg source;
    source.X().SetLength(c.Observations);
    source.Y().SetLength(c.Observations);
    source.B().SetLength(c.Parameters);
    for (int i = 0; i < c.Observations; ++i) source.X()[i] = source.Y()[i] = 1 + i % 7;
    for (int i = 0; i < c.Parameters; ++i) source.B()[i] = 0.1;
    source.SetMaxIteration(c.MaxIteration);
    source.SetAutoUpdate(true);  // no model here: nothing is computed
    TMemoryStream s;
    source.SaveToStream(s);

    TQrmNonLinReg n;
    TCountingModel model;
    n.SetRegressFunction(model);
    s.SetPosition(0);
    EXPECT_EQ(ErrorMessage([&] { n.LoadFromStream(s); }), c.Message);
    EXPECT_EQ(0, *model.Calls) << c.Message;
    EXPECT_EQ(500, n.MaxIteration());
    EXPECT_FALSE(n.AutoUpdate());
    EXPECT_EQ(0, n.B().Length());

    TQrmNonLinReg quiet;  // no model: the load does not recalculate
    s.SetPosition(0);
    EXPECT_EQ(ErrorMessage([&] { quiet.LoadFromStream(s); }), "(no exception)");
    EXPECT_EQ(c.MaxIteration, quiet.MaxIteration());
  }

  // Stored settings within the bounds load and recalculate as before.
  TQrmNonLinReg source;
  ExponentialData(source);
  source.SetMaxIteration(100000);
  source.SetAutoUpdate(true);
  TMemoryStream s;
  source.SaveToStream(s);
  TQrmNonLinReg n;
  TCountingModel model;
  n.SetRegressFunction(model);
  s.SetPosition(0);
  n.LoadFromStream(s);
  EXPECT_GT(*model.Calls, 0);
  EXPECT_REL(n.B(), (std::vector<double>{1.98642291473016, 0.404318468323785}), 1e-6);
}

// LoadFromStream and LoadFromFile raise orb::Exception for every failure,
// a lack of memory in the recalculation a load runs included, and say it in
// words.
TEST(StatNonLinReg, MemoryFailureOfALoadRaisesTheLibrarysException) {
  TQrmNonLinReg source;
  ExponentialData(source);
  source.SetAutoUpdate(true);
  TMemoryStream s;
  source.SaveToStream(s);
  TQrmNonLinReg n;
  n.SetRegressFunction([](std::span<const double>, double) -> double { throw std::bad_alloc(); });
  s.SetPosition(0);
  EXPECT_EQ(ErrorMessage([&] { n.LoadFromStream(s); }), "NLinRegress : out of memory");
}

TEST(StatLogistReg, OrdinalFitAgainstNewton) {
  TQrmLogistReg l;
  OrdinalData(l);
  l.SetTolerance(1e-12);
  l.Recalc();
  EXPECT_REL(l.Theta(), (std::vector<double>{2.1341307753056049603, 5.4253100313549371914}), 1e-8)
      << "Theta";
  EXPECT_REL(l.B(), (std::vector<double>{1.1468571277861660278}), 1e-8) << "B";
  EXPECT_REL(
      l.BStdDev(),
      (std::vector<double>{1.4738431167272270484, 2.2750744794876633345, 0.49564710485607624702}),
      1e-6)
      << "BStdDev";
  EXPECT_NEAR(17.24242232883085808, l.FMin(), 1e-10);
  EXPECT_GT(l.Iterations(), 0);
  EXPECT_EQ(srConverged, l.StopReason());

  // Its own estimates as start values: the same fit.
  l.SetAutoInitEstimates(false);
  l.Recalc();
  EXPECT_REL(l.B(), (std::vector<double>{1.1468571277861660278}), 1e-8) << "B from its own start";
}

// Without AutoInitEstimates the start values must fit the model; the fit
// refuses them before reading past them, and nothing is changed.
TEST(StatLogistReg, StartValuesOfTheWrongLengthRaise) {
  TQrmLogistReg l;
  OrdinalData(l);
  l.SetAutoInitEstimates(false);
  l.Theta().SetIt(false, {2});
  l.B().SetIt(false, {1});
  EXPECT_EQ("LogisticRegress: Theta.Length <> number of thresholds",
            ErrorMessage([&] { l.Recalc(); }));
  l.Theta().SetIt(false, {2, 5});
  l.B().SetIt(false, {1, 0, 0});
  EXPECT_EQ("LogisticRegress: B.Length <> A.Cols", ErrorMessage([&] { l.Recalc(); }));
  EXPECT_REL(l.B(), (std::vector<double>{1, 0, 0}), 0) << "B";
  EXPECT_EQ(0, l.BStdDev().Length());
  EXPECT_TRUE(l.Dirty());
}

}  // namespace
}  // namespace orb
