// How many cached temporaries are taken and not yet given back. Read by the
// test listener that keeps every test balanced.
#pragma once

namespace orb {

struct CacheCounts {
  int vectors = 0;
  int matrices = 0;
};

CacheCounts CachedObjectsTaken();

}  // namespace orb
