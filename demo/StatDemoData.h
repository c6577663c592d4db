// The data of the statistics-component pages: a multiple regression, three
// groups for a one-way analysis of variance and four correlated variables
// for principal components. Made from fixed seeds, so every build writes the
// same files.
#pragma once

#include <string>

namespace orb {

class TQrm;
class TVec;

inline constexpr const char* kMulLinRegYFile = "MulLinReg_Y.vec";
inline constexpr const char* kMulLinRegAFile = "MulLinReg_A.qrm";
inline constexpr const char* kANOVA1DataFile = "ANOVA1_Data.qrm";
inline constexpr const char* kPCADataFile = "PCA_Data.qrm";

// 40 observations of three independent variables with little correlation
// between them (A, one per column) and
//   Y = 12 + 1.8·A0 - 0.9·A1 + 0.45·A2 + e, e ~ N(0, 1.5²),
// all to two decimals.
void MakeMulLinRegData(TVec& Y, TQrm& A);
// Three groups of 15 measurements, one per column, about 20, 23 and 26 with
// standard deviation 2: means far apart against their spread.
void MakeANOVA1Data(TQrm& Data);
// 60 observations of four variables driven by two common factors plus noise
// of their own: strongly correlated in two pairs, weakly across them, and of
// full rank.
void MakePCAData(TQrm& Data);

// Writes the four files into Folder with the library's own writers. False
// with Error set when one cannot be written.
bool WriteStatDataFiles(const std::string& Folder, std::string& Error);

}  // namespace orb
