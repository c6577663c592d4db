// Small helpers of the matrix tests.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "numeric/Orbanum.h"
#include "support/ErrorMessage.h"
#include "support/NumericChecks.h"

namespace orb::testing {

// A rows x cols matrix of the given doubles.
inline void Fill(TQrm& q, int rows, int cols, bool cplx, std::vector<double> values) {
  q.SetIt(rows, cols, cplx, values);
}

// Element (i, j) := 100·i + j (complex: that plus (i - j)·i), distinct everywhere.
inline void Numbered(TQrm& q, int rows, int cols, bool cplx) {
  q.Size(rows, cols, cplx);
  for (int i = 0; i < rows; ++i) {
    for (int j = 0; j < cols; ++j) {
      if (cplx) {
        q.CValue(i, j) = {100.0 * i + j, double(i - j)};
      } else {
        q(i, j) = 100.0 * i + j;
      }
    }
  }
}

}  // namespace orb::testing
