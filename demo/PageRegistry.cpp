#include "demo/PageRegistry.h"

namespace orb {

// One line per page class; a catalogue entry whose class is missing here is
// shown as a category until its page is written.
void RegisterDemoPages(TPageRegistry& registry) { (void)registry; }

}  // namespace orb
