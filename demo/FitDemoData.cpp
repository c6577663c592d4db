/*
 * Generates the fixed fitting data from a seeded normal sequence and writes both files through the
 * library's SaveToFile.
 */
#include "demo/FitDemoData.h"

#include <cmath>

#include "demo/DemoDataFiles.h"
#include "numeric/Orbanum.h"

namespace orb {

void MakeFitData(TVec& X, TVec& Y) {
  constexpr int kPoints = 47;
  // The fixed seed makes every run produce the same 47 pairs.
  TFixedNormal normal(19730415);
  X.Size(kPoints, false);
  Y.Size(kPoints, false);
  for (int i = 0; i < kPoints; ++i) {
    // Step 0.25 from 0.5: i = 0 gives 0.5 and i = 46 gives 12.
    X[i] = 0.5 + 0.25 * i;
    Y[i] = Recorded(2.5 * std::exp(0.18 * X[i]) * normal.Next(1.0, 0.06));
  }
  X.SetCaption("X");
  Y.SetCaption("Y");
}

bool WriteFitDataFiles(const std::string& Folder, std::string& Error) {
  TVec x, y;
  MakeFitData(x, y);
  return WriteDataFiles(Folder,
                        {{kFitXFile, [&x](const std::string& path) { x.SaveToFile(path); }},
                         {kFitYFile, [&y](const std::string& path) { y.SaveToFile(path); }}},
                        Error);
}

}  // namespace orb
