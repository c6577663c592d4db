// Statistical process control: the centre line and control limits of the
// variables charts (X-bar, R, S), the attribute charts (p, np, u, c) and the
// EWMA chart, and process capability indices with their confidence
// intervals. Stateless; the plotted statistic goes into a vector the caller
// passes in (sized by the routine), the limits into doubles.
//
// Subgroup data are a real matrix with one subgroup per row in time order;
// n = Cols is the subgroup size. Confidence is a fraction (0.9973, not
// 99.73). The variables charts take the two-sided z2 = NormalCDFInv(0.5 +
// Confidence/2), the attribute and EWMA charts the one-sided z1 =
// NormalCDFInv(Confidence).
//
// A complex argument raises what the vector and matrix operations raise.
// Out-of-domain values give NaN, never a plausible limit: a Confidence
// outside (0, 1) has no z and gives NaN limits (the centre line stays); no
// data at all (no rows or no columns, no counts) gives NaN for CL, UCL and
// LCL; so do counts below 0 (above SampleSize for the p and np charts) and a
// SampleSize below 1, while DrawVec is still filled as described. A subgroup
// size of 1 gives NaN limits of the variables charts.
#pragma once

#include <array>

#include "numeric/Orbanum.h"
#include "numeric/Qrm.h"

namespace orb {

// The bias of the sample standard deviation of n normal values, E[s] =
// c4(n) sigma: sqrt(2/(n - 1)) Gamma(n/2) / Gamma((n - 1)/2), formed from
// the difference of the extended log-gammas so that it stays finite for any
// n (the quotient of the two gammas overflows from n = 344 on). NaN for
// n < 2.
double C4(int N);

// ---- variables charts

// DrawVec := the row means, CL := their mean; UCL, LCL = CL +- z2 s / (sqrt(n)
// c4(n)) with s the mean of the row standard deviations.
void XChart(const TQrm& Data, TVec& DrawVec, double& CL, double& UCL, double& LCL,
            double Confidence);
// DrawVec := the row standard deviations, CL := their mean s; UCL, LCL = CL
// +- z2 s sqrt(1 - c4^2) / c4, a LCL that is not >= 0 (NaN included) set to 0
// unless the Confidence or the data have no limits at all.
void SChart(const TQrm& Data, TVec& DrawVec, double& CL, double& UCL, double& LCL,
            double Confidence);
// DrawVec := the row ranges, CL := their mean R; UCL, LCL = CL +- z2 R/2
// sqrt(n ln 2 / (ln n (n - 1))), an approximation of z2 d3/d2 (within 10 %
// for n = 2 to 9) kept as the charts have always drawn it; LCL is not
// clamped at 0.
void RChart(const TQrm& Data, TVec& DrawVec, double& CL, double& UCL, double& LCL,
            double Confidence);

// ---- attribute charts: one-sided z1, LCL not clamped at 0

// DrawVec := Counts / SampleSize, CL := their mean p; h = z1 sqrt(p(1 - p) /
// SampleSize).
void PChart(const TVec& Counts, int SampleSize, TVec& DrawVec, double& CL, double& UCL, double& LCL,
            double Confidence);
// DrawVec := Counts, CL := their mean; h = z1 sqrt(SampleSize p (1 - p)) with
// p = CL / SampleSize.
void NPChart(const TVec& Counts, int SampleSize, TVec& DrawVec, double& CL, double& UCL,
             double& LCL, double Confidence);
// DrawVec := Counts / SampleSize, CL := their mean u; h = z1 sqrt(u /
// SampleSize).
void UChart(const TVec& Counts, int SampleSize, TVec& DrawVec, double& CL, double& UCL, double& LCL,
            double Confidence);
// DrawVec := Counts, CL := their mean c; h = z1 sqrt(c).
void CChart(const TVec& Counts, TVec& DrawVec, double& CL, double& UCL, double& LCL,
            double Confidence);

// ---- exponentially weighted moving average (Roberts 1959)

// DrawVec[i] := z_i = Lambda x_i + (1 - Lambda) z_(i-1), z_(-1) = CL, over the
// row means x_i; CL := their mean. With sigma = s z1 / c4(n) (s the mean of
// the row standard deviations) the asymptotic limits are CL +- sqrt(Lambda /
// ((2 - Lambda) n)) sigma. Subgroups of one value give UCL = +INF and LCL =
// -INF. A Lambda outside (0, 1] is no moving average: DrawVec is all NaN and
// so are the limits; so are they for a Confidence outside (0, 1) or no data
// (then CL is NaN too). Raises "EWMAChart: (Data.Complex)"; a failure inside
// is raised again as "EWMAChart : " and its message.
void EWMAChart(const TQrm& Data, TVec& DrawVec, double& CL, double& UCL, double& LCL, double Lambda,
               double Confidence);
// The same with the exact limits of subgroup i (0-based): CL +- sqrt((1 - (1 -
// Lambda)^(2i + 2)) Lambda / (2 - Lambda)) sigma / sqrt(n), one per row in
// UCL and LCL (every one +-INF for subgroups of one value, NaN where the
// asymptotic limits are NaN).
void EWMAChart(const TQrm& Data, TVec& DrawVec, double& CL, TVec& UCL, TVec& LCL, double Lambda,
               double Confidence);

// ---- process capability

// With m and s the mean and sample standard deviation of Data and Phi the
// normal distribution function of mean m and deviation s: an infinite LSL
// gives P = 1 - Phi(USL), an infinite USL P = Phi(LSL), and then Cp = Cpk =
// NaN and both intervals are left as they are. Otherwise P = 1 - Phi(USL) +
// Phi(LSL), Cp = (USL - LSL) / 6s, Cpk = min(USL - m, m - LSL) / 3s, CpCI =
// Cp sqrt(chi2(Alpha/2 or 1 - Alpha/2, n - 1) / (n - 1)) and CpkCI = Cpk +- z
// sqrt(Cpk^2 / (2n - 6) (1 + 6/(n - 1)) + (n - 1)/(9n^2 - 1)) with z =
// NormalCDFInv(1 - Alpha/2); that interval is infinite or NaN for n <= 3.
// Limits that bound no interval (a NaN, LSL > USL, LSL = +INF, USL = -INF)
// or fewer than two values give P = Cp = Cpk = NaN and NaN intervals (left
// as they are where a limit is infinite); an Alpha outside (0, 1) gives NaN
// intervals.
void ProcessCapability(const TVec& Data, double& P, double& Cp, double LSL, double USL, double& Cpk,
                       std::array<double, 2>& CpCI, std::array<double, 2>& CpkCI, double Alpha);

}  // namespace orb
