/*
 * Builds the demo data sets of the quality-control pages and writes them to files. The two matrix
 * makers draw normal values from a TFixedNormal with a constant seed and pass each through
 * Recorded before storing it. The two vector makers set literal counts. WriteQCDataFiles pairs
 * each file name with a lambda that builds its data in a fresh object and saves it with that
 * object's SaveToFile, and WriteDataFiles reports a failure through Error.
 */
#include "demo/QCDemoData.h"

#include "demo/DemoDataFiles.h"
#include "numeric/Orbanum.h"
#include "numeric/Qrm.h"

namespace orb {

void MakeQCXRData(TQrm& Data) {
  constexpr int kGroups = 25, kSize = 5;
  TFixedNormal normal(20240611);
  // Rows are the 25 subgroups and columns the 5 measurements of each, as the Data(i, j) loop below
  // indexes them.
  Data.Size(kGroups, kSize, false);
  for (int i = 0; i < kGroups; ++i) {
    // Zero-based rows 9 and 17 get means 55 and 45.5; every other row gets 50.
    const double mean = i == 9 ? 55.0 : i == 17 ? 45.5 : 50.0;
    // The draws come from one generator row by row, so a change in the sizes or in the loop order
    // shifts every value drawn after it.
    for (int j = 0; j < kSize; ++j) Data(i, j) = Recorded(normal.Next(mean, 2.0));
  }
  // A subgroup of the right mean whose values spread far too wide.
  const double wide[kSize] = {43.2, 57.9, 49.5, 41.8, 58.3};
  // Written after the random fill, so row 21 ends with these fixed values: mean 250.7 / 5 = 50.14,
  // range 58.3 − 41.8 = 16.5.
  for (int j = 0; j < kSize; ++j) Data(21, j) = wide[j];
  Data.SetCaption("QC_XR");
}

void MakeQCAttributeData(TVec& Counts) {
  // Twenty counts; zero-based index 10 holds the 14.
  Counts.SetIt(false, {4, 6, 3, 5, 7, 4, 2, 5, 6, 3, 14, 5, 4, 6, 3, 5, 7, 4, 5, 3});
  Counts.SetCaption("Defects per sample of 100");
}

void MakeQCParetoData(TVec& Counts) {
  Counts.SetIt(false, {18, 4, 57, 9, 31, 2, 12, 6});
  Counts.SetCaption("Defects by cause");
}

void MakeEWMAData(TQrm& Data) {
  constexpr int kGroups = 40, kSize = 5, kShiftFrom = 32;
  TFixedNormal normal(19590801);
  Data.Size(kGroups, kSize, false);
  for (int i = 0; i < kGroups; ++i) {
    // Rows 32 to 39, the last eight subgroups, take mean 10.8; rows 0 to 31 take 10.0.
    const double mean = i >= kShiftFrom ? 10.8 : 10.0;
    for (int j = 0; j < kSize; ++j) Data(i, j) = Recorded(normal.Next(mean, 0.5));
  }
  Data.SetCaption("EWMA data");
}

bool WriteQCDataFiles(const std::string& Folder, std::string& Error) {
  // Each lambda builds into its own local object, so the four files share no state and can be
  // written in any order.
  return WriteDataFiles(Folder,
                        {{kQCXRFile,
                          [](const std::string& path) {
                            TQrm m;
                            MakeQCXRData(m);
                            m.SaveToFile(path);
                          }},
                         {kQCAttributeFile,
                          [](const std::string& path) {
                            TVec v;
                            MakeQCAttributeData(v);
                            v.SaveToFile(path);
                          }},
                         {kQCParetoFile,
                          [](const std::string& path) {
                            TVec v;
                            MakeQCParetoData(v);
                            v.SaveToFile(path);
                          }},
                         {kEWMADataFile,
                          [](const std::string& path) {
                            TQrm m;
                            MakeEWMAData(m);
                            m.SaveToFile(path);
                          }}},
                        Error);
}

}  // namespace orb
