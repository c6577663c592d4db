#include "numeric/StartUp.h"

#include <mutex>

#include "numeric/MathCore.h"
#include "numeric/Optimization.h"
#include "numeric/Orbanum.h"
#include "numeric/RandomStream.h"
#include "numeric/Report.h"

namespace orb {

namespace {
// Start-up and shutdown run whole under the lock: a second caller waits
// until the core is up (or down), instead of returning while another
// thread is still at work on it.
constinit std::mutex g_startLock;
int g_startCount = 0;
}  // namespace

void StartUpNumericCore() {
  std::lock_guard<std::mutex> lock(g_startLock);
  if (g_startCount++ > 0) return;
  StartUpMathCore();
  RandomizeHostRandom();
  StartUpOrbanum();
  StartUpOptimization();
}

void ShutDownNumericCore() {
  std::lock_guard<std::mutex> lock(g_startLock);
  if (g_startCount == 0 || --g_startCount > 0) return;
  // The report goes after the pools, also when their leak check raises.
  try {
    ShutDownOrbanum();
  } catch (...) {
    ShutDownReport();
    throw;
  }
  ShutDownReport();
}

}  // namespace orb
