/*
 * Builds the statistics pages' sample data from fixed-seed normal draws and writes it to files.
 * Each maker sizes its matrix or vector, fills it in a fixed draw order and sets its caption.
 * WriteStatDataFiles hands one writer per file name to WriteDataFiles.
 */
#include "demo/StatDemoData.h"

#include "demo/DemoDataFiles.h"
#include "numeric/Orbanum.h"
#include "numeric/Qrm.h"

namespace orb {

void MakeMulLinRegData(TVec& Y, TQrm& A) {
  constexpr int kRows = 40, kCols = 3;
  // All draws come in a fixed order from one seeded generator, so reordering the three column
  // draws or the noise draw changes every value after it.
  TFixedNormal normal(19861015);
  A.Size(kRows, kCols, false);
  Y.Size(kRows, false);
  for (int i = 0; i < kRows; ++i) {
    const double a0 = Recorded(normal.Next(10.0, 3.0));
    const double a1 = Recorded(normal.Next(5.0, 2.0));
    const double a2 = Recorded(normal.Next(20.0, 5.0));
    A(i, 0) = a0;
    A(i, 1) = a1;
    A(i, 2) = a2;
    // Y is built from the Recorded column values just stored, not from the raw draws, so the
    // relation holds for the A that is written.
    Y[i] = Recorded(12.0 + 1.8 * a0 - 0.9 * a1 + 0.45 * a2 + normal.Next(0.0, 1.5));
  }
  A.SetCaption("Independent variables");
  Y.SetCaption("Dependent variable");
}

void MakeANOVA1Data(TQrm& Data) {
  constexpr int kRows = 15, kGroups = 3;
  const double means[kGroups] = {20.0, 23.0, 26.0};
  TFixedNormal normal(20010911);
  Data.Size(kRows, kGroups, false);
  // Columns form the outer loop, so each group's 15 draws are consecutive, with group 0 first.
  for (int j = 0; j < kGroups; ++j)
    for (int i = 0; i < kRows; ++i) Data(i, j) = Recorded(normal.Next(means[j], 2.0));
  Data.SetCaption("One-way ANOVA data");
}

void MakePCAData(TQrm& Data) {
  constexpr int kRows = 60, kCols = 4;
  TFixedNormal normal(19690720);
  Data.Size(kRows, kCols, false);
  for (int i = 0; i < kRows; ++i) {
    // The two factors are never stored. Column 0 follows f1 only and column 3 follows f2 only,
    // while columns 1 and 2 mix both, each with noise of its own.
    const double f1 = normal.Next(0.0, 1.0);
    const double f2 = normal.Next(0.0, 1.0);
    Data(i, 0) = Recorded(50.0 + 8.0 * f1 + normal.Next(0.0, 3.0));
    Data(i, 1) = Recorded(30.0 + 5.0 * f1 + 1.5 * f2 + normal.Next(0.0, 2.0));
    Data(i, 2) = Recorded(10.0 + 2.0 * f2 + 0.5 * f1 + normal.Next(0.0, 1.0));
    Data(i, 3) = Recorded(80.0 + 6.0 * f2 + normal.Next(0.0, 3.0));
  }
  Data.SetCaption("PCA data");
}

bool WriteStatDataFiles(const std::string& Folder, std::string& Error) {
  // Y and A are made together; A is written from the pair made for Y.
  TVec y;
  TQrm a;
  MakeMulLinRegData(y, a);
  return WriteDataFiles(Folder,
                        {{kMulLinRegYFile, [&y](const std::string& path) { y.SaveToFile(path); }},
                         {kMulLinRegAFile, [&a](const std::string& path) { a.SaveToFile(path); }},
                         {kANOVA1DataFile,
                          [](const std::string& path) {
                            TQrm m;
                            MakeANOVA1Data(m);
                            m.SaveToFile(path);
                          }},
                         {kPCADataFile,
                          [](const std::string& path) {
                            TQrm m;
                            MakePCAData(m);
                            m.SaveToFile(path);
                          }}},
                        Error);
}

}  // namespace orb
