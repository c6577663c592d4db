// Exact methods for the counting laws whose cost per value does not grow with
// their parameters: inversion tables for small means, Hormann's PTRS for the
// Poisson and BTRD for the binomial law, Stadlober's HRUA for the
// hypergeometric law. The acceptance tests use the probabilities in Loader's
// form, which keeps them accurate where the counts are large: a test of
// ln f(k) against a hat needs ln f(k) to about 1e-15, but the difference of
// two values of ln k! near k = 2^31, each good to its 1e-16, is good to 1e-5
// only.
#include <algorithm>
#include <cmath>

#include "numeric/MathCore.h"
#include "numeric/kernels/KernelClones.h"
#include "numeric/kernels/VectorMath.h"
#include "statistics/RandomInternal.h"

namespace orb::rnd {

namespace {

// StirlingError(k) for k = 0 .. 15 (mpmath, 40 digits; 0 is a placeholder).
constexpr std::array<double, 16> kStirlingSmall = {
    0.0,
    0.081061466795327258219670263594382,
    0.041340695955409294093822081407118,
    0.027677925684998339148789292746245,
    0.020790672103765093111522771767849,
    0.016644691189821192163194865373593,
    0.013876128823070747998745727023763,
    0.011896709945891770095055724117669,
    0.010411265261972096497478567250396,
    0.0092554621827127329177286366479725,
    0.0083305634333628712565117340009713,
    0.0075736754879518407949551267002826,
    0.0069428401072095298656968696657302,
    0.0064089941880042070684396310644622,
    0.0059513701127588477355683661012542,
    0.0055547335519628013710386398095591,
};

// ln k! for k below kLnFactorials, summed in extended precision on first use.
constexpr int kLnFactorials = 1024;
const std::array<double, kLnFactorials>& LnFactorials() {
  static const std::array<double, kLnFactorials> table = [] {
    std::array<double, kLnFactorials> t{};
    long double sum = 0;
    for (int k = 2; k < kLnFactorials; ++k) {
      sum += std::log(static_cast<long double>(k));
      t[static_cast<std::size_t>(k)] = static_cast<double>(sum);
    }
    return t;
  }();
  return table;
}

// ln K! for whole K >= 0.
double LnFactorial(double K) {
  if (K < kLnFactorials) return LnFactorials()[static_cast<std::size_t>(K)];
  return (K + 0.5) * std::log(K) - K + LNSQRT2PI + StirlingError(K);
}

}  // namespace

// The asymptotic series 1/(12K) - 1/(360K^3) + 1/(1260K^5) - ..., cut where
// the next term is below 1e-16 (Loader's choice of terms).
double StirlingError(double K) {
  if (K < 16) return kStirlingSmall[static_cast<std::size_t>(K)];
  constexpr double S0 = 1.0 / 12, S1 = 1.0 / 360, S2 = 1.0 / 1260, S3 = 1.0 / 1680, S4 = 1.0 / 1188;
  const double kk = K * K;
  if (K > 500) return (S0 - S1 / kk) / K;
  if (K > 80) return (S0 - (S1 - S2 / kk) / kk) / K;
  if (K > 35) return (S0 - (S1 - (S2 - S3 / kk) / kk) / kk) / K;
  return (S0 - (S1 - (S2 - (S3 - S4 / kk) / kk) / kk) / kk) / K;
}

// Near Mu the series in v = D/(K + Mu) (Loader 2000, bd0): D·v +
// 2K·sum v^(2j+1)/(2j+1), all terms of one sign; elsewhere the direct form,
// whose terms do not cancel there.
double Bd0(double Mu, double D) {
  const double x = Mu + D;
  if (x == 0) return Mu;
  if (std::fabs(D) < 0.1 * (x + Mu)) {
    double v = D / (x + Mu);
    double s = D * v;
    double ej = 2 * x * v;
    v *= v;
    for (int j = 1; j < 200; ++j) {
      ej *= v;
      const double s1 = s + ej / (2 * j + 1);
      if (s1 == s) return s1;
      s = s1;
    }
    return s;
  }
  return x * std::log(x / Mu) - D;
}

TLnFactorialAt::TLnFactorialAt(double A) : a(A), lnFactorial(LnFactorial(A)) {
  lnA = A > 0 ? std::log(A) : 0;
  stirling = A >= 1 ? StirlingError(A) : 0;
}

// With ln K! = (K + 1/2) ln K - K + ln sqrt(2 pi) + StirlingError(K) and
// d = A - B: (B + 1/2) log1p(d/B) + d (ln A - 1) + the two errors, terms of
// the size of d rather than of A ln A. Below kLnFactorials, and where one of
// them is small (no cancellation), the two values of the table or Stirling's form.
double LnFactorialDiff(const TLnFactorialAt& A, double B) {
  if (A.a == B) return 0;
  if (std::max(A.a, B) < kLnFactorials || std::min(A.a, B) < 16)
    return A.lnFactorial - LnFactorial(B);
  const double d = A.a - B;
  return (B + 0.5) * std::log1p(d / B) + d * (A.lnA - 1) + A.stirling - StirlingError(B);
}

// ---------------------------------------------------------------------------
// Inversion tables.

namespace {

// Entries c_j = F(j) for j = 0, 1, ... below Last; the first F(j) that
// rounds to the top of the draws or above ends the table, since no draw
// passes it. Next(j, f) gives f(j + 1) from f(j).
template <class Next>
int FillCdf(std::array<double, TCdfTable::Capacity>& c, long double f0, long double Last,
            Next next) {
  long double f = f0, cum = 0;
  int size = 0;
  for (int j = 0; size < TCdfTable::Capacity && j < Last; ++j) {
    cum += f;
    const double cj = static_cast<double>(cum);
    if (cj >= UHigh) break;
    c[static_cast<std::size_t>(size++)] = cj;
    f = next(j, f);
  }
  return size;
}

}  // namespace

// Mean below 10: F reaches 1 - 2^-53 within 46 counts (scipy), so the table
// holds every count a draw can reach.
TCdfTable TCdfTable::Binomial(std::int32_t N, double P) {
  TCdfTable t;
  const long double p = P, ratio = p / (1 - p), n = N;
  t.size_ = FillCdf(t.c_, std::exp(n * std::log1p(-p)), n,
                    [&](int j, long double f) { return f * (n - j) / (j + 1) * ratio; });
  return t;
}

TCdfTable TCdfTable::Poisson(double Lambda) {
  TCdfTable t;
  const long double lambda = Lambda;
  t.size_ = FillCdf(t.c_, std::exp(-lambda), static_cast<long double>(Capacity),
                    [&](int j, long double f) { return f * lambda / (j + 1); });
  return t;
}

namespace {

// R[i] := the number of the entries C[0 .. Size-1] below U[i]: one compare per
// entry and element in loops the compiler vectorises; the entries above the
// largest draw of the block change no count.
ORB_KERNEL void CountBelow(const double* __restrict C, int Size, const double* __restrict U,
                           double* __restrict R, int K) {
  double top = 0;
  for (int i = 0; i < K; ++i) {
    R[i] = 0;
    top = U[i] > top ? U[i] : top;
  }
  for (int j = 0; j < Size && C[j] < top; ++j) {
    const double c = C[j];
    for (int i = 0; i < K; ++i) R[i] += U[i] > c ? 1.0 : 0.0;
  }
}

}  // namespace

void TCdfTable::Count(const double* U, double* R, int K) const {
  CountBelow(c_.data(), size_, U, R, K);
}

// ---------------------------------------------------------------------------
// Poisson.

TPtrsParams::TPtrsParams(double Lambda) : lambda(Lambda) {
  lnLambda = std::log(Lambda);
  whole = std::floor(Lambda);
  frac = Lambda - whole;
  b = 0.931 + 2.53 * std::sqrt(Lambda);
  a = -0.059 + 0.02483 * b;
  vr = 0.9277 - 3.6224 / (b - 2);
}

namespace {

// ln of the Poisson probability of the count P.whole + Offset: for small
// means and counts as k ln(Lambda) - Lambda - ln k! (terms below 1e4, so
// good to 1e-12), otherwise in Loader's form.
double LnPoissonPmf(const TPtrsParams& P, double Offset) {
  const double k = P.whole + Offset;
  if (P.lambda < 700 && k < kLnFactorials)
    return k * P.lnLambda - P.lambda - LnFactorials()[static_cast<std::size_t>(k)];
  if (k == 0) return -P.lambda;
  return -Bd0(P.lambda, Offset - P.frac) - 0.5 * std::log(2 * PI * k) - StirlingError(k);
}

// One candidate of PTRS from the draws U, V (see PtrsPasses) with a2 = 2a,
// shift = frac + 0.43 and low = -whole: Off := the count less whole,
// Us := 1/2 - |U - 1/2|, Flag := 1 accepted in the box, -1 rejected
// (negative count or the corners), 0 for the full test.
inline void PtrsCandidate(double U, double V, double a2, double b, double shift, double vr,
                          double low, double& Off, double& Us, double& Flag) {
  const double x = U - 0.5, us = 0.5 - std::fabs(x);
  const double off = std::floor((a2 / us + b) * x + shift);
  Off = off;
  Us = us;
  const bool box = (us >= 0.07) & (V <= vr);
  const bool reject = (off < low) | ((us < 0.013) & (V > us));
  Flag = box ? 1.0 : (reject ? -1.0 : 0.0);
}

// The candidates of one mean P for M open elements.
ORB_KERNEL void PtrsCandidates(const double* __restrict U, const double* __restrict V, int M,
                               const TPtrsParams& P, double* __restrict Off, double* __restrict Us,
                               double* __restrict Flag) {
  const double a2 = 2 * P.a, b = P.b, shift = P.frac + 0.43, vr = P.vr, low = -P.whole;
  for (int j = 0; j < M; ++j)
    PtrsCandidate(U[j], V[j], a2, b, shift, vr, low, Off[j], Us[j], Flag[j]);
}

// The same with the constants of element Idx[j] for the j-th open element.
ORB_KERNEL void PtrsCandidatesOf(const double* __restrict U, const double* __restrict V, int M,
                                 const int* __restrict Idx, const double* __restrict A2,
                                 const double* __restrict B, const double* __restrict Shift,
                                 const double* __restrict Vr, const double* __restrict Low,
                                 double* __restrict Off, double* __restrict Us,
                                 double* __restrict Flag) {
  for (int j = 0; j < M; ++j) {
    const int i = Idx[j];
    PtrsCandidate(U[j], V[j], A2[i], B[i], Shift[i], Vr[i], Low[i], Off[j], Us[j], Flag[j]);
  }
}

}  // namespace

// PTRS: with u = U - 1/2 and us = 1/2 - |u|, the candidate is
// k = floor((2a/us + b) u + Lambda + 0.43), accepted at once in the box
// us >= 0.07, V <= vr, and otherwise when
// V·alpha^-1/(a/us² + b) <= f(k) (1/alpha = 1.1239 + 1.1328/(b - 3.4)). The
// count is formed as whole + floor(... + frac + 0.43), exact for any Lambda
// whose counts are whole doubles. A pass forms candidates and the box test
// for all open elements; only the others take logarithms.
void TPoissonGen::PtrsPasses(double* R, const TPtrsParams* One) {
  while (open_.Count() > 0) {
    const int m = open_.Count();
    const double* u = u1_.Uniform(m);
    const double* v = u2_.Uniform(m);
    if (One)
      PtrsCandidates(u, v, m, *One, k_.data(), us_.data(), f_.data());
    else
      PtrsCandidatesOf(u, v, m, open_.Indices(), a2_.data(), b_.data(), shift_.data(), vr_.data(),
                       low_.data(), k_.data(), us_.data(), f_.data());
    // Rejected candidates are written too (see TGammaGen::Best).
    for (int j = 0; j < m; ++j) {
      const int i = open_[j];
      const TPtrsParams& p = One ? *One : params_[static_cast<std::size_t>(i)];
      const std::size_t jj = static_cast<std::size_t>(j);
      bool accept = f_[jj] == 1.0;
      if (f_[jj] == 0.0) {
        const double us = us_[jj];
        const double invAlpha = 1.1239 + 1.1328 / (p.b - 3.4);
        accept = std::log(v[j] * invAlpha / (p.a / (us * us) + p.b)) <= LnPoissonPmf(p, k_[jj]);
      }
      R[i] = p.whole + k_[jj];
      open_.KeepIf(j, !accept);
    }
    open_.EndPass();
  }
}

// The partial sums S of unit exponential variables -ln U; an element counts
// while its sum stays below its mean and leaves the passes once it reaches it.
template <class Mean>
void TPoissonGen::SumPasses(double* R, Mean MeanOf) {
  while (open_.Count() > 0) {
    const int m = open_.Count();
    double* e = u1_.Uniform(m);
    kernels::Ln(e, e, m);
    for (int j = 0; j < m; ++j) {
      const int i = open_[j];
      s_[static_cast<std::size_t>(i)] -= e[j];
      if (s_[static_cast<std::size_t>(i)] < MeanOf(i)) {
        R[i] += 1;
        open_.Keep(j);
      }
    }
    open_.EndPass();
  }
}

void TPoissonGen::Ptrs(const TPtrsParams& P, double* R, int K) {
  open_.Reset(K);
  PtrsPasses(R, &P);
}

void TPoissonGen::Sums(double Lambda, double* R, int K) {
  std::fill_n(R, K, 0.0);
  std::fill_n(s_.begin(), K, 0.0);
  open_.Reset(K);
  SumPasses(R, [Lambda](int) { return Lambda; });
}

// Means below 10 by the partial sums (at most about 11 passes), the others
// by PTRS with their own constants; an infinite mean is its own count.
void TPoissonGen::OfMeans(double* R, int K) {
  int small = 0, large = 0;
  for (int i = 0; i < K; ++i) {
    const double lambda = R[i];
    mean_[static_cast<std::size_t>(i)] = lambda;
    if (!(lambda < INF)) continue;
    if (lambda < 10) {
      smallIdx_[static_cast<std::size_t>(small++)] = i;
      R[i] = 0;
      s_[static_cast<std::size_t>(i)] = 0;
    } else {
      const std::size_t ii = static_cast<std::size_t>(i);
      largeIdx_[static_cast<std::size_t>(large++)] = i;
      const TPtrsParams& p = params_[ii] = TPtrsParams(lambda);
      a2_[ii] = 2 * p.a;
      b_[ii] = p.b;
      shift_[ii] = p.frac + 0.43;
      vr_[ii] = p.vr;
      low_[ii] = -p.whole;
    }
  }
  open_.Reset(smallIdx_.data(), small);
  SumPasses(R, [this](int i) { return mean_[static_cast<std::size_t>(i)]; });
  open_.Reset(largeIdx_.data(), large);
  PtrsPasses(R, nullptr);
}

// ---------------------------------------------------------------------------
// Binomial: BTRD for p = min(P, 1 - P) with N·p >= 10.

TBinomBtrd::TBinomBtrd(std::int32_t N, double P) : flip_(P > 0.5) {
  n_ = N;
  p_ = flip_ ? 1 - P : P;
  q_ = 1 - p_;
  m_ = std::floor((n_ + 1) * p_);
  r_ = p_ / q_;
  lnr_ = std::log(r_);
  nr_ = (n_ + 1) * r_;
  npq_ = n_ * p_ * q_;
  const double s = std::sqrt(npq_);
  b_ = 1.15 + 2.53 * s;
  a_ = -0.0873 + 0.0248 * b_ + 0.01 * p_;
  c_ = n_ * p_ + 0.5;
  alpha_ = (2.83 + 5.1 / b_) * s;
  vr_ = 0.92 - 4.2 / b_;
  urvr_ = 0.86 * vr_;
  lnM_ = TLnFactorialAt(m_);
  lnNM_ = TLnFactorialAt(n_ - m_);
}

namespace {

// The box of BTRD for all open elements at once: V <= 0.86 vr accepts
// k = floor((2a/(1/2 - |u|) + b) u + c) with u = V/vr - 0.43 recycled from V
// (Flag 1; 0 leaves the element to Candidate).
ORB_KERNEL void BtrdBox(const double* __restrict V, int M, double a2, double b, double c, double vr,
                        double urvr, double n, double* __restrict K, double* __restrict Flag) {
  for (int j = 0; j < M; ++j) {
    const double u = V[j] / vr - 0.43;
    const double k = std::floor((a2 / (0.5 - std::fabs(u)) + b) * u + c);
    K[j] = k;
    Flag[j] = ((V[j] <= urvr) & (k >= 0) & (k <= n)) ? 1.0 : 0.0;
  }
}

}  // namespace

// One candidate of BTRD outside the box from the draws V > 0.86 vr and W; K
// receives it. U is fresh (V >= vr) or recycled into the tails |U| > 0.43
// with a fresh V. Near the mode f(k)/f(m) is a product of at most 15
// factors; further out a squeeze on ln V decides most candidates and the
// rest take ln f(k)/f(m) exactly.
bool TBinomBtrd::Candidate(double V, double W, double& K) const {
  double u;
  if (V >= vr_) {
    u = W - 0.5;
  } else {
    u = V / vr_ - 0.93;
    u = std::copysign(0.5, u) - u;
    V = W * vr_;
  }
  const double us = 0.5 - std::fabs(u);
  K = std::floor((2 * a_ / us + b_) * u + c_);
  if (!(K >= 0 && K <= n_)) return false;
  V *= alpha_ / (a_ / (us * us) + b_);
  const double km = std::fabs(K - m_);
  // Below kLnFactorials attempts ln f(k)/f(m) is a few look-ups, cheaper
  // than the product of up to 15 quotients.
  if (n_ < kLnFactorials)
    return std::log(V) <=
           LnFactorialDiff(lnM_, K) + LnFactorialDiff(lnNM_, n_ - K) + (K - m_) * lnr_;
  if (km <= 15) {
    // f(i)/f(i - 1) = (N + 1 - i) r/i = nr/i - r.
    double f = 1;
    if (m_ < K) {
      for (double i = m_ + 1; i <= K; ++i) f *= nr_ / i - r_;
    } else {
      for (double i = K + 1; i <= m_; ++i) V *= nr_ / i - r_;
    }
    return V <= f;
  }
  const double lv = std::log(V);
  const double rho = (km / npq_) * (((km / 3 + 0.625) * km + 1.0 / 6) / npq_ + 0.5);
  const double t = -km * km / (2 * npq_);
  if (lv < t - rho) return true;
  if (lv > t + rho) return false;
  return lv <= LnFactorialDiff(lnM_, K) + LnFactorialDiff(lnNM_, n_ - K) + (K - m_) * lnr_;
}

void TBinomBtrd::Fill(double* R, int K) {
  open_.Reset(K);
  while (open_.Count() > 0) {
    const int m = open_.Count();
    const double* v = u1_.Uniform(m);
    const double* w = u2_.Uniform(m);
    BtrdBox(v, m, 2 * a_, b_, c_, vr_, urvr_, n_, k_.data(), f_.data());
    for (int j = 0; j < m; ++j) {
      const std::size_t jj = static_cast<std::size_t>(j);
      double k = k_[jj];
      const bool accept = f_[jj] == 1.0 || (v[j] > urvr_ && Candidate(v[j], w[j], k));
      R[open_[j]] = flip_ ? n_ - k : k;
      open_.KeepIf(j, !accept);
    }
    open_.EndPass();
  }
}

// ---------------------------------------------------------------------------
// Hypergeometric: HRUA. The law is sampled for the smaller of the two kinds
// (mg of them, bg of the other) and the smaller of the sample and its
// complement (cs draws), then mapped back.

THypHrua::THypHrua(std::int32_t M, std::int32_t K, std::int32_t N) {
  pop_ = M;
  good_ = K;
  sample_ = N;
  const double bad = pop_ - good_;
  mg_ = std::min(good_, bad);
  bg_ = std::max(good_, bad);
  cs_ = std::min(sample_, pop_ - sample_);
  const double p = mg_ / pop_, q = bg_ / pop_;
  const double var = (pop_ - cs_) * cs_ * p * q / (pop_ - 1);
  const double c = std::sqrt(var + 0.5);
  // The table-mountain hat of the ratio of uniforms: 2 sqrt(2/e) c + 3 - 2 sqrt(3/e).
  constexpr double D1 = 1.7155277699214135, D2 = 0.8989161620588988;
  a_ = cs_ * p + 0.5;
  h_ = D1 * c + D2;
  m_ = std::floor((cs_ + 1) * (mg_ + 1) / (pop_ + 2));
  // Candidates beyond 16 standard deviations above the mean are left out:
  // their probability is below 1e-50.
  bound_ = std::min(std::min(cs_, mg_) + 1, std::floor(a_ + 16 * c));
  ln1_ = TLnFactorialAt(m_);
  ln2_ = TLnFactorialAt(mg_ - m_);
  ln3_ = TLnFactorialAt(cs_ - m_);
  ln4_ = TLnFactorialAt(bg_ - cs_ + m_);
}

// X = a + h (V - 1/2)/U with U, V uniform is accepted as floor(X) when
// U² <= f(k)/f(m); the two squeezes 2 ln U <= U(4 - U) - 3 and
// 2 ln U >= U - 1/U decide most candidates without the logarithm.
bool THypHrua::Candidate(double U, double V, double& K) const {
  const double x = a_ + h_ * (V - 0.5) / U;
  if (!(x >= 0 && x < bound_)) return false;
  K = std::floor(x);
  const double t = LnFactorialDiff(ln1_, K) + LnFactorialDiff(ln2_, mg_ - K) +
                   LnFactorialDiff(ln3_, cs_ - K) + LnFactorialDiff(ln4_, bg_ - cs_ + K);
  if (U * (4 - U) - 3 <= t) return true;
  if (U * (U - t) > 1) return false;
  return 2 * std::log(U) <= t;
}

void THypHrua::Fill(double* R, int K) {
  open_.Reset(K);
  const bool goodMore = good_ > pop_ - good_, complement = cs_ < sample_;
  while (open_.Count() > 0) {
    const int m = open_.Count();
    const double* u = u1_.Uniform(m);
    const double* v = u2_.Uniform(m);
    for (int j = 0; j < m; ++j) {
      double k = 0;
      const bool accept = Candidate(u[j], v[j], k);
      if (goodMore) k = cs_ - k;
      if (complement) k = good_ - k;
      R[open_[j]] = k;
      open_.KeepIf(j, !accept);
    }
    open_.EndPass();
  }
}

}  // namespace orb::rnd
