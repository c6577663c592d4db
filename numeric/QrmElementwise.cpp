// Element-wise operations of TQrm: complex parts, arithmetic, roots and
// logarithms. Every loop is a kernel of ElementKernels or VectorMath over the
// Rows·Cols elements (twice as many doubles where the operation acts on each
// double), the same kernels that the vectors use.
//
// Rules shared by every operation: the checks come first (shape, kind and
// aliasing checks that guard memory are made whatever ConditionCheck says);
// an empty operand then leaves Self alone; a result is sized before it is
// written.
#include <cblas.h>

#include <cmath>

#include "numeric/Orbanum.h"
#include "numeric/kernels/ElementKernels.h"
#include "numeric/kernels/VectorMath.h"

namespace orb {

namespace {

inline double* D(TQrm& q) { return q.Doubles().data(); }
inline const double* D(const TQrm& q) { return q.Doubles().data(); }
inline TCplx* C(TQrm& q) { return q.CValues().data(); }
inline const TCplx* C(const TQrm& q) { return q.CValues().data(); }

void CheckSameShape(const TQrm& self, const TQrm& q) {
  if (q.Rows() != self.Rows()) ERaise("Qrm.Rows <> Rows");
  if (q.Cols() != self.Cols()) ERaise("Qrm.Cols <> Cols");
  if (q.Complex() != self.Complex()) ERaise("Qrm.Complex <> Complex");
}

}  // namespace

// ------------------------------------------------------------------ complex parts

// Self := kernel(Qrm), real, for a complex Qrm (not Self).
void TQrm::RealFromComplex(const TQrm& Qrm, void (*Kernel)(const TCplx*, double*, std::ptrdiff_t)) {
  if (!Qrm.complex_) ERaise("Qrm.Complex = False");
  if (&Qrm == this) ERaise("Qrm = Self");
  Size(Qrm.rows_, Qrm.cols_, false);
  Kernel(C(Qrm), D(*this), ElementCount());
}

TQrm& TQrm::RealPart(const TQrm& Qrm) {
  if (&Qrm == this) ERaise("Qrm = Self");
  if (!Qrm.complex_) return Copy(Qrm);
  RealFromComplex(Qrm, kernels::Real);
  return *this;
}

TQrm& TQrm::ImagPart(const TQrm& Qrm) {
  RealFromComplex(Qrm, kernels::Imag);
  return *this;
}

TQrm& TQrm::Mag(const TQrm& Qrm) {
  RealFromComplex(Qrm, kernels::Mag);
  return *this;
}

TQrm& TQrm::RealToCplx(const TQrm& ReQrm, const TQrm& ImQrm) {
  if (ReQrm.rows_ != ImQrm.rows_) ERaise("ReQrm.Rows <> ImQrm.Rows");
  if (ReQrm.cols_ != ImQrm.cols_) ERaise("ReQrm.Cols <> ImQrm.Cols");
  if (ReQrm.complex_ || ImQrm.complex_) ERaise("ReQrm.Complex or ImQrm.Complex");
  if (&ReQrm == this || &ImQrm == this) ERaise("(ReQrm = Self) or (ImQrm = Self)");
  Size(ReQrm.rows_, ReQrm.cols_, true);
  kernels::RealToCplx(D(ReQrm), D(ImQrm), C(*this), ElementCount());
  return *this;
}

TQrm& TQrm::ExtendToComplex(bool Zeros) {
  if (complex_) return *this;
  const std::ptrdiff_t n = ElementCount();
  const std::int64_t target = TargetCapacity(rows_, cols_, true);
  if (2 * target == capacity_) {
    // Same storage: spread from the back, so no value is overwritten before
    // it is read.
    double* x = block_.get();
    for (std::ptrdiff_t i = n - 1; i >= 0; --i) {
      const double v = x[i];
      x[2 * i + 1] = Zeros ? 0.0 : v;
      x[2 * i] = v;
    }
  } else {
    Block block = NewBlock(2 * target);
    const double* src = block_.get();
    kernels::RealToCplx(src, Zeros ? nullptr : src, reinterpret_cast<TCplx*>(block.get()), n);
    block_ = std::move(block);
  }
  complex_ = true;
  capacity_ = static_cast<int>(target);
  Fire();
  return *this;
}

// ------------------------------------------------------------------ arithmetic

TQrm& TQrm::Add(const TQrm& Qrm, double Re, double Im) {
  CheckSameShape(*this, Qrm);
  if (conditionCheck_ && &Qrm == this) ERaise("Qrm = Self");
  const std::ptrdiff_t n = ElementCount();
  if (n == 0) return *this;
  if (Re == 1.0 && (Im == 0.0 || !complex_)) {
    kernels::Add(D(Qrm), D(*this), DoubleCount());
  } else if (!complex_) {
    cblas_daxpy(static_cast<int>(n), Re, D(Qrm), 1, D(*this), 1);
  } else {
    const double alpha[2] = {Re, Im};
    cblas_zaxpy(static_cast<int>(n), alpha, D(Qrm), 1, D(*this), 1);
  }
  return *this;
}

TQrm& TQrm::Sub(const TQrm& Qrm) {
  CheckSameShape(*this, Qrm);
  kernels::Sub(D(Qrm), D(*this), DoubleCount());
  return *this;
}

TQrm& TQrm::Sub(const TQrm& Qrm1, const TQrm& Qrm2) {
  if (conditionCheck_ && Qrm1.ElementCount() == 0) ERaise("Qrm1.Rows*Qrm1.Cols = 0 ");
  if (Qrm1.rows_ != Qrm2.rows_) ERaise("Qrm1.Rows <> Qrm2.Rows");
  if (Qrm1.cols_ != Qrm2.cols_) ERaise("Qrm1.Cols <> Qrm2.Cols");
  if (Qrm1.complex_ != Qrm2.complex_) ERaise("Qrm1.Complex <> Qrm2.Complex");
  if (&Qrm1 == this || &Qrm2 == this) ERaise("(Self = Qrm1) or (Self = Qrm2)");
  Size(Qrm1);
  kernels::Sub(D(Qrm1), D(Qrm2), D(*this), DoubleCount());
  return *this;
}

TQrm& TQrm::MulElem(const TQrm& Qrm) {
  if (Qrm.complex_ != complex_) ERaise("Complex <> Vec.Complex");
  if (Qrm.ElementCount() != ElementCount()) ERaise("Qrm.Rows*Qrm.Cols <> Rows*Cols");
  if (conditionCheck_ && &Qrm == this) ERaise("Qrm = Self");
  complex_ ? kernels::Mul(C(Qrm), C(*this), ElementCount())
           : kernels::Mul(D(Qrm), D(*this), ElementCount());
  return *this;
}

TQrm& TQrm::SqrElem(const TQrm& Qrm) {
  if (&Qrm == this) ERaise("Qrm = Self");
  Size(Qrm);
  complex_ ? kernels::Sqr(C(Qrm), C(*this), ElementCount())
           : kernels::Sqr(D(Qrm), D(*this), ElementCount());
  return *this;
}

TQrm& TQrm::SqrtElem() {
  complex_ ? kernels::Sqrt(C(*this), ElementCount())
           : kernels::Sqrt(D(*this), D(*this), ElementCount());
  return *this;
}

TQrm& TQrm::Scale(double Factor) {
  if (Factor != 1.0) kernels::Mul(Factor, D(*this), DoubleCount());
  return *this;
}

TQrm& TQrm::Scale(TCplx Factor) {
  if (!complex_) return Scale(Factor.re);
  if (Factor.re != 1.0 || Factor.im != 0.0) kernels::Mul(Factor, C(*this), ElementCount());
  return *this;
}

TQrm& TQrm::Sign() { return Scale(-1.0); }

TQrm& TQrm::Ln() {
  const std::ptrdiff_t n = ElementCount();
  if (n == 0) return *this;
  if (!complex_) {
    kernels::Ln(D(*this), D(*this), n);
    return *this;
  }
  // ln|z| + i·arg z as the vectors compute it, on a copy of the doubles.
  CachedVec v;
  v->SetIt(true, Doubles());
  v->Ln();
  kernels::Copy(v->Doubles().data(), D(*this), DoubleCount());
  return *this;
}

TQrm& TQrm::Offset(double Value) {
  complex_ ? kernels::Add(TCplx{Value, 0.0}, C(*this), ElementCount())
           : kernels::Add(Value, D(*this), ElementCount());
  return *this;
}

// The thresholds of TVec::Inv: complex elements use sqrt(Threshold), so that
// |z|² of an element at the threshold stays representable.
TQrm& TQrm::InvElem(double Threshold) {
  complex_ ? kernels::InvThresh(C(*this), ElementCount(), std::sqrt(Threshold))
           : kernels::InvThresh(D(*this), ElementCount(), Threshold);
  return *this;
}

}  // namespace orb
