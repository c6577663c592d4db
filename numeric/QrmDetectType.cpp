// The kind of a square matrix by exact tests, so that the products and solvers
// can pick their routine by themselves (AutoQrmType).
#include <type_traits>

#include "numeric/Orbanum.h"
#include "numeric/lapack/Lapack.h"

namespace orb {

namespace {

inline bool IsZero(double x) { return x == 0.0; }
inline bool IsZero(TCplx z) { return z.re == 0.0 && z.im == 0.0; }
inline bool Same(double a, double b) { return a == b; }
inline bool Same(TCplx a, TCplx b) { return a.re == b.re && a.im == b.im; }

struct Shape {
  bool upperZero = true, lowerZero = true, symmetric = true, hermitian = true;
};

// One pass over the pairs (i, j), (j, i) with i < j.
template <class T>
Shape Inspect(const T* a, std::ptrdiff_t n) {
  Shape s;
  for (std::ptrdiff_t i = 0; i < n; ++i) {
    for (std::ptrdiff_t j = i + 1; j < n; ++j) {
      const T up = a[i * n + j], low = a[j * n + i];
      s.upperZero &= IsZero(up);
      s.lowerZero &= IsZero(low);
      s.symmetric &= Same(up, low);
      if constexpr (std::is_same_v<T, TCplx>) s.hermitian &= Same(up, Conj(low));
    }
    // A Hermitian matrix has a real diagonal: HEMV and HETRF never read the
    // imaginary parts there, so a matrix with others is not Hermitian.
    if constexpr (std::is_same_v<T, TCplx>) s.hermitian &= a[i * n + i].im == 0.0;
  }
  if constexpr (!std::is_same_v<T, TCplx>) s.hermitian = false;
  return s;
}

// Cholesky factorization of the matrix: it succeeds exactly when the
// (symmetric or Hermitian) matrix is positive definite. The factor works on a
// transposed copy, the column-major form of the matrix.
bool CholeskySucceeds(const TQrm& a) {
  CachedQrm t;
  t->Transp(a);
  const int n = a.Rows();
  lapack::TXerblaScope own;
  const int info = a.Complex() ? lapack::Potrf('U', n, t->CValues().data(), n)
                               : lapack::Potrf('U', n, t->Values().data(), n);
  return info == 0;
}

}  // namespace

TQrmType TQrm::DetectType(bool TestPosDef) {
  if (!quadratic_ || rows_ != cols_) return mtGeneral;
  const std::ptrdiff_t n = rows_;
  const Shape s = complex_ ? Inspect(CValues().data(), n) : Inspect(Values().data(), n);
  triangleForm_ = tfLower;
  if (s.upperZero) return mtTriangle;
  triangleForm_ = tfUpper;
  if (s.lowerZero) return mtTriangle;
  bool posDef = false;
  if (TestPosDef && (s.symmetric || s.hermitian)) {
    posDef = CholeskySucceeds(*this);
    lapackInfo_ = 0;
  }
  if (!complex_) return s.symmetric ? (posDef ? mtSymPosDef : mtSymmetric) : mtGeneral;
  TQrmType kind = mtGeneral;
  if (s.symmetric) kind = mtSymmetric;
  if (s.hermitian) kind = mtHermitian;
  if (s.symmetric && posDef) kind = mtSymPosDef;
  if (s.hermitian && posDef) kind = mtHermPosDef;
  return kind;
}

}  // namespace orb
