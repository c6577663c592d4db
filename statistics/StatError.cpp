/*
 * Joins a routine name and a message as "Name : Msg" and raises the result through ERaise.
 */
#include "statistics/StatError.h"

#include <string>

namespace orb {

void RaisePrefixed(std::string_view Name, std::string_view Msg) {
  std::string text;
  text.reserve(Name.size() + 3 + Msg.size());
  text.append(Name).append(" : ").append(Msg);
  ERaise(text);
}

}  // namespace orb
