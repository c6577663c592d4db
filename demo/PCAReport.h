// The text report of the PCA wizard, built from the data and results of a
// TQrmPCA without any widget. Values are written with the wizard's number
// format Fmt, except the components and scores (kPCAMatrixFormat).
#pragma once

#include <string>
#include <string_view>

#include "demo/WizardReport.h"
#include "statistics/PCA.h"

namespace orb {

class TQrm;
class TQrmPCA;

// The format of the principal components and the z scores, whatever the
// wizard's format says.
inline constexpr std::string_view kPCAMatrixFormat = " 0.###;-0.###";

struct TPCAReportOptions {
  bool DescStat = true;
  bool CorrQrm = true;
  bool EigValues = true;
  bool PrinComp = true;
  bool ZScores = true;
  bool Barlett = true;
};

// The title, then each chosen section in the fixed order: descriptive
// statistics, correlation (or covariance) matrix, Bartlett test,
// eigenvalues, principal components, z scores. A failure leaves in Report
// what was built before it.
void BuildPCAReport(const TQrmPCA& PCA, const TPCAReportOptions& Options, std::string_view Fmt,
                    TWizardReport& Report);

// Why the last results of PCA have no meaning (a NaN or an infinity among
// them): the data hold non-finite values, a single observation, a constant
// column in correlation mode, no variance at all; "" when they are defined.
// The report then says so instead of showing tables of NAN.
std::string PCAUndefinedReason(const TQrmPCA& PCA);

void AddPCADescriptiveSection(TWizardReport& Report, const TQrm& Data, std::string_view Fmt);
// The correlation matrix (PCACorrMat) or the covariance matrix with the
// divisor n - 1 (PCACovMat) of the columns of Data, then "Ln(R) = " and the
// logarithm of its determinant.
void AddPCAMatrixSection(TWizardReport& Report, const TQrm& Data, TPCAMode Mode,
                         std::string_view Fmt);
void AddBartlettSection(TWizardReport& Report, const TQrm& Data, TPCAMode Mode,
                        std::string_view Fmt);
void AddEigenvaluesSection(TWizardReport& Report, const TVec& EigValues, const TVec& VarPercent,
                           std::string_view Fmt);
// A matrix in kPCAMatrixFormat under Heading, with one tab stop per column.
void AddPCAMatrixLines(TWizardReport& Report, std::string Heading, const TQrm& M);

}  // namespace orb
