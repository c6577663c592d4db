// Histograms, running sums and the order statistics (percentiles, the
// interquartile range and the trimmed mean).
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>

#include "numeric/detail/Scratch.h"
#include "numeric/kernels/ElementKernels.h"
#include "numeric/kernels/SortKernels.h"
#include "statistics/Descriptive.h"
#include "statistics/StatError.h"

namespace orb {

namespace {

// Raises "Data[i] = NAN has no bin" for the first value that has no bin: a
// NaN, and with Finite also an infinity.
void CheckBinnable(const TVec& Data, bool Finite) {
  const std::span<const double> x = Data.Values();
  for (std::size_t i = 0; i < x.size(); ++i) {
    if (IsNan(x[i]) || (Finite && std::isinf(x[i])))
      ERaise("Data[" + std::to_string(i) + "] = " +
             (IsNan(x[i]) ? "NAN"
              : x[i] > 0  ? "INF"
                          : "-INF") +
             " has no bin");
  }
}

// Running sums down `lanes` interleaved columns of `rows` rows: out[r·lanes + l]
// = sum of x[k·lanes + l] for k <= r, compensated (Neumaier 1974). out may be
// x. Once a running sum is no longer finite it is passed on as it is.
void RunningSums(const double* x, double* out, std::ptrdiff_t rows, std::ptrdiff_t lanes) {
  if (rows == 0 || lanes == 0) return;
  CachedVec acc;
  acc->Size(static_cast<int>(2 * lanes), false);
  acc->SetZero();
  double* s = acc->Values().data();
  double* c = s + lanes;
  for (std::ptrdiff_t r = 0; r < rows; ++r) {
    const double* xr = x + r * lanes;
    double* o = out + r * lanes;
    for (std::ptrdiff_t l = 0; l < lanes; ++l) {
      const double v = xr[l], t = s[l] + v;
      c[l] += std::fabs(s[l]) >= std::fabs(v) ? (s[l] - t) + v : (v - t) + s[l];
      s[l] = t;
      o[l] = std::isfinite(t) ? t + c[l] : t;
    }
  }
}

// Results := its running sum divided by its total, so the last element is
// exactly 1 (NaN for a total of 0).
void ToCumulativeFractions(TVec& Results) {
  const double total = Results.Sum();
  CumulativeSum(Results);
  kernels::Normalize(Results.Values().data(), Results.Values().data(), Results.Length(), 0.0,
                     total);
}

// Order statistics of X's values as if sorted ascending with NaN last, found
// by selection (Hoare's find, kernels::Select) on a copy of the numbers: each
// At(k) costs time linear in the length of the stretch between the positions
// already placed on either side of k, so the few statistics a percentile
// needs cost a small multiple of one pass instead of a sort.
class OrderStatistics {
 public:
  explicit OrderStatistics(const TVec& X)
      : copy_(X.Length()), v_(copy_.data()), n_(static_cast<std::size_t>(X.Length())) {
    // NaN is left out: its places are the last ones.
    std::size_t m = 0;
    for (const double x : X.Values()) {
      v_[m] = x;
      m += !IsNan(x);
    }
    m_ = m;
  }
  std::size_t Size() const { return n_; }
  // The k-th smallest (0-based) of the values, NaN from the count of numbers on.
  double At(std::size_t k) {
    if (k >= m_) return NaN;
    // Placed positions below and above k: the stretch between holds k.
    std::size_t lo = 0, hi = m_;
    for (std::size_t i = 0; i < count_; ++i) {
      const std::size_t p = placed_[i];
      if (p == k) return v_[k];
      if (p < k) lo = std::max(lo, p + 1);
      if (p > k) hi = std::min(hi, p);
    }
    if (k == lo) {
      std::iter_swap(v_ + k, std::min_element(v_ + lo, v_ + hi));
    } else if (k + 1 == hi) {
      std::iter_swap(v_ + k, std::max_element(v_ + lo, v_ + hi));
    } else {
      kernels::AscendingDoubles seq{v_ + lo};
      kernels::Select(seq, static_cast<kernels::Index>(hi - lo),
                      static_cast<kernels::Index>(k - lo));
    }
    // (Not recording a place only widens later stretches.)
    if (count_ < placed_.size()) placed_[count_++] = k;
    return v_[k];
  }
  // The numbers in [Lower, Upper] (not NaN), gathered into one stretch. The
  // positions placed so far bound where they lie: before a placed value
  // below Lower none is inside, and between two placed values within the
  // bounds all are. So only the stretches next to the bounds are tested,
  // and those are partitioned by the sort's branch-free block partition.
  std::span<double> Between(double Lower, double Upper) {
    std::size_t from = 0, to = m_;     // the candidates [from, to)
    std::size_t first = m_, last = 0;  // [first, last] all inside, if first <= last
    for (std::size_t i = 0; i < count_; ++i) {
      const std::size_t q = placed_[i];
      if (v_[q] < Lower) {
        from = std::max(from, q + 1);
      } else if (v_[q] > Upper) {
        to = std::min(to, q);
      } else {
        first = std::min(first, q);
        last = std::max(last, q);
      }
    }
    if (first > last) {
      const std::size_t e = Gather<true>(from, to, Lower, Upper);
      return {v_ + from, e - from};
    }
    // Inside values of the stretch before first go to its end, those of
    // the stretch after last to its start, so that all of them adjoin.
    const std::size_t b = Gather<false>(from, first, Lower, Upper);
    const std::size_t e = Gather<true>(last + 1, to, Lower, Upper);
    return {v_ + b, e - b};
  }

 private:
  // Values in or out of [Lo, Hi] as keys 0 and 2, the inside ones first or
  // last, for a partition about the key 1 that no value has.
  template <bool InsideFirst>
  struct InsideBounds {
    using Key = int;
    double* x;
    double Lo, Hi;
    int Load(kernels::Index i) const {
      const int out = (x[i] < Lo) | (x[i] > Hi);
      return 2 * (InsideFirst ? out : 1 - out);
    }
    bool Before(int a, int b) const { return a < b; }
    void Swap(kernels::Index i, kernels::Index j) { std::swap(x[i], x[j]); }
  };

  // Partitions [From, To) into the values inside [Lower, Upper] and the
  // others; returns the end of the inside ones when they come first, their
  // start otherwise.
  template <bool InsideFirst>
  std::size_t Gather(std::size_t From, std::size_t To, double Lower, double Upper) {
    if (From >= To) return InsideFirst ? From : To;
    InsideBounds<InsideFirst> a{v_, Lower, Upper};
    return static_cast<std::size_t>(kernels::quicksort::BlockPartition(
        a, static_cast<kernels::Index>(From), static_cast<kernels::Index>(To) - 1, 1));
  }

  // Kept scratch storage: a repeated call neither zero-fills nor faults in
  // fresh pages for the copy.
  TScratch<double> copy_;
  double* v_ = nullptr;
  std::size_t n_ = 0, m_ = 0;
  std::array<std::size_t, 8> placed_{};
  std::size_t count_ = 0;
};

// T[0] = s[0], T[k] = s[k - 1] for k = 1..n, T[n + 1] = s[n - 1] at the
// nodes 0, (k - 0.5)/n and (n + 0.5)/n, interpolated linearly; s(i) gives the
// i-th value of the n sorted ones.
template <class Sorted>
double PercentileOf(std::size_t n, double P, Sorted s) {
  if (n == 0) return NaN;
  if (P == 0) return s(0);
  const double h = 1.0 / static_cast<double>(n);
  const auto node = [h](std::size_t k) {
    return k == 0 ? 0.0 : (static_cast<double>(k) - 0.5) * h;
  };
  const auto value = [&](std::size_t k) { return k == 0 ? s(0) : s(std::min(k, n) - 1); };
  // The smallest k >= 1 with node(k) >= P; node(n + 1) > 1 ends the search.
  std::size_t k = static_cast<std::size_t>(std::clamp(std::ceil(P * n + 0.5), 1.0, n + 1.0));
  while (k > 1 && node(k - 1) >= P) --k;
  while (k <= n && node(k) < P) ++k;
  const double frac = (P - node(k - 1)) / (node(k) - node(k - 1));
  const double lo = value(k - 1);
  if (frac <= 0) return lo;
  const double hi = value(k);
  if (lo == hi) return lo;
  if (frac >= 1) return hi;
  if (IsNan(lo) || IsNan(hi)) return NaN;
  if (std::isinf(lo)) return lo;
  if (std::isinf(hi)) return hi;
  const double d = hi - lo;
  return std::isfinite(d) ? lo + d * frac : lo * (1 - frac) + hi * frac;
}

double Percentile(OrderStatistics& s, double P) {
  return PercentileOf(s.Size(), P, [&s](std::size_t i) { return s.At(i); });
}

}  // namespace

double PercentileOfSorted(std::span<const double> s, double P) {
  return PercentileOf(s.size(), P, [s](std::size_t i) { return s[i]; });
}

// =================================================================== histograms

void Histogram(const TVec& Data, int NumBins, TVec& Results, TVec& Bins, bool BinCenters) {
  if (Data.Complex()) ERaise("Histogram : Data.Complex = true");
  if (NumBins <= 0) ERaise("Histogram : NumBins <= 0");
  Rethrow("Histogram", [&] {
    CheckBinnable(Data, true);
    CachedVec copy;
    const TVec* src = &Data;
    if (&Data == &Results || &Data == &Bins) src = &copy->Copy(Data);
    double lo = src->Min(), hi = src->Max();
    if (!(lo != hi)) {  // equal values, or none (NaN)
      // Bins of width 1 around the value, or, where 1 is below the
      // resolution of the value (beyond 2^50), of four units in its last
      // place, so that the bins stay distinct and cover it.
      const double u =
          std::isfinite(lo) && std::fabs(lo) >= 0x1p50 ? std::ldexp(1.0, std::ilogb(lo) - 50) : 1.0;
      lo = lo - (NumBins / 2 + 0.5) * u;
      hi = hi + (NumBins - NumBins / 2 + 0.5) * u;
      // Next to the largest double the bins end on it.
      if (std::isinf(hi) && std::isfinite(lo)) {
        hi = std::numeric_limits<double>::max();
        lo = hi - NumBins * u;
      } else if (std::isinf(lo) && std::isfinite(hi)) {
        lo = -std::numeric_limits<double>::max();
        hi = lo + NumBins * u;
      }
    }
    // Data spanning more than the largest double are binned at half scale,
    // which is exact for every normal number.
    const bool wide = !std::isfinite(hi - lo);
    const double span = wide ? hi * 0.5 - lo * 0.5 : hi - lo;
    const double w = wide ? span / NumBins * 2 : span / NumBins;
    const double f = NumBins / span;
    Bins.Size(BinCenters ? NumBins : NumBins + 1, false);
    const double first = BinCenters ? 0.5 : 0.0;
    if (wide) {
      // k * w alone passes the largest double before lo + k * w does.
      double* b = Bins.Values().data();
      for (int k = 0; k < Bins.Length(); ++k) b[k] = (lo * 0.5 + (k + first) * (w * 0.5)) * 2;
    } else {
      Bins.Ramp(lo + first * w, w);
    }
    Results.Size(NumBins + 1, false);
    Results.SetZero();
    double* r = Results.Values().data();
    for (const double x : src->Values()) {
      const double u = wide ? (x * 0.5 - lo * 0.5) * f : (x - lo) * f;
      // u lies in [0, NumBins] up to rounding; the clamp keeps every index in
      // the storage.
      const int k = u >= NumBins ? NumBins : (u > 0 ? static_cast<int>(u) : 0);
      r[k] += 1;
    }
    r[NumBins - 1] += r[NumBins];  // the maximum joins the last bin
    Results.Resize(NumBins, false);
  });
}

void Histogram(const TVec& Data, const TVec& Bins, TVec& Results) {
  if (Data.Complex()) ERaise("Histogram : Data.Complex = true");
  if (Bins.Length() < 1) ERaise("Histogram : Bins.Length < 1");
  Rethrow("Histogram", [&] {
    CheckBinnable(Data, false);
    const int a = Bins.Length();
    auto [edges, copy] = TakeVecs<2>();
    // Inner edges: the midpoints between neighbouring centres, raised so that
    // a value on a midpoint counts in the lower bin.
    edges->Size(a - 1, false);
    const std::span<const double> c = Bins.Doubles();
    double* e = edges->Values().data();
    for (int k = 0; k + 1 < a; ++k) {
      const double m = c[k] + (c[k + 1] - c[k]) / 2;
      e[k] = m + std::max(std::fabs(m) * EPS, EPS);
    }
    const TVec* src = &Data;
    if (&Data == &Results) src = &copy->Copy(Data);
    Results.Size(a, Bins.Complex());
    Results.SetZero();
    double* r = Results.Doubles().data();
    const double* eb = edges->Values().data();
    const double* ee = eb + (a - 1);
    // The bin of x is the number of inner edges at or below it (bisection).
    for (const double x : src->Values()) r[std::upper_bound(eb, ee, x) - eb] += 1;
  });
}

void CumulativeHist(const TVec& Data, int NumBins, TVec& Results, TVec& Bins, bool BinCenters) {
  static_cast<void>(BinCenters);
  Histogram(Data, NumBins, Results, Bins, false);
  ToCumulativeFractions(Results);
}

void CumulativeHist(const TVec& Data, const TVec& Bins, TVec& Results) {
  Histogram(Data, Bins, Results);
  ToCumulativeFractions(Results);
}

// =================================================================== running sums

namespace {

// Result := the running sums of X, a vector (one row per element) or a matrix
// (running down its columns); Result may be X.
template <class T>
void RunningSumsInto(const T& X, T& Result, std::ptrdiff_t Rows, std::ptrdiff_t DoublesPerRow) {
  Rethrow("CumulativeSum", [&] {
    if (&X != &Result) {
      Result.Size(X);
      Result.SetZero();
    }
    RunningSums(X.Doubles().data(), Result.Doubles().data(), Rows, DoublesPerRow);
  });
}

}  // namespace

void CumulativeSum(TVec& X) { CumulativeSum(X, X); }

void CumulativeSum(const TVec& X, TVec& Result) {
  RunningSumsInto(X, Result, X.Length(), X.Complex() ? 2 : 1);
}

void CumulativeSum(const TQrm& X, TQrm& Result) {
  RunningSumsInto(X, Result, X.Rows(), X.Complex() ? 2 * std::ptrdiff_t(X.Cols()) : X.Cols());
}

void CumulativeSum(TQrm& X) { CumulativeSum(X, X); }

// =================================================================== order statistics

double Percentile(const TVec& X, double P) {
  if (X.Complex()) ERaise("Percentile: X.Complex");
  if (!(P >= 0 && P <= 1)) ERaise("Percentile:(p<0) or (p>1)");
  return Rethrow("Percentile", [&] {
    OrderStatistics s(X);
    return Percentile(s, P);
  });
}

double InterQuartile(const TVec& X) {
  try {
    if (X.Complex()) return 0.0;
    OrderStatistics s(X);
    const double q1 = Percentile(s, 0.25);
    return Percentile(s, 0.75) - q1;
  } catch (...) {
    return 0.0;
  }
}

double MeanT(const TVec& X, double Percent) {
  if (X.Complex()) ERaise("MeanTData.Complex = true");
  if (!(Percent >= 0 && Percent < 1)) ERaise("MeanT(Percent >= 100) or (Percent < 0)");
  return Rethrow("MeanT", [&] {
    OrderStatistics s(X);
    const double lower = Percentile(s, Percent / 2);
    const double upper = Percentile(s, 1 - Percent / 2);
    if (IsNan(lower) || IsNan(upper)) return NaN;  // no value lies between
    const std::span<double> v = s.Between(lower, upper);
    if (v.empty()) return NaN;
    return kernels::Mean(v.data(), static_cast<std::ptrdiff_t>(v.size()));
  });
}

}  // namespace orb
