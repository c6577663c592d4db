// The general format and FormatFloat. Expected texts follow from the rules
// of the host's formatting; where the binary value of a decimal literal
// decides a rounding, its exact expansion (from Python's decimal.Decimal(x))
// is quoted beside the case.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>

#include "numeric/NumberText.h"

namespace orb {
namespace {

struct GeneralCase {
  double x;
  int digits;
  const char* text;
};

TEST(FloatToStrGeneral, FifteenDigitsFixedOrScientific) {
  const GeneralCase cases[] = {
      {0.0, 0, "0"},
      {-0.0, 0, "0"},
      {1.0, 0, "1"},
      {-1.5, 0, "-1.5"},
      {100.0, 0, "100"},
      {0.1, 0, "0.1"},
      {0.1 + 0.2, 0, "0.3"},  // 0.3000000000000000444
      {1.0 / 3.0, 0, "0.333333333333333"},
      {2.0 / 3.0, 0, "0.666666666666667"},  // 0.66666666666666662966: 16th digit 6 rounds up
      {-0.001, 0, "-0.001"},
      // Fixed while the integer digits fit the 15 digits of precision.
      {1e14, 0, "100000000000000"},
      {123456789012345.0, 0, "123456789012345"},
      {1e15, 0, "1E15"},
      {1234567890123456.0, 0, "1.23456789012346E15"},
      // 999999999999999.875 rounds up to 16 integer digits.
      {999999999999999.9, 0, "1E15"},
      {1e20, 0, "1E20"},
      {-2.5e300, 0, "-2.5E300"},
      // Fixed down to 1E-4 (0.1E-3), scientific below.
      {0.0001, 0, "0.0001"},
      {0.00012345, 0, "0.00012345"},
      {0.00001, 0, "1E-5"},
      {0.000012345, 0, "1.2345E-5"},
      {1.5e-7, 0, "1.5E-7"},
      {1e-300, 0, "1E-300"},
      // Subnormal: 4.9406564584124654E-324 exactly to 17 digits.
      {5e-324, 0, "4.94065645841247E-324"},
      // 1.7976931348623157E308: the 16th digit 5 rounds up.
      {1.7976931348623157e308, 0, "1.79769313486232E308"},
      // Exponent digits are a minimum, clamped to 4; fixed notation ignores them.
      {1e20, 2, "1E20"},
      {1e20, 3, "1E020"},
      {1.5e-7, 2, "1.5E-07"},
      {1e16, 9, "1E0016"},
      {1.5, 4, "1.5"},
      {NaN, 0, "NAN"},
      {-NaN, 0, "NAN"},
      {INF, 0, "INF"},
      {-INF, 0, "-INF"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FloatToStrGeneral(c.x, 15, c.digits, '.'), c.text) << c.x;
  }
}

// The 18-digit expansion is rounded, not the exact binary value:
// 1.000000000000695 is 1.00000000000069499961..., whose 18-digit expansion
// 1.00000000000069500 rounds up at the 15th digit, where the exact value
// would round down to 1.00000000000069.
TEST(FloatToStrGeneral, RoundsTheEighteenDigitExpansion) {
  EXPECT_EQ(FloatToStrGeneral(1.000000000000695, 15, 0, '.'), "1.0000000000007");
  EXPECT_EQ(FloatToStrGeneral(-1.000000000000695, 15, 0, '.'), "-1.0000000000007");
}

TEST(FloatToStrGeneral, OtherPrecisionsAndSeparator) {
  EXPECT_EQ(FloatToStrGeneral(1.0 / 3.0, 4, 0, '.'), "0.3333");
  EXPECT_EQ(FloatToStrGeneral(12345.0, 4, 0, '.'), "1.235E4");  // exact tie away from zero
  EXPECT_EQ(FloatToStrGeneral(0.1, 18, 0, '.'), "0.100000000000000006");
  EXPECT_EQ(FloatToStrGeneral(1.5, 15, 0, ','), "1,5");
  EXPECT_EQ(FloatToStrGeneral(-1.5e-7, 15, 0, ','), "-1,5E-7");
  EXPECT_EQ(SampleToStr(0.25), "0.25");
}

struct FormatCase {
  const char* format;
  double x;
  const char* text;
};

void ExpectFormats(const FormatCase* first, const FormatCase* last, char sep) {
  for (const FormatCase* c = first; c != last; ++c) {
    EXPECT_EQ(FormatFloat(c->format, c->x, sep), c->text)
        << "format \"" << c->format << "\" value " << c->x;
  }
}

TEST(FormatFloat, RoundsHalfAwayFromZeroOnTheDecimalValue) {
  const FormatCase cases[] = {
      {"0.00", 0.125, "0.13"},  // exact tie
      {"0.00", -0.125, "-0.13"},
      {"0.00", 2.675, "2.67"},        // 2.67499999999999982236
      {"0.00", 1.005, "1.00"},        // 1.00499999999999989342
      {"0.00", 1000.005, "1000.01"},  // 1000.00499999999999545: its 18 digits are the tie
      {"0", 0.5, "1"},
      {"0", 1.5, "2"},
      {"0", 2.5, "3"},
      {"0", -2.5, "-3"},
      {"0.0", 0.05, "0.1"},  // 0.05000000000000000277
      {"0.0", 0.25, "0.3"},
      {"0.0", 0.35, "0.3"},               // 0.34999999999999997780
      {"#,##0.00", 999.999, "1,000.00"},  // the carry adds an integer digit
      {"0.00", 1e-10, "0.00"},
      // A negative value that rounds to zero keeps its sign, like printf;
      // a negative zero is zero.
      {"0", -0.4, "-0"},
      {"0.00", -0.001, "-0.00"},
      {"0.00", -0.0, "0.00"},
  };
  ExpectFormats(std::begin(cases), std::end(cases), '.');
}

TEST(FormatFloat, DigitPlaceholders) {
  const FormatCase cases[] = {
      {"0.00", 1, "1.00"},
      {"0.##", 1, "1"},
      {"0.##", 1.5, "1.5"},
      {"0.##", 0.01, "0.01"},
      {"0.0#", 1, "1.0"},
      {"#.##", 0.5, ".5"},
      {"#.00", 0.5, ".50"},
      {".00", 12.5, "12.50"},
      {".00", 0.05, ".05"},
      {"#", 0, ""},
      {"#", 12, "12"},
      {"000.0", 1.5, "001.5"},
      {"00", 123, "123"},
      {"00.00", 0.5, "00.50"},
      {"0.00000", 0.001, "0.00100"},
      {"0-0", 12, "1-2"},
      {"x0", 123, "x123"},
      // 18 significant digits at most: 0.1 is 0.1000000000000000055511...
      {"0.00000000000000000000", 0.1, "0.10000000000000000600"},
      // More than 18 integer digits: the general format.
      {"0", 1e18, "1E18"},
      {"0.00", -1e19, "-1E19"},
      // 123456789012345678 is the double 123456789012345680.
      {"0", 123456789012345678.0, "123456789012345680"},
  };
  ExpectFormats(std::begin(cases), std::end(cases), '.');
}

TEST(FormatFloat, ThousandsSeparators) {
  const FormatCase cases[] = {
      {"#,##0", 1234567, "1,234,567"},
      {"#,##0.00", 1234.5, "1,234.50"},
      {"#,##0", 5, "5"},
      {"#,##0", -1234, "-1,234"},
      {"#,##0", 123, "123"},
      {"0,000", 5, "0,005"},
      {",0", 1234567, "1,234,567"},
      {"0.00,", 1234.5, "1,234.50"},
  };
  ExpectFormats(std::begin(cases), std::end(cases), '.');
  const FormatCase comma[] = {
      {"#,##0.00", 1234.5, "1.234,50"},
      {"0.##", -0.5, "-0,5"},
  };
  ExpectFormats(std::begin(comma), std::end(comma), ',');
}

TEST(FormatFloat, Sections) {
  const FormatCase cases[] = {
      {"0.00;(0.00)", -1.5, "(1.50)"},
      {"0.00;(0.00)", 1.5, "1.50"},
      {"0.00;(0.00)", 0, "0.00"},
      {"0.00;(0.00);'zero'", 0, "zero"},
      {"0.00;(0.00);'zero'", -0.0, "zero"},
      {"0.00;(0.00);zero", 0, "zero"},  // e not followed by a sign is a literal
      // The section follows the value before rounding.
      {"0.00;(0.00);zero", -0.001, "(0.00)"},
      {"0.00;(0.00);zero", 0.001, "0.00"},
      // An empty negative or zero section falls back to the positive one,
      // which then writes the minus sign itself.
      {"0.00;;'zero'", -1.5, "-1.50"},
      {"0;-0;", 0, "0"},
      // An empty positive section gives the general format.
      {";(0)", 5.5, "5.5"},
      {";(0)", -5, "(5)"},
      {"'a;b'0;(0)", -5, "(5)"},
  };
  ExpectFormats(std::begin(cases), std::end(cases), '.');
}

TEST(FormatFloat, Scientific) {
  const FormatCase cases[] = {
      {"0.00E+00", 1234.5, "1.23E+03"},   {"0.00E+00", 0.00012345, "1.23E-04"},
      {"0.00E-00", 1234.5, "1.23E03"},    {"0.00E-00", 0.00012345, "1.23E-04"},
      {"0.00e+0", 1234.5, "1.23e+3"},     {"0.00E+00", 0, "0.00E+00"},
      {"#.##E+0", 1000, "1E+3"},          {"00.0E+0", 1234.5, "12.3E+2"},
      {"0.0E+0", -1234.5, "-1.2E+3"},     {"0.00E+00", 1e100, "1.00E+100"},
      {"0.00E+00", 1e19, "1.00E+19"},     {"0E+0000000", 5, "5E+0000"},
      {"0.000E+00", 9.9995, "9.999E+00"},  // 9.99949999999999938893
      {"0.00E+00", 9.995, "9.99E+00"},     // 9.99499999999999921840
      {"0.00E+00", 9.9951, "1.00E+01"},   {"0.0E+0;(0.0E+0)", -1234.5, "(1.2E+3)"},
  };
  ExpectFormats(std::begin(cases), std::end(cases), '.');
}

TEST(FormatFloat, LiteralsAndNonFinite) {
  const FormatCase cases[] = {
      {"0.00 'm/s'", 1.5, "1.50 m/s"},
      {"\"#\"0", 5, "#5"},
      {"0.0%", 12.34, "12.3%"},  // copied, no scaling
      {"$#,##0.00", -5, "-$5.00"},
      {"0 E", 5, "5 E"},
      {"'a;b'0", 5, "a;b5"},
      {"0'open", 5, "5open"},
      {"0.00", NaN, "NAN"},
      {"0.00", INF, "INF"},
      {"0.00;(0.00)", -INF, "-INF"},
      {"0.00E+00", NaN, "NAN"},
      {"", 1.5, "1.5"},
      {"", 1e20, "1E20"},
  };
  ExpectFormats(std::begin(cases), std::end(cases), '.');
  EXPECT_EQ(FormatSample("", 1.0 / 3.0), SampleToStr(1.0 / 3.0));
}

// parse(format(x)) is x rounded to 15 significant digits: the correctly
// rounded 15-digit value from std::to_chars, except where the 18-digit
// expansion of x ends in "500" at digits 16 to 18 (the host's double
// rounding), which rounds away from zero.
TEST(FloatToStrGeneral, RoundTripKeepsFifteenDigits) {
  std::mt19937_64 rng(20240611);
  std::uniform_int_distribution<int> exp10(-320, 307);
  std::uniform_real_distribution<double> mant(1.0, 10.0);
  int doubleRounded = 0;
  for (int k = 0; k < 60000; ++k) {
    double x;
    switch (k % 3) {
      case 0:  // any finite bit pattern
        do {
          x = std::bit_cast<double>(rng());
        } while (!(std::fabs(x) < 1.7e308));  // 15 digits of DBL_MAX read back as INF
        break;
      case 1:  // wide decimal exponents
        x = mant(rng) * std::pow(10.0, exp10(rng));
        break;
      default:  // short decimals, as typed in
        x = static_cast<double>(static_cast<std::int64_t>(rng() % 2000001) - 1000000) / 1000.0;
        break;
    }
    for (char sep : {'.', ','}) {
      const std::string s = FloatToStrGeneral(x, 15, 0, sep);
      double y = 0;
      ASSERT_TRUE(TryStrToFloat(s, y, sep)) << s;
      char buf[64];
      auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific, 14);
      double expected = 0;
      std::from_chars(buf, r.ptr, expected);
      if (y != expected) {
        r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific, 17);
        const char* digits16 = buf + (x < 0 ? 1 : 0) + 16;  // "d." then 14 digits
        ASSERT_EQ(std::string(digits16, 3), "500") << s << " for " << buf;
        ASSERT_GT(std::fabs(y), std::fabs(expected)) << s;
        ++doubleRounded;
      }
      ASSERT_EQ(FloatToStrGeneral(y, 15, 0, sep), s) << "not stable: " << s;
    }
  }
  EXPECT_LT(doubleRounded, 200);
}

}  // namespace
}  // namespace orb
