// What the control-chart and probability-plot pages decide without a widget:
// which points get a mark, how settings typed into the pages are read, where
// a dragged tolerance limit (LSL, USL) may go, the Pareto bars and their
// percentages, and the texts of the capability results.
#pragma once

#include <QString>
#include <array>

namespace orb {

class TVec;

// ---- control charts

// The mark of control-chart point Index at Y: the index as text when Y lies
// above UCL or below LCL, else empty (a point on a limit is inside, and NaN
// limits mark nothing).
QString QCMarkText(int Index, double Y, double UCL, double LCL);

// A setting typed into a page: the text as a number, or Default when the
// text is no number.
double NumberOrDefault(const QString& Text, double Default);

// The sample size of the attribute charts typed into the page. Raises the
// host's conversion error for a text that is no integer and
// "Sample size must be at least 1" for a size below 1, which would leave
// the charts without meaning.
int AttributeSampleSize(const QString& Text);
// A P or NP chart counts defective units among the sample's: a sample size
// below the largest count (Counts as the samples' defect counts) raises
// "Sample size must be at least <count>, the largest count, for a P or NP
// chart"; it would make a fraction above 1 and limits of no number.
void CheckFractionSampleSize(int SampleSize, const TVec& Counts);

// The tolerance limits (LSL, USL) of the capability page stay two distinct lines:
// a lower line dragged to or past the upper one is put on the largest double
// below it, an upper line dragged to or past the lower one on the smallest
// double above it. A line that stays on its side is left where it is.
double LowerLimitAfterDrag(double Lower, double Upper);
double UpperLimitAfterDrag(double Lower, double Upper);

// The five result labels of the capability page, numbers formatted "0.0000".
struct TCapabilityTexts {
  QString FractionOut, Cp, CpCI, Cpk, CpkCI;
};
TCapabilityTexts CapabilityTexts(double FractionOut, double Cp, const std::array<double, 2>& CpCI,
                                 double Cpk, const std::array<double, 2>& CpkCI);

// Bars := Data sorted in descending order.
void ParetoBars(const TVec& Data, TVec& Bars);
// Cumulative := the running sums of Bars; returns the scale that turns them
// into percentages of the total, 100 / sum(Bars).
double ParetoCumulative(const TVec& Bars, TVec& Cumulative);
// The mark of a cumulative point: Y times Scale, formatted "0.00".
QString ParetoPercentMark(double Y, double Scale);

// ---- curves

// A fitted curve Y(X) drawn as a line over data whose X come in any order:
// SX := X ascending and SY := the Y of each, so that the line runs from left
// to right instead of zigzagging in the order of the observations.
void CurveInXOrder(const TVec& X, const TVec& Y, TVec& SX, TVec& SY);

// ---- probability plots

// The most points a probability page generates: every point is sorted,
// transformed and drawn on every repaint, so larger samples would freeze
// the page (and a size near the integer limit cannot even be allocated).
inline constexpr int kMaxPlotSampleSize = 1000000;

// The size reply of "Generate data": the integer it holds, or 100 when it
// holds no integer or a size the sample cannot take (below 0 or above
// kMaxPlotSampleSize). 0 is passed on, for the plot to refuse.
int PlotSampleSize(const QString& Reply);

}  // namespace orb
