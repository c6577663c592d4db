// Means and variances of nineteen distributions from their parameters, in
// the parameterisations of the densities, fits and generators of the library
// (gamma and Pareto: shape A, scale B; Weibull: F(x) = 1 - exp(-A·x^B);
// geometric and negative binomial: failures before the first / R-th success;
// hypergeometric: population M, successes K, draws N; discrete uniform on
// 1 .. N).
//
// Every routine writes both outputs and never raises. Parameters outside the
// domain (a NaN parameter fails every domain test) give NaN in both; a moment
// that does not exist gives NaN on its own. Products and quotients of integer
// parameters are formed in double, so no integer overflows.
#pragma once

#include <cstdint>

namespace orb {

void MVBeta(double A, double B, double& Mean, double& Variance);
void MVBinom(std::int32_t N, double P, double& Mean, double& Variance);
// Always NaN: the Cauchy law has neither moment.
void MVCauchy(double A, double B, double& Mean, double& Variance);
void MVChiSquare(std::int32_t Nu, double& Mean, double& Variance);
void MVExponent(double Mu, double& Mean, double& Variance);
// Mean for Nu2 >= 3, variance for Nu2 >= 5, else NaN.
void MVF(std::int32_t Nu1, std::int32_t Nu2, double& Mean, double& Variance);
void MVGamma(double A, double B, double& Mean, double& Variance);
void MVGeometric(double P, double& Mean, double& Variance);
void MVHypGeometric(std::int32_t M, std::int32_t K, std::int32_t N, double& Mean, double& Variance);
void MVMaxwell(double A, double& Mean, double& Variance);
// P = 0 is accepted and gives infinite moments.
void MVNegBinom(std::int32_t R, double P, double& Mean, double& Variance);
void MVNormal(double Mu, double Sigma, double& Mean, double& Variance);
// Shape A > 0, scale B > 0; the mean exists for A > 1, the variance for A > 2.
void MVPareto(double A, double B, double& Mean, double& Variance);
void MVPoisson(double Lambda, double& Mean, double& Variance);
void MVRayleigh(double B, double& Mean, double& Variance);
// Mean 0 for Nu >= 2, variance Nu/(Nu - 2) for Nu >= 3, else NaN.
void MVStudent(std::int32_t Nu, double& Mean, double& Variance);
void MVUniform(double A, double B, double& Mean, double& Variance);
void MVUniformD(std::int32_t N, double& Mean, double& Variance);
void MVWeibull(double A, double B, double& Mean, double& Variance);

}  // namespace orb
