// The vector pool: the object pool over TVec, beside the matrix pool
// (QrmPool.cpp).
#include <mutex>

#include "numeric/Orbanum.h"

namespace orb {

namespace {
constinit TObjectCache<TVec> g_vecCache;
int g_vecCacheLength = 1024;
}  // namespace

int VecCacheLength() { return g_vecCacheLength; }

template <>
TObjectCache<TVec>& CacheOf<TVec>() {
  return g_vecCache;
}

void TCachePolicy<TVec>::SetPreSize(int Size) { g_vecCacheLength = Size; }

void TCachePolicy<TVec>::Prepare(TVec& Vec, int Size) {
  Vec.Size(Size, false);
  Vec.Size(0, false);  // the storage keeps room for Size elements
}

void TCachePolicy<TVec>::Recycle(TVec& Vec) noexcept {
  // The handler belongs to the previous taker: drop it before the reset
  // resizes, so that it never fires for the pool.
  Vec.SetOnSetSize(nullptr);
  while (Vec.BlockLevel() > 0) Vec.EndBlocks();
  Vec.SetFullRange();
  Vec.SetComplex(false);
  try {
    Vec.SetLength(0);  // storage grown beyond VecCacheLength shrinks back to it
  } catch (...) {
    Vec.SetActualLength(0);  // no memory for the smaller block: none at all
  }
  Vec.SetConditionCheck(VecConditionCheck);
  Vec.ResetRand();
  Vec.SetCaption(std::string());
  Vec.SetAlpha(C_ONE);
  Vec.SetBeta(C_ZERO);
}

void SetVecCache(int Count, int Length) {
  if (Count < 0 || Length < 0) ERaise("SetVecCache: Count < 0 or Length < 0");
  std::lock_guard<std::mutex> lock(CacheLock());
  g_vecCache.Rebuild(Count, Length);
}

}  // namespace orb
