#include "statistics/PCA.h"

#include <climits>
#include <cmath>
#include <cstdint>

#include "statistics/StatError.h"

namespace orb {

// ---------------------------------------------------------------------------
// Full factorial designs.

void FullFactDesign(int N, TQrm& Design, const TVec* MulVec) {
  Rethrow("FullFactDesign", [&] {
    if (N < 0 || N > 30) ERaise("FullFactDesign: (N < 0) or (N > 30)");
    const int rows = 1 << N;
    Design.Size(rows, N, false);
    Design.SetZero();
    if (MulVec && MulVec->Length() != N) ERaise("FullFactDesign : MulVec.Length <> n");
    for (int r = 0; r < rows; ++r) {
      const auto row = Design.Row(r);
      for (int j = 0; j < N; ++j) {
        const int bit = (r >> (N - 1 - j)) & 1;
        row[j] = MulVec ? bit * (*MulVec)[N - 1 - j] : bit;
      }
    }
  });
}

void FullFactDesign(const TVec& Levels, TQrm& Design) {
  Rethrow("FullFactDesign", [&] {
    if (Levels.Complex()) ERaise("FullFactDesign: Levels.Complex = True");
    const int cols = Levels.Length();
    double product = 1;
    bool noLevel = false;
    for (double l : Levels.Values()) {
      if (!(l >= 0)) ERaise("FullFactDesign: Levels[i] < 0");
      product *= l;
      noLevel = noLevel || l < 1;
    }
    if (product >= 2147483648.0) ERaise("FullFactDesign: too many rows");
    // A factor of no level (Trunc(L) = 0) has no runs, whatever the product of
    // fractional levels says.
    const int rows = noLevel ? 0 : static_cast<int>(std::trunc(product));
    Design.Size(rows, cols, false);
    Design.SetZero();
    std::int64_t repeat = 1;  // L_0·...·L_(j-1)
    for (int j = 0; j < cols && rows > 0; ++j) {
      const std::int64_t levels = static_cast<std::int64_t>(std::trunc(Levels[j]));
      for (int r = 0; r < rows; ++r) Design(r, j) = static_cast<double>((r / repeat) % levels + 1);
      // Beyond the row count every further column holds level 1 only.
      if (repeat <= rows) repeat *= levels;
    }
  });
}

}  // namespace orb
