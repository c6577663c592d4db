#include "demo/PCAReport.h"

#include <string>

#include "numeric/NumberText.h"
#include "numeric/Orbanum.h"
#include "statcomponents/StatTools.h"
#include "statistics/Descriptive.h"

namespace orb {

void AddPCADescriptiveSection(TWizardReport& Report, const TQrm& Data, std::string_view Fmt) {
  Report.NewBlock(5);
  Report.Add(rlHeading, "Descriptive Statistics");
  Report.Add(rlColumns, "Variable\tMean\tStd.Dev.\tMin\tMax");
  TCached<TVec> column;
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
  BarlettTest(Data, numComp, signif, Mode, 0.05);
  Report.Add(rlText, "Barlett test (Alpha = 0.05 ) = " + std::to_string(numComp));
  Report.NewBlock(2);
  Report.Add(rlColumns, "Variable\tSignif. probability");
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

void BuildPCAReport(const TQrmPCA& PCA, const TPCAReportOptions& Options, std::string_view Fmt,
                    TWizardReport& Report) {
  StartWizardReport(Report, "Principal Components Analysis");
  const TQrm& data = PCA.Data();
  if (Options.DescStat) AddPCADescriptiveSection(Report, data, Fmt);
  if (Options.CorrQrm) AddPCAMatrixSection(Report, data, PCA.PCAMode(), Fmt);
  if (Options.Barlett) AddBartlettSection(Report, data, PCA.PCAMode(), Fmt);
  if (Options.EigValues) AddEigenvaluesSection(Report, PCA.EigValues(), PCA.VarPercent(), Fmt);
  if (Options.PrinComp)
    AddPCAMatrixLines(Report, "Principal components (Eigenvectors)", PCA.PrinCom());
  if (Options.ZScores) AddPCAMatrixLines(Report, "Z Scores", PCA.ZScores());
}

}  // namespace orb
