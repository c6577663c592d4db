// Vector forms of the distributions: checks, sizing and element loops.
#include <cmath>
#include <span>

#include "numeric/MathCore.h"
#include "numeric/Orbanum.h"
#include "numeric/ProbInternal.h"
#include "numeric/Probabilities.h"

namespace orb {

using namespace prob;

namespace {

// Res[i] = F(In[i]) after the check of the input and the sizing of Res.
template <class F>
void ElementWise(const TVec& In, TVec& Res, const char* ComplexMessage, F Rule) {
  if (In.Complex()) ERaise(ComplexMessage);
  Res.Size(In.Length(), false);
  const std::span<const double> in = In.Values();
  const std::span<double> out = Res.Values();
  for (std::size_t i = 0; i < in.size(); ++i) out[i] = Rule(in[i]);
}

// Res sized like In, then per block of the default size: Res's block holds
// In's values there, and Ops(Res, Start) works on it (Start: the block's
// offset in In). Res may be In itself.
template <class Ops>
void InBlocks(const TVec& In, TVec& Res, Ops Work) {
  Res.Size(In);
  int start = 0;
  for (TVecBlocks b(Res); !b.Done(); b.Next()) {
    const int len = Res.Length();
    if (&Res != &In) Res.Copy(In, start, 0, len);
    Work(Res, start);
    start += len;
  }
}

constexpr const char* kXComplex = " X.Complex = true ";
constexpr const char* kPComplex = " P.Complex = true ";

}  // namespace

// The laws form their shape constants once, then every element follows the
// scalar routine's rules.
void BetaPDF(const TVec& X, double A, double B, TVec& Res) {
  ElementWise(X, Res, kXComplex, BetaDensity(A, B));
}

void GammaPDF(const TVec& X, double A, double B, TVec& Res) {
  ElementWise(X, Res, kXComplex, GammaDensity(A, B));
}

void StudentCDF(const TVec& X, double Nu, TVec& Res) {
  if (!StudentKernelServes(Nu)) {
    ElementWise(X, Res, kXComplex, StudentLaw(Nu));
    return;
  }
  if (X.Complex()) ERaise(kXComplex);
  Res.Size(X.Length(), false);
  StudentCDFKernel(X.Values().data(), Res.Values().data(), X.Values().size(), Nu);
}

// The normal law runs through its double-precision kernels where the
// parameters are valid; they agree with the scalar routine to a few units of
// the last place and are several times faster.
template <class Kernel>
void NormalVector(const TVec& In, TVec& Res, const char* ComplexMessage, double Mu, double Sigma,
                  double (*Scalar)(double, double, double), Kernel Fast) {
  if (!(Sigma > 0) || !std::isfinite(Mu) || !std::isfinite(Sigma)) {
    ElementWise(In, Res, ComplexMessage, [=](double v) { return Scalar(v, Mu, Sigma); });
    return;
  }
  if (In.Complex()) ERaise(ComplexMessage);
  Res.Size(In.Length(), false);
  Fast(In.Values().data(), Res.Values().data(), In.Values().size(), Mu, Sigma);
}

void NormalCDF(const TVec& X, double Mu, double Sigma, TVec& Res) {
  NormalVector(X, Res, kXComplex, Mu, Sigma, NormalCDF, NormalCDFKernel);
}

void NormalCDFInv(const TVec& P, double Mu, double Sigma, TVec& Res) {
  NormalVector(P, Res, kPComplex, Mu, Sigma, NormalCDFInv, NormalCDFInvKernel);
}

void HypGeometricCDFInv(const TVec& P, std::int32_t M, std::int32_t K, std::int32_t N, TVec& Res) {
  ElementWise(P, Res, kPComplex, [=](double p) { return HypGeometricCDFInv(p, M, K, N); });
}

void NormalPDF(const TVec& X, double Mu, double Sigma, TVec& Res) {
  InBlocks(X, Res, [=](TVec& r, int) {
    r.Offset(-Mu).Scale(1 / Sigma).Sqr().Scale(-0.5).Exp().Scale(1 / (Sigma * SQRT2PI));
  });
}

void WeibullPDF(const TVec& X, double A, double B, TVec& Res) {
  CachedVec t;
  InBlocks(X, Res, [&](TVec& r, int) {
    // X^B from the block's X values before Res overwrites them.
    t->Copy(r);
    t->Power(B).Scale(-A).Exp();
    r.Power(B - 1).Scale(A * B).Mul(*t);
  });
}

void WeibullCDFInv(const TVec& P, double A, double B, TVec& Res) {
  // 1 - P formed as (-P) + 1, the same rounding as 1 - P.
  InBlocks(P, Res, [=](TVec& r, int) { r.Scale(-1).Offset(1).Ln().Scale(-1 / A).Power(1 / B); });
}

void FCDFInv(double P, const TVec& Nu1, const TVec& Nu2, TVec& Res) {
  if (Nu1.Complex()) ERaise(" Nu1.Complex = true ");
  if (Nu2.Complex()) ERaise(" Nu2.Complex = true ");
  if (Nu1.Length() != Nu2.Length()) ERaise("Nu1.Length <> Nu2.Length");
  // Res may be one of the inputs: the degrees of freedom are read before the
  // element is written.
  Res.Size(Nu1.Length(), false);
  const std::span<const double> n1 = Nu1.Values(), n2 = Nu2.Values();
  const std::span<double> out = Res.Values();
  for (std::size_t i = 0; i < n1.size(); ++i) {
    const double a = n1[i], b = n2[i];
    if (AnyNan(P, a, b) || a < 0 || b < 0) {
      out[i] = NaN;
    } else if (P == 1) {
      out[i] = INF;
    } else if (!(P > 0 && P < 1)) {
      out[i] = 0;
    } else if (a == 0 || b == 0) {
      out[i] = a == 0 ? 0 : INF;
    } else {
      out[i] = static_cast<double>(FCDFInvL(P, a, b));
    }
  }
}

}  // namespace orb
