/*
 * Builds the PCA wizard's text report from a TQrmPCA. BuildPCAReport first asks PCAUndefinedReason
 * whether the results hold a NaN or an infinity, then appends the chosen sections to Report in a
 * fixed order. The sections on the input data (descriptive statistics, the correlation or
 * covariance matrix, the Bartlett test) are written whenever they are chosen. When the results are
 * undefined, the result sections are replaced by a one-line reason. Each section opens with
 * NewBlock and ends with an empty line.
 */
#include "demo/PCAReport.h"

#include <cmath>
#include <span>
#include <string>

#include "numeric/NumberText.h"
#include "numeric/Orbanum.h"
#include "statcomponents/StatTools.h"
#include "statistics/Descriptive.h"

namespace orb {

namespace {

// Scans every value without stopping early, and returns true for an empty span.
bool Finite(std::span<const double> Values) {
  bool finite = true;
  for (const double x : Values) finite &= std::isfinite(x);
  return finite;
}

// The first column of Data whose values are all equal, -1 when there is none.
int ConstantColumn(const TQrm& Data) {
  for (int j = 0; j < Data.Cols(); ++j) {
    bool constant = true;
    // Compares each row from row 1 on with row 0, so a matrix with zero or one row reports column
    // 0 as constant whenever it has a column.
    for (int i = 1; i < Data.Rows() && constant; ++i) constant = Data(i, j) == Data(0, j);
    if (constant) return j;
  }
  return -1;
}

const char* const kUndefined = "undefined: ";

}  // namespace

std::string PCAUndefinedReason(const TQrmPCA& PCA) {
  // Z scores count towards the test only for raw data, not for a given matrix.
  const bool raw = PCA.DataFormat() == DataFormatRaw;
  const bool defined = Finite(PCA.EigValues().Doubles()) && Finite(PCA.VarPercent().Doubles()) &&
                       Finite(PCA.PrinCom().Doubles()) && (!raw || Finite(PCA.ZScores().Doubles()));
  if (defined) return std::string();
  const TQrm& data = PCA.Data();
  if (!Finite(data.Doubles()))
    return raw ? "the data hold NAN or INF values" : "the given matrix holds NAN or INF values";
  if (raw && data.Rows() < 2) return "one observation has no variance";
  // Complex data skip the constant-column test and fall through to the generic cause.
  if (raw && !data.Complex()) {
    const int j = ConstantColumn(data);
    // Correlation divides by each column's deviation, so one constant column is enough to name as
    // the cause; in covariance mode the cause is given as the data having no variance.
    if (j >= 0 && PCA.PCAMode() != PCACovMat)
      return "column " + std::to_string(j) + " is constant, so its correlations are undefined";
    if (j >= 0) return "the data have no variance (every column is constant)";
  }
  // For a given matrix with finite entries, undefined results are put down to a zero trace.
  if (!raw) return "the given matrix has no variance (its trace is 0)";
  return "the decomposition gave NAN values";
}

void AddPCADescriptiveSection(TWizardReport& Report, const TQrm& Data, std::string_view Fmt) {
  Report.NewBlock(5);
  Report.Add(rlHeading, "Descriptive Statistics");
  Report.Add(rlColumns, "Variable\tMean\tStd.Dev.\tMin\tMax");
  TCached<TVec> column;
  // When Data has no rows the loop writes no lines, leaving only the heading and column titles.
  for (int i = 0; i < Data.Cols() && Data.Rows() > 0; ++i) {
    column->GetCol(Data, i);
    Report.Add(rlText, DescriptiveLine("A column " + std::to_string(i), *column, Fmt));
  }
  Report.AddEmptyLine();
}

void AddPCAMatrixSection(TWizardReport& Report, const TQrm& Data, TPCAMode Mode,
                         std::string_view Fmt) {
  Report.NewBlock(Data.Cols());
  TQrm work;
  if (Mode == PCACovMat) {
    Report.Add(rlHeading, "Covariance matrix");
    Covariance(Data, work, false);
  } else {
    Report.Add(rlHeading, "Correlation matrix");
    CorrCoef(Data, work);
  }
  std::vector<std::string> lines;
  work.ValuesToStrings(lines, "\t", Fmt, kReportCplxFormat);
  AddTextLines(Report, lines);
  Report.AddEmptyLine();
  // After the matrix was written: the determinant factorizes it in place.
  Report.Add(rlText, "Ln(R) = " + FormatFloat(Fmt, Ln(work.Det())));
  Report.AddEmptyLine();
}

void AddBartlettSection(TWizardReport& Report, const TQrm& Data, TPCAMode Mode,
                        std::string_view Fmt) {
  Report.NewBlock();
  Report.Add(rlHeading, "Barlett test for dimensionality of data");
  TVec signif;
  int numComp = 0;
  // BarlettTest fills numComp and signif at Alpha 0.05, in the same mode as the PCA.
  BarlettTest(Data, numComp, signif, Mode, 0.05);
  // The count stops at the first significance above Alpha; a NaN one before
  // it (a NaN never compares above) leaves the count undefined.
  bool decided = true;
  // Checks the significances up to and including index numComp; for example, numComp = 2 checks
  // signif[0..2], so a NaN at index 3 leaves the count decided.
  for (int i = 0; i < signif.Length() && i <= numComp; ++i) decided &= !std::isnan(signif[i]);
  Report.Add(rlText, "Barlett test (Alpha = 0.05 ) = " +
                         (decided ? std::to_string(numComp)
                                  : std::string(kUndefined) + "a significance is NAN"));
  Report.NewBlock(2);
  Report.Add(rlColumns, "Variable\tSignif. probability");
  // Every significance is listed, NaN ones included, whether or not the count was decided.
  for (int i = 0; i < signif.Length(); ++i)
    Report.Add(rlText, std::to_string(i) + "\t" + FormatFloat(Fmt, signif[i]));
  Report.AddEmptyLine();
}

void AddEigenvaluesSection(TWizardReport& Report, const TVec& EigValues, const TVec& VarPercent,
                           std::string_view Fmt) {
  Report.NewBlock(3);
  Report.Add(rlHeading, "Eigenvalues");
  Report.Add(rlColumns, "Variable\tEigenvalue\tPercentage");
  for (int i = 0; i < EigValues.Length(); ++i)
    Report.Add(rlText, TabLine({std::to_string(i), FormatFloat(Fmt, EigValues[i]),
                                i < VarPercent.Length() ? FormatFloat(Fmt, VarPercent[i])
                                                        : std::string()}));
  Report.AddEmptyLine();
}

void AddPCAMatrixLines(TWizardReport& Report, std::string Heading, const TQrm& M) {
  Report.NewBlock(M.Cols());
  Report.Add(rlHeading, std::move(Heading));
  std::vector<std::string> lines;
  M.ValuesToStrings(lines, "\t", kPCAMatrixFormat, kReportCplxFormat);
  AddTextLines(Report, lines);
  Report.AddEmptyLine();
}

void AddUndefinedSection(TWizardReport& Report, std::string Heading, const std::string& Reason) {
  Report.NewBlock();
  Report.Add(rlHeading, std::move(Heading));
  // kUndefined already ends in ": ", so the reason follows it directly.
  Report.Add(rlText, kUndefined + Reason);
  Report.AddEmptyLine();
}

void BuildPCAReport(const TQrmPCA& PCA, const TPCAReportOptions& Options, std::string_view Fmt,
                    TWizardReport& Report) {
  StartWizardReport(Report, "Principal Components Analysis");
  const TQrm& data = PCA.Data();
  // Results of no meaning are named as such with their cause, never shown as
  // tables of NAN.
  const std::string undefined = PCAUndefinedReason(PCA);
  // The summary line comes right after the title, ahead of every section.
  if (!undefined.empty()) {
    Report.Add(rlColumns, "The principal components are " + std::string(kUndefined) + undefined);
    Report.AddEmptyLine();
  }
  // These three sections use only the input data, so they are written even when the results are
  // undefined.
  if (Options.DescStat) AddPCADescriptiveSection(Report, data, Fmt);
  if (Options.CorrQrm) AddPCAMatrixSection(Report, data, PCA.PCAMode(), Fmt);
  if (Options.Barlett) AddBartlettSection(Report, data, PCA.PCAMode(), Fmt);
  const char* const eigHeading = "Eigenvalues";
  const char* const pcHeading = "Principal components (Eigenvectors)";
  const char* const zHeading = "Z Scores";
  if (!undefined.empty()) {
    // Each chosen result section still gets its heading, with the same reason beneath it.
    if (Options.EigValues) AddUndefinedSection(Report, eigHeading, undefined);
    if (Options.PrinComp) AddUndefinedSection(Report, pcHeading, undefined);
    if (Options.ZScores) AddUndefinedSection(Report, zHeading, undefined);
    return;
  }
  if (Options.EigValues) AddEigenvaluesSection(Report, PCA.EigValues(), PCA.VarPercent(), Fmt);
  if (Options.PrinComp) AddPCAMatrixLines(Report, pcHeading, PCA.PrinCom());
  if (Options.ZScores) AddPCAMatrixLines(Report, zHeading, PCA.ZScores());
}

}  // namespace orb
