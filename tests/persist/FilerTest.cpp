/*
 * Checks the conversion between doubles and 80-bit extended images, then how the filer writer
 * encodes values and how the reader decodes them. Ext, BitsOf and FromExt build or compare raw
 * images, and WrittenInteger and ReadOne run a single value through a fresh memory stream. The
 * extended tests cover exact widening, bit-exact round trips and the rounding of narrowing,
 * including overflow, underflow and encodings the x87 refuses. Where long double is the x87
 * format, the hardware conversion serves as a reference. The filer tests fix the byte layout of
 * each value code and the exact error text for bad or truncated input.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "components/persist/Filer.h"
#include "numeric/MathCore.h"
#include "support/ErrorMessage.h"

namespace orb {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Copies the fixed-size image into a vector so it compares directly with the byte lists below.
Bytes Ext(double v) {
  const auto e = DoubleToExtended(v);
  return Bytes(e.begin(), e.end());
}

// Comparing bit patterns tells -0 from +0 and keeps NaNs comparable, which == cannot do.
std::uint64_t BitsOf(double v) { return std::bit_cast<std::uint64_t>(v); }

// The image is the 8-byte significand little-endian, then the sign/exponent word at offset 8;
// FromExt(0x8000000000000000, 0x3FFF) is 1.0.
double FromExt(std::uint64_t mant, std::uint16_t signExp) {
  std::uint8_t b[10];
  TByteStream::ToLE(mant, b);
  TByteStream::ToLE(signExp, b + 8);
  return ExtendedToDouble(b);
}

// Images from the x87 layout (Intel SDM vol. 1, 4.2.2): significand with the
// integer bit 63 explicit, then sign and exponent biased by 16383.
TEST(Extended, KnownImages) {
  struct Case {
    double value;
    Bytes image;
  };
  const double minSub = std::numeric_limits<double>::denorm_min();  // 2^-1074
  const Case cases[] = {
      {1.0, {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F}},
      {-2.0, {0, 0, 0, 0, 0, 0, 0, 0x80, 0x00, 0xC0}},
      {0.5, {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFE, 0x3F}},
      {3.0, {0, 0, 0, 0, 0, 0, 0, 0xC0, 0x00, 0x40}},
      {0.0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {-0.0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0x80}},
      {INFINITY, {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x7F}},
      {-INFINITY, {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0xFF}},
      // 2^-1074: exponent 16383 - 1074 = 15309 = 0x3BCD.
      {minSub, {0, 0, 0, 0, 0, 0, 0, 0x80, 0xCD, 0x3B}},
      // 3 * 2^-1074: 1.1b * 2^-1073.
      {3 * minSub, {0, 0, 0, 0, 0, 0, 0, 0xC0, 0xCE, 0x3B}},
      // DBL_MAX: 53 ones, exponent 16383 + 1023 = 0x43FE.
      {DBL_MAX, {0, 0xF8, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE, 0x43}},
      // Default quiet NaN: integer bit and quiet bit.
      {std::bit_cast<double>(0x7FF8000000000000ULL), {0, 0, 0, 0, 0, 0, 0, 0xC0, 0xFF, 0x7F}},
  };
  // Streaming the value makes a failing case name its double.
  for (const auto& c : cases) EXPECT_EQ(Ext(c.value), c.image) << c.value;
}

TEST(Extended, EveryDoubleRoundTripsBitForBit) {
  // A fixed seed makes any failing pattern reproducible.
  std::mt19937_64 rng(20240611);
  std::vector<std::uint64_t> bits = {0,
                                     0x8000000000000000ULL,
                                     1,
                                     0x000FFFFFFFFFFFFFULL,
                                     0x0010000000000000ULL,
                                     0x7FEFFFFFFFFFFFFFULL,
                                     0x7FF0000000000000ULL,
                                     0xFFF0000000000000ULL,
                                     0x7FF0000000000001ULL,   // signalling NaN keeps its payload
                                     0xFFF8DEADBEEF0001ULL};  // negative quiet NaN with payload
  // The random patterns come on top of the edge cases listed: both zeros, the smallest and largest
  // subnormal, the smallest normal, DBL_MAX, both infinities and NaNs.
  for (int i = 0; i < 200000; ++i) bits.push_back(rng());
  for (std::uint64_t b : bits) {
    const auto e = DoubleToExtended(std::bit_cast<double>(b));
    // Compared as bits, because a NaN never equals itself.
    const std::uint64_t back = BitsOf(ExtendedToDouble(e.data()));
    // A signalling NaN comes back quiet, as loading it on the x87 would.
    const bool sNaN = (b & 0x7FF0000000000000ULL) == 0x7FF0000000000000ULL &&
                      (b & 0x000FFFFFFFFFFFFFULL) != 0 && (b & 0x0008000000000000ULL) == 0;
    // A pattern counts as signalling when its exponent is all ones, its fraction is non-zero and
    // the quiet bit is clear; 0x7FF0000000000001 is expected back as 0x7FF8000000000001.
    ASSERT_EQ(back, sNaN ? (b | 0x0008000000000000ULL) : b) << std::hex << b;
  }
}

// Narrowing drops 64 - 53 = 11 significand bits, so a tail of 0x400 is exactly half a double ulp.
TEST(Extended, NarrowingRoundsToNearestEven) {
  // Significands 1 + 2^-52 * k plus a tail of 11 lower bits.
  const std::uint64_t one = 0x8000000000000000ULL;
  EXPECT_EQ(FromExt(one | 0x3FF, 0x3FFF), 1.0);                    // below half: down
  EXPECT_EQ(FromExt(one | 0x400, 0x3FFF), 1.0);                    // tie, even stays
  EXPECT_EQ(FromExt(one | 0x401, 0x3FFF), 1.0 + DBL_EPSILON);      // above half: up
  EXPECT_EQ(FromExt(one | 0xC00, 0x3FFF), 1.0 + 2 * DBL_EPSILON);  // tie, odd goes up
  // All 64 significand bits set round up past 1.111...b, giving 2.0 one exponent higher.
  EXPECT_EQ(FromExt(0xFFFFFFFFFFFFFFFFULL, 0x3FFF), 2.0);          // carry into the exponent
  // 0x43FE is DBL_MAX's exponent, so the same carry leaves the double range.
  EXPECT_EQ(FromExt(0xFFFFFFFFFFFFFFFFULL, 0x43FE), INFINITY);     // carry past DBL_MAX
  // 0x7FFE is the largest finite extended exponent, far above 1023 unbiased.
  EXPECT_EQ(FromExt(one, 0x7FFE), INFINITY);                       // far too large
  EXPECT_EQ(FromExt(one, 0xFFFE), -INFINITY);
  // Gradual underflow: 2^-1075 is a tie between 0 and 2^-1074 (even: 0);
  // just above it rounds up.
  EXPECT_EQ(BitsOf(FromExt(one, 16383 - 1075)), 0u);
  // 16383 - 1075 = 15308; one extra low bit puts the value just above the tie.
  EXPECT_EQ(FromExt(one | 1, 16383 - 1075), std::numeric_limits<double>::denorm_min());
  // 0x8000 is the sign bit and exponent 1 is far below the subnormal range, so the result is the
  // bits of -0.
  EXPECT_EQ(BitsOf(FromExt(one, 0x8000 | 1)), 0x8000000000000000ULL);  // -tiny: -0
  // Encodings the x87 refuses give NaN: unnormal, pseudo-infinity, pseudo-NaN.
  EXPECT_TRUE(std::isnan(FromExt(0x4000000000000000ULL, 0x3FFF)));
  // A maximal exponent with an all-zero significand is a pseudo-infinity, because the integer bit
  // is clear.
  EXPECT_TRUE(std::isnan(FromExt(0, 0x7FFF)));
  // A maximal exponent with the integer bit clear and a non-zero fraction is a pseudo-NaN.
  EXPECT_TRUE(std::isnan(FromExt(0x4000000000000000ULL, 0x7FFF)));
  // Denormals and pseudo-denormals of the extended format underflow to zero.
  EXPECT_EQ(BitsOf(FromExt(one, 0)), 0u);
  // A zero significand with an in-range exponent reads as zero, not as the NaN of an unnormal.
  EXPECT_EQ(FromExt(0, 0x1234), 0.0);
}

#if defined(__x86_64__) && LDBL_MANT_DIG == 64
// The machine's own x87 conversion is an independent reference for the
// narrowing of arbitrary (valid) extended values.
TEST(Extended, NarrowingMatchesTheX87) {
  // A fixed seed, as above, for reproducible failures.
  std::mt19937_64 rng(7);
  for (int i = 0; i < 200000; ++i) {
    // Forcing the integer bit keeps every image a valid normal value.
    std::uint64_t mant = rng() | 0x8000000000000000ULL;
    // Exponents around the double range, where the rounding cases live.
    const auto exp = static_cast<std::uint16_t>(15300 + rng() % 2200);
    // Bit 15 of the word is the sign.
    const std::uint16_t se = static_cast<std::uint16_t>(((rng() & 1) << 15) | exp);
    // The mask clears the 11 low bits and keeps bit 10 only when the random draw set it, leaving a
    // tail of 0 or exactly 0x400, the tie.
    if (i % 4 == 0) mant &= ~std::uint64_t{0x7FF} | (rng() & 0x400);  // force ties
    // Sixteen zeroed bytes cover a long double that occupies 16 bytes, and the copy at 126 never
    // reads past the buffer.
    std::uint8_t b[16] = {};
    TByteStream::ToLE(mant, b);
    TByteStream::ToLE(se, b + 8);
    long double ld;
    std::memcpy(&ld, b, sizeof(ld) < 16 ? sizeof(ld) : 16);
    // The cast narrows in the FPU and gives the reference result.
    const double expected = static_cast<double>(ld);
    ASSERT_EQ(BitsOf(ExtendedToDouble(b)), BitsOf(expected)) << std::hex << mant << " " << se;
  }
}
#endif

// Writes one integer to an empty stream and returns everything written.
Bytes WrittenInteger(std::int64_t v) {
  TMemoryStream m;
  TFilerWriter(m).WriteInteger(v);
  return m.Bytes();
}

TEST(FilerWriter, IntegersTakeTheirSmallestForm) {
  struct Case {
    std::int64_t value;
    Bytes image;
  };
  // The values sit at each size boundary, e.g. 127 and -128 still fit vaInt8 and 128 is the first
  // to need vaInt16; payloads are little-endian two's complement.
  const Case cases[] = {
      {0, {vaInt8, 0x00}},
      {127, {vaInt8, 0x7F}},
      {-128, {vaInt8, 0x80}},
      {128, {vaInt16, 0x80, 0x00}},
      {-129, {vaInt16, 0x7F, 0xFF}},
      {32767, {vaInt16, 0xFF, 0x7F}},
      {32768, {vaInt32, 0x00, 0x80, 0x00, 0x00}},
      {-32769, {vaInt32, 0xFF, 0x7F, 0xFF, 0xFF}},
      {std::numeric_limits<std::int32_t>::min(), {vaInt32, 0x00, 0x00, 0x00, 0x80}},
      {std::int64_t{1} << 31, {vaInt64, 0, 0, 0, 0x80, 0, 0, 0, 0}},
      {-(std::int64_t{1} << 31) - 1, {vaInt64, 0xFF, 0xFF, 0xFF, 0x7F, 0xFF, 0xFF, 0xFF, 0xFF}},
  };
  for (const auto& c : cases) EXPECT_EQ(WrittenInteger(c.value), c.image) << c.value;
  // The codes are checked by number so streams match the host's own value codes.
  EXPECT_EQ(vaInt64, 19);  // the codes are the host's ordinals
  EXPECT_EQ(vaWString, 18);
  EXPECT_EQ(vaUTF8String, 20);
}

TEST(FilerWriter, StringsIdentsSetsAndBinary) {
  TMemoryStream m;
  TFilerWriter w(m);
  w.WriteString("ab");
  w.WriteIdent("true");
  w.WriteIdent("FALSE");
  w.WriteIdent("Nil");
  w.WriteIdent("null");
  w.WriteIdent("htTwoTailed");
  w.WriteSet({"fsBold", "fsUnderline"});
  w.WriteSet({});
  w.WriteBinary(Bytes{0xAB, 0xCD});
  // Short strings take one length byte; true, false, nil and null become their own codes whatever
  // their case; other idents are vaIdent plus length; a set is length-prefixed names ended by 0;
  // binary has a 4-byte length.
  const Bytes expected = {
      vaString, 2,   'a', 'b',   vaTrue, vaFalse,  vaNil, vaNull, vaIdent, 11,  'h',  't', 'T',
      'w',      'o', 'T', 'a',   'i',    'l',      'e',   'd',    vaSet,   6,   'f',  's', 'B',
      'o',      'l', 'd', 11,    'f',    's',      'U',   'n',    'd',     'e', 'r',  'l', 'i',
      'n',      'e', 0,   vaSet, 0,      vaBinary, 2,     0,      0,       0,   0xAB, 0xCD};
  EXPECT_EQ(m.Bytes(), expected);

  TMemoryStream l;
  TFilerWriter lw(l);
  // 255 is the longest length one byte can hold.
  lw.WriteString(std::string(255, 'x'));
  EXPECT_EQ(l.Bytes()[0], vaString);
  EXPECT_EQ(l.Bytes()[1], 255);
  l.Clear();
  lw.WriteString(std::string(256, 'x'));
  // 256 switches to vaLString with a 4-byte little-endian length: 0, 1, 0, 0.
  EXPECT_EQ(Bytes(l.Bytes().begin(), l.Bytes().begin() + 5), (Bytes{vaLString, 0, 1, 0, 0}));
  // Five header bytes plus the 256 characters.
  EXPECT_EQ(l.Size(), 5 + 256);
  // A short string has no long form, so 256 characters cannot be written.
  EXPECT_THROW(lw.WriteShortString(std::string(256, 'n')), Exception);
}

// Also expects the stream to be fully consumed, so each decoder reads exactly its own bytes.
TFilerValue ReadOne(const Bytes& b) {
  TMemoryStream m(b);
  TFilerValue v = TFilerReader(m).ReadValue();
  EXPECT_EQ(m.Remaining(), 0);
  return v;
}

TEST(FilerReader, DecodesEveryScalarCode) {
  // 0x8000 read as signed 16 bits is -32768.
  EXPECT_EQ(ReadOne({vaInt16, 0x00, 0x80}).Int, -32768);
  EXPECT_EQ(ReadOne({vaInt64, 0, 0, 0, 0, 0, 0, 0, 0x80}).Int,
            std::numeric_limits<std::int64_t>::min());
  // The same image as 3.0 in KnownImages.
  EXPECT_EQ(ReadOne({vaExtended, 0, 0, 0, 0, 0, 0, 0, 0xC0, 0x00, 0x40}).Float, 3.0);
  // The bits 0xC004000000000000 are -2.5.
  EXPECT_EQ(ReadOne({vaDouble, 0, 0, 0, 0, 0, 0, 0x04, 0xC0}).Float, -2.5);
  // The single-precision bits 0x43160000 are 150.
  EXPECT_EQ(ReadOne({vaSingle, 0x00, 0x00, 0x16, 0x43}).Float, 150.0);
  EXPECT_EQ(ReadOne({vaDate, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F}).Float, 1.0);
  // Currency: 64-bit count of 1/10000: 12345 -> 1.2345.
  EXPECT_EQ(ReadOne({vaCurrency, 0x39, 0x30, 0, 0, 0, 0, 0, 0}).Float, 1.2345);
  EXPECT_EQ(ReadOne({vaLString, 3, 0, 0, 0, 'a', 'b', 'c'}).Text, "abc");
  EXPECT_EQ(ReadOne({vaUTF8String, 2, 0, 0, 0, 0xC2, 0xB5}).Text, "\xC2\xB5");
  // UTF-16: "µ" (U+00B5), a surrogate pair for U+1D11E, and an unpaired surrogate.
  EXPECT_EQ(ReadOne({vaWString, 4, 0, 0, 0, 0xB5, 0x00, 0x34, 0xD8, 0x1E, 0xDD, 0x00, 0xD8}).Text,
            "\xC2\xB5\xF0\x9D\x84\x9E\xEF\xBF\xBD");
  // Each name carries its own length byte, and 0 ends the set.
  const TFilerValue set = ReadOne({vaSet, 1, 'a', 2, 'b', 'c', 0});
  EXPECT_EQ(set.Names, (std::vector<std::string>{"a", "bc"}));
  // A zero length gives an empty payload.
  EXPECT_EQ(ReadOne({vaBinary, 0, 0, 0, 0}).Bytes.size(), 0u);
  EXPECT_EQ(ReadOne({vaNil}).Type, vaNil);
}

TEST(FilerReader, RejectsWhatItCannotTrust) {
  // Runs the read and returns the message text it raised.
  const auto message = [](const Bytes& b) { return testing::ErrorMessage([&] { ReadOne(b); }); };
  EXPECT_EQ(message({22}), "Invalid property value (unknown value code 22)");
  EXPECT_EQ(message({vaList, vaNull}),
            "Invalid property value (lists and collections are not supported)");
  EXPECT_EQ(message({vaCollection, vaNull}),
            "Invalid property value (lists and collections are not supported)");
  // 0xFFFFFFFF read as a signed 32-bit length is -1.
  EXPECT_EQ(message({vaBinary, 0xFF, 0xFF, 0xFF, 0xFF}),
            "Invalid property value (negative length)");
  // A huge length followed by a single byte fails as a short read.
  EXPECT_EQ(message({vaLString, 0xFF, 0xFF, 0xFF, 0x7F, 'a'}), "Stream read error");
  EXPECT_EQ(message({vaWString, 0xFF, 0xFF, 0xFF, 0x7F, 'a', 0}), "Stream read error");
  EXPECT_EQ(message({vaBinary, 5, 0, 0, 0, 1, 2}), "Stream read error");
  EXPECT_EQ(message({vaString, 3, 'a'}), "Stream read error");
  EXPECT_EQ(message({vaSet, 1, 'a'}), "Stream read error");
  EXPECT_EQ(message({vaExtended, 0, 0}), "Stream read error");
  // Empty input lacks even the code byte.
  EXPECT_EQ(message({}), "Stream read error");
}

}  // namespace
}  // namespace orb
