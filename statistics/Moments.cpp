// Distribution moments. Every domain test is written as the condition that
// must hold, so that a NaN parameter fails it.
#include "statistics/Moments.h"

#include <cmath>

#include "numeric/MathCore.h"

namespace orb {

namespace {

// Writes both outputs in one call, so a routine that passes its domain test sets both Mean and
// Variance together.
void SetBoth(double M, double V, double& Mean, double& Variance) {
  Mean = M;
  Variance = V;
}

// Each domain test calls this as "return SetNaN(...)", which ends the routine with both outputs
// NaN.
void SetNaN(double& Mean, double& Variance) { SetBoth(NaN, NaN, Mean, Variance); }

}  // namespace

void MVBeta(double A, double B, double& Mean, double& Variance) {
  // The negated conjunction sends a NaN parameter here, since every comparison with NaN is false.
  if (!(A > 0 && B > 0)) return SetNaN(Mean, Variance);
  const double s = A + B;
  Mean = A / s;
  // B·(A/s)/(s(s + 1)) equals AB/(s²(s + 1)); A = B = 1 gives mean 0.5 and variance 1·0.5/(2·3) =
  // 1/12.
  Variance = B * (Mean / (s * (s + 1)));
}

void MVBinom(std::int32_t N, double P, double& Mean, double& Variance) {
  if (!(P >= 0 && P <= 1 && N >= 0)) return SetNaN(Mean, Variance);
  const double n = N;
  // Example: N = 10, P = 0.3 gives mean 3 and variance 10·0.3·0.7 = 2.1.
  SetBoth(n * P, n * P * (1 - P), Mean, Variance);
}

void MVCauchy(double, double, double& Mean, double& Variance) { SetNaN(Mean, Variance); }

void MVChiSquare(std::int32_t Nu, double& Mean, double& Variance) {
  if (!(Nu > 0)) return SetNaN(Mean, Variance);
  // Gamma with shape Nu/2 and scale 2; Nu = 4 gives mean 4 and variance 8. Dividing by 2.0 keeps
  // an odd Nu from truncating.
  MVGamma(Nu / 2.0, 2.0, Mean, Variance);
}

void MVExponent(double Mu, double& Mean, double& Variance) {
  if (!(Mu > 0)) return SetNaN(Mean, Variance);
  SetBoth(Mu, Mu * Mu, Mean, Variance);
}

void MVF(std::int32_t Nu1, std::int32_t Nu2, double& Mean, double& Variance) {
  if (!(Nu1 >= 1 && Nu2 >= 1)) return SetNaN(Mean, Variance);
  const double n1 = Nu1, n2 = Nu2;
  Mean = Nu2 >= 3 ? n2 / (n2 - 2) : NaN;
  // Mean is n2/(n2 - 2) whenever Nu2 >= 5, so this equals 2·n2²(n1 + n2 - 2)/(n1(n2 - 2)²(n2 -
  // 4)).
  Variance = Nu2 >= 5 ? 2 * Mean * Mean * (n1 + n2 - 2) / (n1 * (n2 - 4)) : NaN;
}

void MVGamma(double A, double B, double& Mean, double& Variance) {
  if (!(A > 0 && B > 0)) return SetNaN(Mean, Variance);
  SetBoth(A * B, A * B * B, Mean, Variance);
}

void MVGeometric(double P, double& Mean, double& Variance) {
  if (!(P > 0 && P <= 1)) return SetNaN(Mean, Variance);
  Mean = (1 - P) / P;
  // (1 - P)/P² written as Mean/P; P = 1 gives 0 and 0.
  Variance = Mean / P;
}

// A population of one (or none) holds no spread: the variance formula would
// divide 0 by 0 there, so those populations get their exact moments.
void MVHypGeometric(std::int32_t M, std::int32_t K, std::int32_t N, double& Mean,
                    double& Variance) {
  if (!(M >= 0 && K >= 0 && N >= 0 && N <= M && K <= M)) return SetNaN(Mean, Variance);
  // With M = 1, K·N is 0 or 1 and is the exact mean; M = 0 forces K = N = 0 through the domain
  // test.
  if (M <= 1) return SetBoth(static_cast<double>(K) * N, 0.0, Mean, Variance);
  const double m = M, k = K, n = N;
  Mean = k * n / m;
  // Example: M = 10, K = 4, N = 5 gives mean 2 and variance 4·5·6·5/(100·9) = 2/3.
  Variance = k * n * (m - k) * (m - n) / (m * m * (m - 1));
}

void MVMaxwell(double A, double& Mean, double& Variance) {
  if (!(A > 0)) return SetNaN(Mean, Variance);
  const double inv = 1 / A;
  Mean = 4 * INVSQRT2PI * std::sqrt(inv);
  // The variance depends on A alone through 1/A, and the mean scales as 1/√A.
  Variance = (3 - 16 * INVTWOPI) / A;
}

void MVNegBinom(std::int32_t R, double P, double& Mean, double& Variance) {
  if (!(P >= 0 && P <= 1 && R >= 1)) return SetNaN(Mean, Variance);
  const double r = R;
  SetBoth(r * (1 - P) / P, r * (1 - P) / (P * P), Mean, Variance);
}

void MVNormal(double Mu, double Sigma, double& Mean, double& Variance) {
  if (!(Sigma > 0)) return SetNaN(Mean, Variance);
  SetBoth(Mu, Sigma * Sigma, Mean, Variance);
}

// The moments are infinite for A <= 1 (mean) and A <= 2 (variance): they do
// not exist, and NaN says so, as for the F and Student laws.
void MVPareto(double A, double B, double& Mean, double& Variance) {
  if (!(A > 0 && B > 0)) return SetNaN(Mean, Variance);
  // A = 3, B = 1 gives mean 1.5 and variance 3/(2·2·1) = 0.75.
  Mean = A > 1 ? A * B / (A - 1) : NaN;
  Variance = A > 2 ? A * B * B / ((A - 1) * (A - 1) * (A - 2)) : NaN;
}

void MVPoisson(double Lambda, double& Mean, double& Variance) {
  if (!(Lambda > 0)) return SetNaN(Mean, Variance);
  SetBoth(Lambda, Lambda, Mean, Variance);
}

void MVRayleigh(double B, double& Mean, double& Variance) {
  if (!(B > 0)) return SetNaN(Mean, Variance);
  SetBoth(B * SQRT2PI / 2, B * B * (2 - PIDIV2), Mean, Variance);
}

void MVStudent(std::int32_t Nu, double& Mean, double& Variance) {
  if (!(Nu >= 1)) return SetNaN(Mean, Variance);
  const double nu = Nu;
  // Nu = 1 passes the domain test yet has neither moment, so both come back NaN.
  Mean = Nu >= 2 ? 0.0 : NaN;
  Variance = Nu >= 3 ? nu / (nu - 2) : NaN;
}

void MVUniform(double A, double B, double& Mean, double& Variance) {
  if (!(A < B)) return SetNaN(Mean, Variance);
  SetBoth((A + B) / 2, (B - A) * (B - A) / 12, Mean, Variance);
}

void MVUniformD(std::int32_t N, double& Mean, double& Variance) {
  if (!(N >= 1)) return SetNaN(Mean, Variance);
  const double n = N;
  // N = 6 gives mean 3.5 and variance 35/12.
  SetBoth((n + 1) / 2, (n * n - 1) / 12, Mean, Variance);
}

void MVWeibull(double A, double B, double& Mean, double& Variance) {
  if (!(A > 0 && B > 0)) return SetNaN(Mean, Variance);
  Mean = Gamma(1 + 1 / B) * Power(A, -1 / B);
  // The second moment Γ(1 + 2/B)·A^(-2/B) minus the squared mean; A^(-1/B) acts as the scale in
  // this parameterisation.
  Variance = Gamma(1 + 2 / B) * Power(A, -2 / B) - Mean * Mean;
}

}  // namespace orb
