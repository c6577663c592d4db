// The tables of the numeric core's vectors and matrices, the persistent
// objects that components own as data properties. After the published
// properties, the values travel in the binary property "DataValues": the
// vector and matrix stream format with precision 0.
#pragma once

#include "components/persist/TypeInfo.h"

namespace orb {

const TClassInfo& VecClassInfo();
const TClassInfo& QrmClassInfo();

}  // namespace orb
