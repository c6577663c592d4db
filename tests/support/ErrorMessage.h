// The message a failing call raises, for tests that pin error texts.
#pragma once

#include <functional>
#include <string>

#include "numeric/MathCore.h"

namespace orb::testing {

// The message of the orb::Exception that Op raises, or "(no exception)".
inline std::string ErrorMessage(const std::function<void()>& Op) {
  try {
    Op();
  } catch (const Exception& e) {
    return e.what();
  }
  return "(no exception)";
}

}  // namespace orb::testing
