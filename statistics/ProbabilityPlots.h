// Probability plots: the points and the reference line of normal, Weibull
// and quantile-quantile plots. Stateless; the point coordinates go into
// vectors the caller passes in (sized by the routine).
//
// The plotting positions are p_i = (i + 0.5)/n (Hazen), i = 0 .. n - 1, and
// the quartiles those of Percentile (Descriptive.h), which places the order
// statistics at the same positions. The reference line runs through the
// points of the lower and the upper quartiles, from (X0, Y0) to (X1, Y1) with
// X0 and X1 the smallest and the largest plotted x; equal quartiles of the
// data give it an infinite slope.
//
// Argument checks raise their message unchanged; a failure inside is raised
// again with the routine's name and " : " in front.
#pragma once

#include "numeric/Orbanum.h"

namespace orb {

// XDraw := Data ascending (Data as it is when Sorted), YDraw[i] :=
// NormalCDFInv(p_i), the standard-normal quantiles. Raises
// "StatNormalPlot: (Data.Complex)" and "StatNormalPlot: Data.Length < 1".
void StatNormalPlot(const TVec& Data, TVec& XDraw, TVec& YDraw, double& X0, double& X1, double& Y0,
                    double& Y1, bool Sorted = false);

// XDraw := XData ascending, YDraw := YData ascending (each as it is when its
// flag says it is sorted). Raises "StatQQPlot: (XData.Complex) or
// YData.Complex", "StatQQPlot: (XData.Length <> YData.Length" and
// "StatQQPlot: XData.Length < 1".
void StatQQPlot(const TVec& XData, const TVec& YData, TVec& XDraw, TVec& YDraw, double& X0,
                double& X1, double& Y0, double& Y1, bool XSorted = false, bool YSorted = false);

// XDraw := Data ascending (the data, not their logarithms), YDraw[i] :=
// ln(ln(1/(1 - p_i))). The line is straight in ln x, through the quartile
// points (ln Q1, q1y) and (ln Q3, q3y) of the data's quartiles Q1, Q3, so it
// is meant for a logarithmic horizontal axis. Raises
// "StatWeibullPlot: (Data.Complex)" and "StatWeibullPlot: Data.Length < 1".
void StatWeibullPlot(const TVec& Data, TVec& XDraw, TVec& YDraw, double& X0, double& X1, double& Y0,
                     double& Y1, bool Sorted = false);

}  // namespace orb
