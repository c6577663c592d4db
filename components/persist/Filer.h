// Value level of the host's binary component stream ("TPF0"): the value
// codes, their payloads, and the 10-byte x87 extended floats coded by hand so
// that the format does not depend on the machine's long double. Every length
// read from a stream is checked against the bytes left before anything is
// allocated for it.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "numeric/ByteStream.h"

namespace orb {

// The value codes, in the host's order (the byte in the stream is the ordinal).
enum TValueType : std::uint8_t {
  vaNull,
  vaList,
  vaInt8,
  vaInt16,
  vaInt32,
  vaExtended,
  vaString,
  vaIdent,
  vaFalse,
  vaTrue,
  vaBinary,
  vaSet,
  vaLString,
  vaNil,
  vaCollection,
  vaSingle,
  vaCurrency,
  vaDate,
  vaWString,
  vaInt64,
  vaUTF8String,
  vaDouble,
};

// The signature at the head of every component stream.
inline constexpr std::array<std::uint8_t, 4> kFilerSignature = {'T', 'P', 'F', '0'};

// Flags of the optional prefix byte 0xF0 | flags before a class name.
inline constexpr std::uint8_t ffInherited = 1;
inline constexpr std::uint8_t ffChildPos = 2;
inline constexpr std::uint8_t ffInline = 4;

// Little-endian x87 extended: 64-bit significand with explicit integer bit,
// then sign and 15-bit exponent biased by 16383. Every double is exact in it;
// NaN payloads map bit for bit (the quiet bit of one is the quiet bit of the
// other).
std::array<std::uint8_t, 10> DoubleToExtended(double Value);
// Rounds to nearest, ties to even, with gradual underflow and overflow to
// INF. Encodings the x87 refuses as operands (unnormals, pseudo-NaN and
// pseudo-infinity) give a NaN, as loading them would.
double ExtendedToDouble(const std::uint8_t* Bytes);

// A decoded scalar value. Lists and collections are not decoded: no
// property kind of this system stores them.
struct TFilerValue {
  TValueType Type = vaNull;
  std::int64_t Int = 0;             // vaInt8, vaInt16, vaInt32, vaInt64
  double Float = 0;                 // vaExtended, vaDouble, vaSingle, vaCurrency, vaDate
  std::string Text;                 // strings (wide ones as UTF-8) and vaIdent
  std::vector<std::uint8_t> Bytes;  // vaBinary
  std::vector<std::string> Names;   // vaSet

  bool IsInteger() const {
    return Type == vaInt8 || Type == vaInt16 || Type == vaInt32 || Type == vaInt64;
  }
  bool IsString() const {
    return Type == vaString || Type == vaLString || Type == vaWString || Type == vaUTF8String;
  }
};

class TFilerWriter {
 public:
  explicit TFilerWriter(TByteStream& Stream) : s_(Stream) {}

  void WriteSignature();
  void WriteValue(TValueType Type) { s_.WriteUInt8(Type); }
  // Length byte and bytes; longer than 255 bytes raises.
  void WriteShortString(const std::string& Text);
  // In the smallest of vaInt8, vaInt16, vaInt32 and vaInt64 that holds it.
  void WriteInteger(std::int64_t Value);
  void WriteFloat(double Value);  // vaExtended
  // vaString up to 255 bytes, vaLString beyond; the bytes as they are.
  void WriteString(const std::string& Text);
  // "False", "True", "nil" and "Null" (any case) have codes of their own.
  void WriteIdent(const std::string& Ident);
  void WriteSet(const std::vector<std::string>& Names);
  void WriteBinary(std::span<const std::uint8_t> Bytes);
  void WriteListEnd() { s_.WriteUInt8(vaNull); }

 private:
  TByteStream& s_;
};

class TFilerReader {
 public:
  explicit TFilerReader(TByteStream& Stream) : s_(Stream) {}

  // Raises "Invalid stream format" unless the next four bytes are "TPF0".
  void ReadSignature();
  std::uint8_t ReadByte() { return s_.ReadUInt8(); }
  std::string ReadShortString() { return s_.ReadChars(s_.ReadUInt8()); }
  // One value: its code and payload. vaList, vaCollection and unknown codes raise.
  TFilerValue ReadValue();

 private:
  std::string ReadCounted(std::size_t UnitSize);
  TByteStream& s_;
};

// ASCII case-insensitive equality, the host's rule for names in streams.
bool SameText(const std::string& A, const std::string& B);

// UTF-16 (little-endian units) to UTF-8; unpaired surrogates become U+FFFD.
std::string Utf16ToUtf8(std::span<const std::uint16_t> Units);

}  // namespace orb
