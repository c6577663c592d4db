/*
 * Encodes and decodes the single values of the host's binary component stream. TFilerWriter writes
 * a one-byte value code and then a payload whose width it picks from the value.
 * TFilerReader::ReadValue turns one code and its payload into a TFilerValue, filling Int, Float,
 * Text, Bytes or Names by code. Floats go out as 80-bit extended numbers, converted bit by bit
 * with rounding to nearest even. Wide strings arrive as UTF-16 and leave as UTF-8.
 */
#include "components/persist/Filer.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>

#include "numeric/MathCore.h"

namespace orb {

namespace {

// The extended format stores bit 63 of its significand explicitly; it is set for every normal
// number, where a double keeps it hidden.
constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;
constexpr std::uint64_t kDoubleFraction = (std::uint64_t{1} << 52) - 1;
// An extended exponent field of 16383 and a double field of 1023 both mean 2^0.
constexpr int kExtendedBias = 16383;
constexpr int kDoubleBias = 1023;

std::uint64_t DoubleBits(double v) { return std::bit_cast<std::uint64_t>(v); }
double BitsDouble(std::uint64_t b) { return std::bit_cast<double>(b); }

// Right shift of a significand by Shift >= 1 bits, rounded to nearest, ties to even.
std::uint64_t ShiftRoundEven(std::uint64_t m, int Shift) {
  if (Shift >= 65) return 0;  // m < 2^64 is below half of the last place
  std::uint64_t q, rest, half;
  // Shifting a 64-bit value by 64 is undefined in C++, so this case is spelled out.
  if (Shift == 64) {
    q = 0;
    rest = m;
    half = kIntegerBit;
  } else {
    q = m >> Shift;
    rest = m & ((std::uint64_t{1} << Shift) - 1);
    half = std::uint64_t{1} << (Shift - 1);
  }
  // Examples with Shift 2: 11 gives 3 (rest 3 is above half 2); 10 stays 2 (a tie with q even); 14
  // gives 4 (a tie with q odd).
  if (rest > half || (rest == half && (q & 1))) ++q;
  return q;
}

// Example: U+00E9 becomes the two bytes 0xC3 0xA9.
void AppendUtf8(std::string& out, std::uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

[[noreturn]] void InvalidValue(const std::string& Why) {
  ERaise("Invalid property value (" + Why + ")");
}

}  // namespace

// Every double fits exactly, so no rounding is needed. Example: 1.0 gives significand 2^63 and
// exponent 16383. The 8 significand bytes come first, then the sign-and-exponent word, both
// little-endian.
std::array<std::uint8_t, 10> DoubleToExtended(double Value) {
  const std::uint64_t bits = DoubleBits(Value);
  const std::uint16_t sign = static_cast<std::uint16_t>((bits >> 63) << 15);
  const int e = static_cast<int>((bits >> 52) & 0x7FF);
  const std::uint64_t f = bits & kDoubleFraction;
  std::uint64_t mant = 0;
  int exp = 0;
  if (e == 0x7FF) {  // infinity or NaN: the fraction moves up whole
    exp = 0x7FFF;
    mant = kIntegerBit | (f << 11);
  } else if (e == 0) {
    // Zero keeps significand and exponent 0, so only its sign is written.
    if (f != 0) {  // subnormal double: normal in the wider exponent range
      const int shift = std::countl_zero(f);
      mant = f << shift;
      // Example: the smallest subnormal has f = 1, so shift is 63 and exp is 16383 + 63 - 1074 -
      // 63 = 15309, which is 2^-1074 again.
      exp = kExtendedBias + 63 - 1074 - shift;
    }
  } else {
    mant = kIntegerBit | (f << 11);
    exp = e - kDoubleBias + kExtendedBias;
  }
  std::array<std::uint8_t, 10> out{};
  TByteStream::ToLE(mant, out.data());
  TByteStream::ToLE(static_cast<std::uint16_t>(sign | exp), out.data() + 8);
  return out;
}

double ExtendedToDouble(const std::uint8_t* Bytes) {
  const auto mant = TByteStream::FromLE<std::uint64_t>(Bytes);
  const auto se = TByteStream::FromLE<std::uint16_t>(Bytes + 8);
  const std::uint64_t sign = static_cast<std::uint64_t>(se >> 15) << 63;
  const int exp = se & 0x7FFF;
  const std::uint64_t quietNaN = 0x7FF8000000000000ULL;
  if (exp == 0x7FFF) {
    // A NaN is any top-exponent pattern other than the bare integer bit.
    if (mant == kIntegerBit) return BitsDouble(sign | 0x7FF0000000000000ULL);
    // The payload keeps its top 51 bits; loading quiets a signalling NaN.
    return BitsDouble(sign | quietNaN | ((mant >> 11) & kDoubleFraction));
  }
  if (mant == 0) return BitsDouble(sign);  // zero (also with a stray exponent)
  if (exp != 0 && (mant & kIntegerBit) == 0) return BitsDouble(quietNaN);  // unnormal
  // Denormals and pseudo-denormals (exponent 0) scale like exponent 1, far
  // below the smallest double: they round to a signed zero.
  const int e2 = (exp == 0 ? 1 : exp) - kExtendedBias;  // value = mant * 2^(e2 - 63)
  const int lead = 63 - std::countl_zero(mant);         // highest set bit
  const int top = e2 - 63 + lead;                       // value in [2^top, 2^(top+1))
  // Values above the double range become a signed infinity.
  if (top > kDoubleBias) return BitsDouble(sign | 0x7FF0000000000000ULL);
  if (top >= 1 - kDoubleBias) {
    // Normal: keep 53 significant bits; a carry out of them bumps the exponent.
    const std::uint64_t norm = mant << (63 - lead);
    // Example: 1.0 gives e2 = 0, lead = 63, top = 0; 2^63 shifted right by 11 is 2^52, with a
    // biased exponent of 1023 and fraction 0. An all-ones significand rounds up to 2^53, which the
    // carry step halves.
    std::uint64_t q = ShiftRoundEven(norm, 11);
    int biased = top + kDoubleBias;
    if (q == (std::uint64_t{1} << 53)) {
      q >>= 1;
      ++biased;
    }
    if (biased >= 0x7FF) return BitsDouble(sign | 0x7FF0000000000000ULL);
    return BitsDouble(sign | (static_cast<std::uint64_t>(biased) << 52) | (q & kDoubleFraction));
  }
  // Subnormal: count units of 2^-1074; rounding up into 2^52 units yields the
  // smallest normal, whose bits follow on directly.
  const std::uint64_t q = ShiftRoundEven(mant, -1011 - e2);  // mant * 2^(e2-63) / 2^-1074
  return BitsDouble(sign | q);
}

// ---------------------------------------------------------------- writer

void TFilerWriter::WriteSignature() { s_.Write(kFilerSignature.data(), kFilerSignature.size()); }

// Names carry a one-byte length, hence the limit of 255 bytes.
void TFilerWriter::WriteShortString(const std::string& Text) {
  if (Text.size() > 255)
    ERaise("Name too long for a component stream: " + Text.substr(0, 40) + "...");
  s_.WriteUInt8(static_cast<std::uint8_t>(Text.size()));
  s_.WriteChars(Text);
}

// Picks the narrowest code: 100 takes vaInt8, 200 vaInt16, 70000 vaInt32.
void TFilerWriter::WriteInteger(std::int64_t Value) {
  if (Value >= -128 && Value <= 127) {
    WriteValue(vaInt8);
    s_.WriteInt8(static_cast<std::int8_t>(Value));
  } else if (Value >= -32768 && Value <= 32767) {
    WriteValue(vaInt16);
    s_.WriteInt16(static_cast<std::int16_t>(Value));
  } else if (Value >= std::numeric_limits<std::int32_t>::min() &&
             Value <= std::numeric_limits<std::int32_t>::max()) {
    WriteValue(vaInt32);
    s_.WriteInt32(static_cast<std::int32_t>(Value));
  } else {
    WriteValue(vaInt64);
    s_.WriteInt64(Value);
  }
}

void TFilerWriter::WriteFloat(double Value) {
  WriteValue(vaExtended);
  const auto ext = DoubleToExtended(Value);
  s_.Write(ext.data(), ext.size());
}

// Lengths count bytes: up to 255 the length is one byte, above that it is a signed 32-bit count.
void TFilerWriter::WriteString(const std::string& Text) {
  if (Text.size() <= 255) {
    WriteValue(vaString);
    s_.WriteUInt8(static_cast<std::uint8_t>(Text.size()));
  } else {
    if (Text.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
      ERaise("String too long for a component stream");
    WriteValue(vaLString);
    s_.WriteInt32(static_cast<std::int32_t>(Text.size()));
  }
  s_.WriteChars(Text);
}

// These four words, in any letter case, become bare codes. The component reader's IdentOf maps
// them back to this spelling, so "TRUE" returns as "True".
void TFilerWriter::WriteIdent(const std::string& Ident) {
  if (SameText(Ident, "False")) {
    WriteValue(vaFalse);
  } else if (SameText(Ident, "True")) {
    WriteValue(vaTrue);
  } else if (SameText(Ident, "nil")) {
    WriteValue(vaNil);
  } else if (SameText(Ident, "Null")) {
    WriteValue(vaNull);
  } else {
    WriteValue(vaIdent);
    WriteShortString(Ident);
  }
}

// An empty name ends the set when read, so it cannot be an element.
void TFilerWriter::WriteSet(const std::vector<std::string>& Names) {
  WriteValue(vaSet);
  for (const auto& n : Names) {
    if (n.empty()) ERaise("Empty set element name");
    WriteShortString(n);
  }
  s_.WriteUInt8(0);
}

void TFilerWriter::WriteBinary(std::span<const std::uint8_t> Bytes) {
  if (Bytes.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
    ERaise("Binary property too long for a component stream");
  WriteValue(vaBinary);
  s_.WriteInt32(static_cast<std::int32_t>(Bytes.size()));
  s_.WriteBytes(Bytes);
}

// ---------------------------------------------------------------- reader

void TFilerReader::ReadSignature() {
  std::uint8_t sig[4];
  // A short stream or any byte that differs from kFilerSignature raises before any value is read.
  if (s_.Read(sig, 4) != 4 || std::memcmp(sig, kFilerSignature.data(), 4) != 0)
    ERaise("Invalid stream format");
}

// A signed 32-bit count of units, then the units; the count is checked against
// the bytes left before anything is allocated.
std::string TFilerReader::ReadCounted(std::size_t UnitSize) {
  const std::int32_t n = s_.ReadInt32();
  if (n < 0) InvalidValue("negative length");
  // The product is taken in 64 bits, so a count near 2^31 times 2 cannot overflow.
  const std::uint64_t bytes = static_cast<std::uint64_t>(n) * UnitSize;
  s_.Require(bytes);
  return s_.ReadChars(static_cast<std::size_t>(bytes));
}

TFilerValue TFilerReader::ReadValue() {
  TFilerValue v;
  const std::uint8_t code = s_.ReadUInt8();
  // The cast below only ever sees codes up to vaDouble.
  if (code > vaDouble) InvalidValue("unknown value code " + std::to_string(code));
  v.Type = static_cast<TValueType>(code);
  switch (v.Type) {
    case vaNull:
    case vaFalse:
    case vaTrue:
    case vaNil:
      break;
    case vaInt8:
      v.Int = s_.ReadInt8();
      break;
    case vaInt16:
      v.Int = s_.ReadInt16();
      break;
    case vaInt32:
      v.Int = s_.ReadInt32();
      break;
    case vaInt64:
      v.Int = s_.ReadInt64();
      break;
    case vaExtended: {
      std::uint8_t ext[10];
      s_.ReadBuffer(ext, 10);
      v.Float = ExtendedToDouble(ext);
      break;
    }
    case vaDouble:
      v.Float = s_.ReadDouble();
      break;
    case vaSingle:
      v.Float = s_.ReadSingle();
      break;
    case vaDate:
      v.Float = s_.ReadDouble();
      break;
    // Currency is a 64-bit integer count of ten-thousandths.
    case vaCurrency:
      // Example: a stored 12345 gives 1.2345.
      v.Float = static_cast<double>(s_.ReadInt64()) / 10000.0;
      break;
    case vaString:
      v.Text = ReadShortString();
      break;
    case vaIdent:
      v.Text = ReadShortString();
      break;
    case vaLString:
    case vaUTF8String:
      v.Text = ReadCounted(1);
      break;
    case vaWString: {
      // The count is in 16-bit units, so twice that many bytes are checked and read as
      // little-endian pairs.
      const std::string raw = ReadCounted(2);
      std::vector<std::uint16_t> units(raw.size() / 2);
      for (std::size_t i = 0; i < units.size(); ++i)
        units[i] = TByteStream::FromLE<std::uint16_t>(
            reinterpret_cast<const std::uint8_t*>(raw.data()) + 2 * i);
      v.Text = Utf16ToUtf8(units);
      break;
    }
    case vaBinary: {
      const std::int32_t n = s_.ReadInt32();
      if (n < 0) InvalidValue("negative length");
      v.Bytes = s_.ReadBytes(static_cast<std::size_t>(n));
      break;
    }
    case vaSet:
      // Reads names up to the empty one that WriteSet writes as its end mark.
      for (;;) {
        std::string name = ReadShortString();
        if (name.empty()) break;
        v.Names.push_back(std::move(name));
      }
      break;
    case vaList:
    case vaCollection:
      InvalidValue("lists and collections are not supported");
  }
  return v;
}

bool SameText(const std::string& A, const std::string& B) {
  // Folds only ASCII A to Z; other bytes, including the bytes of non-ASCII UTF-8 letters, must
  // match exactly.
  const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; };
  return A.size() == B.size() && std::equal(A.begin(), A.end(), B.begin(),
                                            [&](char x, char y) { return lower(x) == lower(y); });
}

std::string Utf16ToUtf8(std::span<const std::uint16_t> Units) {
  std::string out;
  out.reserve(Units.size());
  for (std::size_t i = 0; i < Units.size(); ++i) {
    const std::uint32_t u = Units[i];
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < Units.size() && Units[i + 1] >= 0xDC00 &&
        Units[i + 1] <= 0xDFFF) {
      // Example: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600.
      AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (Units[i + 1] - 0xDC00));
      ++i;
    } else if (u >= 0xD800 && u <= 0xDFFF) {
      AppendUtf8(out, 0xFFFD);
    } else {
      AppendUtf8(out, u);
    }
  }
  return out;
}

}  // namespace orb
