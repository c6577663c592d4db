#include <gtest/gtest.h>

#include "numeric/MathCore.h"
#include "numeric/StartUp.h"

namespace orb {

TEST(StartUp, RepeatedStartUpIsCountedNotRepeated) {
  StartUpNumericCore();
  ShutDownNumericCore();
  EXPECT_THROW(ERaise("Index+Len > Length"), Exception);
}

}  // namespace orb
