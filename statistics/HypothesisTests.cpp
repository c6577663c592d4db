#include "statistics/HypothesisTests.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "numeric/Probabilities.h"
#include "statistics/PCA.h"
#include "statistics/StatError.h"

namespace orb {

namespace {

bool AlphaValid(double Alpha) { return Alpha > 0 && Alpha < 1; }

THypothesisResult Decide(double Signif, double Alpha) {
  if (IsNan(Signif)) return hrNan;
  return Signif <= Alpha ? hrReject : hrNotReject;
}

void NoDecision(THypothesisResult& Result, double& Signif, TConfInt& ConfInt) {
  Result = hrNan;
  Signif = NaN;
  ConfInt = {NaN, NaN};
}

// Lower is P(X <= x), Upper P(X >= x) of the statistic; each is passed from
// its own tail so that a small upper probability keeps its digits.
double TailSignif(THypothesisType HypType, double Lower, double Upper) {
  switch (HypType) {
    case htLeftTailed:
      return Lower;
    case htRightTailed:
      return Upper;
    default:
      if (IsNan(Lower) || IsNan(Upper)) return NaN;
      return 2 * (Lower < Upper ? Lower : Upper);
  }
}

double CapAtOne(double P) { return P > 1 ? 1.0 : P; }

// P(T <= t) with the limits 0 and 1 at t = -INF and INF, which constant
// samples (a zero standard error) produce.
double StudentLower(double T, double Nu) {
  if (std::isinf(T) && Nu >= 1) return T > 0 ? 1.0 : 0.0;
  return StudentCDF(T, Nu);
}

// P(X > Chi) of the chi-square law from the upper incomplete gamma function,
// so that a small tail keeps its digits; the same domain as ChiSquareCDF.
double ChiSquareUpper(double Chi, std::int32_t Nu) {
  if (Nu <= 0 || IsNan(Chi)) return NaN;
  if (Chi <= 0) return 1.0;
  return static_cast<double>(IncGammaUpper(Nu / 2.0L, static_cast<long double>(Chi) / 2));
}

// The interval of a location about Centre: two-sided Centre ± WTwo, one-sided
// bounded on the side of the alternative by Centre ± WOne.
void LocationInterval(THypothesisType HypType, double Centre, double WOne, double WTwo,
                      TConfInt& ConfInt) {
  switch (HypType) {
    case htLeftTailed:
      ConfInt = {-INF, Centre + WOne};
      break;
    case htRightTailed:
      ConfInt = {Centre - WOne, INF};
      break;
    default:
      ConfInt = {Centre - WTwo, Centre + WTwo};
  }
}

// The paired sign and signed-rank tests: their direct checks, then Test on
// the differences Data1 - Data2 behind the routine's prefix.
template <class F>
void OnDifferences(const char* Name, const TVec& Data1, const TVec& Data2, double Alpha, F&& Test) {
  const std::string name = Name;
  if (Data1.Length() != Data2.Length()) ERaise(name + ": (Data1.Length <> Data2.Length)");
  if (Data1.Complex() || Data2.Complex()) ERaise(name + ": vectors must be real");
  if (!AlphaValid(Alpha)) ERaise(name + " :(alpha<=0) or (alpha>=1)");
  Rethrow(Name, [&] {
    CachedVec d;
    d->Sub(Data1, Data2);
    Test(*d);
  });
}

// ---------------------------------------------------------------------------
// Signed ranks.

// Ranks of A[0..n) from 1 in ascending order, a run of t equal values
// sharing the mean of the ranks it spans; the ranks land at the values' own
// positions. Returns the tie term, the sum over the runs of t(t² - 1)/2.
double TiedRanks(const TVec& A, TVec& Ranks) {
  const int n = A.Length();
  Ranks.Size(n, false);
  if (n == 0) return 0.0;
  auto [sorted, order] = TakeVecs<2>();
  sorted->Copy(A);
  sorted->SortAscend(*order);
  double tie = 0.0;
  for (int i = 0; i < n;) {
    int j = i;
    while (j + 1 < n && (*sorted)[j + 1] == (*sorted)[i]) ++j;
    const double rank = 0.5 * ((i + 1) + (j + 1));
    for (int k = i; k <= j; ++k) Ranks[static_cast<int>((*order)[k])] = rank;
    const double t = j - i + 1;
    tie += t * (t * t - 1) / 2;
    i = j + 1;
  }
  return tie;
}

// Counts, over all 2^n sign patterns of the ranks, the rank sums <= W and
// >= W. The design's rows are the patterns, so its row sums are the sums of
// the ranks given a positive sign; ranks are multiples of 1/2, so the sums
// are exact in any order.
void CountRankSums(const TVec& Ranks, double W, double& AtMost, double& AtLeast) {
  CachedQrm design;
  FullFactDesign(Ranks.Length(), *design, &Ranks);
  std::int64_t below = 0, above = 0;
  for (int r = 0; r < design->Rows(); ++r) {
    double s = 0.0;
    for (double v : design->Row(r)) s += v;
    below += s <= W;
    above += s >= W;
  }
  AtMost = static_cast<double>(below);
  AtLeast = static_cast<double>(above);
}

}  // namespace

// ---------------------------------------------------------------------------
// Sign test.

void SignTest(const TVec& Data, double Median, double& Signif, TConfInt& ConfInt,
              THypothesisResult& Result, THypothesisType HypType, double Alpha) {
  (void)ConfInt;
  if (Data.Complex()) ERaise("SignTest: Data.Complex := true");
  if (!AlphaValid(Alpha)) ERaise("SignTest :(alpha<=0) or (alpha>=1)");
  Rethrow("SignTest", [&] {
    // A NaN difference has no sign and is dropped like a zero one.
    int n = 0, e = 0;
    for (double x : Data.Values()) {
      const double d = x - Median;
      if (d == 0 || IsNan(d)) continue;
      ++n;
      e += d > 0;
    }
    double p;
    if (n <= 19) {
      // Binomial law with p = 1/2, symmetric: P(E >= e) = P(E <= n - e).
      const double lower = BinomCDF(e, n, 0.5);
      const double upper = BinomCDF(n - e, n, 0.5);
      p = HypType == htTwoTailed ? 2 * BinomCDF(e < n - e ? e : n - e, n, 0.5)
                                 : TailSignif(HypType, lower, upper);
    } else {
      const double rn = std::sqrt(static_cast<double>(n));
      if (HypType == htTwoTailed) {
        const int h = 2 * e - n;
        const double z = h == 0 ? 0.0 : -(std::abs(h) - 1) / rn;
        p = 2 * NormalCDF(z);
      } else {
        const double z = (2.0 * e - n) / rn;
        p = TailSignif(HypType, NormalCDF(z), NormalCDF(-z));
      }
    }
    Signif = CapAtOne(p);
    Result = Decide(Signif, Alpha);
  });
}

void SignTest(const TVec& Data1, const TVec& Data2, double& Signif, TConfInt& ConfInt,
              THypothesisResult& Result, THypothesisType HypType, double Alpha) {
  OnDifferences("SignTest", Data1, Data2, Alpha,
                [&](const TVec& d) { SignTest(d, 0.0, Signif, ConfInt, Result, HypType, Alpha); });
}

// ---------------------------------------------------------------------------
// t and z tests.

namespace {

void OneSampleT(const TVec& Data, double Mean, THypothesisResult& Result, double& Signif,
                TConfInt& ConfInt, THypothesisType HypType, double Alpha) {
  if (!AlphaValid(Alpha)) return NoDecision(Result, Signif, ConfInt);
  const int n = Data.Length();
  const double m = n > 0 ? Data.Mean() : NaN;
  const double se = Data.StdDev(m) / std::sqrt(static_cast<double>(n));
  const double t = (m - Mean) / se;
  const double nu = n - 1;
  Signif = TailSignif(HypType, StudentLower(t, nu), StudentLower(-t, nu));
  LocationInterval(HypType, m, StudentCDFInv(1 - Alpha, nu) * se,
                   StudentCDFInv(1 - Alpha / 2, nu) * se, ConfInt);
  Result = Decide(Signif, Alpha);
}

}  // namespace

void tTest(const TVec& Data, double Mean, THypothesisResult& Result, double& Signif,
           TConfInt& ConfInt, THypothesisType HypType, double Alpha) {
  Rethrow("tTest", [&] {
    if (Data.Complex()) ERaise("tTest: Data.Complex = true");
    OneSampleT(Data, Mean, Result, Signif, ConfInt, HypType, Alpha);
  });
}

void tTest(const TVec& Data1, const TVec& Data2, THypothesisResult& Result, double& Signif,
           TConfInt& ConfInt, bool Paired, THypothesisType HypType, double Alpha) {
  Rethrow("tTest", [&] {
    if (Data1.Complex() || Data2.Complex()) ERaise("tTest: vectors must be real");
    if (Paired) {
      if (Data1.Length() != Data2.Length()) ERaise("tTest: Data1.Length <> Data2.Length");
      CachedVec d;
      d->Sub(Data1, Data2);
      tTest(*d, 0.0, Result, Signif, ConfInt, HypType, Alpha);
      return;
    }
    if (!AlphaValid(Alpha)) return NoDecision(Result, Signif, ConfInt);
    const double n1 = Data1.Length(), n2 = Data2.Length();
    // An empty sample has no mean (the vector's mean of nothing is 0): NaN,
    // and so no decision, never the "not rejected" of a zero difference.
    const double m1 = n1 > 0 ? Data1.Mean() : NaN, m2 = n2 > 0 ? Data2.Mean() : NaN;
    const double s1 = Data1.StdDev(m1), s2 = Data2.StdDev(m2);
    const double nu = n1 + n2 - 2;
    // A sample of one value has no spread of its own (its StdDev is NaN) but
    // still carries its mean; the pooled sum of squares counts it as 0.
    const double ss1 = n1 > 1 ? (n1 - 1) * s1 * s1 : 0.0;
    const double ss2 = n2 > 1 ? (n2 - 1) * s2 * s2 : 0.0;
    const double d = m1 - m2;
    const double se = std::sqrt((ss1 + ss2) * (1 / n1 + 1 / n2) / nu);
    const double t = d / se;
    Signif = TailSignif(HypType, StudentLower(t, nu), StudentLower(-t, nu));
    LocationInterval(HypType, d, StudentCDFInv(1 - Alpha, nu) * se,
                     StudentCDFInv(1 - Alpha / 2, nu) * se, ConfInt);
    Result = Decide(Signif, Alpha);
  });
}

void ZTest(const TVec& Data, double Mean, double Sigma, THypothesisResult& Result, double& Signif,
           TConfInt& ConfInt, THypothesisType HypType, double Alpha) {
  Rethrow("ZTest", [&] {
    if (Data.Complex()) ERaise("ZTest: Data.Complex = true");
    if (!AlphaValid(Alpha)) return NoDecision(Result, Signif, ConfInt);
    const int n = Data.Length();
    // No data has no mean, and a negative deviation no meaning: both give NaN
    // (the mean of an empty vector would be 0).
    const double m = n > 0 && Sigma >= 0 ? Data.Mean() : NaN;
    const double se = Sigma / std::sqrt(static_cast<double>(n));
    const double z = (m - Mean) / se;
    Signif = TailSignif(HypType, NormalCDF(z), NormalCDF(-z));
    LocationInterval(HypType, m, NormalCDFInv(1 - Alpha) * se, NormalCDFInv(1 - Alpha / 2) * se,
                     ConfInt);
    Result = Decide(Signif, Alpha);
  });
}

// ---------------------------------------------------------------------------
// Signed-rank test.

void WilcoxonSign(const TVec& Data, double Median, THypothesisResult& Result, double& Signif,
                  TConfInt& ConfInt, THypothesisType HypType, double Alpha) {
  Rethrow("WilcoxonSign", [&] {
    if (Data.Complex()) ERaise("WilcoxonSign: Data.Complex = true");
    if (!AlphaValid(Alpha)) {
      Result = hrNan;
      Signif = NaN;
      return;
    }
    auto [d, a, ranks] = TakeVecs<3>();
    // Nonzero differences in data order; a NaN one has no sign and no rank.
    d->Size(Data.Length(), false);
    int n = 0;
    for (double x : Data.Values()) {
      const double v = x - Median;
      if (v != 0 && !IsNan(v)) (*d)[n++] = v;
    }
    d->Resize(n, false);
    a->Abs(*d);
    const double tie = TiedRanks(*a, *ranks);
    double wPlus = 0.0, wMinus = 0.0;
    for (int i = 0; i < n; ++i) ((*d)[i] > 0 ? wPlus : wMinus) += (*ranks)[i];
    const double wMin = wPlus < wMinus ? wPlus : wMinus;
    const double w = HypType == htTwoTailed ? wMin : wPlus;
    const double nn = n;
    const double mu = nn * (nn + 1) / 4;
    double p;
    if (n <= 14) {
      // Exact: the permutation law of the rank sum given these (tied) ranks.
      double atMost, atLeast;
      CountRankSums(*ranks, w, atMost, atLeast);
      const double patterns = std::ldexp(1.0, n);
      p = HypType == htTwoTailed ? 2 * atMost / patterns
                                 : TailSignif(HypType, atMost / patterns, atLeast / patterns);
    } else {
      const double v = nn * (nn + 1) * (2 * nn + 1);
      const double z = (w - mu) * std::sqrt(24.0) / std::sqrt(v - tie);
      p = HypType == htTwoTailed ? 2 * NormalCDF(z)
                                 : TailSignif(HypType, NormalCDF(z), NormalCDF(-z));
    }
    Signif = CapAtOne(p);
    // Critical rank sums of the untied normal approximation; halves round to
    // even as rint does under round-to-nearest.
    const double sd = std::sqrt(nn * (nn + 1) * (2 * nn + 1) / 24);
    ConfInt = {std::rint(NormalCDFInv(Alpha / 2) * sd + mu - 0.5),
               std::rint(NormalCDFInv(1 - Alpha / 2) * sd + mu + 0.5)};
    Result = Decide(Signif, Alpha);
  });
}

void WilcoxonSign(const TVec& Data1, const TVec& Data2, THypothesisResult& Result, double& Signif,
                  TConfInt& ConfInt, THypothesisType HypType, double Alpha) {
  OnDifferences("WilcoxonSign", Data1, Data2, Alpha, [&](const TVec& d) {
    WilcoxonSign(d, 0.0, Result, Signif, ConfInt, HypType, Alpha);
  });
}

// ---------------------------------------------------------------------------
// Tests of spread.

void ChiSquareTest(const TVec& Data, double Sigma, THypothesisResult& Result, double& Signif,
                   TConfInt& ConfInt, THypothesisType HypType, double Alpha) {
  Rethrow("Chi2Test", [&] {
    if (Data.Complex()) ERaise("Chi2Test: Data.Complex = true");
    if (!AlphaValid(Alpha)) return NoDecision(Result, Signif, ConfInt);
    const int n = Data.Length();
    const double s = Data.StdDev(Data.Mean());
    const double ss = n > 1 ? (n - 1) * s * s : NaN;
    const double chi = Sigma >= 0 ? ss / (Sigma * Sigma) : NaN;
    const std::int32_t nu = n - 1;
    Signif = TailSignif(HypType, ChiSquareCDF(chi, nu), ChiSquareUpper(chi, nu));
    auto bound = [&](double P) { return std::sqrt(ss / ChiSquareCDFInv(P, nu)); };
    switch (HypType) {
      case htLeftTailed:
        ConfInt = {0.0, bound(Alpha)};
        break;
      case htRightTailed:
        ConfInt = {bound(1 - Alpha), INF};
        break;
      default:
        ConfInt = {bound(1 - Alpha / 2), bound(Alpha / 2)};
    }
    Result = Decide(Signif, Alpha);
  });
}

void FTest(const TVec& Data1, const TVec& Data2, THypothesisResult& Result, double& Signif,
           TConfInt& ConfInt, THypothesisType HypType, double Alpha) {
  Rethrow("FTest", [&] {
    if (Data1.Complex() || Data2.Complex()) ERaise("FTest: (Data1.Complex) or (Data2.Complex)");
    if (Data1.Length() < 2 || Data2.Length() < 2)
      ERaise("FTest: (Data1.Length<2) or (Data2.Length<2)");
    if (!AlphaValid(Alpha)) return NoDecision(Result, Signif, ConfInt);
    const double s1 = Data1.StdDev(Data1.Mean()), s2 = Data2.StdDev(Data2.Mean());
    const double f = (s2 * s2) / (s1 * s1);
    // F = s2²/s1² follows F(n2 - 1, n1 - 1); the interval of the variance
    // ratio divides F by the quantiles of that same law, as var.test does.
    const std::int32_t nu1 = Data2.Length() - 1, nu2 = Data1.Length() - 1;
    // P(F > f) = P(F(nu2, nu1) < 1/f), which keeps the digits of a small
    // upper tail.
    Signif = TailSignif(HypType, FCDF(f, nu1, nu2), FCDF(1 / f, nu2, nu1));
    auto q = [&](double P) { return FCDFInv(P, nu1, nu2); };
    switch (HypType) {
      case htLeftTailed:
        ConfInt = {0.0, f / q(Alpha)};
        break;
      case htRightTailed:
        ConfInt = {f / q(1 - Alpha), INF};
        break;
      default:
        ConfInt = {f / q(1 - Alpha / 2), f / q(Alpha / 2)};
    }
    Result = Decide(Signif, Alpha);
  });
}

// ---------------------------------------------------------------------------
// Kolmogorov-Smirnov test.

namespace {

// Sizes and exponents of the matrix power below; Marsaglia, Tsang and Wang
// keep the entries within range by moving powers of 10^140 into an exponent.
constexpr double kBig = 1e140;
constexpr int kBigExp = 140;

// C := A·B for m x m row-major matrices.
void SquareProduct(const std::vector<double>& A, const std::vector<double>& B,
                   std::vector<double>& C, int m) {
  C.assign(static_cast<std::size_t>(m) * m, 0.0);
  for (int i = 0; i < m; ++i)
    for (int k = 0; k < m; ++k) {
      const double a = A[i * m + k];
      if (a == 0) continue;
      for (int j = 0; j < m; ++j) C[i * m + j] += a * B[k * m + j];
    }
}

// V·10^EV := H^n by repeated squaring.
void ScaledPower(const std::vector<double>& H, int n, int m, std::vector<double>& V, int& EV) {
  if (n == 1) {
    V = H;
    EV = 0;
    return;
  }
  ScaledPower(H, n / 2, m, V, EV);
  std::vector<double> b;
  SquareProduct(V, V, b, m);
  EV *= 2;
  if (n % 2 == 0) {
    V.swap(b);
  } else {
    SquareProduct(H, b, V, m);
  }
  if (V[(m / 2) * m + m / 2] > kBig) {
    for (double& v : V) v /= kBig;
    EV += kBigExp;
  }
}

// P(D_n < d) of the two-sided statistic for a continuous law: Marsaglia,
// Tsang and Wang (2003), "Evaluating Kolmogorov's distribution", J. Stat.
// Software 8(18), the m x m matrix H with m = 2k - 1, k = floor(nd) + 1.
double KolmogorovExact(int n, double d) {
  if (!(d > 0)) return 0.0;
  if (d >= 1) return 1.0;
  const int k = static_cast<int>(n * d) + 1;
  const int m = 2 * k - 1;
  const double h = k - n * d;
  std::vector<double> H(static_cast<std::size_t>(m) * m);
  for (int i = 0; i < m; ++i)
    for (int j = 0; j < m; ++j) H[i * m + j] = i - j + 1 < 0 ? 0.0 : 1.0;
  for (int i = 0; i < m; ++i) {
    H[i * m] -= std::pow(h, i + 1);
    H[(m - 1) * m + i] -= std::pow(h, m - i);
  }
  if (2 * h - 1 > 0) H[(m - 1) * m] += std::pow(2 * h - 1, m);
  for (int i = 0; i < m; ++i)
    for (int j = 0; j < m; ++j)
      for (int g = 1; g <= i - j + 1; ++g) H[i * m + j] /= g;
  std::vector<double> Q;
  int eQ = 0;
  ScaledPower(H, n, m, Q, eQ);
  double s = Q[(k - 1) * m + k - 1];
  for (int i = 1; i <= n; ++i) {
    s = s * i / n;
    if (s < 1 / kBig) {
      s *= kBig;
      eQ -= kBigExp;
    }
  }
  return s * std::pow(10.0, eQ);
}

// P(D+_n >= d) of the one-sided statistic: Birnbaum and Tingey (1951),
// d · sum_{j <= n(1-d)} C(n, j) (1 - d - j/n)^(n-j) (d + j/n)^(j-1).
double SmirnovUpper(int n, double d) {
  if (!(d > 0)) return 1.0;
  if (d >= 1) return 0.0;
  long double sum = 0, lnChoose = 0;
  const long double ld = d, ln = n;
  for (int j = 0; j <= n; ++j) {
    if (j > 0) lnChoose += std::log((ln - (j - 1)) / j);
    const long double rest = 1 - ld - j / ln;
    if (!(rest > 0)) break;
    sum += std::exp(lnChoose + (n - j) * std::log(rest) + (j - 1) * std::log(ld + j / ln));
  }
  const long double p = ld * sum;
  return static_cast<double>(p < 0 ? 0 : p > 1 ? 1 : p);
}

// P(K > x) of Kolmogorov's limiting law, K = lim sqrt(n) D_n: the
// alternating series 2 sum (-1)^(k-1) exp(-2k²x²) for x >= 1, where it
// converges fast, and 1 - sqrt(2 pi)/x sum_{k odd} exp(-k² pi²/(8x²)) below.
double KolmogorovLimitUpper(double x) {
  if (IsNan(x)) return NaN;
  if (x <= 0) return 1.0;
  long double s = 0;
  if (x >= 1) {
    for (int k = 1; k <= 100; ++k) {
      const long double t = std::exp(-2.0L * k * k * x * x);
      s += (k % 2 ? 2 : -2) * t;
      if (t < 1e-40L) break;
    }
    return static_cast<double>(s);
  }
  const long double z = -(PI * PI / 8) / (static_cast<long double>(x) * x);
  for (int k = 1; k <= 201; k += 2) {
    const long double t = std::exp(k * k * z);
    s += t;
    if (t < 1e-40L * s) break;
  }
  const long double p = 1 - SQRT2PI / x * s;
  return static_cast<double>(p < 0 ? 0 : p);
}

// F(X[i]) of the piecewise linear distribution through the table (Tx[k],
// Ty[k]), Tx ascending, constant beyond its ends; X ascending.
void TableCDF(const TVec& X, const TVec& Tx, const TVec& Ty, TVec& F) {
  const int n = X.Length(), m = Tx.Length();
  F.Size(n, false);
  int k = 0;
  for (int i = 0; i < n; ++i) {
    const double x = X[i];
    while (k < m && Tx[k] <= x) ++k;
    // Tx[k-1] <= x < Tx[k]
    if (k == 0) {
      F[i] = Ty[0];
    } else if (k == m) {
      F[i] = Ty[m - 1];
    } else {
      const double x0 = Tx[k - 1], x1 = Tx[k], y0 = Ty[k - 1], y1 = Ty[k];
      F[i] = y0 + (y1 - y0) * ((x - x0) / (x1 - x0));
    }
  }
}

}  // namespace

void Kolmogorov(const TVec& Data, THypothesisResult& Result, double& Signif, const TVec* CDFx,
                const TVec* CDFy, THypothesisType HypType, double Alpha) {
  if (Data.Complex()) ERaise("Kolmogorov: Data.Complex");
  Rethrow("Kolmogorov", [&] {
    const bool table = CDFx && CDFy;
    if (table && CDFx->Length() != CDFy->Length()) ERaise("Kolmogorov: CDFx.Length <> CDFy.Length");
    if (table && (CDFx->Complex() || CDFy->Complex()))
      ERaise("Kolmogorov: CDFx.Complex or CDFy.Complex");
    Result = hrNan;
    Signif = NaN;
    if (!AlphaValid(Alpha)) return;
    const int n = Data.Length();
    if (n == 0 || (table && CDFx->Length() == 0)) return;
    auto [x, f, tx, ty, order] = TakeVecs<5>();
    x->Copy(Data);
    x->SortAscend();  // NaN sorts last
    if (IsNan((*x)[n - 1])) return;
    if (table) {
      tx->Copy(*CDFx);
      tx->SortAscend(*order);
      ty->Size(tx->Length(), false);
      for (int k = 0; k < tx->Length(); ++k) {
        (*ty)[k] = (*CDFy)[static_cast<int>((*order)[k])];
        if (IsNan((*tx)[k]) || IsNan((*ty)[k])) return;
      }
      TableCDF(*x, *tx, *ty, *f);
    } else {
      NormalCDF(*x, 0.0, 1.0, *f);
    }
    double dPlus = 0, dMinus = 0;
    bool ties = false;
    for (int i = 0; i < n; ++i) {
      const double fi = (*f)[i];
      dPlus = Max(dPlus, (i + 1.0) / n - fi);
      dMinus = Max(dMinus, fi - static_cast<double>(i) / n);
      ties = ties || (i > 0 && (*x)[i] == (*x)[i - 1]);
    }
    if (IsNan(dPlus) || IsNan(dMinus)) return;
    // Exact below 100 values without ties, else the limiting laws.
    const bool exact = n < 100 && !ties;
    double p;
    if (HypType == htTwoTailed) {
      const double d = Max(dPlus, dMinus);
      p = exact ? 1 - KolmogorovExact(n, d) : KolmogorovLimitUpper(std::sqrt(double(n)) * d);
    } else {
      const double d = HypType == htRightTailed ? dPlus : dMinus;
      p = exact ? SmirnovUpper(n, d) : std::exp(-2.0 * n * d * d);
    }
    Signif = ClampRange(0.0, p, 1.0);
    Result = Decide(Signif, Alpha);
  });
}

}  // namespace orb
