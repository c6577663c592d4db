/*
 * Reads the TVec and TQrm caches' Taken counts together while holding CacheLock.
 */
#include "numeric/detail/CacheStats.h"

#include <mutex>

#include "numeric/Orbanum.h"

namespace orb {

CacheCounts CachedObjectsTaken() {
  std::lock_guard<std::mutex> lock(CacheLock());
  return {CacheOf<TVec>().Taken(), CacheOf<TQrm>().Taken()};
}

}  // namespace orb
