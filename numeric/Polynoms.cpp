// Least-squares polynomial fits and Horner evaluation on vectors.
#include "numeric/Polynoms.h"

#include <algorithm>

#include "numeric/SignalOps.h"

namespace orb {

void PolyEval(const TVec& X, const TVec& B, TVec& Res) {
  // Res may be X or B: read them from copies then.
  CachedVec xCopy, bCopy;
  const TVec& x = &Res == &X ? xCopy->Copy(X) : X;
  const TVec& b = &Res == &B ? bCopy->Copy(B) : B;
  const bool cplx = x.Complex() || b.Complex();
  const int n = x.Length();
  const int m = b.Length();
  Res.Size(n, cplx);
  if (m == 0) {
    Res.SetZero();
    return;
  }
  auto coef = [&](int k) { return b.Complex() ? b.CValues()[k] : TCplx{b.Values()[k], 0.0}; };
  for (int start = 0; start < n; start += DefaultBlockSize) {
    const int len = std::min(DefaultBlockSize, n - start);
    if (!cplx) {
      const double* xv = x.Values().data() + start;
      double* r = Res.Values().data() + start;
      sig::Set(b.Values()[0], r, len);
      for (int k = 1; k < m; ++k) {
        sig::Mul(xv, r, len);
        sig::Add(b.Values()[k], r, len);
      }
    } else {
      TCplx* r = Res.CValues().data() + start;
      sig::Set(coef(0), r, len);
      for (int k = 1; k < m; ++k) {
        if (x.Complex()) {
          sig::Mul(x.CValues().data() + start, r, len);
        } else {
          sig::Mul(x.Values().data() + start, r, len);  // a real factor scales both parts
        }
        sig::Add(coef(k), r, len);
      }
    }
  }
}

}  // namespace orb
