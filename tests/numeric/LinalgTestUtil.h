// The reference side of the linear-algebra tests: dense matrices of the
// test's own in std::complex<double>, filled from hand-written values and
// multiplied by a naive triple loop, never by the code under test.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <initializer_list>
#include <vector>

#include "numeric/Orbanum.h"

namespace orb::testing {

using C = std::complex<double>;

struct Dense {
  int rows = 0, cols = 0;
  bool cplx = false;
  std::vector<C> a;

  Dense() = default;
  Dense(int r, int c, bool z) : rows(r), cols(c), cplx(z), a(std::size_t(r) * c) {}
  Dense(int r, int c, bool z, std::initializer_list<C> v) : rows(r), cols(c), cplx(z), a(v) {
    EXPECT_EQ(a.size(), std::size_t(r) * c);
  }
  C& operator()(int i, int j) { return a[std::size_t(i) * cols + j]; }
  C operator()(int i, int j) const { return a[std::size_t(i) * cols + j]; }
};

inline Dense Identity(int n, bool cplx) {
  Dense d(n, n, cplx);
  for (int i = 0; i < n; ++i) d(i, i) = 1.0;
  return d;
}

// Q := D, every element.
inline void Store(const Dense& d, TQrm& q) {
  q.Size(d.rows, d.cols, d.cplx);
  for (int i = 0; i < d.rows; ++i)
    for (int j = 0; j < d.cols; ++j) {
      if (d.cplx) {
        q.CValue(i, j) = {d(i, j).real(), d(i, j).imag()};
      } else {
        q(i, j) = d(i, j).real();
      }
    }
}

inline Dense Load(const TQrm& q) {
  Dense d(q.Rows(), q.Cols(), q.Complex());
  for (int i = 0; i < q.Rows(); ++i)
    for (int j = 0; j < q.Cols(); ++j) {
      if (q.Complex()) {
        const TCplx z = q.CValue(i, j);
        d(i, j) = C(z.re, z.im);
      } else {
        d(i, j) = q(i, j);
      }
    }
  return d;
}

inline std::vector<C> Load(const TVec& v) {
  std::vector<C> out(std::size_t(v.Length()));
  for (int i = 0; i < v.Length(); ++i)
    out[std::size_t(i)] = v.Complex()
                              ? C(v.CValues()[std::size_t(i)].re, v.CValues()[std::size_t(i)].im)
                              : C(v.Values()[std::size_t(i)]);
  return out;
}

inline void Store(const std::vector<C>& x, bool cplx, TVec& v) {
  v.Size(int(x.size()), cplx);
  for (std::size_t i = 0; i < x.size(); ++i) {
    if (cplx) {
      v.CValues()[i] = {x[i].real(), x[i].imag()};
    } else {
      v.Values()[i] = x[i].real();
    }
  }
}

// Symmetric, Hermitian and triangular storage: the named triangle of D, NaN
// in the other; a Hermitian diagonal gets NaN imaginary parts (BLAS and
// LAPACK take them as 0) and a unit diagonal NaN altogether.
inline void StoreTriangle(const Dense& d, TTriangleForm tf, bool hermDiag, bool unitDiag, TQrm& q) {
  Store(d, q);
  for (int i = 0; i < d.rows; ++i)
    for (int j = 0; j < d.cols; ++j) {
      const bool unused = tf == tfUpper ? j < i : j > i;
      if (d.cplx) {
        TCplx& z = q.CValue(i, j);
        if (unused || (i == j && unitDiag)) z = CNAN;
        if (i == j && hermDiag) z.im = NaN;
      } else if (unused || (i == j && unitDiag)) {
        q(i, j) = NaN;
      }
    }
  q.SetTriangleForm(tf);
  q.SetTriangleUnit(unitDiag);
}

inline Dense Applied(const Dense& d, TQrmOperation op) {
  if (op == opNone) return d;
  Dense t(d.cols, d.rows, d.cplx);
  for (int i = 0; i < d.rows; ++i)
    for (int j = 0; j < d.cols; ++j) t(j, i) = op == opHerm ? std::conj(d(i, j)) : d(i, j);
  return t;
}

inline Dense Product(const Dense& a, const Dense& b) {
  EXPECT_EQ(a.cols, b.rows);
  Dense c(a.rows, b.cols, a.cplx || b.cplx);
  for (int i = 0; i < a.rows; ++i)
    for (int j = 0; j < b.cols; ++j) {
      C s = 0.0;
      for (int k = 0; k < a.cols; ++k) s += a(i, k) * b(k, j);
      c(i, j) = s;
    }
  return c;
}

inline std::vector<C> Product(const Dense& a, const std::vector<C>& x) {
  EXPECT_EQ(std::size_t(a.cols), x.size());
  std::vector<C> y(std::size_t(a.rows));
  for (int i = 0; i < a.rows; ++i)
    for (int k = 0; k < a.cols; ++k) y[std::size_t(i)] += a(i, k) * x[std::size_t(k)];
  return y;
}

// Largest |a - b| over the elements; infinite for different shapes.
inline double MaxDiff(const Dense& a, const Dense& b) {
  if (a.rows != b.rows || a.cols != b.cols) return INFINITY;
  double m = 0.0;
  for (std::size_t k = 0; k < a.a.size(); ++k) {
    const double d = std::abs(a.a[k] - b.a[k]);
    if (!(d <= m)) m = d;
  }
  return m;
}

inline double MaxDiff(const std::vector<C>& a, const std::vector<C>& b) {
  if (a.size() != b.size()) return INFINITY;
  double m = 0.0;
  for (std::size_t k = 0; k < a.size(); ++k) {
    const double d = std::abs(a[k] - b[k]);
    if (!(d <= m)) m = d;
  }
  return m;
}

// A matrix of distinct, non-trivial values: (i, j) -> small integers, with
// imaginary parts for a complex matrix (exact in every product below 2^53).
inline Dense Sample(int rows, int cols, bool cplx, int seed) {
  Dense d(rows, cols, cplx);
  for (int i = 0; i < rows; ++i)
    for (int j = 0; j < cols; ++j) {
      const int v = (7 * i + 3 * j + 5 * seed) % 11 - 5;
      const int w = (5 * i + 2 * j + 3 * seed) % 7 - 3;
      d(i, j) = cplx ? C(v, w) : C(v);
    }
  return d;
}

}  // namespace orb::testing
