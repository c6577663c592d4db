// The one error path of the routines that wrap their computation: a failure
// leaving the body is raised again through ERaise with the routine's name and
// " : " in front of the caught message, so a failure that passes through
// several wrapping routines collects one prefix per routine.
#pragma once

#include <exception>
#include <new>
#include <string>
#include <string_view>
#include <utility>

#include "numeric/MathCore.h"

namespace orb {

// Raises orb::Exception with Name + " : " + Msg.
[[noreturn]] inline void RaisePrefixed(std::string_view Name, std::string_view Msg) {
  std::string text;
  text.reserve(Name.size() + 3 + Msg.size());
  text.append(Name).append(" : ").append(Msg);
  ERaise(text);
}

// Runs Body and returns what it returns. Any exception leaving Body (an
// orb::Exception, another std::exception, or anything else) is raised again as
// Name + " : " + its message ("out of memory" for std::bad_alloc). Argument checks that must reach
// the caller unprefixed stand before the call.
//   return Rethrow("Percentile", [&] { ...; return value; });
template <class F>
decltype(auto) Rethrow(std::string_view Name, F&& Body) {
  try {
    return std::forward<F>(Body)();
  } catch (const std::bad_alloc&) {
    // Its what() is the type's name, which tells a user nothing.
    RaisePrefixed(Name, "out of memory");
  } catch (const std::exception& e) {
    RaisePrefixed(Name, e.what());
  } catch (...) {
    RaisePrefixed(Name, "unknown exception");
  }
}

}  // namespace orb
