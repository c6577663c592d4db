// Analysis of variance: one-way on a matrix whose columns are the groups or on
// a data vector with a group-number vector, and two-way with or without
// replications. Each returns its whole table; the significance probabilities
// come back through reference parameters.
#pragma once

#include <array>
#include <bit>

#include "numeric/Orbanum.h"

namespace orb {

// The one-way table in the order the grids show it. Degrees of freedom are
// doubles like the rest.
struct TAnova1Table {
  double SSBetween;  // sum of squares between groups
  double SSWithin;   // within groups
  double SSTotal;    // total
  double DFBetween;  // degrees of freedom between groups
  double DFWithin;   // within groups
  double DFTotal;    // DFBetween + DFWithin
  double MSBetween;  // SSBetween / DFBetween
  double MSWithin;   // SSWithin / DFWithin
  double F;          // MSBetween / MSWithin
  double FCrit;      // FCDFInv(1 - Alpha, DFBetween, DFWithin)

  // The ten values in field order.
  std::array<double, 10> Values() const { return std::bit_cast<std::array<double, 10>>(*this); }
};

// The two-way table in the order the grids show it. Without replications the
// five interaction entries are NaN.
struct TAnova2Table {
  double SSRows, SSCols, SSInteraction, SSError, SSTotal;
  double DFRows, DFCols, DFInteraction, DFError, DFTotal;
  double MSRows, MSCols, MSInteraction, MSError;
  double FRows, FCols, FInteraction;
  double FCritRows, FCritCols, FCritInteraction;  // FCDFInv(1 - Alpha, effect df, DFError)

  // The twenty values in field order.
  std::array<double, 20> Values() const { return std::bit_cast<std::array<double, 20>>(*this); }
};

// Every sum of squares below is summed directly from deviations about the
// (compensated) means, never as a difference of raw sums of squares or of two
// sums of squares, so none can come out negative and ill-conditioned data
// (many constant leading digits) keep their accuracy. A constant group, cell
// or data set gives exactly 0.
//
// F and P: a zero effect sum of squares gives F = 0 and P = 1; otherwise a zero
// error sum of squares gives F = INF and P = 0; otherwise P = 1 - FCDF(F, effect
// df, error df), evaluated as the upper tail so that small probabilities keep
// their digits. Where the effect or the error has no degrees of freedom
// (one group, no observations, one observation per group) F and P are NaN.
// Degenerate layouts give NaN or infinite entries and never raise. Alpha is
// used only for the critical F values and is not checked. A failure inside
// the computation is raised as "ANOVA1 : " or "ANOVA2 : " followed by its
// message.

// One group per column of Data (real or complex), Rows observations each: df
// between = Cols - 1, df within = (Rows - 1)·Cols.
TAnova1Table ANOVA1(const TQrm& Data, double& P, double Alpha);

// Data[i] (real or complex) belongs to the group Trunc(GroupIndex[i]). Groups
// without observations do not count: with k groups that hold observations,
// df between = k - 1 and df within = Data.Length - k. Raises
// "ANOVA1: XData.Complex <> YData.Complex" when the lengths differ and
// "ANOVA1: GroupIndex.Complex = true"; a group number that is negative, not a
// number or not below 2^31 raises "ANOVA1 : GroupIndex[i] is not a group number".
TAnova1Table ANOVA1(const TVec& Data, const TVec& GroupIndex, double& P, double Alpha);

// Data holds a = Rows / Replications row levels and b = Cols column levels;
// the Replications consecutive rows of a row level are its cells' replicates.
// Without replications (Replications = 1) the interaction serves as the error
// and PInteraction is not written. Raises "ANOVA2: Replications <= 0",
// "ANOVA2: (Data.Rows mod Replications) <> 0" and "ANOVA2: Data.Complex = true",
// in this order.
TAnova2Table ANOVA2(const TQrm& Data, double& PRows, double& PCols, double& PInteraction,
                    int Replications, double Alpha);

}  // namespace orb
