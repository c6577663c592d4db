// Vectors and matrices into charts: DrawValues fills a series from one or two
// vectors (skipping points that are no finite number, and thinning long
// vectors to what the chart's width can show) or hands a matrix to a grid
// series; DrawIt shows a vector or matrix in a reusable modal chart window;
// two items of the value editor's Chart menu draw its rows or columns.
#pragma once

#include <string>

#include "components/OrbanumEdit.h"
#include "components/chart/QrmGridSeries.h"

namespace orb {

class TChartSeries;
class TQrm;
class TVec;

// Y at x = X0 + i·Dx. With Fast, a series in a chart narrower than a third
// of Y's length gets Y reduced to the maxima and minima of 3·width buckets
// (Decimate), Dx stretched by the reduction. Raises "Y.Complex".
void DrawValues(const TVec& Y, TChartSeries& Series, bool Fast, double X0 = 0, double Dx = 1);
// (X, Y) pairs; Fast reduces them by DecimateXY. Raises "X.Complex or
// Y.Complex" and "X.Length or Y.Length".
void DrawValues(const TVec& X, const TVec& Y, TChartSeries& Series, bool Fast);
// Hands A to the series, which draws it at every repaint. Raises "A.Complex".
void DrawValues(const TQrm& A, TQrmGridSeries& Series);

// The chart window, modal, reused by every call and freed when the program
// quits. A complex matrix or vector shows its magnitudes.
void DrawIt(const TQrm& A, const std::string& Caption);
void DrawIt(const TVec& V, const std::string& Caption, bool Fast);
// The chart window, created on first use; nullptr before.
QWidget* DrawItWindow();
// Frees the chart window now (the program's end does it too).
void FreeDrawItWindow();

// "Series in rows": a single row as a line, otherwise the matrix as a grid.
class TTeeItemDrawRows : public TQrmEditTeeItem {
 public:
  explicit TTeeItemDrawRows(TOrbanumEditForm& Form);
  void Execute() override;
  void Update() override;
};

// "Series in cols": a single column as a line, otherwise the transposed
// matrix as a grid.
class TTeeItemDrawCols : public TQrmEditTeeItem {
 public:
  explicit TTeeItemDrawCols(TOrbanumEditForm& Form);
  void Execute() override;
  void Update() override;
};

// Start-up: the two Chart-menu items, and the grid series in the chart
// gallery as "Qrm Grid" on the page "Corvanta". Repeated calls change
// nothing. Shutdown removes them again and frees the chart window.
void RegisterOrbanumTee();
void UnregisterOrbanumTee();

}  // namespace orb
