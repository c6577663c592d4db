#include "numeric/StartUp.h"

#include "numeric/MathCore.h"

namespace orb {

namespace {
int g_startCount = 0;
}

void StartUpNumericCore() {
  if (g_startCount++ > 0) return;
  StartUpMathCore();
}

void ShutDownNumericCore() {
  if (g_startCount == 0 || --g_startCount > 0) return;
}

}  // namespace orb
