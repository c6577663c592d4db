// The ".vec" stream of TVec. Header (44 bytes, one single per field):
//   0 Complex, 4 Length, 8 reserved 0.0, 12 ConditionCheck, 16 precision code,
//   20 version 150.0, 24 reserved 8.0, 28 Tag, 32 magic 64019.0,
//   36 and 40 reserved 0.0;
// then the caption and Length elements (2·Length values when complex).
#include <limits>
#include <memory>
#include <new>
#include <utility>

#include "numeric/ByteStream.h"
#include "numeric/Orbanum.h"
#include "numeric/Streams.h"
#include "numeric/kernels/ElementKernels.h"

namespace orb {

namespace {

constexpr const char* kShortStream = "Error reading stream!";

constexpr std::size_t kComplex = 0, kLength = 4, kConditionCheck = 12;

// The largest lengths whose storage (capacity rounded up to even) a vector
// can address.
constexpr std::int64_t kMaxRealLength = std::numeric_limits<int>::max() - 1;
constexpr std::int64_t kMaxComplexLength = (std::numeric_limits<int>::max() - 1) / 2 - 1;

}  // namespace

void TVec::SaveToStream(TByteStream& Stream, std::uint8_t Precision, std::uint8_t Rounding) const {
  stream::CheckPrecision(Precision);
  if (length_ > stream::kMaxHeaderCount) ERaise("SaveToStream: Length > 16777216");
  stream::THeader header(stream::kVecHeaderBytes);
  header.SetBool(kComplex, complex_);
  header.Set(kLength, static_cast<float>(length_));
  header.SetBool(kConditionCheck, conditionCheck_);
  stream::FillCommonFields(header, stream::kVecFields, tag_, Precision);
  Stream.Write(header.Bytes(), header.Size());
  stream::WriteCaption(Stream, caption_);
  stream::WriteElements(Stream, view_, static_cast<std::size_t>(DoubleCount()), Precision,
                        Rounding);
}

int TVec::LoadFromStream(TByteStream& Stream) {
  stream::THeader header(stream::kVecHeaderBytes);
  stream::ReadHeader(Stream, header, kShortStream);
  const stream::TStreamLayout layout = stream::ReadCommonFields(header, stream::kVecFields);
  if (!layout.HasCaption) stream::RefuseMatrixStream(Stream, header);
  const bool cplx = header.Bool(kComplex, "Complex");
  const int len =
      static_cast<int>(header.Int(kLength, 0, cplx ? kMaxComplexLength : kMaxRealLength, "Length"));
  const bool check = header.Bool(kConditionCheck, "ConditionCheck");
  if (isSubRange_) {
    // A sub-range takes the other kind (which halves or doubles its length)
    // but no other length.
    const std::int64_t kept = cplx == complex_ ? length_
                              : cplx           ? length_ / 2
                                               : 2 * std::int64_t(length_);
    if (kept != len) ERaise("IsSubRange = True!");
  }
  std::string caption;
  if (layout.HasCaption) caption = stream::ReadCaption(Stream);

  const std::size_t count = cplx ? 2 * std::size_t(len) : std::size_t(len);
  stream::RequireElements(Stream, count, layout.Precision, kShortStream);
  const auto allocating = [&](auto&& Allocate) {
    try {
      Allocate();
    } catch (const std::bad_alloc&) {
      RaiseOutOfMemory("LoadFromStream", len, cplx);
    }
  };
  if (!isSubRange_ && count > static_cast<std::size_t>(VecCacheLength())) {
    // Large data are read into storage of their own, which Self then takes
    // over: no second copy, no zero-filling of what the read overwrites, and
    // Self is untouched until all is read.
    TVec staged;
    allocating([&] { staged.SizeForOverwrite(len, cplx); });
    stream::ReadElements(Stream, staged.view_, count, layout.Precision, kShortStream);
    const bool resized = len != length_ || cplx != complex_;
    AdoptStorage(staged);
    if (resized) Fire();
  } else {
    // Small data (and a sub-range, which keeps its storage) go through a
    // buffer into Self's storage.
    std::unique_ptr<double[]> values;
    if (count > 0) allocating([&] { values = std::make_unique_for_overwrite<double[]>(count); });
    stream::ReadElements(Stream, values.get(), count, layout.Precision, kShortStream);
    // Everything is read: only now does Self change.
    Size(len, cplx);
    kernels::Copy(values.get(), view_, static_cast<kernels::Index>(count));
  }
  conditionCheck_ = check;
  if (layout.HasCaption) {
    tag_ = layout.Tag;
    caption_ = std::move(caption);
  }
  return static_cast<int>(count);
}

void TVec::AdoptStorage(TVec& Src) noexcept {
  block_ = std::move(Src.block_);
  allocDoubles_ = std::exchange(Src.allocDoubles_, 0);
  view_ = std::exchange(Src.view_, nullptr);
  capacity_ = std::exchange(Src.capacity_, 0);
  length_ = std::exchange(Src.length_, 0);
  complex_ = std::exchange(Src.complex_, false);
}

void TVec::SaveToFile(const std::string& FileName, bool Append) const {
  stream::SaveToFileOf(*this, FileName, Append);
}

void TVec::LoadFromFile(const std::string& FileName) { stream::LoadFromFileOf(*this, FileName); }

}  // namespace orb
