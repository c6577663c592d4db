// The vector unit's globals, the one lock of its pools, and its start-up and
// shutdown: both pools built with their default sizes, and at the end
// released, with the leak check.
#include <mutex>

#include "numeric/Orbanum.h"

namespace orb {

bool VecConditionCheck = true;
bool AssignCopiesValues = true;
bool CheckCacheLeaks = false;

namespace {
constinit std::mutex g_cacheLock;
// Guards the start count and the work of start-up and shutdown (taken
// before the cache lock).
constinit std::mutex g_orbanumStartLock;
int g_orbanumStarts = 0;
}  // namespace

std::mutex& CacheLock() { return g_cacheLock; }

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
    if (CheckCacheLeaks) leak = CacheOf<TVec>().LeakMessage();
    if (CheckCacheLeaks && leak.empty()) leak = CacheOf<TQrm>().LeakMessage();
    CacheOf<TQrm>().FreeAll();
    CacheOf<TVec>().FreeAll();
  }
  if (!leak.empty()) ERaise(leak);
}

}  // namespace orb
