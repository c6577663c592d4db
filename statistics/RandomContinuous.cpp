// Generators by direct transformation of uniform and normal draws:
// exponential, log-normal, normal, Rayleigh, uniform and Weibull.
#include <cmath>

#include "numeric/kernels/VectorMath.h"
#include "statistics/Random.h"
#include "statistics/RandomInternal.h"
#include "statistics/StatError.h"

namespace orb {

using namespace rnd;

void RandomExponent(double Mu, TVec& Results) {
  // The negated test also rejects a NaN Mu, and zero.
  if (!(Mu > 0)) ERaise("RandomExponent: mu <= 0!");
  CheckReal(Results, "RandomExponent : Results.Complex=true");
  Rethrow("RandomExponent", [&] {
    // Reseeds this vector's stream, so each call starts fresh from the program-wide source.
    Results.ResetRand();
    DrawU(Results);
    // U stays in [2^-52, 1 - 2^-52), so ln U is finite and negative; Mu = 2, U = 0.5 gives 1.386.
    Results.Ln().Scale(-Mu);
  });
}

void RandomLogNormal(double Mu, double Sigma, TVec& Results) {
  if (!(Sigma >= 0)) ERaise("RandomLogNormal: sigma < 0");
  CheckReal(Results, "RandomLogNormal : Results.Complex=true");
  Rethrow("RandomLogNormal", [&] {
    Results.ResetRand();
    Results.RandGauss(0, 1);
    // Sigma = 0 gives exp(Mu) in every element.
    Results.Scale(Sigma).Offset(Mu).Exp();
  });
}

void RandomNormal(double Mu, double Sigma, TVec& Results) {
  if (!(Sigma >= 0)) ERaise(NormalSigmaMessage);
  CheckReal(Results, "RandomNormal : Results.Complex=true");
  Rethrow("RandomNormal", [&] {
    Results.ResetRand();
    Results.RandGauss(Mu, Sigma);
  });
}

// The length of a pair of normal(0, B) values: B·sqrt(Z1² + Z2²).
void RandomRayleigh(double B, TVec& Results) {
  CheckReal(Results, "RandomRayleigh : Results.Complex=true");
  Rethrow("RandomRayleigh", [&] {
    // Checked inside Rethrow, so a negative or NaN B arrives behind "RandomRayleigh : ".
    if (!(B >= 0)) ERaise(NormalSigmaMessage);
    // Two sources give the two normal draws of each element.
    TDrawSource z1, z2;
    ForBlocks(Results.Values(), [&](double* r, int k) {
      const double* x = z1.Gauss(k);
      const double* y = z2.Gauss(k);
      // B = 2, x = 3, y = 4 gives 10.
      for (int i = 0; i < k; ++i) r[i] = B * std::sqrt(x[i] * x[i] + y[i] * y[i]);
    });
  });
}

void RandomUniform(double A, double B, TVec& Results) {
  // Comparisons with NaN are false, so NaN bounds pass both checks and yield NaN.
  if (A > B) ERaise("RandomUniform: a > b");
  if (IsInf(A) || IsInf(B)) ERaise("RandomUniform: a or b is infinite");
  CheckReal(Results, "RandomUniform : Results.Complex=true");
  Rethrow("RandomUniform", [&] {
    Results.ResetRand();
    Results.RandUniform(A, B);
  });
}

// -ln U is a unit exponential, so (-ln(U)/A)^(1/B) has F(x) = 1 - exp(-A x^B).
void RandomWeibull(double A, double B, TVec& Results) {
  if (!(A > 0 && B > 0)) ERaise("RandomWeibull: (a<=0) or (b<=0)");
  CheckReal(Results, "RandomWeibull : Results.Complex=true");
  Rethrow("RandomWeibull", [&] {
    Results.ResetRand();
    DrawU(Results);
    // -ln U over A is positive; U = e^-4, A = 2 gives 2.
    Results.Ln().Scale(-1 / A);
    // B = 1 leaves the exponential with rate A and skips the power; B = 2 turns 2 into 1.414.
    if (B != 1) Results.Power(1 / B);
  });
}

}  // namespace orb
