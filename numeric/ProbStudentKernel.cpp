// Kernel of the vector StudentCDF for degrees of freedom 1 <= nu <= 30: the
// series in double precision, vectorised; the prefactors and the last
// operations in extended precision, so that the results keep the accuracy of
// the scalar routine.
//
// Integer nu = n:
// With cos^2(theta) = n/(n + t^2), the probability A = P(|T| < |t|) is a
// finite sum (Abramowitz and Stegun 26.7.3 and 26.7.4):
//   n even: A = sin(theta) sum_{k<m} e_k cos^2k(theta),            m = n/2,
//   n odd:  A = 2/pi (theta + sin cos sum_{k<m} o_k cos^2k(theta)), m = (n-1)/2,
// e_k = (2k-1)!!/(2k)!!, o_k = (2k)!!/(2k+1)!!. The same sums run to infinity
// give 1/sin(theta) and, from arcsin(z) = z sqrt(1 - z^2) sum o_k z^2k,
// (pi/2 - theta)/(sin cos) and theta/(sin cos). So that
//   1 - A = K sin(theta) cos^n(theta) sum_{j>=0} c_{m+j} cos^2j(theta),
// K = 1 (n even) or 2/pi (n odd), c = e or o: the tail is a sum of positive
// terms, formed directly instead of as 1 - A, which keeps the relative
// accuracy down to the smallest doubles. The tail form serves |t| >= 1.5,
// the finite sums the centre, where theta/(sin cos) is the series in
// sin^2(theta) and 1 - A > 0.13 cancels by a factor 7 at most. Every series
// has positive terms and is cut where its remainder falls below 2^-54 of
// its sum.
//
// Other nu, a = nu/2, with x = cos^2, y = sin^2 (DLMF 8.17.8 and its mirror):
//   tail:   I_x(a, 1/2) = x^a y^(1/2)/(a B) sum_j (a + 1/2)_j/(a + 1)_j x^j,
//   centre: A = I_y(1/2, a) = 2 x^a y^(1/2)/B sum_j (a + 1/2)_j/(3/2)_j y^j,
// again with positive terms. The prefactor x^a y^(1/2)/B(a, 1/2) is
// exp(a ln x - ln B) sqrt(y) in extended precision: with a <= 15 the exponent
// carries no cancellation that its 64 bits cannot hold.
//
// x and y are formed in extended precision from t^2, which cannot overflow
// there. The element loop runs in passes over blocks; the series, which take
// most of the time, are loops the compiler vectorises over the block, with
// no branch and no table lookup per element.
#include <cmath>
#include <cstddef>
#include <memory>

#include "numeric/KernelClones.h"
#include "numeric/MathCore.h"
#include "numeric/ProbInternal.h"

namespace orb::prob {

namespace {

constexpr std::size_t kBlock = 256;
// The boundary between the centre and the tail forms.
constexpr long double kTail = 1.5L;
// Room for the longest series, the tail one of nu = 30 in x <= 30/32.25,
// which takes 556 terms.
constexpr int kMaxTerms = 640;

// Coefficients of a series sum_j c_j z^j, c_0 = 1, c_{j+1} = c_j Ratio(j),
// cut for z <= ZMax where the remainder falls below 2^-54: the ratios
// c_{j+1} z/c_j tend to z monotonically, so that the remainder after term J
// is below term_J/(1 - max(ratio_J, ZMax)). Returns the number of terms.
template <class Ratio>
int Coefficients(long double ZMax, Ratio R, double* C) {
  long double c = 1, term = 1;
  constexpr long double kCut = 0x1p-54L;
  for (int j = 0; j < kMaxTerms; ++j) {
    C[j] = static_cast<double>(c);
    const long double ratio = R(j) * ZMax, worst = ratio > ZMax ? ratio : ZMax;
    if (worst < 1 && term / (1 - worst) < kCut) return j + 1;
    c *= R(j);
    term *= ratio;
  }
  return kMaxTerms;
}

// The nu-dependent constants, formed once per call in extended precision so
// that each coefficient is the correctly rounded double of its product.
struct StudentSums {
  explicit StudentSums(double Nu)
      : nu(Nu),
        n(static_cast<int>(Nu)),
        integer(Nu == n),
        odd(integer && n % 2 != 0),
        a(Nu / 2.0L) {
    const long double t2 = kTail * kTail;
    const long double xMax = nu / (nu + t2), yMax = t2 / (nu + t2);
    int tailTerms, centreTerms = 0;
    if (integer) {
      m = odd ? (n - 1) / 2 : n / 2;
      // c_k = e_k = (2k-1)!!/(2k)!! or o_k = (2k)!!/(2k+1)!!.
      const auto c = [&](int k) {
        return odd ? (2.0L * k + 2) / (2.0L * k + 3) : (2.0L * k + 1) / (2.0L * k + 2);
      };
      long double ck = 1;
      for (int k = 0; k < m; ++k, ck *= c(k - 1)) finite[k] = ck;
      // The tail series in c_{m+j}/c_m, its factor c_m folded into the prefactor.
      tailTerms = Coefficients(
          xMax, [&](int j) { return c(m + j); }, tail);
      if (odd) centreTerms = Coefficients(yMax, c, centre);
      tailFactor = (odd ? 1 / kPi : 0.5L) * ck;
    } else {
      m = 0;
      // -ln B(a, 1/2) from the Stirling form of the beta law's constants.
      const BetaShape shape(a, 0.5L);
      negLnBeta = shape.lnC - a * std::log(shape.x0) - 0.5L * std::log(shape.y0);
      tailTerms = Coefficients(
          xMax, [&](int j) { return (a + 0.5L + j) / (a + 1 + j); }, tail);
      centreTerms = Coefficients(
          yMax, [&](int j) { return (a + 0.5L + j) / (1.5L + j); }, centre);
      tailFactor = 1 / (2 * a);
    }
    terms = tailTerms > centreTerms ? tailTerms : centreTerms;
    for (int j = tailTerms; j < terms; ++j) tail[j] = 0;
    for (int j = centreTerms; j < terms; ++j) centre[j] = 0;
  }
  long double nu;
  int n, m = 0, terms = 0;
  bool integer, odd;
  long double a;              // nu/2
  long double negLnBeta = 0;  // -ln B(a, 1/2), for fractional nu
  double tail[kMaxTerms];     // the tail series in x
  double centre[kMaxTerms];   // the centre series in y (0 for n even)
  long double finite[16];     // c_k, k < m, for integer nu
  long double tailFactor;     // the constant of the tail's prefactor
};

ORB_KERNEL void Block(const StudentSums& S, const double* X, double* Res, std::size_t L) {
  alignas(64) double z[kBlock], acc[kBlock];
  long double pre[kBlock], fin[kBlock];
  const long double nu = S.nu;
  for (std::size_t i = 0; i < L; ++i) {
    const long double s = std::fabs(X[i]);
    const bool tail = !(s < kTail);  // NaN takes the tail and stays NaN
    const long double s2 = s * s, inv = 1 / (nu + s2);
    const long double x = nu * inv, y = std::isinf(s2) ? 1 : s2 * inv;
    z[i] = static_cast<double>(tail ? x : y);
    fin[i] = 0;
    if (!S.integer) {
      // x^a y^(1/2)/B, over a in the tail (halved: one tail) and over 1/2 in the centre.
      const long double f = std::exp(S.a * std::log(x) + S.negLnBeta) * std::sqrt(y);
      pre[i] = tail ? f * S.tailFactor : 2 * f;
    } else if (tail) {
      // x^(n/2) y^(1/2) times the constant.
      long double p = S.odd ? std::sqrt(x * y) : std::sqrt(y);
      for (int k = 0; k < S.m; ++k) p *= x;
      pre[i] = p * S.tailFactor;
    } else {
      // sin, or 2/pi sin cos; the finite sum in x, where 1 - A cancels, in
      // extended precision.
      pre[i] = S.odd ? 2 / kPi * std::sqrt(x * y) : std::sqrt(y);
      for (int k = S.m - 1; k >= 0; --k) fin[i] = fin[i] * x + S.finite[k];
    }
  }
  for (std::size_t i = 0; i < L; ++i) acc[i] = 0;
  for (int j = S.terms - 1; j >= 0; --j) {
    const double ct = S.tail[j], cc = S.centre[j];
    for (std::size_t i = 0; i < L; ++i)
      acc[i] = acc[i] * z[i] + (!(std::fabs(X[i]) < static_cast<double>(kTail)) ? ct : cc);
  }
  for (std::size_t i = 0; i < L; ++i) {
    const double t = X[i];
    if (!(std::fabs(t) < static_cast<double>(kTail))) {
      const long double p = pre[i] * acc[i];
      Res[i] = static_cast<double>(t < 0 ? p : 1 - p);
    } else {
      const long double a = pre[i] * (acc[i] + fin[i]) / 2;
      Res[i] = static_cast<double>(t < 0 ? 0.5L - a : 0.5L + a);
    }
  }
}

}  // namespace

bool StudentKernelServes(double Nu) { return Nu >= 1 && Nu <= kStudentKernelMaxNu; }

void StudentCDFKernel(const double* X, double* Res, std::size_t N, double Nu) {
  const StudentSums sums(Nu);
  for (std::size_t start = 0; start < N; start += kBlock)
    Block(sums, X + start, Res + start, N - start < kBlock ? N - start : kBlock);
}

// The scalar routine keeps the constants of the last nu it met, per thread:
// callers tend to ask for many points of one law.
double StudentCDFKernel(double X, double Nu) {
  thread_local std::unique_ptr<StudentSums> last;
  if (!last || last->nu != Nu) last = std::make_unique<StudentSums>(Nu);
  double r;
  Block(*last, &X, &r, 1);
  return r;
}

}  // namespace orb::prob
