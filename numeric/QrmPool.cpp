// The matrix pool: the object pool over TQrm, beside the vector pool
// (VecPool.cpp).
#include <mutex>

#include "numeric/Orbanum.h"

namespace orb {

namespace {
constinit TObjectCache<TQrm> g_qrmCache;
int g_matrixCacheDim = 32;
}  // namespace

int MatrixCacheDim() { return g_matrixCacheDim; }

template <>
TObjectCache<TQrm>& CacheOf<TQrm>() {
  return g_qrmCache;
}

void TCachePolicy<TQrm>::SetPreSize(int Dim) { g_matrixCacheDim = Dim; }

void TCachePolicy<TQrm>::Prepare(TQrm& Qrm, int Dim) {
  Qrm.Size(Dim, Dim, false);
  Qrm.Size(0, 0, false);  // the storage keeps room for Dim x Dim elements
}

void TCachePolicy<TQrm>::Recycle(TQrm& Qrm) noexcept {
  // The handler belongs to the previous taker: drop it before the reset
  // resizes, so that it never fires for the pool.
  Qrm.SetOnSetSize(nullptr);
  // Whoever still shows the matrix must let go of it.
  Qrm.EndLifetime();
  Qrm.SetComplex(false);
  Qrm.SetTriangleForm(tfUpper);
  Qrm.SetConditionNumber(cnNone);
  Qrm.SetBalance(btFull);
  Qrm.SetConditionCheck(QrmConditionCheck);
  Qrm.SetAutoQrmType(false);
  Qrm.SetErrorText(std::string());
  Qrm.SetEigGenType(etAzBz);
  Qrm.SetLapackInfo(0);
  Qrm.SetRefineSolution(false);  // clears BackwardError and ForwardError
  Qrm.SetRCond(0.0);             // no outcome of the taker's calls survives
  Qrm.SetTriangleUnit(false);
  Qrm.SetCaption(std::string());
  Qrm.SetAlpha(C_ONE);
  Qrm.SetBeta(C_ZERO);
  try {
    // Storage grown beyond the pre-size shrinks back to it.
    Qrm.Size(0, 0, false);
    Qrm.SetActualSize(g_matrixCacheDim * g_matrixCacheDim);
  } catch (...) {
    Qrm.SetActualSize(0);  // no memory for the smaller block: none at all
  }
}

void SetMatrixCache(int Count, int Dim) {
  if (Count < 0 || Dim < 0) ERaise("SetMatrixCache: Count < 0 or Dim < 0");
  if (std::int64_t(Dim) * Dim > std::numeric_limits<int>::max() - 1)
    ERaise("SetMatrixCache: Dim too large");
  std::lock_guard<std::mutex> lock(CacheLock());
  g_qrmCache.Rebuild(Count, Dim);
}

}  // namespace orb
