#include "numeric/StartUp.h"

#include "numeric/MathCore.h"
#include "numeric/Orbanum.h"

namespace orb {

namespace {
int g_startCount = 0;
}

void StartUpNumericCore() {
  if (g_startCount++ > 0) return;
  StartUpMathCore();
  StartUpOrbanum();
}

void ShutDownNumericCore() {
  if (g_startCount == 0 || --g_startCount > 0) return;
  ShutDownOrbanum();
}

}  // namespace orb
