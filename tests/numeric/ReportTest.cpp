/*
 * Tests the text report, whose print calls append "\r\n"-ended lines to its text, formatting reals
 * with a two-section format (positive;negative), complex values with a second format, and matrix
 * cells joined by a delimiter. Each print call ends its output with one empty line. Items without
 * a name fall back to a generic one. Clear empties the text between checks.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "numeric/MathCore.h"
#include "numeric/Orbanum.h"
#include "numeric/Report.h"

namespace orb {
namespace {

using Names = std::vector<std::string>;

TEST(Report, PrintRealNamesItemsAndFallsBackToVar) {
  TOrbanumReport r;
  const double x[] = {1.5, -2};
  const std::string names[] = {"a"};
  // Only one name for two values, so the second item falls back to "Var".
  r.PrintReal(x, names);
  // The positive section " 0.0000" brings its own blank after "= ".
  EXPECT_EQ(r.DataString(), "a =  1.5000\r\nVar = -2.0000\r\n\r\n");
}

TEST(Report, PrintSampleArrayTitlesWithTheCountWithoutACaption) {
  TOrbanumReport r;
  const double x[] = {1, 2, 3};
  r.PrintSampleArray(x);
  EXPECT_EQ(r.DataString(), "Array (1x3)\r\n 1.0000\r\n 2.0000\r\n 3.0000\r\n\r\n");
  r.Clear();
  r.PrintSampleArray(std::span<const double>(x, 1), "Data");
  EXPECT_EQ(r.DataString(), "Data\r\n 1.0000\r\n\r\n");
}

TEST(Report, PrintVecWritesTitleElementsAndBlankLines) {
  TVec a, b;
  a.SetIt(false, {1, -0.5});
  // Two doubles in a complex vector make one element, hence the "(1x1)" title below.
  b.SetIt(true, {1, 2});
  const std::array<const TVec*, 2> vecs = {&a, &b};
  const Names names = {"A"};
  TOrbanumReport r;
  r.PrintVec(vecs, names);
  EXPECT_EQ(r.DataString(),
            "A (2x1) =  \r\n\r\n 1.0000\r\n-0.5000\r\n\r\n"
            "Vec (1x1) =  \r\n\r\n 1.0000+2.0000i\r\n\r\n"
            "\r\n");
}

TEST(Report, PrintMatrixJoinsCellsWithTheDelimiter) {
  TQrm a, b;
  a.SetIt(2, 2, false, {1, 2, 3, -4});
  // The real part 0 is dropped from the output, leaving only "-1.0000i".
  b.SetIt(1, 1, true, {0, -1});
  const std::array<const TQrm*, 2> qrms = {&a, &b};
  TOrbanumReport r;
  r.SetDelimiter("|");
  r.PrintMatrix(qrms);
  EXPECT_EQ(r.DataString(),
            "Qrm (2x2) =  \r\n\r\n 1.0000| 2.0000\r\n 3.0000|-4.0000\r\n\r\n"
            "Qrm (1x1) =  \r\n\r\n-1.0000i\r\n\r\n"
            "\r\n");
}

TEST(Report, PrintCplxAndCplxArrayUseBothFormats) {
  TOrbanumReport r;
  r.SetRealFormat("0.0");
  r.SetCplxFormat("+0.0i;-0.0i");
  const TCplx z[] = {{1, -2}, {0, 0.5}};
  r.PrintCplx(z);
  // For {0, 0.5} the zero real part is dropped and the imaginary part takes the positive section
  // "+0.0i", giving "+0.5i".
  EXPECT_EQ(r.DataString(), "CplxVar = 1.0-2.0i\r\nCplxVar = +0.5i\r\n\r\n");
  r.Clear();
  r.PrintCplxArray(z);
  EXPECT_EQ(r.DataString(), "Array (1x2)\r\n1.0-2.0i\r\n+0.5i\r\n\r\n");
}

TEST(Report, DefaultsAndInitialTextAreKept) {
  TOrbanumReport r("Head\r\n");
  EXPECT_EQ(r.RealFormat(), " 0.0000;-0.0000");
  EXPECT_EQ(r.CplxFormat(), "+0.0000i;-0.0000i");
  EXPECT_EQ(r.Delimiter(), "\t");
  const double x[] = {2};
  r.PrintReal(x);
  EXPECT_EQ(r.DataString(), "Head\r\nVar =  2.0000\r\n\r\n") << "printing adds to the text";
  // It is a byte stream: its owner reads the text back through it.
  r.SetPosition(0);
  EXPECT_EQ(r.ReadChars(4), "Head");
}

TEST(Report, GlobalReportIsOneObjectMadeOnFirstUse) {
  TOrbanumReport& r = Report();
  EXPECT_EQ(&r, &Report());
  // The report is shared with other tests, so it is cleared before and after use.
  r.Clear();
  r.WriteString("x");
  EXPECT_EQ(Report().DataString(), "x");
  r.Clear();
}

}  // namespace
}  // namespace orb
