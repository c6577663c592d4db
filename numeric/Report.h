// A plain-text report of vectors, matrices and numbers: a byte stream over a
// string that the Print operations extend, line by line (lines end in CR LF).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "numeric/ByteStream.h"
#include "numeric/MathCore.h"

namespace orb {

class TVec;
class TQrm;

class TOrbanumReport : public TByteStream {
 public:
  // The stream holds InitialText and stands at its end, so that printing adds
  // to it.
  explicit TOrbanumReport(std::string InitialText = std::string());

  // A stream in memory underneath: writes overwrite from the position and
  // extend the text as needed.
  std::size_t Read(void* Buffer, std::size_t Count) override { return data_.Read(Buffer, Count); }
  void Write(const void* Buffer, std::size_t Count) override { data_.Write(Buffer, Count); }
  std::int64_t Position() const override { return data_.Position(); }
  void SetPosition(std::int64_t Pos) override { data_.SetPosition(Pos); }
  std::int64_t Size() const override { return data_.Size(); }

  // The text of the stream.
  std::string DataString() const { return std::string(data_.Bytes().begin(), data_.Bytes().end()); }
  void WriteString(std::string_view Text) { Write(Text.data(), Text.size()); }
  void Clear() { data_.Clear(); }

  // Formats of real values and of imaginary parts, and the delimiter of
  // matrix cells.
  const std::string& RealFormat() const { return realFormat_; }
  void SetRealFormat(std::string Value) { realFormat_ = std::move(Value); }
  const std::string& CplxFormat() const { return cplxFormat_; }
  void SetCplxFormat(std::string Value) { cplxFormat_ = std::move(Value); }
  const std::string& Delimiter() const { return delimiter_; }
  void SetDelimiter(std::string Value) { delimiter_ = std::move(Value); }

  // Item i is called Names[i] while Names has one, else by its default name
  // ("Vec", "Qrm", "CplxVar", "Var"). Every operation ends with an empty line.
  //
  // Per vector: "Name (Lengthx1) =  ", an empty line, one line per element,
  // an empty line.
  virtual void PrintVec(std::span<const TVec* const> Vecs, std::span<const std::string> Names = {});
  // Per matrix: "Name (RowsxCols) =  ", an empty line, one line per row with
  // the cells joined by Delimiter, an empty line.
  virtual void PrintMatrix(std::span<const TQrm* const> Qrms,
                           std::span<const std::string> Names = {});
  // One line "Name = value" per value.
  virtual void PrintCplx(std::span<const TCplx> Z, std::span<const std::string> Names = {});
  virtual void PrintReal(std::span<const double> X, std::span<const std::string> Names = {});
  // Caption, or "Array (1xCount)" without one, then one value per line.
  virtual void PrintSampleArray(std::span<const double> X, std::string_view Caption = {});
  virtual void PrintCplxArray(std::span<const TCplx> Z, std::string_view Caption = {});

 private:
  void Line(std::string_view Text);
  // Title, an empty line, the lines of the work list, an empty line.
  void Block(const std::string& Title);

  TMemoryStream data_;
  std::string realFormat_ = " 0.0000;-0.0000";
  std::string cplxFormat_ = "+0.0000i;-0.0000i";
  std::string delimiter_ = "\t";
  std::vector<std::string> work_;
};

// The numeric core's report, created empty on first use and destroyed by
// ShutDownNumericCore. Nothing in the system prints to it; it is there for
// the programs that use the core.
TOrbanumReport& Report();
// Destroys the report (run by ShutDownNumericCore, after the pools).
void ShutDownReport();

}  // namespace orb
