// The data of the quality-control pages: subgroup measurements, defect counts
// of samples, defect counts by cause and a process with a small mean shift.
// Made from a fixed seed, so every build writes the same files.
#pragma once

#include <string>

namespace orb {

class TQrm;
class TVec;

inline constexpr const char* kQCXRFile = "QC_XR.qrm";
inline constexpr const char* kQCAttributeFile = "QC_Attribute.vec";
inline constexpr const char* kQCParetoFile = "QC_Pareto.vec";
inline constexpr const char* kEWMADataFile = "ewma_data.qrm";

// 25 subgroups of 5 measurements about 50 (standard deviation 2, to two
// decimals). Subgroup 9 runs 5 high and subgroup 17 4.5 low, beyond the X-bar
// limits; subgroup 21 spreads about four times as wide, beyond the R and S
// limits.
void MakeQCXRData(TQrm& Data);
// Defects found in 20 samples of 100 items: about 5 per sample, and 14 in
// sample 10, the one point above the upper limit of the p, np, u and c charts.
void MakeQCAttributeData(TVec& Counts);
// Defect counts of eight causes in no particular order.
void MakeQCParetoData(TVec& Counts);
// 40 subgroups of 5 measurements about 10 (standard deviation 0.5); from
// subgroup 32 on the mean runs 0.8 higher, a shift that the EWMA chart shows
// and the X-bar chart would barely see.
void MakeEWMAData(TQrm& Data);

// Writes the four files into Folder with the library's own writers. False
// with Error set when one cannot be written.
bool WriteQCDataFiles(const std::string& Folder, std::string& Error);

}  // namespace orb
