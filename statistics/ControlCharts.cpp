#include "statistics/ControlCharts.h"

#include <algorithm>
#include <cmath>

#include "numeric/Probabilities.h"
#include "numeric/kernels/ElementKernels.h"
#include "statistics/Descriptive.h"
#include "statistics/StatError.h"

namespace orb {

namespace {

// A confidence of 0 or below (or 1 and above) has no z: the quantile of the
// two-sided form would be finite and the limits swapped or collapsed, so the
// domain is checked rather than left to the quantile.
bool IsFraction(double X) { return X > 0 && X < 1; }
double TwoSidedZ(double Confidence) {
  return IsFraction(Confidence) ? NormalCDFInv(0.5 + Confidence / 2) : NaN;
}
double OneSidedZ(double Confidence) {
  return IsFraction(Confidence) ? NormalCDFInv(Confidence) : NaN;
}

void SetLimits(double CL, double H, double& UCL, double& LCL) {
  UCL = CL + H;
  LCL = CL - H;
}

// No data, or data outside the chart's domain, have no centre line and no
// limits; a chart drawn at 0 (the mean of nothing) would look like a process.
void NoChart(double& CL, double& UCL, double& LCL) { CL = UCL = LCL = NaN; }

// Counts of defectives or defects are >= 0, and defectives of one sample at
// most its size (Cap); NaN fails both.
bool CountsWithin(const TVec& Counts, double Cap) {
  for (double v : Counts.Values())
    if (!(v >= 0 && v <= Cap)) return false;
  return Counts.Length() > 0;
}

// The limits of an attribute chart, or none when the counts or the sample
// size lie outside the chart's domain.
void AttributeLimits(const TVec& Counts, double Cap, double SampleSize, double H, double& CL,
                     double& UCL, double& LCL) {
  if (!(SampleSize >= 1) || !CountsWithin(Counts, Cap)) return NoChart(CL, UCL, LCL);
  SetLimits(CL, H, UCL, LCL);
}

// Means := the row means and Devs := the row standard deviations of Data
// (either may be null): for real data one pass over the row-major storage,
// with the bits of MeanRows and StdRows, which serve the rest (complex data
// raise in the chart's own order).
void RowMoments(const TQrm& Data, TVec* Means, TVec* Devs) {
  if (Data.Complex() || Data.ElementCount() == 0) {
    if (Devs) StdRows(Data, *Devs);
    if (Means) Data.MeanRows(*Means);
    return;
  }
  const int rows = Data.Rows();
  if (Means) Means->Size(rows, false);
  if (Devs) Devs->Size(rows, false);
  kernels::RowMeansDevs(Data.Values().data(), rows, Data.Cols(), Data.Cols(),
                        Means ? Means->Values().data() : nullptr,
                        Devs ? Devs->Values().data() : nullptr);
}

// DrawVec := Counts / Divisor; returns its mean. Complex counts raise the
// vector's own "Complex = True".
double Rates(const TVec& Counts, double Divisor, TVec& DrawVec) {
  DrawVec.Copy(Counts);
  if (DrawVec.Complex()) return DrawVec.Mean();
  for (double& v : DrawVec.Values()) v /= Divisor;
  return DrawVec.Mean();
}

// A weight outside (0, 1] makes the recursion no moving average (0 never
// leaves the centre line, above 1 it overshoots and diverges from 2 on).
bool IsEwmaWeight(double Lambda) { return Lambda > 0 && Lambda <= 1; }

// DrawVec := the EWMA of the row means, started at their mean (NaN for a
// weight outside (0, 1]); returns that mean, the centre line, NaN for no
// data. Devs, when given, receives the row standard deviations, taken in the
// same pass.
double EwmaOfRowMeans(const TQrm& Data, TVec& DrawVec, double Lambda, TVec* Devs) {
  CachedVec x;
  RowMoments(Data, &*x, Devs);
  const double cl = Data.ElementCount() == 0 ? NaN : x->Mean();
  DrawVec.Size(x->Length(), false);
  const std::span<const double> xs = x->Values();
  const std::span<double> out = DrawVec.Values();
  if (!IsEwmaWeight(Lambda)) {
    std::fill(out.begin(), out.end(), NaN);
    return cl;
  }
  double z = cl;
  for (std::size_t i = 0; i < xs.size(); ++i) out[i] = z = Lambda * xs[i] + (1 - Lambda) * z;
  return cl;
}

// Whether the EWMA limits exist: data, a weight in (0, 1] and a confidence
// with a z. Subgroups of one value then give infinite limits.
bool HasEwmaLimits(const TQrm& Data, double Lambda, double Confidence) {
  return Data.ElementCount() > 0 && IsEwmaWeight(Lambda) && IsFraction(Confidence);
}

// The process deviation the EWMA limits scale, from the row standard
// deviations, with the one-sided z folded in.
double EwmaSigma(const TVec& Devs, int Cols, double Confidence) {
  return Devs.Mean() * OneSidedZ(Confidence) / C4(Cols);
}

// ln(Gamma(x + 1/2) / (Gamma(x) sqrt(x))) for x >= 20 as the difference of
// the two Stirling series, x log1p(1/2x) - 1/2 + S(x + 1/2) - S(x), with
// S(z) = sum B_2k / (2k (2k - 1) z^(2k - 1)) to seven terms (below 1e-19 at
// x = 20). Every term is small, so the result keeps its absolute accuracy
// where each log-gamma is large and their difference would lose it.
long double LnHalfStepRatio(long double x) {
  static constexpr long double kStirling[] = {
      1.0L / 12, -1.0L / 360, 1.0L / 1260, -1.0L / 1680, 1.0L / 1188, -691.0L / 360360, 1.0L / 156};
  const auto series = [](long double z) {
    const long double z2 = 1 / (z * z);
    long double sum = 0, power = 1 / z;
    for (long double c : kStirling) {
      sum += c * power;
      power *= z2;
    }
    return sum;
  };
  return x * std::log1p(1 / (2 * x)) - 0.5L + (series(x + 0.5L) - series(x));
}

}  // namespace

double C4(int N) {
  if (!(N >= 2)) return NaN;
  // c4 = Gamma(x + 1/2) / (Gamma(x) sqrt(x)) with x = (n - 1)/2.
  const long double x = (N - 1) / 2.0L;
  if (x >= 20) return static_cast<double>(std::exp(LnHalfStepRatio(x)));
  return static_cast<double>(std::exp(LnGammaExt(x + 0.5L) - LnGammaExt(x)) / std::sqrt(x));
}

// ---- variables charts

void XChart(const TQrm& Data, TVec& DrawVec, double& CL, double& UCL, double& LCL,
            double Confidence) {
  const int n = Data.Cols();
  CachedVec devs;
  RowMoments(Data, &DrawVec, &*devs);
  if (Data.ElementCount() == 0) return NoChart(CL, UCL, LCL);
  CL = DrawVec.Mean();
  const double s = devs->Mean();
  SetLimits(CL, TwoSidedZ(Confidence) * s / (std::sqrt(static_cast<double>(n)) * C4(n)), UCL, LCL);
}

void SChart(const TQrm& Data, TVec& DrawVec, double& CL, double& UCL, double& LCL,
            double Confidence) {
  RowMoments(Data, nullptr, &DrawVec);
  if (Data.ElementCount() == 0) return NoChart(CL, UCL, LCL);
  CL = DrawVec.Mean();
  const double c4 = C4(Data.Cols());
  const double z = TwoSidedZ(Confidence);
  SetLimits(CL, z * CL * std::sqrt(1 - c4 * c4) / c4, UCL, LCL);
  // The clamp is for a spread too small for a lower limit, not for a
  // confidence without a z.
  if (!(LCL >= 0) && !std::isnan(z)) LCL = 0;
}

void RChart(const TQrm& Data, TVec& DrawVec, double& CL, double& UCL, double& LCL,
            double Confidence) {
  RangeRows(Data, DrawVec);
  if (Data.ElementCount() == 0) return NoChart(CL, UCL, LCL);
  CL = DrawVec.Mean();
  const double n = Data.Cols();
  const double spread = std::sqrt(n * std::log(2.0) / (std::log(n) * (n - 1)));
  SetLimits(CL, 0.5 * TwoSidedZ(Confidence) * CL * spread, UCL, LCL);
}

// ---- attribute charts

void PChart(const TVec& Counts, int SampleSize, TVec& DrawVec, double& CL, double& UCL, double& LCL,
            double Confidence) {
  const double n = SampleSize;
  CL = Rates(Counts, n, DrawVec);
  AttributeLimits(Counts, n, n, OneSidedZ(Confidence) * std::sqrt(CL * (1 - CL) / n), CL, UCL, LCL);
}

void NPChart(const TVec& Counts, int SampleSize, TVec& DrawVec, double& CL, double& UCL,
             double& LCL, double Confidence) {
  const double n = SampleSize;
  CL = Rates(Counts, 1, DrawVec);
  const double p = CL / n;
  AttributeLimits(Counts, n, n, OneSidedZ(Confidence) * std::sqrt(n * p * (1 - p)), CL, UCL, LCL);
}

void UChart(const TVec& Counts, int SampleSize, TVec& DrawVec, double& CL, double& UCL, double& LCL,
            double Confidence) {
  const double n = SampleSize;
  CL = Rates(Counts, n, DrawVec);
  AttributeLimits(Counts, INF, n, OneSidedZ(Confidence) * std::sqrt(CL / n), CL, UCL, LCL);
}

void CChart(const TVec& Counts, TVec& DrawVec, double& CL, double& UCL, double& LCL,
            double Confidence) {
  CL = Rates(Counts, 1, DrawVec);
  AttributeLimits(Counts, INF, 1, OneSidedZ(Confidence) * std::sqrt(CL), CL, UCL, LCL);
}

// ---- EWMA

void EWMAChart(const TQrm& Data, TVec& DrawVec, double& CL, double& UCL, double& LCL, double Lambda,
               double Confidence) {
  if (Data.Complex()) ERaise("EWMAChart: (Data.Complex)");
  Rethrow("EWMAChart", [&] {
    const int n = Data.Cols();
    const bool limits = HasEwmaLimits(Data, Lambda, Confidence);
    CachedVec devs;
    CL = EwmaOfRowMeans(Data, DrawVec, Lambda, limits && n >= 2 ? &*devs : nullptr);
    if (!limits) return SetLimits(CL, NaN, UCL, LCL);
    if (n < 2) return SetLimits(CL, INF, UCL, LCL);
    const double sigma = EwmaSigma(*devs, n, Confidence);
    SetLimits(CL, std::sqrt(Lambda / ((2 - Lambda) * n)) * sigma, UCL, LCL);
  });
}

void EWMAChart(const TQrm& Data, TVec& DrawVec, double& CL, TVec& UCL, TVec& LCL, double Lambda,
               double Confidence) {
  if (Data.Complex()) ERaise("EWMAChart: (Data.Complex)");
  Rethrow("EWMAChart", [&] {
    const int n = Data.Cols();
    const bool limits = HasEwmaLimits(Data, Lambda, Confidence);
    CachedVec devs;
    CL = EwmaOfRowMeans(Data, DrawVec, Lambda, limits && n >= 2 ? &*devs : nullptr);
    const int rows = DrawVec.Length();
    UCL.Size(rows, false);
    LCL.Size(rows, false);
    const std::span<double> up = UCL.Values(), low = LCL.Values();
    if (!limits || n < 2) {
      std::fill(up.begin(), up.end(), limits ? INF : NaN);
      std::fill(low.begin(), low.end(), limits ? -INF : NaN);
      return;
    }
    const double scale = EwmaSigma(*devs, n, Confidence) / std::sqrt(static_cast<double>(n));
    const double w = Lambda / (2 - Lambda);
    for (int i = 0; i < rows; ++i) {
      const double h = std::sqrt((1 - std::pow(1 - Lambda, 2.0 * i + 2)) * w) * scale;
      up[static_cast<std::size_t>(i)] = CL + h;
      low[static_cast<std::size_t>(i)] = CL - h;
    }
  });
}

// ---- process capability

void ProcessCapability(const TVec& Data, double& P, double& Cp, double LSL, double USL, double& Cpk,
                       std::array<double, 2>& CpCI, std::array<double, 2>& CpkCI, double Alpha) {
  Cp = NaN;
  Cpk = NaN;
  const int n = Data.Length();
  const double m = Data.Mean();
  const double s = Data.StdDev(m);
  // Limits that bound no interval (NaN, LSL above USL, LSL = +INF or USL =
  // -INF) or fewer than two values (no deviation) have no capability; the
  // sum of the two tails would pass for a fraction up to 2. The intervals
  // are left alone only where a one-sided limit leaves them so anyway.
  if (!(LSL <= USL) || LSL == INF || USL == -INF || n < 2) {
    P = NaN;
    if (!std::isinf(LSL) && !std::isinf(USL)) CpCI = CpkCI = {NaN, NaN};
    return;
  }
  // The fraction above USL as the lower tail Phi((m - USL)/s), which keeps
  // its digits where 1 - Phi(USL) would cancel to nothing.
  const double above = NormalCDF(m, USL, s);
  const double below = NormalCDF(LSL, m, s);
  if (std::isinf(LSL)) {
    P = above;
    return;
  }
  if (std::isinf(USL)) {
    P = below;
    return;
  }
  P = above + below;
  Cpk = std::min(USL - m, m - LSL) / (3 * s);
  Cp = (USL - LSL) / (6 * s);
  // A significance level outside (0, 1) would give swapped or one-sided
  // quantiles that look like an interval.
  if (!IsFraction(Alpha)) {
    CpCI = CpkCI = {NaN, NaN};
    return;
  }
  const double nu = n - 1.0;
  CpCI[0] = Cp * std::sqrt(ChiSquareCDFInv(Alpha / 2, n - 1) / nu);
  CpCI[1] = Cp * std::sqrt(ChiSquareCDFInv(1 - Alpha / 2, n - 1) / nu);
  const double nd = n;
  const double u = NormalCDFInv(1 - Alpha / 2) *
                   std::sqrt(Cpk * Cpk / (2 * nd - 6) * (1 + 6 / nu) + nu / (9 * nd * nd - 1));
  CpkCI[0] = Cpk - u;
  CpkCI[1] = Cpk + u;
}

}  // namespace orb
