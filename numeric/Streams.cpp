#include "numeric/Streams.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <limits>
#include <memory>
#include <type_traits>

#include "numeric/ByteStream.h"
#include "numeric/MathCore.h"
#include "numeric/NumberText.h"
#include "numeric/kernels/ElementKernels.h"

namespace orb::stream {

namespace {

// The element precision codes of the format (Streams.h).
enum class TPrecision { Double, Single, Int32, UInt32, Int16, UInt16, Int8, UInt8, MuLaw, ALaw };

constexpr int kValueSize[] = {8, 4, 4, 4, 2, 2, 1, 1, 1, 1};
static_assert(std::size(kValueSize) == std::size_t(TPrecision::ALaw) + 1);

// Values converted per pass on the way to or from the stream: bounded memory
// for any length, large enough that the stream calls cost nothing.
constexpr std::size_t kChunk = 8192;

// Integer codes Int32..UInt8: bits and signedness of the stored value.
struct TIntCode {
  int Bits;
  bool Unsigned;
};
constexpr TIntCode IntCode(TPrecision Code) {
  return {Code <= TPrecision::UInt32   ? 32
          : Code <= TPrecision::UInt16 ? 16
                                       : 8,
          (static_cast<int>(Code) & 1) == 1};
}

int RoundingFlags(int Rounding) {
  switch (Rounding) {
    case 0:
      return kernels::cfClip | kernels::cfTruncZero;
    case 1:
      return kernels::cfClip | kernels::cfTruncNeg;
    case 2:
      return kernels::cfClip | kernels::cfRound;
    default:
      return kernels::cfClip;
  }
}

// Stored values are little-endian; the conversions produce host order.
void ToLittleEndian(std::uint8_t* Bytes, std::size_t Count, int Size) {
  if constexpr (std::endian::native != std::endian::little) {
    for (std::size_t i = 0; i < Count; ++i) std::reverse(Bytes + i * Size, Bytes + (i + 1) * Size);
  } else {
    (void)Bytes, (void)Count, (void)Size;
  }
}

// One chunk of n values between doubles and their stored form (host order):
// Values to Bytes when writing (with the Rounding code), back otherwise.
template <bool Write>
void ConvertChunk(TPrecision Code, std::conditional_t<Write, const double*, double*> Values,
                  std::conditional_t<Write, std::uint8_t*, const std::uint8_t*> Bytes,
                  std::size_t n, int Rounding) {
  const auto count = static_cast<kernels::Index>(n);
  switch (Code) {
    case TPrecision::Double:
      if constexpr (Write) {
        std::memcpy(Bytes, Values, n * sizeof(double));
      } else {
        std::memcpy(Values, Bytes, n * sizeof(double));
      }
      break;
    case TPrecision::Single:
      if constexpr (Write) {
        // Round to nearest; beyond the range of singles gives an infinity.
        float* d = reinterpret_cast<float*>(Bytes);
        for (std::size_t i = 0; i < n; ++i) d[i] = static_cast<float>(Values[i]);
      } else {
        const float* s = reinterpret_cast<const float*>(Bytes);
        for (std::size_t i = 0; i < n; ++i) Values[i] = s[i];
      }
      break;
    case TPrecision::MuLaw:
      if constexpr (Write) {
        kernels::LinToMuLaw(Values, Bytes, count);
      } else {
        kernels::MuLawToLin(Bytes, Values, count);
      }
      break;
    case TPrecision::ALaw:
      if constexpr (Write) {
        kernels::LinToALaw(Values, Bytes, count);
      } else {
        kernels::ALawToLin(Bytes, Values, count);
      }
      break;
    case TPrecision::Int32:
    case TPrecision::UInt32:
    case TPrecision::Int16:
    case TPrecision::UInt16:
    case TPrecision::Int8:
    case TPrecision::UInt8: {
      const TIntCode c = IntCode(Code);
      const int sign = c.Unsigned ? kernels::cfUnsigned : 0;
      if constexpr (Write) {
        kernels::FloatToInt(Values, Bytes, count, c.Bits, RoundingFlags(Rounding) | sign);
      } else {
        kernels::IntToFloat(Bytes, Values, count, c.Bits, sign);
      }
      break;
    }
  }
}

[[noreturn]] void RaiseInvalid(const std::string& What, double Value) {
  ERaise("Wrong file format! Invalid " + What + " (" + SampleToStr(Value) + ")");
}

}  // namespace

int ValueSize(int Precision) {
  return Precision >= 0 && Precision <= 9 ? kValueSize[Precision] : 0;
}

// ------------------------------------------------------------------ header

void THeader::Set(std::size_t Offset, float Value) { TByteStream::ToLE(Value, bytes_ + Offset); }

void THeader::SetInt(std::size_t Offset, std::int32_t Value, const char* Name) {
  if (Value > kMaxHeaderInt)
    ERaise(std::string("SaveToStream: ") + Name + " > " + std::to_string(kMaxHeaderInt));
  Set(Offset, static_cast<float>(Value));
}

float THeader::Get(std::size_t Offset) const { return TByteStream::FromLE<float>(bytes_ + Offset); }

std::int64_t THeader::Int(std::size_t Offset, std::int64_t Lo, std::int64_t Hi,
                          const char* Name) const {
  const double v = Get(Offset);
  // Every integer of int64 range is a double, so the comparisons are exact;
  // NaN fails both.
  const double r = std::nearbyint(v);
  if (!(r >= static_cast<double>(Lo) && r <= static_cast<double>(Hi))) RaiseInvalid(Name, v);
  return static_cast<std::int64_t>(r);
}

void FillCommonFields(THeader& Header, const TFieldOffsets& At, std::int32_t Tag, int Precision) {
  Header.Set(At.Precision, static_cast<float>(Precision));
  Header.Set(At.Version, kVersion);
  Header.Set(At.Eight, 8.0f);
  Header.SetInt(At.Tag, Tag, "Tag");
  Header.Set(At.Magic, kMagic);
}

void ReadHeader(TByteStream& Stream, THeader& Header, const char* ShortMessage) {
  if (Stream.Read(Header.Bytes(), Header.Size()) != Header.Size()) ERaise(ShortMessage);
}

TStreamLayout ReadCommonFields(const THeader& Header, const TFieldOffsets& At) {
  constexpr std::int64_t lo = std::numeric_limits<std::int32_t>::min();
  constexpr std::int64_t hi = std::numeric_limits<std::int32_t>::max();
  TStreamLayout layout;
  const std::int64_t version = Header.Int(At.Version, lo, hi, "version");
  layout.HasCaption = version > kLastVersionWithoutCaption;
  if (layout.HasCaption) {
    if (std::nearbyint(Header.Get(At.Magic)) != kMagic) ERaise("Wrong file format!");
    layout.Tag = static_cast<std::int32_t>(Header.Int(At.Tag, lo, hi, "Tag"));
  }
  layout.Precision = static_cast<int>(Header.Int(At.Precision, 0, 9, "precision code"));
  return layout;
}

namespace {

// The fields that only a stream of the current layout holds at these places:
// a version above 104, the 8.0 field and the magic.
bool IsCurrentHeader(const THeader& Header, const TFieldOffsets& At) {
  return std::nearbyint(Header.Get(At.Version)) > kLastVersionWithoutCaption &&
         Header.Get(At.Eight) == 8.0f && std::nearbyint(Header.Get(At.Magic)) == kMagic;
}

}  // namespace

void RefuseVectorStream(const THeader& QrmHeader) {
  // A matrix header holds small ordinals where a vector header has its
  // version and magic, so no matrix stream passes for a vector one.
  if (IsCurrentHeader(QrmHeader, kVecFields))
    ERaise("Wrong file format! The stream holds a vector, not a matrix");
}

void RefuseMatrixStream(TByteStream& Stream, const THeader& VecHeader) {
  // A matrix stream read as a vector shows a version of 104 or below (its
  // EigGenType), which takes no magic: the rest of a matrix header decides.
  THeader whole(kQrmHeaderBytes);
  std::memcpy(whole.Bytes(), VecHeader.Bytes(), kVecHeaderBytes);
  const std::int64_t at = Stream.Position();
  const std::size_t rest = kQrmHeaderBytes - kVecHeaderBytes;
  const bool complete = Stream.Read(whole.Bytes() + kVecHeaderBytes, rest) == rest;
  Stream.SetPosition(at);
  if (complete && IsCurrentHeader(whole, kQrmFields))
    ERaise("Wrong file format! The stream holds a matrix, not a vector");
}

// ------------------------------------------------------------------ elements

void CheckPrecision(int Precision) {
  if (ValueSize(Precision) == 0)
    ERaise("Invalid precision code (" + std::to_string(Precision) + ")");
}

void WriteElements(TByteStream& Stream, const double* Values, std::size_t Count, int Precision,
                   int Rounding) {
  if (Count == 0) return;
  if (static_cast<TPrecision>(Precision) == TPrecision::Double &&
      std::endian::native == std::endian::little) {
    Stream.Write(Values, Count * sizeof(double));
    return;
  }
  const int size = kValueSize[Precision];
  alignas(8) std::uint8_t buffer[kChunk * sizeof(double)];
  for (std::size_t done = 0; done < Count;) {
    const std::size_t n = std::min(kChunk, Count - done);
    const double* src = Values + done;
    ConvertChunk<true>(static_cast<TPrecision>(Precision), src, buffer, n, Rounding);
    ToLittleEndian(buffer, n, size);
    Stream.Write(buffer, n * static_cast<std::size_t>(size));
    done += n;
  }
}

void RequireElements(const TByteStream& Stream, std::size_t Count, int Precision,
                     const char* ShortMessage) {
  const std::uint64_t bytes = std::uint64_t(Count) * static_cast<unsigned>(kValueSize[Precision]);
  if (bytes > static_cast<std::uint64_t>(Stream.Remaining())) ERaise(ShortMessage);
}

void ReadElements(TByteStream& Stream, double* Dst, std::size_t Count, int Precision,
                  const char* ShortMessage) {
  if (Count == 0) return;
  if (static_cast<TPrecision>(Precision) == TPrecision::Double &&
      std::endian::native == std::endian::little) {
    if (Stream.Read(Dst, Count * sizeof(double)) != Count * sizeof(double)) ERaise(ShortMessage);
    return;
  }
  const int size = kValueSize[Precision];
  alignas(8) std::uint8_t buffer[kChunk * sizeof(double)];
  for (std::size_t done = 0; done < Count;) {
    const std::size_t n = std::min(kChunk, Count - done);
    const std::size_t bytes = n * static_cast<std::size_t>(size);
    if (Stream.Read(buffer, bytes) != bytes) ERaise(ShortMessage);
    ToLittleEndian(buffer, n, size);
    double* d = Dst + done;
    ConvertChunk<false>(static_cast<TPrecision>(Precision), d, buffer, n, 0);
    done += n;
  }
}

// ------------------------------------------------------------------ caption

void WriteCaption(TByteStream& Stream, const std::string& Caption) {
  WriteStreamString(Stream, Caption);
}

std::string ReadCaption(TByteStream& Stream) {
  const std::int32_t stored = Stream.ReadInt32();
  if (stored < 0) RaiseInvalid("caption length", stored);
  Stream.Require(static_cast<std::uint64_t>(stored));
  const std::int32_t keep = std::min(stored, kMaxCaptionBytes);
  std::string caption = Stream.ReadChars(static_cast<std::size_t>(keep));
  if (stored > keep) Stream.SetPosition(Stream.Position() + (stored - keep));
  return caption;
}

// ------------------------------------------------------------------ files

namespace {

constexpr std::int64_t kUnknownLayout = -1;
constexpr std::int64_t kTornStream = -2;

// Where the vector or matrix stream that starts at Pos ends: kTornStream when
// its header is one of the current layout (or a part of one after other
// streams) but the file ends before the stream does, kUnknownLayout when the
// bytes are no stream of the current layout.
std::int64_t StreamEnd(TByteStream& File, std::int64_t Pos, std::int64_t Size) {
  THeader h(kQrmHeaderBytes);
  File.SetPosition(Pos);
  const std::size_t n = File.Read(h.Bytes(), kQrmHeaderBytes);
  const auto whole = [&](std::int64_t Field, std::int64_t Lo, std::int64_t Hi) {
    const double r = std::nearbyint(h.Get(static_cast<std::size_t>(Field)));
    return r >= static_cast<double>(Lo) && r <= static_cast<double>(Hi) ? std::int64_t(r) : -1;
  };
  std::int64_t headerBytes = 0, values = 0, precision = -1;
  if (n >= kVecHeaderBytes && IsCurrentHeader(h, kVecFields)) {
    // Complex at 0, Length at 4.
    const std::int64_t cplx = whole(0, 0, 1), len = whole(4, 0, kMaxHeaderCount);
    if (cplx < 0 || len < 0) return kUnknownLayout;
    headerBytes = kVecHeaderBytes;
    values = len * (1 + cplx);
    precision = whole(kVecFields.Precision, 0, 9);
  } else if (n >= kQrmHeaderBytes && IsCurrentHeader(h, kQrmFields)) {
    // Complex at 0, Rows at 4, Cols at 8.
    const std::int64_t cplx = whole(0, 0, 1), rows = whole(4, 0, kMaxHeaderCount),
                       cols = whole(8, 0, kMaxHeaderCount);
    if (cplx < 0 || rows < 0 || cols < 0) return kUnknownLayout;
    headerBytes = kQrmHeaderBytes;
    values = rows * cols * (1 + cplx);
    precision = whole(kQrmFields.Precision, 0, 9);
  } else {
    // Less than a header after complete streams is what a killed save left.
    return Pos > 0 && n < kQrmHeaderBytes ? kTornStream : kUnknownLayout;
  }
  if (precision < 0) return kUnknownLayout;
  std::uint8_t length[4];
  File.SetPosition(Pos + headerBytes);
  if (File.Read(length, 4) != 4) return kTornStream;
  const std::int32_t caption = TByteStream::FromLE<std::int32_t>(length);
  if (caption < 0) return kUnknownLayout;
  const std::int64_t end = Pos + headerBytes + 4 + caption + values * ValueSize(int(precision));
  return end > Size ? kTornStream : end;
}

// The length of the file's leading run of complete streams when the rest is
// the torn stream of a save that was killed; otherwise (all complete, or
// bytes of some other layout) the whole size, so that nothing foreign goes.
std::int64_t LengthWithoutTornStream(const std::string& FileName) {
  TFileStream file(FileName, fmOpenRead);
  const std::int64_t size = file.Size();
  for (std::int64_t pos = 0; pos < size;) {
    const std::int64_t end = StreamEnd(file, pos, size);
    if (end == kTornStream) return pos;
    if (end == kUnknownLayout) return size;
    pos = end;
  }
  return size;
}

}  // namespace

void SaveFile(const std::string& FileName, bool Append,
              const std::function<void(TByteStream&)>& Save) {
  if (!Append) {
    WriteFileAtomically(FileName, Save);
    return;
  }
  namespace fs = std::filesystem;
  std::error_code ec;
  // Any kind of file that exists is never removed below, only cut back.
  const bool existed = fs::exists(FileName, ec);
  // A save killed while appending leaves a torn stream at the end, behind
  // which a new one could never be read: it is cut off first.
  if (existed && fs::is_regular_file(FileName, ec)) {
    const std::int64_t keep = LengthWithoutTornStream(FileName);
    if (keep < static_cast<std::int64_t>(fs::file_size(FileName, ec)) && !ec) {
      fs::resize_file(FileName, static_cast<std::uintmax_t>(keep), ec);
      if (ec) ERaise("Cannot write file \"" + FileName + "\". " + ec.message());
    }
  }
  auto file = std::make_unique<TFileStream>(FileName, existed ? fmOpenReadWrite : fmCreate);
  const std::int64_t oldSize = file->Size();
  try {
    file->SetPosition(oldSize);
    Save(*file);
    file->Close();
  } catch (...) {
    // The old contents stay as they were: the partial stream is cut off once
    // the file is closed (closing flushes), and a file that the save created
    // goes again.
    file.reset();
    if (!existed) {
      fs::remove(FileName, ec);
    } else if (fs::is_regular_file(FileName, ec)) {
      fs::resize_file(FileName, static_cast<std::uintmax_t>(oldSize), ec);
    }
    throw;
  }
}

}  // namespace orb::stream
