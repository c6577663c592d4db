// Element-wise arithmetic of TVec: in-place, two-operand and ranged forms on
// real, complex and mixed operands, through the kernel layer and CBLAS.
//
// Rules shared by every operation: the checks come first (length, kind and
// range checks that guard memory are made whatever ConditionCheck says);
// an empty vector is then left alone; the result is sized before it is
// written; a real operand meeting a complex one in a sum acts on the real
// parts, in a product or quotient it scales both parts.
#include <cblas.h>

#include <cmath>
#include <cstdint>

#include "numeric/Orbanum.h"
#include "numeric/kernels/ElementKernels.h"
#include "numeric/kernels/VectorMath.h"

namespace orb {

namespace {

// sqrt(5.56268464626801e-309): complex reciprocals bounded below it keep |z|²
// representable.
const double kCplxDivThreshold = std::sqrt(5.56268464626801e-309);

inline double* D(TVec& v) { return v.Doubles().data(); }
inline const double* D(const TVec& v) { return v.Doubles().data(); }
inline TCplx* C(TVec& v) { return v.CValues().data(); }
inline const TCplx* C(const TVec& v) { return v.CValues().data(); }

inline bool IsOne(TCplx z) { return z.re == 1.0 && z.im == 0.0; }

// Sum or difference of Vec into Self by complexity; lengths already agree.
void AddOrSub(TVec& self, const TVec& vec, bool subtract) {
  const int n = self.Length();
  if (self.Complex() == vec.Complex()) {
    subtract ? kernels::Sub(D(vec), D(self), self.DoubleCount())
             : kernels::Add(D(vec), D(self), self.DoubleCount());
    return;
  }
  if (!self.Complex()) self.ExtendToComplex(true);  // (x, 0), then the complex case
  if (vec.Complex()) {
    subtract ? kernels::Sub(D(vec), D(self), 2 * n) : kernels::Add(D(vec), D(self), 2 * n);
    return;
  }
  // A real Vec changes the real parts only.
  TCached<TVec> t;
  t->Size(n, true);
  kernels::RealToCplx(D(vec), nullptr, C(*t), n);
  subtract ? kernels::Sub(D(*t), D(self), 2 * n) : kernels::Add(D(*t), D(self), 2 * n);
}

// Self := Self · f element-wise, f given as doubles of f's kind.
void MulBy(TVec& self, const double* f, bool fComplex) {
  const int n = self.Length();
  if (self.Complex() == fComplex) {
    fComplex ? kernels::Mul(reinterpret_cast<const TCplx*>(f), C(self), n)
             : kernels::Mul(f, D(self), n);
  } else if (self.Complex()) {
    kernels::Mul(f, C(self), n);  // a real factor scales both parts
  } else {
    // (x, x) times (a, b) double by double: x·(a + ib).
    self.ExtendToComplex(false);
    kernels::Mul(f, D(self), 2 * n);
  }
}

// Self := Self · r for thresholded reciprocals r. Where a real reciprocal was
// bounded (|1/x| >= 1/Threshold, close to the largest double for the
// statistics routines' threshold), a product that would overflow saturates at
// the largest double: the quotient stays bounded, as the threshold intends.
void DivideBy(TVec& self, const TVec& r, double threshold) {
  const int n = self.Length();
  if (r.Complex()) {
    MulBy(self, D(r), true);
  } else if (self.Complex()) {
    TCached<TVec> both;
    both->ExtendToComplex(r, false);  // one factor per double
    kernels::MulSaturated(D(*both), D(self), 2 * n, 1.0 / threshold);
  } else {
    kernels::MulSaturated(D(r), D(self), n, 1.0 / threshold);
  }
}

void CheckSelf(bool alias, const char* msg) {
  if (alias) ERaise(msg);
}

}  // namespace

// =================================================================== in place

TVec& TVec::Add(const TVec& Vec, double Re, double Im) {
  const bool plain = Re == 1.0 && Im == 0.0;
  if (conditionCheck_ && &Vec == this) ERaise("TVec.Add: Self = Vec");
  if (Vec.length_ != length_) ERaise("Vec.Length <> Length");
  if (!plain && Vec.complex_ != complex_) ERaise("TVec.Add: Vec.Complex <> Complex");
  if (length_ == 0) return *this;
  if (plain) {
    AddOrSub(*this, Vec, false);
  } else if (!complex_) {
    cblas_daxpy(length_, Re, D(Vec), 1, D(*this), 1);
  } else {
    const double alpha[2] = {Re, Im};
    cblas_zaxpy(length_, alpha, D(Vec), 1, D(*this), 1);
  }
  return *this;
}

TVec& TVec::Sub(const TVec& Vec) {
  if (Vec.length_ != length_) ERaise("Vec.Length <> Length");
  if (conditionCheck_ && &Vec == this) ERaise("Vec = Src");
  if (length_ > 0) AddOrSub(*this, Vec, true);
  return *this;
}

TVec& TVec::Mul(const TVec& Vec) {
  if (length_ != Vec.length_) ERaise("Length <> Vec.Length");
  if (conditionCheck_ && &Vec == this) ERaise("Self = Vec");
  if (length_ > 0) MulBy(*this, D(Vec), Vec.complex_);
  return *this;
}

TVec& TVec::Divide(const TVec& Vec, double Threshold) {
  if (length_ != Vec.length_) ERaise("TVec.Divide: Length <> Vec.Length");
  if (conditionCheck_ && &Vec == this) ERaise("TVec.Divide: Self = Vec");
  if (length_ == 0) return *this;
  TCached<TVec> r;
  r->Inv(Vec, Threshold);
  DivideBy(*this, *r, Threshold);
  return *this;
}

TVec& TVec::DivideVec(const TVec& Vec) {
  if (Vec.length_ != length_) ERaise("Vec.Length <> Length");
  if (Vec.complex_ != complex_) ERaise("Vec.Complex  <> Complex");
  if (conditionCheck_ && &Vec == this) ERaise("(Self = Vec)");
  if (length_ == 0) return *this;
  if (!complex_) {
    kernels::Div(D(*this), D(Vec), D(*this), length_);
  } else {
    TCached<TVec> r;
    r->Inv(Vec, kCplxDivThreshold);
    kernels::Mul(C(*r), C(*this), length_);
  }
  return *this;
}

TVec& TVec::Inv(double Threshold) {
  if (length_ == 0) return *this;
  if (complex_) {
    kernels::InvThresh(C(*this), length_, std::sqrt(Threshold));
  } else {
    kernels::InvThresh(D(*this), length_, Threshold);
  }
  return *this;
}

TVec& TVec::Scale(double X) {
  if (X != 1.0) kernels::Mul(X, D(*this), DoubleCount());
  return *this;
}

TVec& TVec::Scale(TCplx Z) {
  if (length_ == 0) return *this;
  if (!complex_) {
    ExtendToComplex(false);  // (x, x), then each part by its factor
    kernels::ScaleParts(Z.re, Z.im, C(*this), length_);
  } else if (!IsOne(Z)) {
    kernels::Mul(Z, C(*this), length_);
  }
  return *this;
}

TVec& TVec::Sign() { return Scale(-1.0); }

TVec& TVec::Offset(double X) {
  if (complex_) {
    kernels::Add(TCplx{X, 0.0}, C(*this), length_);
  } else {
    kernels::Add(X, D(*this), length_);
  }
  return *this;
}

TVec& TVec::Offset(TCplx Z) {
  if (length_ == 0) return *this;
  if (!complex_) ExtendToComplex(true);
  kernels::Add(Z, C(*this), length_);
  return *this;
}

TVec& TVec::Sqr() {
  complex_ ? kernels::Sqr(C(*this), length_) : kernels::Sqr(D(*this), length_);
  return *this;
}

TVec& TVec::Sqrt() {
  complex_ ? kernels::Sqrt(C(*this), length_) : kernels::Sqrt(D(*this), D(*this), length_);
  return *this;
}

TVec& TVec::Exp() {
  complex_ ? kernels::Exp(C(*this), C(*this), length_) : kernels::Exp(D(*this), D(*this), length_);
  return *this;
}

TVec& TVec::Ln() {
  if (length_ == 0) return *this;
  if (!complex_) {
    kernels::Ln(D(*this), D(*this), length_);
    return *this;
  }
  // ln|z| + i·arg z
  auto [mag, phase] = TakeVecs<2>();
  CartToPolar(*mag, *phase);
  mag->Ln();
  kernels::RealToCplx(D(*mag), D(*phase), C(*this), length_);
  return *this;
}

TVec& TVec::Power(double Exponent) {
  if (length_ == 0) return *this;
  if (Exponent == 0.0) {
    complex_ ? kernels::Set(C_ONE, C(*this), length_) : kernels::Set(1.0, D(*this), length_);
    return *this;
  }
  Ln();
  Scale(Exponent);
  return Exp();
}

TVec& TVec::Trunc() {
  kernels::Trunc(D(*this), D(*this), DoubleCount());
  return *this;
}

// Real: MathCore's IntPower per element (exact for small exponents, INT_MIN
// included). Complex: binary powering in extended precision, a negative
// exponent through the reciprocal of the positive power; exponent 0 gives 1.
TVec& TVec::IntPower(int Exponent) {
  if (length_ == 0) return *this;
  if (!complex_) {
    double* x = D(*this);
    for (int i = 0; i < length_; ++i) x[i] = orb::IntPower(x[i], Exponent);
    return *this;
  }
  std::uint32_t m = Exponent < 0 ? 0u - static_cast<std::uint32_t>(Exponent)
                                 : static_cast<std::uint32_t>(Exponent);
  TCplx* z = C(*this);
  for (int i = 0; i < length_; ++i) {
    TCplx base = z[i], r = C_ONE;
    for (std::uint32_t k = m; k != 0; k >>= 1) {
      if (k & 1u) r = CMul(r, base);
      if (k > 1) base = CMul(base, base);
    }
    z[i] = Exponent < 0 ? CDiv(C_ONE, r) : r;
  }
  return *this;
}

// =================================================================== two operands

namespace {

// Self := Vec1 op Vec2 for operands of one kind, over all doubles.
template <class Kernel>
void SameKindPair(TVec& self, const TVec& Vec1, const TVec& Vec2, const char* kindMsg,
                  Kernel kernel) {
  if (Vec1.Length() != Vec2.Length()) ERaise("Vec1.Length <> Vec2.Length");
  if (Vec1.Complex() != Vec2.Complex()) ERaise(kindMsg);
  CheckSelf(&self == &Vec1 || &self == &Vec2, "(Self = Vec1) or (Self = Vec2)");
  self.Size(Vec1);
  kernel(D(Vec1), D(Vec2), D(self), self.DoubleCount());
}

}  // namespace

TVec& TVec::Add(const TVec& Vec1, const TVec& Vec2) {
  SameKindPair(*this, Vec1, Vec2, "Vec1.Complex <> Vec2.Complex",
               [](const double* a, const double* b, double* d, std::ptrdiff_t n) {
                 kernels::Add(a, b, d, n);
               });
  return *this;
}

TVec& TVec::Sub(const TVec& Vec1, const TVec& Vec2) {
  SameKindPair(*this, Vec1, Vec2, "Vec1.Complex  <> Vec2.Complex",
               [](const double* a, const double* b, double* d, std::ptrdiff_t n) {
                 kernels::Sub(a, b, d, n);
               });
  return *this;
}

TVec& TVec::Mul(const TVec& Vec1, const TVec& Vec2) {
  if (Vec1.length_ != Vec2.length_) ERaise("Vec1.Length <> Vec2.Length");
  CheckSelf(this == &Vec1 || this == &Vec2, "(Self = Vec1) or (Self = Vec2)");
  if (Vec1.complex_ == Vec2.complex_) {
    Size(Vec1);
    if (complex_) {
      kernels::Mul(C(Vec1), C(Vec2), C(*this), length_);
    } else {
      kernels::Mul(D(Vec1), D(Vec2), D(*this), length_);
    }
  } else {
    const TVec& c = Vec1.complex_ ? Vec1 : Vec2;
    const TVec& r = Vec1.complex_ ? Vec2 : Vec1;
    Copy(c);
    kernels::Mul(D(r), C(*this), length_);
  }
  return *this;
}

TVec& TVec::Divide(const TVec& Vec1, const TVec& Vec2, double Threshold) {
  if (Vec1.length_ != Vec2.length_) ERaise("Vec1.Length <> Vec2.Length");
  if (Vec1.complex_ != Vec2.complex_) ERaise("Vec1.Complex  <> Vec2.Complex");
  CheckSelf(this == &Vec1 || this == &Vec2, "(Self = Vec1) or (Self = Vec2)");
  // Self takes the reciprocals, then the numerators: the product is the same.
  TCached<TVec> r;
  r->Inv(Vec2, Threshold);
  Copy(Vec1);
  if (length_ > 0) DivideBy(*this, *r, Threshold);
  return *this;
}

TVec& TVec::DivideVec(const TVec& Num, const TVec& Den) {
  if (Num.length_ != Den.length_) ERaise("Num.Length <> Den.Length");
  if (Num.complex_ != Den.complex_) ERaise("Num.Complex  <> Den.Complex");
  if (conditionCheck_) CheckSelf(this == &Num || this == &Den, "(Self = Num) or (Self = Den)");
  if (!Num.complex_) {
    Size(Num);
    kernels::Div(D(Num), D(Den), D(*this), length_);
  } else {
    Inv(Den, kCplxDivThreshold);
    kernels::Mul(C(Num), C(*this), length_);
  }
  return *this;
}

TVec& TVec::Inv(const TVec& Vec, double Threshold) {
  Size(Vec);
  if (complex_) {
    kernels::InvThresh(C(Vec), C(*this), length_, Threshold);
  } else {
    kernels::InvThresh(D(Vec), D(*this), length_, Threshold);
  }
  return *this;
}

TVec& TVec::Ln(const TVec& Vec) {
  if (!Vec.complex_) {
    Size(Vec);
    kernels::Ln(D(Vec), D(*this), length_);
    return *this;
  }
  return Copy(Vec).Ln();
}

TVec& TVec::Sqr(const TVec& Vec) {
  Size(Vec);
  complex_ ? kernels::Sqr(C(Vec), C(*this), length_) : kernels::Sqr(D(Vec), D(*this), length_);
  return *this;
}

TVec& TVec::Power(const TVec& Vec, double Exponent) { return Copy(Vec).Power(Exponent); }

TVec& TVec::Trunc(const TVec& Vec) {
  Size(Vec);
  kernels::Trunc(D(Vec), D(*this), DoubleCount());
  return *this;
}

TVec& TVec::Abs(const TVec& Vec) {
  CheckSelf(this == &Vec, "Self = Vec");
  Size(Vec.length_, false);
  Vec.complex_ ? kernels::Mag(C(Vec), D(*this), length_) : kernels::Abs(D(Vec), D(*this), length_);
  return *this;
}

TVec& TVec::Conj(const TVec& Vec) {
  if (!Vec.complex_) return Copy(Vec);
  Size(Vec);
  kernels::Conj(C(Vec), C(*this), length_);
  return *this;
}

TVec& TVec::Mag(const TVec& Vec) {
  if (!Vec.complex_) ERaise("Complex = False");
  CheckSelf(this == &Vec, "Self = Vec");
  Size(Vec.length_, false);
  kernels::Mag(C(Vec), D(*this), length_);
  return *this;
}

TVec& TVec::RealPart(const TVec& Vec) {
  CheckSelf(this == &Vec, "Self = Vec");
  if (!Vec.complex_) return Copy(Vec);
  Size(Vec.length_, false);
  kernels::Real(C(Vec), D(*this), length_);
  return *this;
}

TVec& TVec::ImagPart(const TVec& Vec) {
  if (!Vec.complex_) ERaise("Vec.Complex = False");
  CheckSelf(this == &Vec, "Self = Vec");
  Size(Vec.length_, false);
  kernels::Imag(C(Vec), D(*this), length_);
  return *this;
}

TVec& TVec::RealToCplx(const TVec& ReVec, const TVec& ImVec) {
  if (ReVec.length_ != ImVec.length_) ERaise("ReVec.Length <> ImVec.Length");
  CheckSelf(this == &ReVec || this == &ImVec, "(Self = ReVec) or (Self = ImVec)");
  Size(ReVec.length_, true);
  kernels::RealToCplx(D(ReVec), D(ImVec), C(*this), length_);
  return *this;
}

TVec& TVec::CartToPolar(TVec& Magnitudes, TVec& Phases) {
  if (!complex_) ERaise("TVec.CartToPolar: Not complex!");
  // Sizing an output that is Self would destroy the input.
  CheckSelf(&Magnitudes == this || &Phases == this,
            "TVec.CartToPolar: (Self = Magnitudes) or (Self = Phases)");
  if (length_ == 0) return *this;
  Magnitudes.Size(length_, false);
  Phases.Size(length_, false);
  kernels::CartToPolar(C(*this), D(Magnitudes), D(Phases), length_);
  return *this;
}

TVec& TVec::Normalize(const TVec& Vec, double Offset, double Factor) {
  if (Vec.complex_) ERaise("Vec.Complex = True");
  CheckSelf(this == &Vec, "Self = Vec");
  Size(Vec);
  kernels::Normalize(D(Vec), D(*this), length_, Offset, Factor);
  return *this;
}

// (Vec - Z) / Factor, complex; a real Vec stands for (x, 0). Self may be Vec.
TVec& TVec::Normalize(const TVec& Vec, TCplx Z, double Factor) {
  if (Vec.complex_) {
    Size(Vec);  // nothing when Self is Vec
    kernels::Normalize(C(Vec), C(*this), length_, Z, Factor);
    return *this;
  }
  this == &Vec ? ExtendToComplex(true) : ExtendToComplex(Vec, true);
  kernels::Normalize(C(*this), C(*this), length_, Z, Factor);
  return *this;
}

// =================================================================== ranged

namespace {

// The ranged sum and difference: Self[Index+k] := Vec1[Vec1Index+k] op
// Vec2[Vec2Index+k], offsets in elements of Self's kind.
template <class Kernel>
void Ranged(TVec& self, const TVec& Vec1, const TVec& Vec2, int Vec1Index, int Vec2Index, int Index,
            int Len, const char* negativeMsg, const char* kindMsg, Kernel kernel) {
  if (Len < 0 || Index < 0 || Vec1Index < 0 || Vec2Index < 0) ERaise(negativeMsg);
  if (std::int64_t(Vec1Index) + Len > Vec1.Length()) ERaise("(Vec1Index + Len) > Vec1.Length");
  if (std::int64_t(Vec2Index) + Len > Vec2.Length()) ERaise("(Vec2Index + Len) > Vec2.Length");
  if (std::int64_t(Index) + Len > self.Length()) ERaise("(Index + Len) > Length");
  if (Vec1.Complex() != Vec2.Complex()) ERaise("Vec1.Complex  <> Vec2.Complex");
  if (self.Complex() != Vec2.Complex()) ERaise(kindMsg);
  if (self.ConditionCheck() && (&self == &Vec1 || &self == &Vec2))
    ERaise("(Self = Vec1) or (Self = Vec2)");
  const std::ptrdiff_t w = self.Complex() ? 2 : 1;
  kernel(D(Vec1) + Vec1Index * w, D(Vec2) + Vec2Index * w, D(self) + Index * w, Len * w);
}

}  // namespace

TVec& TVec::Add(const TVec& Vec1, const TVec& Vec2, int Vec1Index, int Vec2Index, int Index,
                int Len) {
  Ranged(*this, Vec1, Vec2, Vec1Index, Vec2Index, Index, Len,
         "(Len <= 0) or (Index < 0) or (Vec1Index < 0) or (Vec2Index < 0)",
         "Complex  <> Vec2.Complex",
         [](const double* a, const double* b, double* d, std::ptrdiff_t n) {
           kernels::Add(a, b, d, n);
         });
  return *this;
}

TVec& TVec::Sub(const TVec& Vec1, const TVec& Vec2, int Vec1Index, int Vec2Index, int Index,
                int Len) {
  Ranged(*this, Vec1, Vec2, Vec1Index, Vec2Index, Index, Len,
         "(Len <= 0) or (Index < 0) or (VecIndex < 0)", "Complex <> Vec1.Complex",
         [](const double* a, const double* b, double* d, std::ptrdiff_t n) {
           kernels::Sub(a, b, d, n);
         });
  return *this;
}

TVec& TVec::Scale(double X, int Index, int Len) {
  if (Len < 0 || Index < 0) ERaise("(Len <= 0) or (Index < 0)");
  if (std::int64_t(Index) + Len > length_) ERaise("Index+Len > Length");
  const std::ptrdiff_t w = complex_ ? 2 : 1;
  kernels::Mul(X, D(*this) + Index * w, Len * w);
  return *this;
}

TVec& TVec::Exp(int Index, int Len) {
  if (Len < 0 || Index < 0) ERaise("(Len <= 0) or (Index < 0)");
  if (std::int64_t(Index) + Len > length_) ERaise("Index + Len) > Length");
  if (complex_) {
    kernels::Exp(C(*this) + Index, C(*this) + Index, Len);
  } else {
    kernels::Exp(D(*this) + Index, D(*this) + Index, Len);
  }
  return *this;
}

}  // namespace orb
