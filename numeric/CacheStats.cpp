#include "numeric/CacheStats.h"

namespace orb {

// Replaced by the object cache once it exists.
CacheCounts CachedObjectsTaken() { return {}; }

}  // namespace orb
