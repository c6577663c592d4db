/*
 * Writes the multiple-regression report into a TWizardReport one section at a time. Each Add
 * function opens its own block with NewBlock, writes a heading, column titles and rows, and ends
 * with an empty line. BuildMulLinRegReport calls the chosen sections in a fixed order. All of them
 * read the component's stored results, A and Y.
 */
#include "demo/MLRegReport.h"

#include <algorithm>
#include <string>

#include "numeric/NumberText.h"
#include "numeric/Orbanum.h"
#include "numeric/Probabilities.h"
#include "statcomponents/StatTools.h"
#include "statistics/Descriptive.h"

namespace orb {

std::string ConfidencePercentText(double Alpha) { return FormatFloat("0.00 %", (1 - Alpha) * 100); }

void AddCoefficientsSection(TWizardReport& Report, const TRegResultClass& Result, int Observations,
                            double Alpha, std::string_view Fmt) {
  const TVec& B = Result.B();
  const TVec& BStdDev = Result.BStdDev();
  const TQrm& ConfInt = Result.ConfInt();
  TCached<TVec> T, P;
  // T holds B divided by BStdDev element by element: the t statistic of each coefficient against
  // zero.
  T->DivideVec(B, BStdDev);
  // The degrees of freedom are observations minus coefficients; 27 observations and 4 coefficients
  // give 23.
  StudentCDF(*T, Observations - B.Length(), *P);
  // From the CDF value, twice the smaller tail gives the two-sided p value. A CDF of 0.99 gives
  // 2·0.01 = 0.02.
  for (double& p : P->Values()) p = 2 * std::min(1 - p, p);

  const std::string pct = ConfidencePercentText(Alpha);
  // The block's count matches the seven columns of each row written below.
  Report.NewBlock(7);
  Report.Add(rlHeading, "Regression coefficients");
  Report.Add(rlColumns, "Independent\tRegression\tStandard\tT Value\tP Value\tLower\tUpper");
  // The empty field between the two tabs leaves the P Value column blank on this second heading
  // line, while "Ho: B=0" sits under T Value.
  Report.Add(rlColumns,
             "variable\tcoefficient\tdeviation\tHo: B=0\t\t" + pct + " CI" + "\t" + pct + " CI");
  for (int i = 0; i < B.Length(); ++i) {
    // Rows are named by index, so "Variable 0" is B[0].
    Report.Add(rlText, TabLine({"Variable " + std::to_string(i), FormatFloat(Fmt, B[i]),
                                FormatFloat(Fmt, BStdDev[i]), FormatFloat(Fmt, (*T)[i]),
                                FormatFloat(Fmt, (*P)[i]), FormatFloat(Fmt, ConfInt(i, 0)),
                                FormatFloat(Fmt, ConfInt(i, 1))}));
  }
  Report.AddEmptyLine();
}

void AddResidualsSection(TWizardReport& Report, const TRegResultClass& Result, const TVec& Y,
                         std::string_view Fmt) {
  Report.NewBlock(3);
  Report.Add(rlHeading, "Residuals");
  Report.Add(rlColumns, "Actual\tPredicted\tResidual");
  const TVec& YCalc = Result.YCalc();
  const TVec& Residuals = Result.Residuals();
  // Rows stop at the shortest of the three vectors, so values of Y beyond the fitted results get
  // no row.
  const int n = std::min({Y.Length(), YCalc.Length(), Residuals.Length()});
  for (int i = 0; i < n; ++i)
    Report.Add(rlText, TabLine({FormatFloat(Fmt, Y[i]), FormatFloat(Fmt, YCalc[i]),
                                FormatFloat(Fmt, Residuals[i])}));
  Report.AddEmptyLine();
}

void AddRegStatsSection(TWizardReport& Report, const TRegStatsClass& Stats, std::string_view Fmt) {
  Report.NewBlock(1, 100);
  Report.Add(rlHeading, "Basic regression statistics");
  Report.Add(rlText, "Residuals variance : \t" + FormatFloat(Fmt, Stats.ResidualVar));
  Report.Add(rlText, "R squared : \t" + FormatFloat(Fmt, Stats.R2));
  Report.Add(rlText, "Adjusted R squared :\t" + FormatFloat(Fmt, Stats.AdjustedR2));
  Report.Add(rlText, "F value : \t" + FormatFloat(Fmt, Stats.FStat));
  Report.Add(rlText, "Probability of F : \t" + FormatFloat(Fmt, Stats.Signif));
  Report.AddEmptyLine();
}

void AddMulLinRegDescriptiveSection(TWizardReport& Report, const TQrm& A, const TVec& Y,
                                    std::string_view Fmt) {
  Report.NewBlock(5);
  Report.Add(rlHeading, "Descriptive Statistics");
  Report.Add(rlColumns, "Variable\tMean\tStd.Dev.\tMin\tMax");
  TCached<TVec> column;
  // The Rows() > 0 test skips every column of an empty A, which leaves only the Y line.
  for (int i = 0; i < A.Cols() && A.Rows() > 0; ++i) {
    column->GetCol(A, i);
    Report.Add(rlText, DescriptiveLine("A column " + std::to_string(i), *column, Fmt));
  }
  Report.Add(rlText, DescriptiveLine("Y column", Y, Fmt));
  Report.AddEmptyLine();
}

void AddMulLinRegCorrelationSection(TWizardReport& Report, const TQrm& A, const TVec& Y,
                                    std::string_view Fmt) {
  TQrm M;
  // M is A with Y appended as its last column. A 27 x 3 A gives a 27 x 4 M and a 4 x 4 correlation
  // matrix.
  M.Size(A.Rows(), A.Cols() + 1, false);
  M.Copy(A, 0, 0, 0, 0, A.Rows(), A.Cols(), false);
  M.SetCol(Y, A.Cols());
  Report.NewBlock(M.Cols());
  Report.Add(rlHeading, "Correlation matrix");
  TQrm corr;
  CorrCoef(M, corr);
  std::vector<std::string> lines;
  // Each row of corr becomes one line with tab-separated values.
  corr.ValuesToStrings(lines, "\t", Fmt, kReportCplxFormat);
  AddTextLines(Report, lines);
  Report.AddEmptyLine();
}

void AddSerialCorrelationSection(TWizardReport& Report, const TVec& Residuals,
                                 std::string_view Fmt) {
  Report.NewBlock(2);
  Report.Add(rlHeading, "Serial correlation (up to 10th lag)");
  Report.Add(rlColumns, "Lag\tCorrelation");
  // Lags 0 to 10 at most, that is 11 values; 5 residuals give lags 0 to 4 only.
  const int lags = std::min(Residuals.Length(), 11);
  const double norm = Residuals.NormL2();
  TCached<TVec> r;
  r->AutoCorrNormal(Residuals, lags);
  // norm·norm is the residuals' sum of squares. If every residual is zero, 1/0 is infinite and the
  // scaled values are not finite.
  r->Scale(1 / (norm * norm));
  // Lag 0 is left out, so the rows start at lag 1.
  for (int k = 1; k < r->Length(); ++k)
    Report.Add(rlText, std::to_string(k) + "\t" + FormatFloat(Fmt, (*r)[k]));
  if (r->Length() > 1) {
    Report.AddEmptyLine();
    // For example, r1 = 0.2 gives 2·(1 - 0.2) = 1.6.
    Report.Add(rlText, "Durbin-Watson value : " + FormatFloat(Fmt, 2 * (1 - (*r)[1])));
  }
  Report.AddEmptyLine();
}

void BuildMulLinRegReport(const TQrmMulLinReg& Reg, const TMulLinRegReportOptions& Options,
                          std::string_view Fmt, TWizardReport& Report) {
  // The title comes first, so a section that throws leaves the title and the earlier sections in
  // Report.
  StartWizardReport(Report, "Multiple linear regression");
  const TRegResultClass& result = Reg.RegressResult();
  // The observation count passed on is the length of Y.
  if (Options.RegCoeff) AddCoefficientsSection(Report, result, Reg.Y().Length(), Reg.Alpha(), Fmt);
  if (Options.Residuals) AddResidualsSection(Report, result, Reg.Y(), Fmt);
  if (Options.RegStats) AddRegStatsSection(Report, Reg.RegressStatistics(), Fmt);
  if (Options.DescStat) AddMulLinRegDescriptiveSection(Report, Reg.A(), Reg.Y(), Fmt);
  if (Options.Corr) AddMulLinRegCorrelationSection(Report, Reg.A(), Reg.Y(), Fmt);
  if (Options.SerCorr) AddSerialCorrelationSection(Report, result.Residuals(), Fmt);
}

}  // namespace orb
