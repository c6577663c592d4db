// What the minimizers share: GradStepSize, the iteration log, the
// convergence test, the line search of the gradient methods, and Brent's
// one-dimensional minimizer.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "numeric/NumberText.h"
#include "numeric/Optimization.h"

namespace orb {

double GradStepSize = 0.0;

void StartUpOptimization() { GradStepSize = Exp(Ln(std::ldexp(1.0, -52)) / 7.0) * 0.25; }

// ---------------------------------------------------------------- the iteration log

namespace {

// The host's fixed format takes at most 18 decimals.
constexpr int kMaxLogDigits = 18;
// Precision 1 of the log is raised to the host's minimum of 2.
constexpr int kLogPrecision = 2;

// The decimal exponent e of A > 0 written as 0.d1d2... x 10^e, read from its
// 18-digit expansion as the host's FloatToDecimal reads it.
int DecimalExponent(double A) {
  char buf[40];
  const auto res = std::to_chars(buf, buf + sizeof buf, A, std::chars_format::scientific, 17);
  const char* e = std::find(buf, res.ptr, 'e');
  int exponent = 0;
  std::from_chars(e + 1 + (e[1] == '+'), res.ptr, exponent);
  return exponent + 1;
}

}  // namespace

int OptLogDigits(double Tol) {
  const double d = std::fabs(Log10(Tol));
  if (IsNan(d)) return 0;
  // Round half to even, as the host's Round.
  return static_cast<int>(std::min(std::nearbyint(d), double(kMaxLogDigits)));
}

std::string OptLogValue(double X, int Digits) {
  const int digits = std::clamp(Digits, 0, kMaxLogDigits);
  if (IsNanOrInf(X) || X == 0)
    return FormatFloat(digits ? "0." + std::string(digits, '0') : "0", X);
  // One rounding, at the second significant digit or at Digits decimals,
  // whichever comes first; the digits after the second significant one are
  // zeros.
  const int e = DecimalExponent(std::fabs(X));
  if (e > kLogPrecision) return FloatToStrGeneral(X, kLogPrecision, 0);
  const int decimals = std::min(digits, kLogPrecision - e);
  std::string s = FormatFloat(decimals ? "0." + std::string(decimals, '0') : "0", X);
  const std::size_t sep = std::min(s.find(DecimalSeparator()), s.size());
  if (sep - (s[0] == '-') > std::size_t(kLogPrecision)) {
    return FloatToStrGeneral(X, kLogPrecision, 0);  // 99.7 rounds to 100
  }
  if (digits > decimals) {
    if (decimals == 0) s += DecimalSeparator();
    s.append(std::size_t(digits - decimals), '0');
  }
  return s;
}

void OptLogHeader(std::vector<std::string>* Verbose, const char* Name, const char* Header) {
  if (!Verbose) return;
  Verbose->push_back(Name);
  Verbose->push_back(Header);
}

std::string OptLogLine(int Iteration, double Value, int Digits) {
  return FormatFloat("0000", Iteration) + "      " + OptLogValue(Value, Digits);
}

// ---------------------------------------------------------------- small pieces

bool XConverged(std::span<const double> XOld, std::span<const double> XNew, double Tol) {
  for (std::size_t i = 0; i < XOld.size(); ++i) {
    const double bound = XOld[i] == 0 ? Tol : Tol * std::fabs(XOld[i]);
    if (!(std::fabs(XNew[i] - XOld[i]) < bound)) return false;
  }
  return true;
}

void StepPoint(const TVec& X0, double A, const TVec& S, TVec& X) {
  const int n = X0.Length();
  X.Size(n, false);
  const double* x0 = X0.Values().data();
  const double* s = S.Values().data();
  double* x = X.Values().data();
  for (int i = 0; i < n; ++i) x[i] = x0[i] + A * s[i];
}

double MaxAbs(std::span<const double> X) {
  double m = 0;
  for (const double v : X) {
    if (IsNan(v)) return NaN;
    m = std::max(m, std::fabs(v));
  }
  return m;
}

// ---------------------------------------------------------------- line search

namespace {

constexpr double kMaxAlpha = 32;
constexpr int kMaxSteps = 20;

struct TProbe {
  double a, f, dg;  // step, objective, slope along S
};

// A trial step in (lo, hi): the minimum of the quadratic through f_lo, the
// slope at lo and f_hi, kept at least a tenth of the interval from both ends;
// the middle where that quadratic is (numerically) not convex.
double LineSearchStep(const TProbe& lo, const TProbe& hi, int n) {
  const double d = hi.a - lo.a;
  const double c = (hi.f - lo.f) - lo.dg * d;
  if (5.0 * n * EPS * hi.a > c) return 0.5 * (lo.a + hi.a);
  double t = lo.a - lo.dg * d * d / (2.0 * c);
  t = Max(t, lo.a + 0.1 * d);
  return Min(t, hi.a - 0.1 * d);
}

}  // namespace

int LineSearch(const TOptFunction& Fun, const TOptGradProcedure& Grad, const TVec& X0,
               const TVec& S, TVec& G, double& FMin, double& Alpha, std::span<const double> Consts,
               std::span<void* const> PConsts, bool SoftSearch, double SoftC2, bool* Settled,
               bool* Unresolved) {
  const int n = X0.Length();
  if (Settled) *Settled = false;
  if (Unresolved) *Unresolved = false;
  if (S.Length() != n || G.Length() != n) ERaise("LineSearch: S.Length or G.Length <> X0.Length");
  Alpha = 0;
  int count = 0;
  const double dg0 = n > 0 ? S.DotProd(G) : NaN;
  if (!(dg0 < 0)) return count;  // no descent (or an undefined slope) along S

  CachedVec xt, gt;
  const double f0 = FMin;
  const double c1 = SoftSearch ? 0.01 : 0.0001;
  const double c2 = SoftSearch ? SoftC2 : 0.0001;
  auto probe = [&](double a) {
    StepPoint(X0, a, S, *xt);
    const double f = ObjectiveRank(Fun(xt->Values(), Consts, PConsts));
    gt->Size(n, false);
    Grad(Fun, xt->Values(), Consts, PConsts, *gt);
    if (gt->Length() != n || gt->Complex()) ERaise("Grad.Length <> Length(Pars)");
    return TProbe{a, f, gt->DotProd(S)};
  };
  TProbe lo{0.0, f0, dg0};
  auto accept = [&](const TProbe& p) {
    Alpha = p.a;
    FMin = p.f;
    G.Copy(*gt);
    lo = p;
    if (Settled) *Settled = SettledStep(p.a, p.dg, dg0);
  };
  auto next = [](double a) { return 2.5 * a > kMaxAlpha ? kMaxAlpha : 2.0 * a; };

  TProbe p = probe(std::min(1.0, kMaxAlpha));
  if (Unresolved) *Unresolved = UnresolvedStep(p.a, p.f - f0, dg0, p.dg);
  if (SoftSearch) {
    for (;;) {
      if (p.f > f0 + c1 * p.a * dg0) {
        // Sectioning between the last accepted step and the rejected one.
        TProbe hi = p;
        while (count < kMaxSteps && hi.a - lo.a > 0 &&
               (p.dg < c2 * dg0 || p.f > f0 + c1 * p.a * dg0)) {
          p = probe(LineSearchStep(lo, hi, n));
          if (p.f < f0 + c1 * p.a * dg0) {
            accept(p);
          } else {
            hi = p;
          }
          ++count;
        }
        break;
      }
      accept(p);
      if (count >= kMaxSteps || p.a >= kMaxAlpha || p.dg >= c2 * dg0) break;
      p = probe(next(p.a));
      ++count;
    }
    return count;
  }

  // Close search: expand while the objective falls and the slope stays
  // negative, then section the bracket down to an interval of c1.
  while (p.f < f0) {
    accept(p);
    if (count >= kMaxSteps || p.a >= kMaxAlpha) break;
    p = probe(next(p.a));
    ++count;
    if (p.dg >= 0) break;
  }
  if (p.a >= kMaxAlpha && p.dg <= 0) return count;
  TProbe hi = p;
  while (count < kMaxSteps && hi.a - lo.a > c1) {
    p = probe(LineSearchStep(lo, hi, n));
    // Still descending, or lower: the minimum lies beyond the probe. A probe
    // above the accepted point is never accepted, whatever its slope.
    if ((p.dg < 0 || p.f < lo.f) && p.f <= lo.f) {
      accept(p);
    } else {
      hi = p;
    }
    ++count;
  }
  return count;
}

bool SettledStep(double Alpha, double Slope, double Slope0) {
  return Alpha >= 1 && Alpha < kMaxAlpha && std::fabs(Slope) <= 0.5 * std::fabs(Slope0);
}

bool UnresolvedStep(double A, double Change, double Slope0, double Slope) {
  if (!(A > 0) || IsNanOrInf(Change) || IsNanOrInf(Slope0) || IsNanOrInf(Slope)) return false;
  const double low = A * Min(Slope0, Slope), high = A * Max(Slope0, Slope);
  return Max(Change - high, low - Change) > A * std::fabs(Slope0);
}

// ---------------------------------------------------------------- Brent

int MinBrent(const TOptFunction& Fun, std::span<const double> Consts, double Ax, double Bx,
             std::span<void* const> PConsts, double& XMin, int MaxIter, double Tol,
             std::vector<std::string>* Verbose) {
  const int digits = OptLogDigits(Tol);
  OptLogHeader(Verbose, "MinBrent", "Iteration x");
  double t[1];
  auto f = [&](double at) {
    t[0] = at;
    return Fun(std::span<const double>(t, 1), Consts, PConsts);
  };
  double a = Min(Ax, Bx), b = Max(Ax, Bx);
  const double c = (3.0 - std::sqrt(5.0)) / 2.0;  // the golden section
  double x = a + c * (b - a), w = x, v = x;
  double d = 0, e = 0;
  double fx = f(x), fw = fx, fv = fx;
  int i = 0;
  for (;;) {
    const double xm = 0.5 * (a + b);
    const double tol1 = 1.4901161194e-8 * std::fabs(x) + Tol / 3.0;
    const double tol2 = 2.0 * tol1;
    if (!(std::fabs(x - xm) > tol2 - 0.5 * (b - a)) || i > MaxIter) break;
    ++i;
    if (Verbose) Verbose->push_back(OptLogLine(i + 1, x, digits));
    bool golden = true;
    if (std::fabs(e) > tol1) {
      const double r = (x - w) * (fx - fv);
      double q = (x - v) * (fx - fw);
      double p = (x - v) * q - (x - w) * r;
      q = 2.0 * (q - r);
      if (q > 0) p = -p;
      q = std::fabs(q);
      const double etemp = e;
      e = d;
      if (std::fabs(p) < std::fabs(0.5 * q * etemp) && q * (a - x) < p && q * (b - x) > p) {
        d = p / q;
        const double u = x + d;
        if (u - a < tol2 || b - u < tol2) d = CopySign(tol1, xm - x);
        golden = false;
      }
    }
    if (golden) {
      e = x >= xm ? a - x : b - x;
      d = c * e;
    }
    const double u = std::fabs(d) >= tol1 ? x + d : x + CopySign(tol1, d);
    const double fu = f(u);
    if (fu <= fx) {
      if (u >= x) {
        a = x;
      } else {
        b = x;
      }
      v = w;
      fv = fw;
      w = x;
      fw = fx;
      x = u;
      fx = fu;
    } else {
      if (u < x) {
        a = u;
      } else {
        b = u;
      }
      if (fu <= fw || w == x) {
        v = w;
        fv = fw;
        w = u;
        fw = fu;
      } else if (fu <= fv || v == x || v == w) {
        v = u;
        fv = fu;
      }
    }
  }
  XMin = x;
  return i;
}

}  // namespace orb
