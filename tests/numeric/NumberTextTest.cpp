// Text to numbers, complex number text, PosEx and ReadCplxToken.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>

#include "numeric/NumberText.h"
#include "support/NumericChecks.h"

namespace orb {
namespace {

// Same value, NaN equal to NaN, and the sign of zero and infinity kept.
::testing::AssertionResult SameValue(double a, double b) {
  // Any NaN matches any NaN regardless of sign, which is why the sign of a parsed -nan is checked
  // on its own further down.
  if (std::isnan(a) && std::isnan(b)) return ::testing::AssertionSuccess();
  if (a == b && std::signbit(a) == std::signbit(b)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << a << " vs " << b;
}

// Runs f and returns the what() text of the Exception it throws, or "no exception"; other
// exception types are not caught. A plain function pointer is taken, so the lambdas passed here
// must not capture.
std::string MessageOf(void (*f)()) {
  try {
    f();
  } catch (const Exception& e) {
    return e.what();
  }
  return "no exception";
}

// Every test leaves the program's separator as it found it.
class NumberText : public ::testing::Test {
 protected:
  // DecimalSeparator is one process-wide setting; saving it here and restoring it in TearDown
  // keeps a test that changes it, even one that fails, from affecting the next.
  void SetUp() override { saved_ = DecimalSeparator(); }
  void TearDown() override { SetDecimalSeparator(saved_); }
  char saved_ = '.';
};

struct ParseCase {
  const char* text;
  double value;
};

TEST_F(NumberText, StrToFloatReadsTheHostSyntax) {
  const ParseCase cases[] = {
      {"1.5", 1.5},
      {"  +1.5e-3  ", 1.5e-3},
      {"-2", -2},
      {".5", 0.5},
      {"5.", 5},
      {"1E3", 1000},
      {"1e+03", 1000},
      {"007", 7},
      {"-0", -0.0},
      {"0.1", 0.1},
      {"4.9406564584124654e-324", 5e-324},
      // Beyond the range of doubles.
      {"1e400", INF},
      {"-1E400", -INF},
      {"1e-400", 0.0},
      {"-1e-400", -0.0},
      {"1e99999999999999999999", INF},
      // Just above 2^-1075 = 2.47032822920623272088e-324, halfway between 0
      // and the least subnormal: rounds up to it.
      {"2.4703282292062328e-324", 5e-324},
      {"2.4703282292062327e-324", 0.0},
  };
  for (const auto& c : cases) {
    double v = 123;
    EXPECT_TRUE(TryStrToFloat(c.text, v, '.')) << c.text;
    EXPECT_TRUE(SameValue(v, c.value)) << c.text;
  }
  double v = 0;
  EXPECT_TRUE(TryStrToFloat("1,5", v, ','));
  EXPECT_EQ(v, 1.5);
  // Long digit strings, also through the copy that the separator ',' needs.
  const std::string tiny = "0." + std::string(80, '0') + "1";
  EXPECT_TRUE(TryStrToFloat(tiny, v, '.'));
  EXPECT_EQ(v, 1e-81);
  std::string tinyComma = tiny;
  tinyComma[1] = ',';
  EXPECT_TRUE(TryStrToFloat(tinyComma + "e81", v, ','));
  EXPECT_EQ(v, 1.0);
  // Worked case: 400 nines plus ,5 is 10^400 - 0.5, beyond the largest double on its own; times
  // 10^-400 it is 1 - 0.5e-400, which rounds to 1.0, so digits and exponent must be combined
  // before rounding.
  EXPECT_TRUE(TryStrToFloat(std::string(400, '9') + ",5e-400", v, ','));
  EXPECT_EQ(v, 1.0);
}

TEST_F(NumberText, StrToFloatRejectsEverythingElse) {
  const char* bad[] = {"",    " ",   "+",    "-",   ".",    "abc",  "1.2.3", "1,5",
                       "1 5", "--1", "+-1",  "1E",  "1e+",  "e5",   "\t1",   "0x10",
                       "inf", "nan", "1e5x", "1_0", "1.5f", "1,000"};
  for (const char* s : bad) {
    double v = 123;
    EXPECT_FALSE(TryStrToFloat(s, v, '.')) << '"' << s << '"';
    EXPECT_EQ(v, 123) << "value changed on failure";
  }
  double v = 123;
  EXPECT_FALSE(TryStrToFloat("1.5", v, ','));
  // The view holds two characters, the second a NUL, which counts as text and makes the parse fail
  // rather than ending the string.
  EXPECT_FALSE(TryStrToFloat(std::string_view("1\0", 2), v, '.'));
  EXPECT_EQ(MessageOf([] { StrToFloat("abc"); }), "'abc' is not a valid floating point value");
  EXPECT_EQ(MessageOf([] { StrToFloat(""); }), "'' is not a valid floating point value");
  // Control characters show in the message, and a NUL does not end it.
  EXPECT_EQ(MessageOf([] { StrToFloat("2\r"); }), "'2\\r' is not a valid floating point value");
  // StrToVal upper-cases the quoted text, turning x into X, but leaves the escape letters as
  // shown: \t and \n in lower case, the hex digits of \x1B and \x7F in upper case.
  EXPECT_EQ(MessageOf([] { StrToVal(std::string_view("1\0x\t\n\x1B\x7F", 7)); }),
            "'1\\0X\\t\\n\\x1B\\x7F' is not a valid floating point value");
  // StrToFloat does not upper-case, so the m stays lower-case, and bytes with the high bit set
  // pass through without escapes.
  EXPECT_EQ(MessageOf([] { StrToFloat("\xC2\xB5m"); }),
            "'\xC2\xB5m' is not a valid floating point value")
      << "UTF-8 stays as it is";
}

TEST_F(NumberText, StrToValReadsNanInfAndTheOtherSeparator) {
  const ParseCase cases[] = {
      {"-inf", -INF},    {"nan", NaN},   {"1,5", 1.5},   {"1.5", 1.5},      {"INF", INF},
      {"Infinity", INF}, {"-NAN", -NaN}, {" 2.5 ", 2.5}, {"-1,5e3", -1500}, {"1e3", 1000},
  };
  for (const auto& c : cases) {
    // StrToVal and StrToSample agree on every case: both accept inf and nan in any letter case and
    // either separator, all of which TryStrToFloat rejects.
    EXPECT_TRUE(SameValue(StrToVal(c.text), c.value)) << c.text;
    EXPECT_TRUE(SameValue(StrToSample(c.text), c.value)) << c.text;
  }
  // The sign of "-nan" is kept.
  EXPECT_TRUE(std::signbit(StrToVal("-nan")));
  // The error of the last try quotes the text in upper case.
  EXPECT_EQ(MessageOf([] { StrToVal("abc"); }), "'ABC' is not a valid floating point value");
  EXPECT_EQ(MessageOf([] { StrToVal("1.2,3"); }), "'1.2,3' is not a valid floating point value");
  double v = 7;
  EXPECT_FALSE(TryStrToVal("x", v));
  EXPECT_EQ(v, 7);
}

TEST_F(NumberText, DecimalSeparatorIsOneProgramSetting) {
  EXPECT_EQ(DecimalSeparator(), '.');
  SetDecimalSeparator(',');
  EXPECT_EQ(SampleToStr(1.5), "1,5");
  EXPECT_EQ(SampleToStr(-2.5e-7), "-2,5E-7");
  // In the pattern ',' marks grouping and '.' the decimal point; in the output they swap with the
  // setting, giving 1.234,50.
  EXPECT_EQ(FormatSample("#,##0.00", 1234.5), "1.234,50");
  EXPECT_EQ(CplxToStr(TCplx{1.5, -0.25}), "1,5-0,25i");
  EXPECT_EQ(StrToVal("1,5"), 1.5);
  // The setting is ',' here, so '.' is the other separator, which StrToVal tries next and
  // StrToFloatOtherSep reads directly.
  EXPECT_EQ(StrToVal("1.5"), 1.5);  // through the other separator
  EXPECT_EQ(StrToFloatOtherSep("2.5"), 2.5);
  EXPECT_EQ(MessageOf([] { SetDecimalSeparator('x'); }), "Decimal separator must be '.' or ','");
  EXPECT_EQ(DecimalSeparator(), ',');
}

TEST_F(NumberText, StrToFloatOtherSepLeavesTheSettingAlone) {
  EXPECT_EQ(StrToFloatOtherSep("1,5"), 1.5);
  EXPECT_EQ(MessageOf([] { StrToFloatOtherSep("1.5"); }),
            "'1.5' is not a valid floating point value");
  EXPECT_EQ(DecimalSeparator(), '.');
  EXPECT_EQ(StrToFloat("1.5"), 1.5);
}

struct CplxCase {
  TCplx z;
  const char* text;
};

TEST_F(NumberText, CplxToStr) {
  const CplxCase cases[] = {
      {{1, 1}, "1+i"},
      {{1, -1}, "1-i"},
      {{0, -2}, "-2i"},
      {{2.5, 0}, "2.5"},
      {{0, 0}, "0"},
      {{0, 1}, "i"},
      {{0, -1}, "-i"},
      {{3, -4}, "3-4i"},
      {{-0.0, 2}, "2i"},
      {{-1.5, -0.0}, "-1.5"},
      {{1.5, 2.5e-7}, "1.5+2.5E-7i"},
      {{1e20, -1.0 / 3.0}, "1E20-0.333333333333333i"},
      {{1, INF}, "1+INFi"},
      {{1, -INF}, "1-INFi"},
      {{NaN, NaN}, "NAN+NANi"},
      {{0, NaN}, "NANi"},
  };
  // A zero part is left out, even -0.0; a unit imaginary part is written as i or -i; non-finite
  // parts print as INF or NAN; 15 significant digits are kept, as 1/3 shows.
  for (const auto& c : cases) EXPECT_EQ(CplxToStr(c.z), c.text) << c.text;
  EXPECT_EQ(CplxToStr(TCplx{1e20, 2}, 3), "1E020+2i");
}

TEST_F(NumberText, FormatCplx) {
  const char* re = "0.00";
  const char* im = "+0.00i;-0.00i";
  // The imaginary format has a positive section and a negative section, each with its own sign and
  // i, so the sign comes from the section rather than from the number.
  EXPECT_EQ(FormatCplx(TCplx{1.5, -2}, re, im), "1.50-2.00i");
  EXPECT_EQ(FormatCplx(TCplx{1.5, 2}, re, im), "1.50+2.00i");
  // A zero real part is dropped entirely, so the plus sign of the section leads the text; a zero
  // imaginary part is dropped too, and a zero number shows its real format.
  EXPECT_EQ(FormatCplx(TCplx{0, 2}, re, im), "+2.00i");
  EXPECT_EQ(FormatCplx(TCplx{1.5, 0}, re, im), "1.50");
  EXPECT_EQ(FormatCplx(TCplx{0, 0}, re, im), "0.00");
  EXPECT_EQ(FormatCplx(TCplx{NaN, 1}, re, im), "NAN+1.00i");
  // A non-finite imaginary part keeps its sign and letter.
  EXPECT_EQ(FormatCplx(TCplx{1, INF}, re, im), "1.00+INFi");
  EXPECT_EQ(FormatCplx(TCplx{1, -INF}, re, im), "1.00-INFi");
  EXPECT_EQ(FormatCplx(TCplx{0, NaN}, re, im), "NANi");
  // An empty format for either part gives the plain CplxToStr text for the whole number, not just
  // for that part.
  EXPECT_EQ(FormatCplx(TCplx{1, 1}, "", im), "1+i");
  EXPECT_EQ(FormatCplx(TCplx{1, 1}, re, ""), "1+i");
}

struct ReadCase {
  const char* text;
  TCplx z;
};

TEST_F(NumberText, StrToCplx) {
  const ReadCase cases[] = {
      {"3-4i", {3, -4}},
      {"+2i", {0, 2}},
      {"-i", {0, -1}},
      {"2E-3i", {0, 0.002}},
      {"5", {5, 0}},
      {"i", {0, 1}},
      {"4i", {0, 4}},
      {"1+i", {1, 1}},
      {"1.5+2.5E-7i", {1.5, 2.5e-7}},
      {"1E+5+2E-3i", {1e5, 0.002}},
      {"-1e-2-3e+2i", {-0.01, -300}},
      {"2e-3i", {0, 0.002}},  // a lower-case exponent is an exponent too
      {"1,5-2,5i", {1.5, -2.5}},
      // A real part that is no number counts as 0.
      {"x+2i", {0, 2}},
      {" +2i", {0, 2}},
      // "inf" is no imaginary unit.
      {"inf", {INF, 0}},
      {"-inf", {-INF, 0}},
      {"Infinity", {INF, 0}},
      {"infi", {0, INF}},
      {"-infi", {0, -INF}},
      {"1-infi", {1, -INF}},
      {"1+INFi", {1, INF}},
      {"inf-infi", {INF, -INF}},
      {"nan", {NaN, 0}},
      {"NAN+NANi", {NaN, NaN}},
  };
  for (const auto& c : cases) {
    TCplx z{123, 456};
    StrToCplx(c.text, z);
    EXPECT_TRUE(SameValue(z.re, c.z.re)) << c.text;
    EXPECT_TRUE(SameValue(z.im, c.z.im)) << c.text;
  }
  TCplx z{7, 8};
  // The error names the imaginary token with its sign, upper-cased, not the whole text.
  EXPECT_EQ(MessageOf([] {
              TCplx w;
              StrToCplx("3+xi", w);
            }),
            "'+X' is not a valid floating point value");
  // Unlike "x+2i", text with no imaginary part must be a number; on failure z keeps 7 and 8.
  EXPECT_THROW(StrToCplx("abc", z), Exception);
  EXPECT_EQ(z.re, 7);
  EXPECT_EQ(z.im, 8);
}

TEST_F(NumberText, ComplexTextRoundTrip) {
  const TCplx values[] = {{1, 1},       {-1, -1},           {0, 0.5},    {1e-7, -1e20},
                          {1.0 / 3, 2}, {-2.5e-300, 1e300}, {INF, -INF}, {0, -INF},
                          {NaN, 1},     {-0.0, -1}};
  for (const TCplx& v : values) {
    const std::string s = CplxToStr(v);
    TCplx z{};
    StrToCplx(s, z);
    // The text must survive a full round trip; the numbers need agree only to 1e-15 relative,
    // since CplxToStr keeps 15 digits, while infinite parts must come back with their sign and NaN
    // parts as NaN.
    EXPECT_EQ(CplxToStr(z), s);
    for (auto [got, want] : {std::pair{z.re, v.re}, std::pair{z.im, v.im}}) {
      if (std::isfinite(want)) {
        EXPECT_REL(got, want, 1e-15) << s;
      } else {
        EXPECT_TRUE(SameValue(got, want)) << s;
      }
    }
  }
}

TEST_F(NumberText, PosEx) {
  // Both the offset and the result are 1-based, with 0 for no match; the search starts at the
  // offset, so an offset past the text or an empty pattern gives 0.
  EXPECT_EQ(PosEx("b", "abcb", 3), 4);
  EXPECT_EQ(PosEx("b", "abcb", 1), 2);
  EXPECT_EQ(PosEx("b", "abcb", 4), 4);
  EXPECT_EQ(PosEx("b", "abcb", 5), 0);
  EXPECT_EQ(PosEx("cb", "abcb", 3), 3);
  EXPECT_EQ(PosEx("cb", "abcb", 4), 0);
  EXPECT_EQ(PosEx("abcb", "abcb", 1), 1);
  EXPECT_EQ(PosEx("abcbx", "abcb", 1), 0);
  EXPECT_EQ(PosEx("x", "", 1), 0);
  EXPECT_EQ(PosEx("", "abc", 1), 0);
  EXPECT_EQ(MessageOf([] { PosEx("b", "abcb", 0); }), "Offset < 1");
  EXPECT_EQ(MessageOf([] { PosEx("b", "abcb", -5); }), "Offset < 1");
}

TEST_F(NumberText, ReadCplxTokenSkipsRunsOfDelimiters) {
  const std::string s = "1;;2+3i";
  int pos = 1;
  TCplx z{};
  // Pos is 1-based. Reading "1" moves Pos past the one delimiter that follows it, to 3; the second
  // read then skips the rest of the run before "2+3i" and stops at 8, one past the end.
  ReadCplxToken(s, pos, ";", z);
  EXPECT_EQ(z.re, 1);
  EXPECT_EQ(z.im, 0);
  EXPECT_EQ(pos, 3);
  ReadCplxToken(s, pos, ";", z);
  EXPECT_EQ(z.re, 2);
  EXPECT_EQ(z.im, 3);
  EXPECT_EQ(pos, 8);
  // Past the end: zero, and Pos stays behind the text.
  z = TCplx{5, 5};
  // Once Pos is past the text, a read yields 0 and leaves Pos alone, so a loop reading tokens sees
  // zeros rather than an error.
  ReadCplxToken(s, pos, ";", z);
  EXPECT_EQ(z.re, 0);
  EXPECT_EQ(z.im, 0);
  EXPECT_EQ(pos, 8);
  pos = 0;
  EXPECT_THROW(ReadCplxToken(s, pos, ";", z), Exception);
}

TEST_F(NumberText, ReadCplxTokenEdges) {
  TCplx z{};
  // A trailing delimiter ends the text.
  const std::string t = "1\t-i\t";
  int pos = 1;
  // "-i" ends at 4 and the tab after it is at 5, so Pos becomes 6, one past the text; the next
  // read then finds nothing and yields 0.
  ReadCplxToken(t, pos, "\t", z);
  ReadCplxToken(t, pos, "\t", z);
  EXPECT_EQ(z.im, -1);
  EXPECT_EQ(pos, 6);
  ReadCplxToken(t, pos, "\t", z);
  EXPECT_EQ(z.re, 0);
  EXPECT_EQ(pos, 6);
  // A delimiter of several characters is skipped whole.
  const std::string u = "1;;;;2";
  pos = 1;
  // The ";;" after 1 is passed whole, giving Pos 4; the next read skips the second ";;" at 4 and 5
  // and reads 2 at 6.
  ReadCplxToken(u, pos, ";;", z);
  EXPECT_EQ(z.re, 1);
  EXPECT_EQ(pos, 4);
  ReadCplxToken(u, pos, ";;", z);
  EXPECT_EQ(z.re, 2);
  EXPECT_EQ(pos, 7);
  // An empty delimiter makes the rest one number, without looping.
  pos = 1;
  // With no delimiter, the rest of the text, 1+2i, is one token, and Pos ends at 5, one past the
  // text.
  ReadCplxToken("1+2i", pos, "", z);
  EXPECT_EQ(z.re, 1);
  EXPECT_EQ(z.im, 2);
  EXPECT_EQ(pos, 5);
  // A bad token raises and leaves Pos at its start.
  pos = 1;
  // The leading ';' is skipped first, so Pos stops at 2, the start of abc.
  EXPECT_THROW(ReadCplxToken(";abc;1", pos, ";", z), Exception);
  EXPECT_EQ(pos, 2);
}

}  // namespace
}  // namespace orb

namespace orb {
namespace {

TEST(StrToInt, DecimalAndHexadecimalWithinInt32) {
  // Leading spaces are allowed and trailing ones are not; $ and 0x mark hexadecimal after an
  // optional sign; the range is exactly int32's, with the minimum written as -2147483647 - 1
  // because the literal 2147483648 does not fit in int.
  const std::pair<const char*, int> ok[] = {{"0", 0},
                                            {"  42", 42},
                                            {"-7", -7},
                                            {"+12", 12},
                                            {"$FF", 255},
                                            {"0x1f", 31},
                                            {"-$10", -16},
                                            {"2147483647", 2147483647},
                                            {"-2147483648", -2147483647 - 1}};
  for (const auto& [text, value] : ok) EXPECT_EQ(StrToInt(text), value) << text;
  for (const char* bad : {"", " ", "abc", "12a", "1.5", "12 ", "2147483648", "-2147483649", "$",
                          "99999999999999999999"}) {
    try {
      StrToInt(bad);
      ADD_FAILURE() << bad;
    } catch (const Exception& e) {
      EXPECT_EQ(std::string(e.what()), "'" + std::string(bad) + "' is not a valid integer value");
    }
  }
  try {
    StrToInt(std::string_view("9\0\r", 3));
    ADD_FAILURE() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(std::string(e.what()), "'9\\0\\r' is not a valid integer value");
  }
}

}  // namespace
}  // namespace orb
