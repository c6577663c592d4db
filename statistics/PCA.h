// Principal components of a data matrix (rows are observations, columns
// variables) and the routines around them: residuals of a reduced
// reconstruction, column z-scores, Bartlett's test of how many components
// are significant, and full factorial designs. Stateless free routines;
// temporaries come from the object cache.
#pragma once

#include <array>
#include <string_view>

#include "numeric/Orbanum.h"

namespace orb {

// Which matrix the components are taken of. Any value other than PCACovMat
// counts as PCACorrMat.
enum TPCAMode : int {
  PCACorrMat,  // correlation matrix: standardised data
  PCACovMat    // covariance matrix: centred data
};
inline constexpr std::array<std::string_view, 2> TPCAModeNames = {"PCACorrMat", "PCACovMat"};
static_assert(TPCAModeNames.size() == PCACovMat + 1 && !TPCAModeNames.back().empty(),
              "TPCAModeNames: one entry for every TPCAMode");

// Components of a given covariance or correlation matrix M: its singular
// value decomposition with the reduced size, the singular values into
// EigenValues (descending) and V into PC (the directions as columns).
// VarPct, when given, receives each eigenvalue as a percentage of their sum.
// M keeps its values; its LapackInfo records the decomposition. M must be
// what it stands for: "PCA: M.Rows <> M.Cols", "PCA: M is not symmetric"
// ("... Hermitian" when complex) and "PCA: M is not positive semidefinite
// (a negative eigenvalue)" refuse it and leave the results as they were (an
// M holding NaN or an infinity is not checked: its results are NaN).
// Failures come behind "PCA : ".
void PCA(TQrm& M, TQrm& PC, TVec& EigenValues, TVec* VarPct);
// Components of raw data (rows are observations): of the covariance matrix
// (PCACovMat: the decomposition of the centred data, the squared singular
// values divided by Rows - 1) or of the correlation matrix (otherwise: the
// decomposition of CorrCoef(Data), scores from ZScore(Data)). ZScores :=
// the centred resp. standardised data times PC, one row per observation.
// Data holding NaN or an infinity give NaN in every result (as a given M
// does in the form above), the decomposition's own rule.
void PCA(const TQrm& Data, TQrm& PC, TQrm& ZScores, TVec& EigenValues, TVec* VarPct, TPCAMode Mode);

// Residuals := Data minus its reconstruction from the first NumPC components
// of the correlation matrix. The reconstruction Z·PCᴴ of the kept scores is
// multiplied back by each column's standard deviation and moved to its mean,
// so the residuals are in the data's units (NumPC = 0 leaves the centred
// data). Raises "PCAResiduals: NumPC >= Data.Cols" and
// "PCAResiduals: NumPC < 0"; failures of the computation come behind
// "PCAResiduals : ".
void PCAResiduals(const TQrm& Data, int NumPC, TQrm& Residuals);

// Result := each column of Data minus its mean, divided by its standard
// deviation (divisor n - 1, as StdCols gives it; complex columns by the root
// of the summed squared magnitudes); sized like Data, which it may be. A
// column of zero deviation gives 0 (its mean is exact, so its centred values
// are exact zeros); a single row gives NaN. Failures come behind "ZScore : ".
void ZScore(const TQrm& Data, TQrm& Result);

// Bartlett's test that the q = p - i smallest eigenvalues of the
// correlation (PCACorrMat) or covariance matrix (PCACovMat, divisor n - 1)
// of the p columns of Data are equal, for i = 0 .. p - 2: the statistic
// (n - 1 - (2p + 5)/6)·(q ln(mean of the q) - sum of their logarithms) with
// (q - 1)(q + 2)/2 degrees of freedom, n = Data.Rows. Signif := the p - 1
// significances (none for p <= 1); NumComp := the first i whose significance
// exceeds Alpha, p when there is none. Zero eigenvalues give infinite or NaN
// statistics. Raises "BarlettTest : BarlettTest: Data.Complex = True".
void BarlettTest(const TQrm& Data, int& NumComp, TVec& Signif, TPCAMode Mode, double Alpha);

// Two-level full factorial design: Design := 2^N x N real, element [r, j] =
// bit (N - 1 - j) of r (column 0 changes slowest). With MulVec, column
// N - 1 - i is multiplied by MulVec[i], so that the row sums are the subset
// sums of MulVec. N = 0 gives one row and no columns. Raises behind
// "FullFactDesign : " the texts "FullFactDesign: (N < 0) or (N > 30)" and,
// after Design has been sized and zeroed, "FullFactDesign : MulVec.Length <> n".
void FullFactDesign(int N, TQrm& Design, const TVec* MulVec);
// Multi-level full factorial design of L_j = Trunc(Levels[j]) levels per
// factor: Trunc(product of Levels) rows, column j cycling through 1..L_j with
// each level repeated L_0·...·L_(j-1) times (column 0 changes fastest); a
// factor without levels (L_j = 0) leaves no rows. Raises behind
// "FullFactDesign : " the texts "FullFactDesign: Levels.Complex = True",
// "FullFactDesign: Levels[i] < 0" (also for NaN) and
// "FullFactDesign: too many rows".
void FullFactDesign(const TVec& Levels, TQrm& Design);

}  // namespace orb
