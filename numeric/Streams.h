// The binary format shared by the vector (".vec") and matrix (".qrm")
// streams: a fixed header of IEEE single-precision fields, the caption as a
// counted string, then the element values in one of ten storage precisions.
// Everything is little-endian. The classes' SaveToStream/LoadFromStream sit on
// top of these pieces; nothing else needs them.
//
// Element precision codes and their stored values:
//   0 double, 1 single, 2 int32, 3 uint32, 4 int16, 5 uint16, 6 int8,
//   7 uint8, 8 G.711 mu-law byte, 9 G.711 A-law byte.
// Rounding codes of the writer for the integer codes 2 to 7: 0 truncate toward
// zero, 1 toward minus infinity, 2 to nearest (ties away from zero), anything
// else the conversion's default (to nearest, ties to even); out-of-range values
// saturate.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "numeric/ByteStream.h"

namespace orb {
namespace stream {

constexpr std::size_t kVecHeaderBytes = 44;
constexpr std::size_t kQrmHeaderBytes = 104;
constexpr float kVersion = 150.0f;
constexpr float kMagic = 64019.0f;  // 0xFA13
// Streams of versions up to this one carry no magic, Tag nor caption.
constexpr int kLastVersionWithoutCaption = 104;
// The reader keeps at most this many bytes of a caption.
constexpr std::int32_t kMaxCaptionBytes = 254;
// The largest count that a single-precision header field holds exactly.
constexpr std::int64_t kMaxHeaderCount = std::int64_t(1) << 24;
// The largest integer whose single reads back as an int32: singles lie 128
// apart below 2^31, and 2^31 - 64 is the tie that rounds to the even 2^31.
constexpr std::int64_t kMaxHeaderInt = (std::int64_t(1) << 31) - 65;

// Bytes per stored value, 0 for a code outside 0..9.
int ValueSize(int Precision);

// A header under construction or as read: Bytes holds the fields, one single
// every 4 bytes, little-endian.
class THeader {
 public:
  explicit THeader(std::size_t Size) : size_(Size) {}
  std::size_t Size() const { return size_; }
  std::uint8_t* Bytes() { return bytes_; }
  const std::uint8_t* Bytes() const { return bytes_; }

  void Set(std::size_t Offset, float Value);
  void SetBool(std::size_t Offset, bool Value) { Set(Offset, Value ? 1.0f : 0.0f); }
  // An int32 field (Tag, SuperDiag, SubDiag), rounded to the nearest single.
  // Values above kMaxHeaderInt raise "SaveToStream: <Name> > 2147483583":
  // their single is 2^31, which the reader refuses, so no file that cannot
  // be read is written.
  void SetInt(std::size_t Offset, std::int32_t Value, const char* Name);
  float Get(std::size_t Offset) const;

  // The field rounded to the nearest integer (ties to even), which must lie
  // in [Lo, Hi]; raises "Wrong file format! Invalid <Name> (<value>)"
  // otherwise, NaN and infinities included.
  std::int64_t Int(std::size_t Offset, std::int64_t Lo, std::int64_t Hi, const char* Name) const;
  // A Boolean field: the integer 0 or 1.
  bool Bool(std::size_t Offset, const char* Name) const { return Int(Offset, 0, 1, Name) != 0; }

 private:
  std::uint8_t bytes_[kQrmHeaderBytes] = {};
  std::size_t size_;
};

// Where the fields that both headers carry lie in each of them.
struct TFieldOffsets {
  std::size_t Precision, Version, Eight, Tag, Magic;
};
constexpr TFieldOffsets kVecFields{16, 20, 24, 28, 32};
constexpr TFieldOffsets kQrmFields{36, 64, 60, 68, 72};

// What the shared fields say, once validated.
struct TStreamLayout {
  bool HasCaption = false;  // version above 104: Tag, magic and caption present
  std::int32_t Tag = 0;
  int Precision = 0;
};

// Fills the shared fields: the precision code, version 150, the 8.0 field,
// Tag and magic (every other field stays 0.0).
void FillCommonFields(THeader& Header, const TFieldOffsets& At, std::int32_t Tag, int Precision);

// Reads the header bytes; fewer than Header.Size() bytes raise ShortMessage.
void ReadHeader(TByteStream& Stream, THeader& Header, const char* ShortMessage);

// Validates version, magic, Tag and the precision code. Raises
// "Wrong file format!" for a version above 104 whose magic is not 64019.
TStreamLayout ReadCommonFields(const THeader& Header, const TFieldOffsets& At);

// The other kind refused: a matrix reader given a vector stream raises
// "Wrong file format! The stream holds a vector, not a matrix"; a vector
// reader whose header shows no caption (version 104 or below) looks at the
// bytes after it and raises "Wrong file format! The stream holds a matrix,
// not a vector" when they complete a matrix header (the position is kept).
void RefuseVectorStream(const THeader& QrmHeader);
void RefuseMatrixStream(TByteStream& Stream, const THeader& VecHeader);

// Raises "Invalid precision code (<code>)" for a code outside 0..9, before
// anything is written.
void CheckPrecision(int Precision);

// Writes Count doubles of Values in Precision (0..9, checked by the caller)
// with the Rounding code.
void WriteElements(TByteStream& Stream, const double* Values, std::size_t Count, int Precision,
                   int Rounding);

// Raises ShortMessage unless the stream holds Count values of Precision from
// its position; made before anything is allocated for them.
void RequireElements(const TByteStream& Stream, std::size_t Count, int Precision,
                     const char* ShortMessage);
// Reads Count values of Precision into Dst (Count doubles).
void ReadElements(TByteStream& Stream, double* Dst, std::size_t Count, int Precision,
                  const char* ShortMessage);

// The caption: a signed 32-bit byte count, then the bytes. The reader keeps
// the first 254 bytes of a longer caption and steps over the rest, so the
// element data after it are found; a negative count raises
// "Wrong file format! Invalid caption length (<n>)", a caption beyond the end
// of the stream "Stream read error".
void WriteCaption(TByteStream& Stream, const std::string& Caption);
std::string ReadCaption(TByteStream& Stream);

// Runs Save with a stream on FileName: a new file written beside it and
// renamed over it once complete (a failure leaves the old file as it was), or
// with Append the existing file (created when missing) extended at its end
// and cut back to its old size when the save fails. Before appending, a torn
// stream that a killed save left at the end of a file of complete streams is
// cut off, so that what is appended can be read; bytes of any other layout
// are kept.
void SaveFile(const std::string& FileName, bool Append,
              const std::function<void(TByteStream&)>& Save);

// SaveToFile and LoadFromFile of the classes with these streams.
template <class T>
void SaveToFileOf(const T& Obj, const std::string& FileName, bool Append) {
  SaveFile(FileName, Append, [&Obj](TByteStream& s) { Obj.SaveToStream(s, 0, 0); });
}
template <class T>
void LoadFromFileOf(T& Obj, const std::string& FileName) {
  TFileStream file(FileName, fmOpenRead);
  Obj.LoadFromStream(file);
}

}  // namespace stream
}  // namespace orb
