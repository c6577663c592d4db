// The reduced singular value decomposition of a tall real matrix without its
// left vectors, for callers that hold the matrix column-major already and
// need no U (the principal components of raw data).
#pragma once

namespace orb {

class TVec;
class TQrm;

namespace detail {

// S and V of A = U·diag(S)·Vᵀ for the Rows x Cols matrix stored column-major
// in A, which is destroyed: the very values TQrm::SVD(U, S, V, true) gives
// for that matrix (the same LAPACK calls on the same data, without forming
// U). False, with nothing done, where that SVD would take another path (a
// matrix not tall enough for its QR step, one holding NaN or infinities, or
// magnitudes GESDD scales first): the caller then calls it.
bool TallSvdWithoutU(double* A, int Rows, int Cols, TVec& S, TQrm& V);

}  // namespace detail
}  // namespace orb
