// One-way and two-way analysis of variance.
//
// Accuracy: the total sum of squares is taken about the grand mean, which
// leaves the data as deviations from it; every group (cell) sum of squares
// is then taken directly about the group's (cell's) mean, and the effects
// from the group means about their weighted mean, each through CentredSS
// ((DeviationsInternal.h)), so nothing is a difference of two sums of squares.
#include "statistics/Anova.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <type_traits>

#include "numeric/Probabilities.h"
#include "numeric/kernels/ElementKernels.h"
#include "statistics/DeviationsInternal.h"
#include "statistics/StatError.h"

namespace orb {

static_assert(sizeof(TAnova1Table) == 10 * sizeof(double));
static_assert(sizeof(TAnova2Table) == 20 * sizeof(double));

namespace {

using dev::Abs2;
using dev::CentredSS;
using dev::Minus;

template <class T>
T* Elements(TVec& v) {
  if constexpr (std::is_same_v<T, double>) {
    return v.Values().data();
  } else {
    return v.CValues().data();
  }
}

// The sums of squares are Between·2^Exp2, Within·2^Exp2 and Total·2^Exp2:
// data beyond 2^480 in magnitude are summed at a power-of-two scale (exact),
// so that the ratios F and P stay finite where the sums themselves overflow.
struct TOneWaySS {
  double Between = 0, Within = 0, Total = 0;
  int Exp2 = 0;
  int Groups = 0;  // groups that hold observations
};

// Scales y[0..n) by a power of two that brings its largest finite magnitude
// to at most 2^480, where squares and their sums cannot overflow for any
// count of values an index can hold; returns the exponent of the sums of
// squares (twice the one undone). Nothing is scaled for smaller data or
// data that hold no finite value.
template <class T>
int ScaleDown(T* y, kernels::Index n) {
  double big = 0;
  for (kernels::Index i = 0; i < n; ++i) {
    if constexpr (std::is_same_v<T, double>) {
      if (std::isfinite(y[i])) big = std::max(big, std::fabs(y[i]));
    } else {
      if (std::isfinite(y[i].re)) big = std::max(big, std::fabs(y[i].re));
      if (std::isfinite(y[i].im)) big = std::max(big, std::fabs(y[i].im));
    }
  }
  if (!(big > 0x1p480)) return 0;
  const int e = std::ilogb(big) - 479;
  for (kernels::Index i = 0; i < n; ++i) {
    if constexpr (std::is_same_v<T, double>) {
      y[i] = std::ldexp(y[i], -e);
    } else {
      y[i].re = std::ldexp(y[i].re, -e);
      y[i].im = std::ldexp(y[i].im, -e);
    }
  }
  return 2 * e;
}

// The sums of squares of a one-way layout whose groups lie one after another
// in y[0..n): group g holds Counts[g] observations (0 allowed). y is
// overwritten.
template <class T>
TOneWaySS OneWaySums(T* y, kernels::Index n, std::span<const double> Counts) {
  TOneWaySS r;
  if (n == 0) return r;
  r.Exp2 = ScaleDown(y, n);
  T mean;
  r.Total = CentredSS(y, n, mean);  // y now about the grand mean
  CachedVec means;
  means->Size(static_cast<int>(Counts.size()), !std::is_same_v<T, double>);
  T* m = Elements<T>(*means);
  long double within = 0;
  kernels::Index at = 0;
  for (double cnt : Counts) {
    const auto len = static_cast<kernels::Index>(cnt);
    if (len == 0) continue;
    within += CentredSS(y + at, len, m[r.Groups]);
    at += len;
    ++r.Groups;
  }
  r.Within = static_cast<double>(within);
  // The grand mean of the group means about the first of them: equal group
  // means give it exactly, and so a between sum of squares of 0.
  long double accRe = 0, accIm = 0;
  int g = 0;
  for (double cnt : Counts) {
    if (cnt == 0) continue;
    const T d = Minus(m[g++], m[0]);
    if constexpr (std::is_same_v<T, double>) {
      accRe += cnt * static_cast<long double>(d);
    } else {
      accRe += cnt * static_cast<long double>(d.re);
      accIm += cnt * static_cast<long double>(d.im);
    }
  }
  T centre;
  if constexpr (std::is_same_v<T, double>) {
    centre = m[0] + static_cast<double>(accRe / n);
  } else {
    centre = CAdd(m[0], TCplx{static_cast<double>(accRe / n), static_cast<double>(accIm / n)});
  }
  long double between = 0;
  g = 0;
  for (double cnt : Counts) {
    if (cnt == 0) continue;
    between += cnt * static_cast<long double>(Abs2(Minus(m[g++], centre)));
  }
  r.Between = static_cast<double>(between);
  return r;
}

std::int32_t Df(double x) { return SaturateToInt32(x); }

// 1 - FCDF(F, D1, D2) as the lower tail of 1/F with the degrees of freedom
// swapped, which keeps the digits of small probabilities. NaN for
// non-positive degrees of freedom, as FCDF gives.
double FUpperTail(double F, double D1, double D2) {
  if (!(D1 > 0 && D2 > 0)) return NaN;
  if (IsNan(F)) return NaN;
  if (F <= 0) return 1.0;
  return FCDF(1.0 / F, Df(D2), Df(D1));
}

double FCrit(double Alpha, double D1, double D2) { return FCDFInv(1.0 - Alpha, Df(D1), Df(D2)); }

// F and P of one effect against the error, with the exact zero cases first.
// An effect or an error without degrees of freedom (one group, one
// observation per group, no observations at all) has no test: NaN, not the
// F = 0, P = 1 of an effect measured to be absent.
void EffectTest(double SSEffect, double DFEffect, double SSError, double DFError, double& F,
                double& P) {
  if (!(DFEffect > 0 && DFError > 0)) {
    F = NaN;
    P = NaN;
  } else if (SSEffect == 0) {
    F = 0;
    P = 1;
  } else if (SSError == 0) {
    F = INF;
    P = 0;
  } else {
    F = (DFError * SSEffect) / (DFEffect * SSError);
    P = FUpperTail(F, DFEffect, DFError);
  }
}

TAnova1Table OneWayTable(const TOneWaySS& S, double DFBetween, double DFWithin, double& P,
                         double Alpha) {
  TAnova1Table t;
  // Only a sum or mean square that itself exceeds the largest double is INF.
  t.SSBetween = std::ldexp(S.Between, S.Exp2);
  t.SSWithin = std::ldexp(S.Within, S.Exp2);
  t.SSTotal = std::ldexp(S.Total, S.Exp2);
  t.DFBetween = DFBetween;
  t.DFWithin = DFWithin;
  t.DFTotal = DFBetween + DFWithin;
  t.MSBetween = std::ldexp(S.Between / DFBetween, S.Exp2);
  t.MSWithin = std::ldexp(S.Within / DFWithin, S.Exp2);
  EffectTest(S.Between, DFBetween, S.Within, DFWithin, t.F, P);
  t.FCrit = FCrit(Alpha, DFBetween, DFWithin);
  return t;
}

template <class T>
TOneWaySS OneWayOf(TVec& Buf, std::span<const double> Counts) {
  return OneWaySums(Elements<T>(Buf), Buf.Length(), Counts);
}

}  // namespace

// =================================================================== one way

TAnova1Table ANOVA1(const TQrm& Data, double& P, double Alpha) {
  return Rethrow("ANOVA1", [&] {
    const int r = Data.Rows(), c = Data.Cols();
    // Transposed, every group is one contiguous run.
    CachedQrm t;
    t->Transp(Data);
    CachedVec buf, counts;
    buf->SetIt(Data.Complex(), t->Doubles());
    counts->Size(c, false);
    counts->SetVal(static_cast<double>(r));
    const TOneWaySS s = Data.Complex() ? OneWayOf<TCplx>(*buf, counts->Values())
                                       : OneWayOf<double>(*buf, counts->Values());
    return OneWayTable(s, c - 1.0, (r - 1.0) * c, P, Alpha);
  });
}

TAnova1Table ANOVA1(const TVec& Data, const TVec& GroupIndex, double& P, double Alpha) {
  if (Data.Length() != GroupIndex.Length()) ERaise("ANOVA1: XData.Complex <> YData.Complex");
  if (GroupIndex.Complex()) ERaise("ANOVA1: GroupIndex.Complex = true");
  return Rethrow("ANOVA1", [&] {
    const int n = Data.Length();
    auto [keys, order, buf, counts] = TakeVecs<4>();
    keys->Size(n, false);
    const std::span<const double> gi = GroupIndex.Values();
    for (int i = 0; i < n; ++i) {
      // Whole group numbers from 0 up to 2^31 - 1; -0.5 is as wrong as -1.
      if (!(gi[i] >= 0 && gi[i] < 2147483648.0))
        ERaise("GroupIndex[" + std::to_string(i) + "] is not a group number");
      keys->Values()[i] = std::trunc(gi[i]);
    }
    // Sorted by group number, every group is one contiguous run; numbers
    // without observations take no room.
    keys->SortAscend(*order);
    buf->Size(n, Data.Complex());
    const std::span<const double> ord = order->Values();
    if (Data.Complex()) {
      const std::span<const TCplx> x = Data.CValues();
      for (int i = 0; i < n; ++i) buf->CValues()[i] = x[static_cast<std::size_t>(ord[i])];
    } else {
      const std::span<const double> x = Data.Values();
      for (int i = 0; i < n; ++i) buf->Values()[i] = x[static_cast<std::size_t>(ord[i])];
    }
    counts->Size(n, false);
    int groups = 0;
    const std::span<const double> k = keys->Values();
    for (int i = 0; i < n; ++i) {
      if (i == 0 || k[i] != k[i - 1]) counts->Values()[groups++] = 0;
      counts->Values()[groups - 1] += 1;
    }
    const std::span<const double> cnt = counts->Values().first(static_cast<std::size_t>(groups));
    const TOneWaySS s = Data.Complex() ? OneWayOf<TCplx>(*buf, cnt) : OneWayOf<double>(*buf, cnt);
    const double dfb = s.Groups > 0 ? s.Groups - 1.0 : 0.0;
    return OneWayTable(s, dfb, static_cast<double>(n) - s.Groups, P, Alpha);
  });
}

// =================================================================== two way

TAnova2Table ANOVA2(const TQrm& Data, double& PRows, double& PCols, double& PInteraction,
                    int Replications, double Alpha) {
  if (Replications <= 0) ERaise("ANOVA2: Replications <= 0");
  if (Data.Rows() % Replications != 0) ERaise("ANOVA2: (Data.Rows mod Replications) <> 0");
  if (Data.Complex()) ERaise("ANOVA2: Data.Complex = true");
  return Rethrow("ANOVA2", [&] {
    const int R = Replications;
    const int a = Data.Rows() / R, b = Data.Cols();
    const kernels::Index N = Data.ElementCount();
    const bool replicated = R > 1;
    TAnova2Table t{};
    // Transposed, column j of Data is row j, and cell (i, j) is the run of R
    // values from i·R in it.
    CachedQrm tr;
    tr->Transp(Data);
    CachedVec cellMeans, rowDev, colDev;
    cellMeans->Size(a * b, false);
    rowDev->Size(a, false);
    colDev->Size(b, false);
    double* y = tr->Values().data();
    double* M = cellMeans->Values().data();  // M[i·b + j]
    long double sse = 0;
    double grand = 0;
    if (N > 0) {
      t.SSTotal = CentredSS(y, N, grand);
      for (int j = 0; j < b; ++j)
        for (int i = 0; i < a; ++i)
          sse += CentredSS(y + (std::ptrdiff_t(j) * a + i) * R, R, M[std::ptrdiff_t(i) * b + j]);
    } else {
      t.SSTotal = 0;
    }
    // Grand mean of the cell means about the first of them (exact for equal
    // cell means), then the row and column effects about it.
    long double acc = 0;
    for (std::ptrdiff_t k = 0; k < std::ptrdiff_t(a) * b; ++k) acc += M[k] - M[0];
    const double centre = a * b > 0 ? M[0] + static_cast<double>(acc / (std::ptrdiff_t(a) * b)) : 0;
    double* rd = rowDev->Values().data();
    double* cd = colDev->Values().data();
    for (int i = 0; i < a; ++i) {
      long double s = 0;
      for (int j = 0; j < b; ++j) s += M[std::ptrdiff_t(i) * b + j] - centre;
      rd[i] = static_cast<double>(s / b);
    }
    for (int j = 0; j < b; ++j) {
      long double s = 0;
      for (int i = 0; i < a; ++i) s += M[std::ptrdiff_t(i) * b + j] - centre;
      cd[j] = static_cast<double>(s / a);
    }
    long double ssr = 0, ssc = 0, ssi = 0;
    for (int i = 0; i < a; ++i) ssr += static_cast<long double>(rd[i]) * rd[i];
    for (int j = 0; j < b; ++j) ssc += static_cast<long double>(cd[j]) * cd[j];
    for (int i = 0; i < a; ++i)
      for (int j = 0; j < b; ++j) {
        const double e = M[std::ptrdiff_t(i) * b + j] - centre - rd[i] - cd[j];
        ssi += static_cast<long double>(e) * e;
      }
    t.SSRows = static_cast<double>(ssr * b * R);
    t.SSCols = static_cast<double>(ssc * a * R);
    t.DFRows = a - 1.0;
    t.DFCols = b - 1.0;
    t.DFTotal = static_cast<double>(N) - 1.0;
    if (replicated) {
      t.SSInteraction = static_cast<double>(ssi * R);
      t.SSError = static_cast<double>(sse);
      t.DFInteraction = (a - 1.0) * (b - 1.0);
      t.DFError = (R - 1.0) * a * b;
    } else {
      t.SSInteraction = NaN;
      t.SSError = static_cast<double>(ssi);
      t.DFInteraction = NaN;
      t.DFError = (a - 1.0) * (b - 1.0);
    }
    t.MSRows = t.SSRows / t.DFRows;
    t.MSCols = t.SSCols / t.DFCols;
    t.MSInteraction = t.SSInteraction / t.DFInteraction;
    t.MSError = t.SSError / t.DFError;
    EffectTest(t.SSRows, t.DFRows, t.SSError, t.DFError, t.FRows, PRows);
    EffectTest(t.SSCols, t.DFCols, t.SSError, t.DFError, t.FCols, PCols);
    t.FCritRows = FCrit(Alpha, t.DFRows, t.DFError);
    t.FCritCols = FCrit(Alpha, t.DFCols, t.DFError);
    if (replicated) {
      EffectTest(t.SSInteraction, t.DFInteraction, t.SSError, t.DFError, t.FInteraction,
                 PInteraction);
      t.FCritInteraction = FCrit(Alpha, t.DFInteraction, t.DFError);
    } else {
      t.FInteraction = NaN;
      t.FCritInteraction = NaN;
    }
    return t;
  });
}

}  // namespace orb
