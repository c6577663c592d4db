// Double-precision kernel of the vector StudentCDF for integer degrees of
// freedom n.
//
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
// The trigonometric values come from r = sqrt(n)/|t| in the tail and
// r = |t|/sqrt(n) in the centre, so that nothing overflows for |t| up to the
// largest double. The element loop runs in passes over blocks, each a loop
// the compiler vectorises: no branch, no table lookup per element.
#include <cmath>
#include <cstddef>

#include "numeric/KernelClones.h"
#include "numeric/MathCore.h"
#include "numeric/ProbInternal.h"

namespace orb::prob {

namespace {

constexpr std::size_t kBlock = 256;
// The boundary between the centre and the tail forms.
constexpr double kTail = 1.5;
constexpr double kTwoOverPi = 0.63661977236758134308;
constexpr double kOneOverPi = 0.31830988618379067154;
// Terms of the longest series: the tail one of n = kStudentKernelMaxNu, in
// cos^2 <= n/(n + 2.25).
constexpr int kMaxTerms = 560;

// Terms of a series of positive, falling coefficients in z <= ZMax for its
// remainder, below ZMax^J/(1 - ZMax) of the sum, to stay below 2^-54.
int TermsFor(long double ZMax) {
  const long double need = 54 * 0.693147180559945309417L - std::log1p(-ZMax);
  return static_cast<int>(std::ceil(need / -std::log(ZMax))) + 1;
}

// The n-dependent constants, formed once per call in extended precision so
// that each is the correctly rounded double of its product.
struct StudentSums {
  explicit StudentSums(int N) : n(N), rootN(std::sqrt(static_cast<double>(N))) {
    const bool odd = N % 2 != 0;
    m = odd ? (N - 1) / 2 : N / 2;
    const long double tail2 = static_cast<long double>(kTail) * kTail;
    const int tailTerms = TermsFor(N / (N + tail2));
    const int centreTerms = odd ? TermsFor(tail2 / (N + tail2)) : 0;
    terms = tailTerms > centreTerms ? tailTerms : centreTerms;
    // c_k by its recurrence, k = 0 .. m + terms - 1; the arrays are padded
    // with zeros to the common length.
    long double c = 1;
    for (int k = 0; k < m + terms; ++k) {
      if (k > 0) c *= odd ? (2.0L * k) / (2.0L * k + 1) : (2.0L * k - 1) / (2.0L * k);
      const double cd = static_cast<double>(c);
      if (k < m) finite[k] = cd;
      if (k >= m) tail[k - m] = k - m < tailTerms ? cd : 0;
      // The centre series of n odd is in o_k = c_k, whatever m is.
      if (k < terms) centre[k] = k < centreTerms ? cd : 0;
    }
    tailFactor = odd ? kOneOverPi : 0.5;
    centreFactor = odd ? kTwoOverPi : 1;
    oddCentre = odd;
  }
  int n, m, terms;
  double rootN;
  double tail[kMaxTerms];                      // c_{m+j}: the tail series in cos^2
  double centre[kMaxTerms];                    // o_j for n odd, 0 for n even: the series in sin^2
  double finite[kStudentKernelMaxNu / 2 + 1];  // c_k, k < m
  double tailFactor;                           // K/2: one tail is half of 1 - A
  double centreFactor;                         // 1 or 2/pi
  bool oddCentre;
};

ORB_KERNEL void Block(const StudentSums& S, const double* X, double* Res, std::size_t L) {
  alignas(64) double z[kBlock], x2[kBlock], pre[kBlock], base[kBlock], pw[kBlock], acc[kBlock],
      fin[kBlock];
  const double rootN = S.rootN;
  for (std::size_t i = 0; i < L; ++i) {
    const double s = std::fabs(X[i]);
    const bool tail = !(s < kTail);  // NaN takes the tail and stays NaN
    const double r = tail ? rootN / s : s / rootN;
    const double h = 1 / std::sqrt(1 + r * r);
    const double rh = r * h;
    // Tail: cos = r h, sin = h; centre: cos = h, sin = r h.
    z[i] = rh * rh;  // the series variable: cos^2 in the tail, sin^2 in the centre
    x2[i] = h * h;   // cos^2 in the centre
    base[i] = tail ? rh : 1;
    pre[i] = tail ? S.tailFactor * h : (S.oddCentre ? S.centreFactor * rh * h : rh);
  }
  // cos^n in the tail.
  for (std::size_t i = 0; i < L; ++i) pw[i] = base[i];
  for (int k = 1; k < S.n; ++k)
    for (std::size_t i = 0; i < L; ++i) pw[i] *= base[i];
  for (std::size_t i = 0; i < L; ++i) acc[i] = 0;
  for (int j = S.terms - 1; j >= 0; --j) {
    const double ct = S.tail[j], cc = S.centre[j];
    for (std::size_t i = 0; i < L; ++i)
      acc[i] = acc[i] * z[i] + (!(std::fabs(X[i]) < kTail) ? ct : cc);
  }
  for (std::size_t i = 0; i < L; ++i) fin[i] = 0;
  for (int k = S.m - 1; k >= 0; --k) {
    const double c = S.finite[k];
    for (std::size_t i = 0; i < L; ++i) fin[i] = fin[i] * x2[i] + c;
  }
  for (std::size_t i = 0; i < L; ++i) {
    const double t = X[i];
    const bool tail = !(std::fabs(t) < kTail);
    // The power last, so that a result that underflows is rounded once.
    const double p = pre[i] * acc[i] * pw[i];
    const double a = pre[i] * (acc[i] + fin[i]);
    const double lower = tail ? p : 0.5 - 0.5 * a;
    const double upper = tail ? 1 - p : 0.5 + 0.5 * a;
    Res[i] = t < 0 ? lower : upper;
  }
}

}  // namespace

void StudentCDFKernel(const double* X, double* Res, std::size_t N, int Nu) {
  const StudentSums sums(Nu);
  for (std::size_t start = 0; start < N; start += kBlock)
    Block(sums, X + start, Res + start, N - start < kBlock ? N - start : kBlock);
}

}  // namespace orb::prob
