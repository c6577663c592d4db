// R's stackloss data (Brownlee 1965): Air.Flow, Water.Temp, Acid.Conc. and
// stack.loss of 21 days of a plant, the reference data of the wizard tests.
#pragma once

#include "numeric/Orbanum.h"
#include "statcomponents/StatTools.h"

namespace orb::testing {

inline constexpr double kStackLoss[21][4] = {
    {80, 27, 89, 42}, {80, 27, 88, 37}, {75, 25, 90, 37}, {62, 24, 87, 28}, {62, 22, 87, 18},
    {62, 23, 87, 18}, {62, 24, 93, 19}, {62, 24, 93, 20}, {58, 23, 87, 15}, {58, 18, 80, 14},
    {58, 18, 89, 14}, {58, 17, 88, 13}, {58, 18, 82, 11}, {58, 19, 93, 12}, {50, 18, 89, 8},
    {50, 18, 86, 7},  {50, 19, 72, 8},  {50, 19, 79, 8},  {50, 20, 80, 9},  {56, 20, 82, 15},
    {70, 20, 91, 15}};

// A := the first three columns, Y := stack.loss.
inline void LoadStackLoss(TQrmMulLinReg& reg) {
  reg.A().Size(21, 3, false);
  reg.Y().Size(21, false);
  for (int i = 0; i < 21; ++i) {
    for (int j = 0; j < 3; ++j) reg.A()(i, j) = kStackLoss[i][j];
    reg.Y()[i] = kStackLoss[i][3];
  }
}

// All four columns.
inline void LoadStackLoss(TQrm& data) {
  data.Size(21, 4, false);
  for (int i = 0; i < 21; ++i)
    for (int j = 0; j < 4; ++j) data(i, j) = kStackLoss[i][j];
}

}  // namespace orb::testing
