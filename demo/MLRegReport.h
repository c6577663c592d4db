// The text report of the multiple-regression wizard, built from the results
// of a TQrmMulLinReg without any widget. Every value is written with the
// wizard's number format Fmt.
#pragma once

#include <string_view>

#include "demo/WizardReport.h"

namespace orb {

class TQrm;
class TQrmMulLinReg;
class TRegResultClass;
class TRegStatsClass;

// The report sections the options page offers, all on at start.
struct TMulLinRegReportOptions {
  bool RegCoeff = true;
  bool RegStats = true;
  bool Residuals = true;
  bool DescStat = true;
  bool Corr = true;
  bool SerCorr = true;
};

// The title, then each chosen section in the fixed order: coefficients,
// residuals, basic statistics, descriptive statistics, correlation matrix,
// serial correlation. A failure (a number format that cannot be written,
// say) leaves in Report what was built before it.
void BuildMulLinRegReport(const TQrmMulLinReg& Reg, const TMulLinRegReportOptions& Options,
                          std::string_view Fmt, TWizardReport& Report);

// Coefficients with standard deviations, t values for B = 0, their two-sided
// p values and the (1 - Alpha) intervals. The p values take the residual
// degrees of freedom of the intervals: Observations minus the number of
// coefficients, with or without the constant term.
void AddCoefficientsSection(TWizardReport& Report, const TRegResultClass& Result, int Observations,
                            double Alpha, std::string_view Fmt);
void AddResidualsSection(TWizardReport& Report, const TRegResultClass& Result, const TVec& Y,
                         std::string_view Fmt);
void AddRegStatsSection(TWizardReport& Report, const TRegStatsClass& Stats, std::string_view Fmt);
void AddMulLinRegDescriptiveSection(TWizardReport& Report, const TQrm& A, const TVec& Y,
                                    std::string_view Fmt);
// The correlations of the columns of A and of Y (last).
void AddMulLinRegCorrelationSection(TWizardReport& Report, const TQrm& A, const TVec& Y,
                                    std::string_view Fmt);
// Autocorrelations of the residuals at lags 1 to min(n - 1, 10), each
// divided by the sum of squares, and the approximate Durbin-Watson value
// 2·(1 - r1).
void AddSerialCorrelationSection(TWizardReport& Report, const TVec& Residuals,
                                 std::string_view Fmt);

// FormatFloat("0.00 %", (1 - Alpha)·100): "95.00 %" for Alpha 0.05.
std::string ConfidencePercentText(double Alpha);

}  // namespace orb
