// How the tests measure numbers against references: the relative error, the
// log relative error (digits of agreement), relative-error expectations, and
// the values of vectors and matrices as plain lists.
//
// Every routine takes the value under test first and the reference second:
//   EXPECT_REL(t.SSBetween, 3.76634, 1e-13) << "between groups";
//   EXPECT_GE(LogRelError(b[j], certified[j]), 12) << "B" << j;
// A NaN or an infinity against a finite reference never agrees, so a routine
// that returns NaN fails every check of its value.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <sstream>
#include <string>
#include <vector>

#include "numeric/Orbanum.h"

namespace orb::testing {

// |Actual - Expected| / |Expected|, or |Actual| where Expected is 0. Equal
// values (equal infinities included) agree exactly; a NaN on either side, or
// an infinity against another value, is an infinite error.
inline double RelError(double Actual, double Expected) {
  if (Actual == Expected) return 0.0;
  if (!std::isfinite(Actual) || !std::isfinite(Expected)) return INFINITY;
  if (Expected == 0.0) return std::fabs(Actual);
  return std::fabs(Actual - Expected) / std::fabs(Expected);
}

// Log relative error -log10(RelError), the number of significant digits in
// which Actual agrees with Expected (McCullough (1998), "Assessing the
// reliability of statistical software", Am. Statistician 52), between 0 and
// Cap, the digits the reference carries (15 for a certified NIST value). A
// NaN or an infinity against a finite reference scores 0 digits.
inline double LogRelError(double Actual, double Expected, double Cap = 15.0) {
  const double e = RelError(Actual, Expected);
  if (e == 0.0) return Cap;
  if (!(e < INFINITY)) return 0.0;
  return std::clamp(-std::log10(e), 0.0, Cap);
}

// Relative agreement: within Tol relative error, exactly equal where
// Expected is 0.
inline bool RelAgrees(double Actual, double Expected, double Tol) {
  return Expected == 0.0 ? Actual == 0.0 : RelError(Actual, Expected) <= Tol;
}

// Agreement to Tol max(1, |Expected|): absolute for references of magnitude
// up to 1, relative beyond. For values near 0 beside large ones.
inline bool ScaledAgrees(double Actual, double Expected, double Tol) {
  return Actual == Expected ||
         std::fabs(Actual - Expected) <= Tol * std::fmax(1.0, std::fabs(Expected));
}

// Every element of Actual agrees with its element of Expected; the lengths
// are the same. A failure names every element that disagrees.
template <class Agrees>
::testing::AssertionResult ListsAgree(const char* ActualText, const char* ExpectedText,
                                      const char* TolText, const std::vector<double>& Actual,
                                      const std::vector<double>& Expected, double Tol,
                                      const char* Measure, Agrees agrees) {
  std::ostringstream s;
  s.precision(17);
  if (Actual.size() != Expected.size()) {
    s << ActualText << " has " << Actual.size() << " values, " << ExpectedText << " "
      << Expected.size();
    return ::testing::AssertionFailure() << s.str();
  }
  bool ok = true;
  for (std::size_t i = 0; i < Actual.size(); ++i) {
    if (agrees(Actual[i], Expected[i], Tol)) continue;
    ok = false;
    s << "\n  [" << i << "] " << Actual[i] << " against " << Expected[i];
  }
  if (ok) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << ActualText << " differs from " << ExpectedText << " by more than " << TolText << " = "
         << Tol << Measure << s.str();
}

// Predicate formatters for EXPECT_REL and ASSERT_REL.
inline ::testing::AssertionResult RelNear(const char* ActualText, const char* ExpectedText,
                                          const char* TolText, double Actual, double Expected,
                                          double Tol) {
  if (RelAgrees(Actual, Expected, Tol)) return ::testing::AssertionSuccess();
  std::ostringstream s;
  s.precision(17);
  s << ActualText << " = " << Actual << " differs from " << ExpectedText << " = " << Expected
    << " by the relative error " << RelError(Actual, Expected) << ", more than " << TolText << " = "
    << Tol;
  return ::testing::AssertionFailure() << s.str();
}

inline ::testing::AssertionResult RelNear(const char* ActualText, const char* ExpectedText,
                                          const char* TolText, const std::vector<double>& Actual,
                                          const std::vector<double>& Expected, double Tol) {
  return ListsAgree(ActualText, ExpectedText, TolText, Actual, Expected, Tol, " relative error",
                    RelAgrees);
}

// Predicate formatter for EXPECT_VALUES_NEAR.
inline ::testing::AssertionResult ValuesNear(const char* ActualText, const char* ExpectedText,
                                             const char* TolText, const std::vector<double>& Actual,
                                             const std::vector<double>& Expected, double Tol) {
  return ListsAgree(ActualText, ExpectedText, TolText, Actual, Expected, Tol,
                    " times max(1, |reference|)", ScaledAgrees);
}

// Every double of the vector's view: its values, (re, im) pairs for a
// complex vector.
inline std::vector<double> Doubles(const TVec& V) {
  const auto d = V.Doubles();
  return {d.begin(), d.end()};
}

// Every double of the matrix, row-major ((re, im) pairs for complex elements).
inline std::vector<double> Doubles(const TQrm& Q) {
  const auto d = Q.Doubles();
  return {d.begin(), d.end()};
}

inline ::testing::AssertionResult RelNear(const char* ActualText, const char* ExpectedText,
                                          const char* TolText, const TVec& Actual,
                                          const std::vector<double>& Expected, double Tol) {
  return RelNear(ActualText, ExpectedText, TolText, Doubles(Actual), Expected, Tol);
}

inline ::testing::AssertionResult RelNear(const char* ActualText, const char* ExpectedText,
                                          const char* TolText, const TQrm& Actual,
                                          const std::vector<double>& Expected, double Tol) {
  return RelNear(ActualText, ExpectedText, TolText, Doubles(Actual), Expected, Tol);
}

}  // namespace orb::testing

// Actual within the relative error Tol of Expected; for a vector or matrix
// against a list, every double of it. Further text streams in with <<.
#define EXPECT_REL(Actual, Expected, Tol) \
  EXPECT_PRED_FORMAT3(::orb::testing::RelNear, Actual, Expected, Tol)
#define ASSERT_REL(Actual, Expected, Tol) \
  ASSERT_PRED_FORMAT3(::orb::testing::RelNear, Actual, Expected, Tol)
// Two lists of values within Tol max(1, |reference|) of each other.
#define EXPECT_VALUES_NEAR(Actual, Expected, Tol) \
  EXPECT_PRED_FORMAT3(::orb::testing::ValuesNear, Actual, Expected, Tol)
