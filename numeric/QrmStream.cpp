// The ".qrm" stream of TQrm. Header (104 bytes, one single per field):
//   0 Complex, 4 Rows, 8 Cols, 12 Quadratic, 16 AutoQrmType, 20 EigGenType,
//   24 Balance, 28 ConditionCheck, 32 ConditionNumber, 36 precision code,
//   40 RefineSolution, 44 TriangleForm, 48 TriangleUnit, 52 SuperDiag,
//   56 SubDiag, 60 reserved 8.0, 64 version 150.0, 68 Tag, 72 magic 64019.0,
//   76 to 100 reserved 0.0;
// then the caption and Rows·Cols elements row after row (two values each
// when complex).
#include <limits>
#include <memory>
#include <new>
#include <utility>

#include "numeric/ByteStream.h"
#include "numeric/Orbanum.h"
#include "numeric/Streams.h"

namespace orb {

namespace {

constexpr const char* kShortStream = "TQrm: Error reading stream!";

constexpr std::size_t kComplex = 0, kRows = 4, kCols = 8, kQuadratic = 12, kAutoQrmType = 16,
                      kEigGenType = 20, kBalance = 24, kConditionCheck = 28, kConditionNumber = 32,
                      kRefineSolution = 40, kTriangleForm = 44, kTriangleUnit = 48, kSuperDiag = 52,
                      kSubDiag = 56;

constexpr std::int64_t kIntMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kIntMax = std::numeric_limits<std::int32_t>::max();
// Every double of a matrix is reachable through an int count.
constexpr std::int64_t kMaxDoubles = kIntMax - 1;

// The fields of a matrix header, validated.
struct TQrmFields {
  bool Complex, Quadratic, AutoQrmType, ConditionCheck, RefineSolution, TriangleUnit;
  int Rows, Cols, SuperDiag, SubDiag;
  TEigGenType EigGenType;
  TBalanceType Balance;
  TConditionNumber ConditionNumber;
  TTriangleForm TriangleForm;
};

TQrmFields ReadFields(const stream::THeader& h) {
  TQrmFields f{};
  f.Complex = h.Bool(kComplex, "Complex");
  f.Rows = static_cast<int>(h.Int(kRows, 0, kIntMax, "Rows"));
  f.Cols = static_cast<int>(h.Int(kCols, 0, kIntMax, "Cols"));
  const std::int64_t doubles = std::int64_t(f.Rows) * f.Cols * (f.Complex ? 2 : 1);
  if (doubles > kMaxDoubles || std::int64_t(f.Cols) * 2 > kMaxDoubles)
    ERaise("Wrong file format! Invalid Rows x Cols (" + std::to_string(f.Rows) + " x " +
           std::to_string(f.Cols) + ")");
  f.Quadratic = h.Bool(kQuadratic, "Quadratic");
  // An empty matrix keeps whatever Quadratic it had; any other says its shape.
  if (std::int64_t(f.Rows) * f.Cols > 0 && f.Quadratic != (f.Rows == f.Cols))
    ERaise(std::string("Wrong file format! Invalid Quadratic (") + (f.Quadratic ? "1" : "0") + ")");
  f.AutoQrmType = h.Bool(kAutoQrmType, "AutoQrmType");
  f.EigGenType = static_cast<TEigGenType>(h.Int(kEigGenType, etAzBz, etBAz, "EigGenType"));
  f.Balance = static_cast<TBalanceType>(h.Int(kBalance, btNone, btFull, "Balance"));
  f.ConditionCheck = h.Bool(kConditionCheck, "ConditionCheck");
  f.ConditionNumber =
      static_cast<TConditionNumber>(h.Int(kConditionNumber, cnNone, cnNormInf, "ConditionNumber"));
  f.RefineSolution = h.Bool(kRefineSolution, "RefineSolution");
  f.TriangleForm =
      static_cast<TTriangleForm>(h.Int(kTriangleForm, tfLower, tfUpper, "TriangleForm"));
  f.TriangleUnit = h.Bool(kTriangleUnit, "TriangleUnit");
  f.SuperDiag = static_cast<int>(h.Int(kSuperDiag, kIntMin, kIntMax, "SuperDiag"));
  f.SubDiag = static_cast<int>(h.Int(kSubDiag, kIntMin, kIntMax, "SubDiag"));
  return f;
}

}  // namespace

void TQrm::SaveToStream(TByteStream& Stream, std::uint8_t Precision, std::uint8_t Rounding) const {
  stream::CheckPrecision(Precision);
  if (rows_ > stream::kMaxHeaderCount || cols_ > stream::kMaxHeaderCount)
    ERaise("SaveToStream: Rows or Cols > 16777216");
  stream::THeader h(stream::kQrmHeaderBytes);
  h.SetBool(kComplex, complex_);
  h.Set(kRows, static_cast<float>(rows_));
  h.Set(kCols, static_cast<float>(cols_));
  h.SetBool(kQuadratic, quadratic_);
  h.SetBool(kAutoQrmType, autoQrmType_);
  h.Set(kEigGenType, static_cast<float>(eigGenType_));
  h.Set(kBalance, static_cast<float>(balance_));
  h.SetBool(kConditionCheck, conditionCheck_);
  h.Set(kConditionNumber, static_cast<float>(conditionNumber_));
  h.SetBool(kRefineSolution, refineSolution_);
  h.Set(kTriangleForm, static_cast<float>(triangleForm_));
  h.SetBool(kTriangleUnit, triangleUnit_);
  h.SetInt(kSuperDiag, superDiag_, "SuperDiag");
  h.SetInt(kSubDiag, subDiag_, "SubDiag");
  stream::FillCommonFields(h, stream::kQrmFields, tag_, Precision);
  Stream.Write(h.Bytes(), h.Size());
  stream::WriteCaption(Stream, caption_);
  stream::WriteElements(Stream, block_.get(), static_cast<std::size_t>(DoubleCount()), Precision,
                        Rounding);
}

int TQrm::LoadFromStream(TByteStream& Stream) {
  stream::THeader h(stream::kQrmHeaderBytes);
  stream::ReadHeader(Stream, h, kShortStream);
  stream::RefuseVectorStream(h);
  const stream::TStreamLayout layout = stream::ReadCommonFields(h, stream::kQrmFields);
  const TQrmFields f = ReadFields(h);
  std::string caption;
  if (layout.HasCaption) caption = stream::ReadCaption(Stream);

  const std::size_t count =
      static_cast<std::size_t>(f.Rows) * static_cast<std::size_t>(f.Cols) * (f.Complex ? 2u : 1u);
  stream::RequireElements(Stream, count, layout.Precision, kShortStream);
  // The data are read into storage of their own, which Self then takes over:
  // one copy, no zero-filling of what the read overwrites, and Self is
  // untouched until all is read.
  TQrm staged;
  try {
    staged.SizeForOverwrite(f.Rows, f.Cols, f.Complex);
  } catch (const std::bad_alloc&) {
    RaiseOutOfMemory("LoadFromStream", f.Rows, f.Cols, f.Complex);
  }
  stream::ReadElements(Stream, staged.block_.get(), count, layout.Precision, kShortStream);

  // Everything is read: only now does Self change.
  const bool resized = f.Rows != rows_ || f.Cols != cols_ || f.Complex != complex_;
  AdoptStorage(staged);
  // Quadratic is stored as read: for a shape with elements it is what the
  // shape says (checked above); an empty shape keeps the stored one.
  quadratic_ = f.Quadratic;
  if (resized) Fire();
  SetAutoQrmType(f.AutoQrmType);
  SetEigGenType(f.EigGenType);
  SetBalance(f.Balance);
  SetConditionCheck(f.ConditionCheck);
  SetConditionNumber(f.ConditionNumber);
  SetRefineSolution(f.RefineSolution);
  SetTriangleForm(f.TriangleForm);
  SetTriangleUnit(f.TriangleUnit);
  SetSuperDiag(f.SuperDiag);
  SetSubDiag(f.SubDiag);
  if (layout.HasCaption) {
    tag_ = layout.Tag;
    caption_ = std::move(caption);
  }
  return static_cast<int>(count);
}

void TQrm::AdoptStorage(TQrm& Src) noexcept {
  block_ = std::move(Src.block_);
  capacity_ = std::exchange(Src.capacity_, 0);
  rows_ = std::exchange(Src.rows_, 0);
  cols_ = std::exchange(Src.cols_, 0);
  complex_ = std::exchange(Src.complex_, false);
}

void TQrm::SaveToFile(const std::string& FileName, bool Append) const {
  stream::SaveToFileOf(*this, FileName, Append);
}

void TQrm::LoadFromFile(const std::string& FileName) { stream::LoadFromFileOf(*this, FileName); }

}  // namespace orb
