// Integer weights against replicated data: a point of weight k counts like k
// copies of it in every weighted least-squares fit.
#pragma once

#include <cstddef>
#include <vector>

#include "numeric/Orbanum.h"

namespace orb::testing {

// X, Y, W := xs, ys, ws; XRep, YRep := the points with point i repeated
// ws[i] times.
inline void ReplicatedPoints(const std::vector<double>& xs, const std::vector<double>& ys,
                             const std::vector<double>& ws, TVec& X, TVec& Y, TVec& W, TVec& XRep,
                             TVec& YRep) {
  std::vector<double> xrep, yrep;
  for (std::size_t i = 0; i < xs.size(); ++i)
    for (int k = 0; k < ws[i]; ++k) {
      xrep.push_back(xs[i]);
      yrep.push_back(ys[i]);
    }
  X.SetIt(false, xs);
  Y.SetIt(false, ys);
  W.SetIt(false, ws);
  XRep.SetIt(false, xrep);
  YRep.SetIt(false, yrep);
}

}  // namespace orb::testing
