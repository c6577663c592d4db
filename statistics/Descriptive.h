// Descriptive statistics of samples held in vectors and matrices: covariance
// and correlation, histograms, running sums, percentiles and the quantities
// built on them, the geometric and harmonic means, central moments, ranges and
// the deviations of rows and columns. Stateless; results go into objects the
// caller passes in, which the routines size themselves.
//
// Errors: each routine runs its computation inside Rethrow (StatError.h), so a
// failure reaches the caller as "<Routine> : <message>", one prefix per
// wrapping routine on the way out; the argument checks named at a routine
// stand before that and raise their message unchanged. Temporaries come from
// the object cache and go back also when a routine fails. `Biased` True
// divides sums of squares by n, False by n - 1.
#pragma once

#include <bit>
#include <cstdint>

#include "numeric/Orbanum.h"

namespace orb {

// The threshold of the reciprocals that the statistics routines take
// (2^-1024 + 2^-1074, about 5.56268464626801e-309).
inline constexpr double StatInvThreshold = std::bit_cast<double>(std::uint64_t{0x0004000000000001});

// ---- covariance and correlation ----

// Cov := the variance of X (real, also for complex X: the mean of |x - mean|²
// over n or n - 1). An empty X gives NaN; one value gives 0 when Biased and
// NaN (0/0) otherwise.
void Covariance(const TVec& X, double& Cov, bool Biased);
// Cov := the 2 x 2 covariance matrix of X and Y (complex when they are).
// Raises "Covariance: X.Complex <> Y.Complex" and
// "Covariance: X.Length <> Y.Length".
void Covariance(const TVec& X, const TVec& Y, TQrm& Cov, bool Biased);
// Cov := the Cols x Cols covariance matrix of the columns of X: D^T·D for real
// X, D^H·D for complex X, with D the columns about their means.
void Covariance(const TQrm& X, TQrm& Cov, bool Biased);
// Cov := the 2 x 2 covariance matrix of the elements of X and of Y, paired in
// column-major order: the shapes may differ, the element counts may not.
// Raises "Covariance: X.Complex <> Y.Complex" and
// "Covariance: X(Rows*Cols) <> X(Rows*Cols)".
void Covariance(const TQrm& X, const TQrm& Y, TQrm& Cov, bool Biased);

// Corr := the matching unbiased covariance with Corr[i, j] scaled by
// 1/sqrt(Cov[i, i]·Cov[j, j]) (formed as the product of the two reciprocal
// roots, so data of any scale stay in range). A variable without variation
// has NaN in its row and column, as the correlation with it is undefined.
void CorrCoef(const TVec& X, const TVec& Y, TQrm& Corr);
void CorrCoef(const TQrm& X, TQrm& Corr);
void CorrCoef(const TQrm& X, const TQrm& Y, TQrm& Corr);

// ---- histograms and running sums ----

// Counts (as doubles) over NumBins equal bins from Min(Data) to Max(Data);
// the maximum counts in the last bin and a value on an inner edge in the
// upper bin. Bins := the NumBins centres (BinCenters) or the NumBins + 1
// edges. Equal data (and no data) get the bins widened to lo - NumBins div 2 -
// 0.5 .. hi + Ceil(NumBins / 2) + 0.5. Raises "Histogram : Data.Complex = true"
// and "Histogram : NumBins <= 0"; data that are NaN or infinite raise
// "Histogram : Data[i] = NAN has no bin" (or INF, -INF) before anything is
// written.
void Histogram(const TVec& Data, int NumBins, TVec& Results, TVec& Bins, bool BinCenters);
// One count per bin centre in Bins (ascending; not validated): a value goes to
// the bin whose centre is nearest, a value on a midpoint to the lower bin
// (the midpoints are raised by max(|e|·EPS, EPS)); values beyond the outer
// centres go to the outer bins, infinities included. Results takes the
// length and kind of Bins. Raises "Histogram : Data.Complex = true" and
// "Histogram : Bins.Length < 1"; a NaN value raises
// "Histogram : Data[i] = NAN has no bin" before anything is written.
void Histogram(const TVec& Data, const TVec& Bins, TVec& Results);

// The histograms above as running fractions ending at exactly 1 (NaN for no
// data). The bin-count form always returns the NumBins + 1 edges in Bins, so
// Results[k] belongs to the upper edge Bins[k + 1]; BinCenters is kept for
// callers and has no effect.
void CumulativeHist(const TVec& Data, int NumBins, TVec& Results, TVec& Bins, bool BinCenters);
void CumulativeHist(const TVec& Data, const TVec& Bins, TVec& Results);

// Running sums (compensated, real or complex): of a vector in place or into
// Result, and down every column of a matrix into Result or in place. Result
// may be X.
void CumulativeSum(TVec& X);
void CumulativeSum(const TVec& X, TVec& Result);
void CumulativeSum(const TQrm& X, TQrm& Result);
void CumulativeSum(TQrm& X);

// ---- order statistics ----

// The P-quantile of real X, P a fraction in [0, 1]: the order statistics sit
// at (k - 0.5)/n and the value interpolates linearly between neighbours; P <=
// 0.5/n gives the minimum, P >= (n - 0.5)/n the maximum, no data NaN. Raises
// "Percentile: X.Complex" and "Percentile:(p<0) or (p>1)" (also for a NaN P).
double Percentile(const TVec& X, double P);
// The same quantile of values already ascending (NaN last), P in [0, 1]
// unchecked; for callers that need several quantiles of one sort.
double PercentileOfSorted(std::span<const double> s, double P);
// Percentile(X, 0.75) - Percentile(X, 0.25); 0 instead of any failure (a
// complex X, for instance).
double InterQuartile(const TVec& X);
// The mean of the values between Percentile(X, Percent/2) and
// Percentile(X, 1 - Percent/2), bounds included; Percent a fraction in
// [0, 1). No such value gives NaN. Raises "MeanTData.Complex = true" and
// "MeanT(Percent >= 100) or (Percent < 0)" (also for a NaN Percent).
double MeanT(const TVec& X, double Percent);

// ---- means, moments, ranges ----

// exp(mean of ln x): 0 when a value is 0, NaN for a negative value or no
// data. Raises "MeanGData.Complex = true".
double MeanG(const TVec& X);
// 1 / mean(1/x), the reciprocals thresholded; no data gives INF. Raises
// "MeanHData.Complex = true".
double MeanH(const TVec& X);
// The mean of (x - Mean)^Order for Order > 1; 0 for Order <= 1 without looking
// at the data. Raises "Moment : X.Complex = true".
double Moment(const TVec& X, double Mean, int Order);
// Max(X) - Min(X); NaN for no data. Raises "Range: X.Complex := true".
double Range(const TVec& X);
// Result := Max - Min of every row (column), of X's kind: a complex extreme
// in the library's complex order.
void RangeRows(const TQrm& X, TVec& Result);
void RangeCols(const TQrm& X, TVec& Result);
// Result := the standard deviation (divisor n - 1) of every row (column),
// real also for complex X (the root of the summed deviations of both parts).
void StdRows(const TQrm& X, TVec& Result);
void StdCols(const TQrm& X, TVec& Result);

}  // namespace orb
