// Explicit start-up and shutdown of the numeric core. The program and every
// test main call these; no unit does work in a static constructor.
#pragma once

namespace orb {

// Runs the unit initializations in dependency order. Repeated calls only
// count; the work is done once. Calls from several threads are serialized:
// each returns with the core started.
void StartUpNumericCore();

// Runs the finalizations in reverse order once the last start-up is matched.
// With the leak check switched on it raises when cached objects are still
// taken, after everything has been released all the same.
void ShutDownNumericCore();

}  // namespace orb
