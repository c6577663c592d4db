// The least-squares solve of LQRSolve for callers that build a tall real
// matrix column-major themselves (the multiple regression's design): it is
// factored where it was built, without the row-major matrix that LQRSolve
// reads and the column-major copy that LQRSolve makes of it.
#pragma once

#include <cstddef>
#include <functional>

namespace orb {

class TQrm;

namespace detail {

// x := the least-squares solution of E·x ≈ b for the Rows x Cols matrix E
// (Rows >= Cols >= 1, else "Rows < Cols" is raised) stored column-major in
// A, which is destroyed. X holds b (Rows elements) and receives x in its
// first Cols; R, when given, E's triangular factor. Returns INFO. The very
// values that TQrm::LQRSolve(X, 1, R, opNone) gives, and the INFO it
// records, for E stored row-major: the same LAPACK calls on the same data.
// RowMajor gives that row-major storage, which the solve reads only where
// LQRSolve would read Self's storage: to refine the solution of an
// ill-conditioned E and to measure a column that holds NaN or infinities.
// It is called at most once.
int TallLeastSquares(double* A, int Rows, int Cols, double* X,
                     const std::function<const double*()>& RowMajor, TQrm* R);

// Dst (leading dimension Ld) := the Rows x Cols row-major Src column-major,
// on as many threads as OpenBLAS runs, as LQRSolve copies Self.
void ColumnMajor(const double* Src, int Rows, int Cols, double* Dst, std::ptrdiff_t Ld);

}  // namespace detail
}  // namespace orb
