// Raw storage kernels of the LAPACK layer: the work copies and the norms of
// the matrices the kinds represent.
#include <cmath>
#include <cstddef>
#include <vector>

#include "numeric/kernels/KernelClones.h"
#include "numeric/kernels/QrmKernels.h"
#include "numeric/lapack/Lapack.h"

namespace orb::lapack {

namespace {

// TSums::Add along a row: the same steps per column in the same order, so
// the same sums, with the columns in vector lanes.
ORB_KERNEL void AddMagnitudesTo(const double* __restrict row, double* __restrict s,
                                double* __restrict c, Index n) {
  for (Index j = 0; j < n; ++j) {
    const double x = std::fabs(row[j]);
    const double t = s[j] + x;
    const double z = t - s[j];
    c[j] += (s[j] - (t - z)) + (x - z);
    s[j] = t;
  }
}

// Compensated sums per index: TwoSum (Knuth, TAOCP vol. 2, 4.2.2) keeps the
// exact rounding error of every addition, so a row or column sum is as if
// accumulated in twice the working precision (Ogita, Rump and Oishi 2005).
class TSums {
 public:
  explicit TSums(Index n) : s_(static_cast<std::size_t>(n), 0.0), c_(s_.size(), 0.0) {}
  void Add(Index j, double x) {
    double& s = s_[static_cast<std::size_t>(j)];
    const double t = s + x;
    const double z = t - s;
    c_[static_cast<std::size_t>(j)] += (s - (t - z)) + (x - z);
    s = t;
  }
  // Add(j, |row[j]|) for every j < n, in one vectorised pass.
  void AddMagnitudes(const double* row, Index n) { AddMagnitudesTo(row, s_.data(), c_.data(), n); }
  // The largest sum; NaN when any is NaN. An infinite sum leaves its
  // correction NaN, so the plain sum holds the answer there.
  double Max() const {
    double m = 0.0;
    for (std::size_t j = 0; j < s_.size(); ++j) {
      const double v = std::isfinite(s_[j]) ? s_[j] + c_[j] : s_[j];
      if (std::isnan(v)) return NaN;
      if (v > m) m = v;
    }
    return m;
  }

 private:
  std::vector<double> s_, c_;
};

}  // namespace

// ---------------------------------------------------------------------------

template <class T>
void ToColumnMajor(const T* src, Index lds, T* dst, Index ldd, Index rows, Index cols) {
  if constexpr (kComplex<T>) {
    kernels::Transpose(src, lds, dst, ldd, rows, cols, false);
  } else {
    kernels::Transpose(src, lds, dst, ldd, rows, cols);
  }
}

namespace {

// One row's magnitudes summed on eight independent compensated lanes, so that
// no addition waits for the one before it, merged by the same error-free
// step: as accurate as one compensated sum. A sum that is not finite is the
// plain one (the corrections of an infinity are NaN).
template <class T>
inline __attribute__((always_inline)) double RowSumT(const T* row, Index cols) {
  constexpr Index kLanes = 8;
  double s[kLanes] = {}, c[kLanes] = {};
  auto add = [](double& sum, double& err, double x) {
    const double t = sum + x;
    const double z = t - sum;
    err += (sum - (t - z)) + (x - z);
    sum = t;
  };
  Index j = 0;
  for (; j + kLanes <= cols; j += kLanes)
    for (Index l = 0; l < kLanes; ++l) add(s[l], c[l], Magnitude(row[j + l]));
  for (Index l = 0; j < cols; ++j, ++l) add(s[l], c[l], Magnitude(row[j]));
  double sum = 0.0, err = 0.0;
  for (Index l = 0; l < kLanes; ++l) {
    add(sum, err, s[l]);
    err += c[l];
  }
  return std::isfinite(sum) ? sum + err : sum;
}

ORB_KERNEL double RowSum(const double* row, Index cols) { return RowSumT(row, cols); }
double RowSum(const TCplx* row, Index cols) { return RowSumT(row, cols); }

}  // namespace

template <class T>
double StoredNorm(const T* a, Index rows, Index cols, char which) {
  if (rows <= 0 || cols <= 0) return NaN;
  if (which == 'I') {
    double m = 0.0;
    for (Index i = 0; i < rows; ++i) {
      const double v = RowSum(a + i * cols, cols);
      if (std::isnan(v)) return NaN;
      if (v > m) m = v;
    }
    return m;
  }
  TSums sums(cols);
  for (Index i = 0; i < rows; ++i) {
    const T* row = a + i * cols;
    if constexpr (kComplex<T>) {
      for (Index j = 0; j < cols; ++j) sums.Add(j, Magnitude(row[j]));
    } else {
      sums.AddMagnitudes(row, cols);
    }
  }
  return sums.Max();
}

// Symmetric: both norms are the largest row sum. Every element of the named
// triangle off the diagonal counts for its row and for its mirror's.
template <class T>
double DiagonalMagnitude(T x, bool hermitian) {
  if constexpr (kComplex<T>) {
    if (hermitian) return std::fabs(x.re);
  }
  return Magnitude(x);
}

// A stored element (i, j) of a symmetric (Hermitian) matrix counts for row i
// and, off the diagonal, for its mirror's row j.
template <class T>
void AddSymmetric(TSums& sums, Index i, Index j, T x, bool hermitian) {
  if (i == j) {
    sums.Add(i, DiagonalMagnitude(x, hermitian));
  } else {
    const double m = Magnitude(x);
    sums.Add(i, m);
    sums.Add(j, m);
  }
}

template <class T>
double SymmetricNorm(const T* a, Index n, char uplo, bool hermitian) {
  if (n <= 0) return NaN;
  TSums sums(n);
  const bool upper = uplo == 'U';
  for (Index i = 0; i < n; ++i) {
    const T* row = a + i * n;
    const Index j0 = upper ? i : 0, j1 = upper ? n : i + 1;
    for (Index j = j0; j < j1; ++j) AddSymmetric(sums, i, j, row[j], hermitian);
  }
  return sums.Max();
}

// Storage row r, column j holds A(r - kd + j, j) (upper) or A(r + j, j)
// (lower); rows of the storage beyond kd are not read.
template <class T>
double SymmetricBandNorm(const T* a, Index ld, Index n, Index kd, char uplo, bool hermitian) {
  if (n <= 0 || kd < 0) return NaN;
  TSums sums(n);
  const bool upper = uplo == 'U';
  for (Index r = 0; r <= kd; ++r) {
    const T* row = a + r * ld;
    for (Index j = 0; j < n; ++j) {
      const Index i = upper ? r - kd + j : r + j;
      if (i >= 0 && i < n) AddSymmetric(sums, i, j, row[j], hermitian);
    }
  }
  return sums.Max();
}

// Storage row r, column j holds A(r - ku + j, j).
template <class T>
double GeneralBandNorm(const T* a, Index ld, Index n, Index kl, Index ku, char which) {
  if (n <= 0 || kl < 0 || ku < 0) return NaN;
  const bool byRow = which == 'I';
  TSums sums(n);
  for (Index r = 0; r <= kl + ku; ++r) {
    const T* row = a + r * ld;
    for (Index j = 0; j < n; ++j) {
      const Index i = r - ku + j;
      if (i < 0 || i >= n) continue;
      sums.Add(byRow ? i : j, Magnitude(row[j]));
    }
  }
  return sums.Max();
}

namespace {

// A sum in twice the working precision: s + c, c collecting the exact
// rounding errors of every addition and product.
struct TDot2 {
  double s = 0.0, c = 0.0;
  void Add(double x) {
    const double t = s + x;
    const double z = t - s;
    c += (s - (t - z)) + (x - z);
    s = t;
  }
  void AddProduct(double a, double b) {
    const double p = a * b;
    Add(p);
    c += std::fma(a, b, -p);
  }
  double Value() const { return s + c; }
};

// acc -= c(a)·v for one element, real and imaginary parts apart.
inline void SubProduct(TDot2* acc, double a, double v, bool) { acc[0].AddProduct(-a, v); }
inline void SubProduct(TDot2* acc, TCplx a, TCplx v, bool conj) {
  const double ai = conj ? -a.im : a.im;
  acc[0].AddProduct(-a.re, v.re);
  acc[0].AddProduct(ai, v.im);
  acc[1].AddProduct(-a.re, v.im);
  acc[1].AddProduct(-ai, v.re);
}

template <class T>
constexpr int kParts = kComplex<T> ? 2 : 1;

template <class T>
void Start(TDot2* acc, const T* b, const T* r, Index k) {
  if constexpr (kComplex<T>) {
    if (b) acc[0].Add(b[k].re), acc[1].Add(b[k].im);
    if (r) acc[0].Add(-r[k].re), acc[1].Add(-r[k].im);
  } else {
    if (b) acc[0].Add(b[k]);
    if (r) acc[0].Add(-r[k]);
  }
}

template <class T>
T Finish(const TDot2* acc) {
  if constexpr (kComplex<T>) {
    return {acc[0].Value(), acc[1].Value()};
  } else {
    return acc[0].Value();
  }
}

// s + c -= a·v in twice the working precision: TwoSum of the rounded
// product, and the product's own rounding error exact by FMA (Ogita, Rump
// and Oishi 2005, Dot2). An explicit FMA is no contraction: every build
// gives the same bits (a call where the instruction set lacks it).
inline __attribute__((always_inline)) void SubProductStep(double& s, double& c, double a,
                                                          double v) {
  const double p = -a * v;
  const double e = std::fma(-a, v, -p);
  const double t = s + p;
  const double z = t - s;
  c += ((s - (t - z)) + (p - z)) + e;
  s = t;
}

// acc -= row·v (n elements) on eight independent double-double lanes, so
// that no step waits for the one before it, merged into acc at the end.
ORB_KERNEL void SubRowDot(const double* row, const double* v, Index n, TDot2& acc) {
  constexpr Index kLanes = 8;
  double s[kLanes] = {}, c[kLanes] = {};
  Index j = 0;
  for (; j + kLanes <= n; j += kLanes)
    for (Index l = 0; l < kLanes; ++l) SubProductStep(s[l], c[l], row[j + l], v[j + l]);
  for (Index l = 0; j < n; ++j, ++l) SubProductStep(s[l], c[l], row[j], v[j]);
  for (Index l = 0; l < kLanes; ++l) {
    acc.Add(s[l]);
    acc.c += c[l];
  }
}

// (s, c)_j -= row_j·v for the n columns of one row: independent lanes.
ORB_KERNEL void SubRowScaled(const double* row, double v, Index n, double* s, double* c) {
  for (Index j = 0; j < n; ++j) SubProductStep(s[j], c[j], row[j], v);
}

}  // namespace

template <class T>
void DotRows(const T* a, Index rows, Index cols, bool conj, const T* v, const T* b, const T* r,
             T* out) {
  for (Index i = 0; i < rows; ++i) {
    TDot2 acc[kParts<T>];
    Start(acc, b, r, i);
    const T* row = a + i * cols;
    if constexpr (kComplex<T>) {
      for (Index j = 0; j < cols; ++j) SubProduct(acc, row[j], v[j], conj);
    } else {
      SubRowDot(row, v, cols, acc[0]);
    }
    out[i] = Finish<T>(acc);
  }
}

template <class T>
void DotCols(const T* a, Index rows, Index cols, bool conj, const T* v, const T* b, const T* r,
             T* out) {
  if constexpr (!kComplex<T>) {
    // Sums and corrections in arrays of their own, so that the step over a
    // row's columns vectorises.
    std::vector<double> sc(2 * static_cast<std::size_t>(cols));
    double* s = sc.data();
    double* c = s + cols;
    for (Index j = 0; j < cols; ++j) {
      TDot2 acc;
      Start(&acc, b, r, j);
      s[j] = acc.s;
      c[j] = acc.c;
    }
    for (Index i = 0; i < rows; ++i) SubRowScaled(a + i * cols, v[i], cols, s, c);
    for (Index j = 0; j < cols; ++j) out[j] = s[j] + c[j];
    return;
  }
  std::vector<TDot2> acc(static_cast<std::size_t>(cols * kParts<T>));
  for (Index j = 0; j < cols; ++j) Start(&acc[std::size_t(j * kParts<T>)], b, r, j);
  for (Index i = 0; i < rows; ++i) {
    const T* row = a + i * cols;
    for (Index j = 0; j < cols; ++j)
      SubProduct(&acc[std::size_t(j * kParts<T>)], row[j], v[i], conj);
  }
  for (Index j = 0; j < cols; ++j) out[j] = Finish<T>(&acc[std::size_t(j * kParts<T>)]);
}

#define ORB_STORAGE_INSTANTIATE(T)                                                          \
  template void ToColumnMajor<T>(const T*, Index, T*, Index, Index, Index);                 \
  template double StoredNorm<T>(const T*, Index, Index, char);                              \
  template double SymmetricNorm<T>(const T*, Index, char, bool);                            \
  template double SymmetricBandNorm<T>(const T*, Index, Index, Index, char, bool);          \
  template double GeneralBandNorm<T>(const T*, Index, Index, Index, Index, char);           \
  template void DotRows<T>(const T*, Index, Index, bool, const T*, const T*, const T*, T*); \
  template void DotCols<T>(const T*, Index, Index, bool, const T*, const T*, const T*, T*);
ORB_STORAGE_INSTANTIATE(double)
ORB_STORAGE_INSTANTIATE(TCplx)
#undef ORB_STORAGE_INSTANTIATE

}  // namespace orb::lapack
