#include "numeric/MathCore.h"

namespace orb {

void ERaise(const std::string& Msg) { throw Exception(Msg); }

}  // namespace orb
