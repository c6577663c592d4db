// Extended-precision kernels shared by the Prob*.cpp files of the
// Probabilities unit; not part of its interface.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "numeric/MathCore.h"

namespace orb::prob {

inline constexpr long double kPi = 3.141592653589793238462643383279502884L;
inline constexpr long double kSqrtPi = 1.772453850905516027298167483341145183L;
inline constexpr long double kSqrt2 = 1.414213562373095048801688724209698079L;
inline constexpr long double kLnSqrt2Pi = 0.918938533204672741780329736405617640L;
// 2^-52, the convergence threshold of the expansions.
inline constexpr long double kEps = EPS;
// 2^-26 = sqrt(EPS), the step tolerance of the Newton inverses.
inline constexpr long double kSqrtEps = 1.4901161193847656e-8L;
inline constexpr long double kNaN = std::numeric_limits<long double>::quiet_NaN();
inline constexpr long double kInf = std::numeric_limits<long double>::infinity();

// The prefactors x^a e^-x / Gamma(a) and x^a y^b / B(a, b) of the incomplete
// functions are formed as Temme (1979) and Loader (2000) do: Stirling
// corrections ln Gamma*(a) = ln Gamma(a) - (a - 1/2) ln a + a - ln sqrt(2 pi),
// which are small, and deviances such as a ln(x/a) + a - x, which hold no
// difference of large terms. The plain forms subtract log-gammas of the size
// of a ln a and keep only 19 - log10(a ln a) digits in long double.

// ln Gamma*(Z) for Z > 0: the Stirling series from 10 on, below it the
// difference of the log-gamma and the Stirling terms.
long double LnGammaStar(long double Z);
// ln(1 + T) - T for T > -1, without the cancellation near 0.
long double Log1pmx(long double T);
// ln Gamma(1 + A) for |A| <= 1/4 from its Taylor series in zeta values,
// keeping its relative accuracy as A tends to 0.
long double LnGamma1p(long double A);
// X^A e^-X / Gamma(A) for finite A > 0, X > 0 (the density of the gamma law
// times X).
long double GammaPrefix(long double A, long double X);

// The constants of the beta law with shapes A, B > 0 (finite) that its
// prefactor needs, formed once per shape pair.
struct BetaShape {
  BetaShape(long double A, long double B);
  // ln(X^A Y^B / B(A, B)) for X, Y > 0 with X + Y = 1, X and Y given apart.
  long double LnPrefix(long double X, long double Y) const;
  long double a, b;
  long double x0, y0;  // the mode of x^a y^b: A/(A + B), B/(A + B)
  long double lnC;     // ln of sqrt(A B/(2 pi (A + B))) Gamma*(A + B)/(Gamma*(A) Gamma*(B))
};

// I_X(A, B), or with Upper its complement 1 - I_X(A, B) = I_Y(B, A), from X
// and Y = 1 - X given apart, so that the smaller of the two keeps its digits
// where the caller forms it without a subtraction (x^2/(nu + x^2) beside
// nu/(nu + x^2)). Domain rules and limits as for IncBeta.
long double IncBetaXY(long double X, long double Y, long double A, long double B, bool Upper);
// IncBetaCF from X and Y = 1 - X given apart, for X < (A + 1)/(A + B + 2).
long double IncBetaCFXY(long double A, long double B, long double X, long double Y);
// The same for valid arguments (0 < X < 1, finite shapes) with the shape
// constants formed by the caller.
long double IncBetaShaped(const BetaShape& S, long double X, long double Y, bool Upper);

// Rows of Temme's expansion (ProbTemmeTable.cpp): c_k(eta) = sum_n d[n] eta^n.
struct TemmeRow {
  int n;
  long double d[40];
};
inline constexpr int kTemmeRowCount = 10;
extern const TemmeRow kTemmeRows[kTemmeRowCount];

// Standard normal distribution function; the lower tail is formed from the
// upper incomplete gamma function so that it keeps its relative accuracy.
long double StdNormalCDF(long double T);
// Standard normal quantile for 0 < P < 1.
long double StdNormalInv(long double P);

// The quantiles on valid arguments (0 <= P <= 1 with Q = 1 - P given apart,
// shapes > 0 and finite): Newton steps on the logarithm of the smaller tail
// probability against the logarithm of the unknown, kept inside a bracket by
// bisection, so that every P down to the smallest double converges well
// within the cap. They raise "Failed to converge!" when the steps reach the
// cap of 100 or the distribution function gives NaN, and when the result's
// distribution function misses P by more than the rounding of the result
// to double explains.
//
// The beta quantile x and, in Y, 1 - x, the smaller of the two found
// directly.
long double BetaQuantile(long double P, long double Q, long double A, long double B,
                         long double& Y);
// The quantile of the gamma law with shape A and scale 1; results below
// Tiny are returned as 0.
long double GammaQuantile(long double P, long double Q, long double A, long double Tiny);
// F quantile for 0 < P < 1 and positive degrees of freedom: Nu2 x/(Nu1 y)
// from the beta quantile (x, y = 1 - x) of Beta(Nu1/2, Nu2/2).
long double FCDFInvL(long double P, long double Nu1, long double Nu2);

// The Student t distribution function with the shape constants of its
// incomplete beta function formed once, for the vector form.
class StudentLaw {
 public:
  explicit StudentLaw(double Nu);
  double operator()(double X) const;

 private:
  double nu_;
  BetaShape shape_;  // Beta(Nu/2, 1/2), valid for finite Nu > 1
};

// The beta and gamma densities with their shape constants formed once, for
// the vector forms; the scalar routines use them too.
class BetaDensity {
 public:
  BetaDensity(double A, double B);
  double operator()(double X) const;

 private:
  double a_, b_;
  bool finite_;  // both shapes positive and finite
  BetaShape shape_;
};
class GammaDensity {
 public:
  GammaDensity(double A, double B);
  double operator()(double X) const;

 private:
  double a_, b_;
  bool finite_;
  long double lnC_;  // (ln A - ln 2 pi)/2 - ln Gamma*(A)
};

// Nodes z = j/16 of the vector kernels of the normal law (ProbNormalTable.cpp),
// one array per quantity so that vector lanes gather them.
inline constexpr int kNormalNodeCount = 601;         // up to z = 37.5
extern const double kNormalR[kNormalNodeCount];      // Mills ratio R(z) = Phi(-z)/phi(z)
extern const double kNormalR1[kNormalNodeCount];     // R'(z) = z R(z) - 1
extern const double kNormalPhi[kNormalNodeCount];    // density phi(z)
extern const double kNormalRLo[kNormalNodeCount];    // R(z) - r
extern const double kNormalPhiLo[kNormalNodeCount];  // phi(z) - phi
// R(z + h) - R(z) for the node z = J/16, |h| <= 1/32, in double precision:
// the Taylor series of the Mills ratio about the node, a_0 = R(z),
// a_1 = R'(z), a_{k+1} = (z a_k + a_{k-1})/(k + 1) (from R' = zR - 1); the
// terms beyond the ninth are below 1e-18 of the sum. No branch: loops over
// it run in vector lanes, the table entries gathered.
inline double MillsTail(int J, double H) {
  constexpr int kTerms = 9;
  constexpr double kInverse[kTerms + 1] = {0,       1,       1.0 / 2, 1.0 / 3, 1.0 / 4,
                                           1.0 / 5, 1.0 / 6, 1.0 / 7, 1.0 / 8, 1.0 / 9};
  const double z = J * 0.0625;
  double a0 = kNormalR[J], a1 = kNormalR1[J], pw = H;
  double s = a1 * H;
  for (int k = 1; k < kTerms; ++k) {
    const double a2 = (z * a1 + a0) * kInverse[k + 1];
    pw *= H;
    s += a2 * pw;
    a0 = a1;
    a1 = a2;
  }
  return s;
}

// e^(n/64) = hi + lo for n = -80..80 (ProbNormalTable.cpp), at index n + 80.
inline constexpr int kExpNodeCount = 161;
extern const double kExpHi[kExpNodeCount];
extern const double kExpLo[kExpNodeCount];

// The vector kernels: Res[i] = NormalCDF(X[i], Mu, Sigma) and
// NormalCDFInv(P[i], Mu, Sigma) in double precision, within a few units of
// the last place of the extended-precision scalar routines; the arguments
// are valid (Sigma > 0 and finite Mu), the elements anything.
void NormalCDFKernel(const double* X, double* Res, std::size_t N, double Mu, double Sigma);
void NormalCDFInvKernel(const double* P, double* Res, std::size_t N, double Mu, double Sigma);

// The Student t distribution function for finite Nu >= 1
// (StudentKernelServes): series in double precision, vectorised over the
// elements, with prefactors in extended precision (up to
// kStudentKernelMaxNu the closed sums and hypergeometric series, beyond an
// expansion about the normal law); within a few units of the last place,
// the tails down to the smallest doubles. Res[i] for X[i], the elements
// anything, Res may be X; the scalar form serves the scalar routine.
inline constexpr int kStudentKernelMaxNu = 30;
bool StudentKernelServes(double Nu);
void StudentCDFKernel(const double* X, double* Res, std::size_t N, double Nu);
double StudentCDFKernel(double X, double Nu);

inline bool AnyNan(long double A) { return std::isnan(A); }
template <class... T>
bool AnyNan(long double A, T... Rest) {
  return std::isnan(A) || AnyNan(static_cast<long double>(Rest)...);
}

}  // namespace orb::prob
