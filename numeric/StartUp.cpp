#include "numeric/StartUp.h"

#include "numeric/MathCore.h"
#include "numeric/Optimization.h"
#include "numeric/Orbanum.h"
#include "numeric/RandomStream.h"
#include "numeric/Report.h"

namespace orb {

namespace {
int g_startCount = 0;
}

void StartUpNumericCore() {
  if (g_startCount++ > 0) return;
  StartUpMathCore();
  RandomizeHostRandom();
  StartUpOrbanum();
  StartUpOptimization();
}

void ShutDownNumericCore() {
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
