/*
 * Rethrow runs a callable and returns its result; any exception it throws comes back with the
 * given name and " : " before its message, and nested calls stack these prefixes with the
 * outermost first.
 */
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

#include "statistics/StatError.h"
#include "support/ErrorMessage.h"

namespace orb {
namespace {

using orb::testing::ErrorMessage;

TEST(Rethrow, PassesTheResultThrough) {
  EXPECT_EQ(Rethrow("Name", [] { return 42; }), 42);
  int calls = 0;
  Rethrow("Name", [&] { ++calls; });
  EXPECT_EQ(calls, 1);
}

TEST(Rethrow, PrefixesEveryKindOfFailure) {
  EXPECT_EQ(ErrorMessage([] { Rethrow("Range", [] { ERaise("boom"); }); }), "Range : boom");
  EXPECT_EQ(ErrorMessage([] { Rethrow("Range", [] { throw std::out_of_range("index"); }); }),
            "Range : index");
  // An exception that is not a standard one has no message, so a fixed text stands in.
  EXPECT_EQ(ErrorMessage([] { Rethrow("Range", [] { throw 7; }); }), "Range : unknown exception");
}

TEST(Rethrow, CollectsOnePrefixPerWrappingRoutine) {
  const auto inner = [] { Rethrow("Covariance", [] { ERaise("X.Length <> Y.Length"); }); };
  EXPECT_EQ(ErrorMessage([&] { Rethrow("CorrCoef", inner); }),
            "CorrCoef : Covariance : X.Length <> Y.Length");
}

}  // namespace
}  // namespace orb
