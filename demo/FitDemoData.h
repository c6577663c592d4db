// The data of the model-fitting page: a quantity that grows by a roughly
// constant factor per unit of x, measured with a few per cent of scatter, so
// that the four models fit it visibly differently (the exponential and the
// polynomial well, the power curve and the line less so).
#pragma once

#include <string>

namespace orb {

class TVec;

inline constexpr const char* kFitXFile = "FIT_X.VEC";
inline constexpr const char* kFitYFile = "FIT_Y.VEC";

// 47 points at x = 0.5, 0.75, ..., 12 with y = 2.5 e^(0.18 x) times a normal
// factor of mean 1 and standard deviation 0.06, to two decimals; every x and
// y is positive, so that the power and exponential fits keep every pair.
void MakeFitData(TVec& X, TVec& Y);

// Writes the two files into Folder with the library's own writers. False
// with Error set when one cannot be written.
bool WriteFitDataFiles(const std::string& Folder, std::string& Error);

}  // namespace orb
