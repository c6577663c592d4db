// The vector pool and the unit's start-up and shutdown (with the matrix
// pool's share of both).
#include <mutex>

#include "numeric/Orbanum.h"

namespace orb {

bool VecConditionCheck = true;
bool AssignCopiesValues = true;
bool CheckCacheLeaks = false;

namespace {
constinit std::mutex g_cacheLock;
constinit TObjectCache<TVec> g_vecCache;
int g_vecCacheLength = 1024;
// Guards the start count and the work of start-up and shutdown (taken
// before the cache lock).
constinit std::mutex g_orbanumStartLock;
int g_orbanumStarts = 0;
}  // namespace

std::mutex& CacheLock() { return g_cacheLock; }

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

void StartUpOrbanum() {
  std::lock_guard<std::mutex> startLock(g_orbanumStartLock);
  if (g_orbanumStarts++ > 0) return;
  SetVecCache(32, 1024);
  SetMatrixCache(16, 32);
}

void ShutDownOrbanum() {
  std::lock_guard<std::mutex> startLock(g_orbanumStartLock);
  if (g_orbanumStarts == 0 || --g_orbanumStarts > 0) return;
  std::string leak;
  {
    std::lock_guard<std::mutex> lock(CacheLock());
    // The matrices' count is reported only when the vectors balance.
    if (CheckCacheLeaks) leak = g_vecCache.LeakMessage();
    if (CheckCacheLeaks && leak.empty()) leak = CacheOf<TQrm>().LeakMessage();
    CacheOf<TQrm>().FreeAll();
    g_vecCache.FreeAll();
  }
  if (!leak.empty()) ERaise(leak);
}

}  // namespace orb
