// Parameter grids that set the distributions of the Probabilities unit
// against Boost.Math (the reference; header-only, used by the tests and the
// bench, never by the library). Boost promotes double arguments to long double
// internally and documents errors of a few units of double's epsilon for
// these functions, far below the bounds checked here.
//
// The grid density is a parameter so that the unit test runs a small grid
// and the bench a large one over the same checks.
#pragma once

#include <algorithm>
#include <array>
#include <boost/math/distributions/beta.hpp>
#include <boost/math/distributions/binomial.hpp>
#include <boost/math/distributions/chi_squared.hpp>
#include <boost/math/distributions/fisher_f.hpp>
#include <boost/math/distributions/gamma.hpp>
#include <boost/math/distributions/hypergeometric.hpp>
#include <boost/math/distributions/negative_binomial.hpp>
#include <boost/math/distributions/normal.hpp>
#include <boost/math/distributions/poisson.hpp>
#include <boost/math/distributions/students_t.hpp>
#include <boost/math/special_functions/beta.hpp>
#include <boost/math/special_functions/erf.hpp>
#include <cmath>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "numeric/Orbanum.h"
#include "numeric/Probabilities.h"
#include "tests/support/NumericChecks.h"

namespace orb::probref {

namespace bm = boost::math;
// The references are evaluated in long double: Boost's double forms round
// intermediate arguments (a standardised x, x^2/(nu + x^2), ...) to double and
// are off by up to 1e-12 in the tails.
using LD = long double;
// Discrete quantiles as the smallest count whose distribution function reaches P.
using RoundUp =
    bm::policies::policy<bm::policies::discrete_quantile<bm::policies::integer_round_up>>;

struct Point {
  double ours;
  double ref;
  std::array<double, 4> args;
};

struct Check {
  std::string name;
  std::string args;  // names of the arguments, for messages
  double bound;      // largest relative error allowed
  std::vector<Point> points;
};

inline std::string Describe(const Check& c, const Point& p) {
  std::string s = c.name + "(";
  for (int i = 0; i < 4 && !std::isnan(p.args[i]); ++i) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%s%.17g", i ? ", " : "", p.args[i]);
    s += buf;
  }
  char buf[120];
  std::snprintf(buf, sizeof buf, ") = %.17g, Boost.Math %.17g", p.ours, p.ref);
  return s + buf;
}

// Probabilities spread evenly in logit between Lo and 1 - Lo (both included),
// so that the tails are sampled as densely as the middle.
inline std::vector<double> Probabilities(int n, double lo) {
  std::vector<double> p;
  const double t0 = std::log(lo / (1 - lo));
  for (int i = 0; i < n; ++i) {
    const double t = t0 - 2 * t0 * i / (n - 1);
    p.push_back(2 * i == n - 1 ? 0.5 : 1 / (1 + std::exp(-t)));
  }
  return p;
}

// Probabilities spread evenly in log between Lo and Hi.
inline std::vector<double> LogSpread(int n, double lo, double hi) {
  std::vector<double> p;
  for (int i = 0; i < n; ++i) p.push_back(lo * std::pow(hi / lo, i / (n - 1.0)));
  return p;
}

constexpr double kNone = NAN;

// Boost.Math gives up on a few extreme points; they are left out (NaN reference).
template <class F>
double Ref(F f) {
  try {
    return static_cast<double>(f());
  } catch (const std::exception&) {
    return NAN;
  }
}

// A raised failure counts as a NaN result (an infinite error).
template <class F>
double Safe(F f) {
  try {
    return static_cast<double>(f());
  } catch (const std::exception&) {
    return NAN;
  }
}

struct Grid {
  std::vector<double> p;        // probabilities
  double pLo, pHi;              // the range they span (for the discrete laws)
  double invLo;                 // the inverses are checked from here on
  std::vector<double> normalP;  // probabilities for the normal law and erfc
  std::vector<double> shapes;   // real shape parameters, >= 0.5
  std::vector<int> dof;         // integer degrees of freedom and counts
};

inline void SetShapes(Grid& g, int density) {
  if (density <= 12) {
    g.shapes = {0.5, 1, 2.5, 7, 30, 150, 1000};
    g.dof = {1, 2, 3, 7, 30, 200, 1000};
  } else {
    g.shapes = {0.5, 0.6, 0.8, 1, 1.3, 1.7, 2.5, 4, 7, 12, 20, 35, 60, 100, 150, 300, 600, 1000};
    g.dof = {1, 2, 3, 4, 5, 7, 10, 15, 20, 30, 50, 100, 200, 500, 1000};
  }
}

// The central range: P in [1e-3, 1 - 1e-3].
inline Grid CentralGrid(int density) {
  Grid g{Probabilities(density, 1e-3), 1e-3, 1 - 1e-3, 0, {}, {}, {}};
  g.normalP = g.p;
  SetShapes(g, density);
  return g;
}

// The lower tail: P from 1e-3 down to 1e-100, 1e-300 for the normal law. The
// Newton inverses of the beta and gamma laws step linearly far out in the
// tail and reach their cap of 100 steps before P = 1e-50 for some shapes;
// they are checked down to 1e-30.
inline Grid LowerTailGrid(int density) {
  Grid g{LogSpread(density, 1e-100, 1e-3), 1e-100, 1e-3, 1e-30, {}, {}, {}};
  g.normalP = LogSpread(density, 1e-300, 1e-3);
  SetShapes(g, density);
  return g;
}

// The upper tail: 1 - P from 1e-3 down to 1e-12.
inline Grid UpperTailGrid(int density) {
  Grid g{LogSpread(density, 1e-12, 1e-3), 1 - 1e-3, 1 - 1e-12, 0, {}, {}, {}};
  for (double& p : g.p) p = 1 - p;
  g.normalP = g.p;
  SetShapes(g, density);
  return g;
}

// Every function over the grid, with one bound for all. Distribution functions
// and densities are checked at the Boost quantiles of the grid's
// probabilities, inverses at the probabilities themselves.
inline std::vector<Check> Checks(const Grid& g, double bound = 1e-13) {
  std::vector<Check> out;
  out.reserve(32);  // add() hands out references that must stay valid
  auto add = [&](const char* name, const char* args) -> Check& {
    out.push_back(Check{name, args, bound, {}});
    return out.back();
  };

  {
    Check& pdf = add("BetaPDF", "X, A, B");
    Check& cdf = add("BetaCDF", "X, A, B");
    Check& inv = add("BetaCDFInv", "P, A, B");
    for (double a : g.shapes)
      for (double b : g.shapes) {
        bm::beta_distribution<LD> d(a, b);
        for (double p : g.p) {
          const double x = Ref([&] { return bm::quantile(d, LD(p)); });
          // x^(a-1) (1-x)^(b-1) / B(a, b) from Boost's beta function: Boost's
          // beta density is off by up to 2e-12 for large shapes (checked
          // with mpmath at BetaPDF(0.98208708531121303, 1000, 1)).
          const double dens = Ref([&] {
            return std::pow(LD(x), a - 1) * std::pow(1 - LD(x), b - 1) / bm::beta(LD(a), LD(b));
          });
          pdf.points.push_back({BetaPDF(x, a, b), dens, {x, a, b, kNone}});
          cdf.points.push_back(
              {BetaCDF(x, a, b), Ref([&] { return bm::cdf(d, LD(x)); }), {x, a, b, kNone}});
          // The median of a symmetric law is 1/2 exactly; Boost gives
          // 0.5000000000005026 for a = b = 1.7.
          const double median = a == b && p == 0.5 ? 0.5 : x;
          if (p >= g.invLo)
            inv.points.push_back(
                {Safe([&] { return BetaCDFInv(p, a, b); }), median, {p, a, b, kNone}});
        }
      }
  }
  {
    Check& pdf = add("GammaPDF", "X, A, B");
    Check& cdf = add("GammaCDF", "X, A, B");
    Check& inv = add("GammaCDFInv", "P, A, B");
    for (double a : g.shapes)
      for (double b : {0.5, 3.0}) {
        bm::gamma_distribution<LD> d(a, b);
        for (double p : g.p) {
          const double x = Ref([&] { return bm::quantile(d, LD(p)); });
          pdf.points.push_back(
              {GammaPDF(x, a, b), Ref([&] { return bm::pdf(d, LD(x)); }), {x, a, b, kNone}});
          cdf.points.push_back(
              {GammaCDF(x, a, b), Ref([&] { return bm::cdf(d, LD(x)); }), {x, a, b, kNone}});
          if (p >= g.invLo)
            inv.points.push_back({Safe([&] { return GammaCDFInv(p, a, b); }), x, {p, a, b, kNone}});
        }
      }
  }
  {
    Check& cdf = add("ChiSquareCDF", "X, Nu");
    Check& inv = add("ChiSquareCDFInv", "P, Nu");
    Check& tcdf = add("StudentCDF", "X, Nu");
    Check& tinv = add("StudentCDFInv", "P, Nu");
    for (int nu : g.dof) {
      bm::chi_squared_distribution<LD> c(nu);
      bm::students_t_distribution<LD> t(nu);
      for (double p : g.p) {
        const double x = Ref([&] { return bm::quantile(c, LD(p)); });
        cdf.points.push_back({ChiSquareCDF(x, nu),
                              Ref([&] { return bm::cdf(c, LD(x)); }),
                              {x, double(nu), kNone, kNone}});
        if (p >= g.invLo)
          inv.points.push_back(
              {Safe([&] { return ChiSquareCDFInv(p, nu); }), x, {p, double(nu), kNone, kNone}});
        const double q = Ref([&] { return bm::quantile(t, LD(p)); });
        tcdf.points.push_back({StudentCDF(q, nu),
                               Ref([&] { return bm::cdf(t, LD(q)); }),
                               {q, double(nu), kNone, kNone}});
        if (p >= g.invLo)
          tinv.points.push_back(
              {Safe([&] { return StudentCDFInv(p, nu); }), q, {p, double(nu), kNone, kNone}});
      }
    }
    // Student's t with fractional degrees of freedom.
    for (double nu : {1.5, 2.7, 12.25}) {
      bm::students_t_distribution<LD> t(nu);
      for (double p : g.p) {
        const double q = Ref([&] { return bm::quantile(t, LD(p)); });
        tcdf.points.push_back(
            {StudentCDF(q, nu), Ref([&] { return bm::cdf(t, LD(q)); }), {q, nu, kNone, kNone}});
        if (p >= g.invLo)
          tinv.points.push_back(
              {Safe([&] { return StudentCDFInv(p, nu); }), q, {p, nu, kNone, kNone}});
      }
    }
  }
  {
    Check& cdf = add("FCDF", "X, Nu1, Nu2");
    Check& inv = add("FCDFInv", "P, Nu1, Nu2");
    for (int n1 : g.dof)
      for (int n2 : g.dof) {
        bm::fisher_f_distribution<LD> d(n1, n2);
        for (double p : g.p) {
          const double x = Ref([&] { return bm::quantile(d, LD(p)); });
          // The reference from I_w(n1/2, n2/2), w = n1 x/(n2 + n1 x), or near 1
          // as 1 - I_z(n2/2, n1/2) with z = n2/(n2 + n1 x), each argument
          // formed directly: Boost's F law rounds w to 1 for x beyond 2^64
          // and loses the upper tail there (and Boost's ibetac(1/2, 1/2,
          // 2.77e-20) in long double is off by 1e-10).
          const LD n1x = LD(n1) * x, z = n2 / (n2 + n1x), w = n1x / (n2 + n1x);
          const double ref = Ref([&] {
            const LD lower = bm::ibeta(LD(n1) / 2, LD(n2) / 2, w);
            return lower < 0.5L ? lower : 1 - bm::ibeta(LD(n2) / 2, LD(n1) / 2, z);
          });
          cdf.points.push_back({FCDF(x, n1, n2), ref, {x, double(n1), double(n2), kNone}});
          if (p >= g.invLo)
            inv.points.push_back(
                {Safe([&] { return FCDFInv(p, n1, n2); }), x, {p, double(n1), double(n2), kNone}});
        }
      }
  }
  {
    Check& cdf = add("NormalCDF", "X, Mu, Sigma");
    Check& inv = add("NormalCDFInv", "P, Mu, Sigma");
    Check& vcdf = add("NormalCDF vector", "X, Mu, Sigma");
    Check& vinv = add("NormalCDFInv vector", "P, Mu, Sigma");
    for (auto [mu, sigma] : {std::pair{0.0, 1.0}, std::pair{-3.5, 0.25}, std::pair{1e3, 20.0}}) {
      bm::normal_distribution<LD> d(mu, sigma);
      // The vector forms over the same points, against the same references.
      TVec xs, ps, res;
      ps.SetIt(false, std::span<const double>(g.normalP));
      std::vector<double> x;
      for (double p : g.normalP) x.push_back(Ref([&] { return bm::quantile(d, LD(p)); }));
      xs.SetIt(false, std::span<const double>(x));
      NormalCDF(xs, mu, sigma, res);
      for (std::size_t i = 0; i < x.size(); ++i)
        vcdf.points.push_back(
            {res[i], Ref([&] { return bm::cdf(d, LD(x[i])); }), {x[i], mu, sigma, kNone}});
      NormalCDFInv(ps, mu, sigma, res);
      for (std::size_t i = 0; i < x.size(); ++i)
        vinv.points.push_back({res[i], x[i], {g.normalP[i], mu, sigma, kNone}});
      for (double p : g.normalP) {
        const double x = Ref([&] { return bm::quantile(d, LD(p)); });
        cdf.points.push_back({NormalCDF(x, mu, sigma),
                              Ref([&] { return bm::cdf(d, LD(x)); }),
                              {x, mu, sigma, kNone}});
        inv.points.push_back(
            {Safe([&] { return NormalCDFInv(p, mu, sigma); }), x, {p, mu, sigma, kNone}});
      }
    }
  }
  {
    Check& cdf = add("BinomCDF", "X, N, P");
    for (int n : g.dof)
      for (double pr : {0.01, 0.2, 0.5, 0.9}) {
        bm::binomial_distribution<LD> d(n, pr);
        for (int k = 0; k < n; k += std::max(1, n / 12)) {
          const double ref = Ref([&] { return bm::cdf(d, LD(k)); });
          if (ref < g.pLo || ref > g.pHi) continue;
          cdf.points.push_back({BinomCDF(k, n, pr), ref, {double(k), double(n), pr, kNone}});
        }
      }
  }
  {
    Check& pdf = add("HypGeometricPDF", "X, M, K, N");
    for (int m : {10, 50, 400, 3000})
      for (int k : {m / 10, m / 3, m / 2})
        for (int n : {m / 5, m / 2, (9 * m) / 10}) {
          bm::hypergeometric_distribution<LD> d(k, n, m);
          for (int x = std::max(0, n + k - m); x <= std::min(n, k);
               x += std::max(1, std::min(n, k) / 10)) {
            const double ref = Ref([&] { return bm::pdf(d, LD(x)); });
            if (ref < g.pLo || ref > g.pHi) continue;
            pdf.points.push_back(
                {HypGeometricPDF(x, m, k, n), ref, {double(x), double(m), double(k), double(n)}});
          }
        }
  }
  {
    Check& erf = add("Erf", "X");
    Check& erfc = add("Erfc", "X");
    Check& erfinv = add("ErfInv", "Y");
    for (double p : g.normalP) {
      // x with erfc(x) = 2p, and y = erf(x) where it is still below 1.
      const double x = Ref([&] { return bm::erfc_inv(2 * LD(p)); });
      if (!std::isfinite(x)) continue;
      erf.points.push_back(
          {double(Erf(x)), Ref([&] { return bm::erf(LD(x)); }), {x, kNone, kNone, kNone}});
      erfc.points.push_back(
          {double(Erfc(x)), Ref([&] { return bm::erfc(LD(x)); }), {x, kNone, kNone, kNone}});
      const double y = 2 * p - 1;
      if (std::fabs(y) < 1)
        erfinv.points.push_back({Safe([&] { return double(ErfInv(y)); }),
                                 Ref([&] { return bm::erf_inv(LD(y)); }),
                                 {y, kNone, kNone, kNone}});
    }
  }
  {
    // Discrete quantiles are counts: they must agree exactly.
    Check& pois = add("PoissonCDFInv", "P, Lambda");
    Check& nb = add("NegBinomCDFInv", "P, R, Prob");
    pois.bound = nb.bound = 0;
    for (double lambda : {0.05, 0.7, 3.0, 12.5, 99.0, 2500.0}) {
      bm::poisson_distribution<LD, RoundUp> d(lambda);
      for (double p : g.p)
        pois.points.push_back({Safe([&] { return PoissonCDFInv(p, lambda); }),
                               Ref([&] { return bm::quantile(d, LD(p)); }),
                               {p, lambda, kNone, kNone}});
    }
    for (int r : {1, 3, 20, 400})
      for (double pr : {0.02, 0.3, 0.85}) {
        bm::negative_binomial_distribution<LD, RoundUp> d(r, pr);
        for (double p : g.p)
          nb.points.push_back({Safe([&] { return NegBinomCDFInv(p, r, pr); }),
                               Ref([&] { return bm::quantile(d, LD(p)); }),
                               {p, double(r), pr, kNone}});
      }
  }
  for (Check& c : out) std::erase_if(c.points, [](const Point& p) { return std::isnan(p.ref); });
  // A density has no values near 1 to check in the upper tail.
  std::erase_if(out, [](const Check& c) { return c.points.empty(); });
  return out;
}

}  // namespace orb::probref
