/*
 * Formats vectors, matrices and numbers as CR LF text lines written at the stream's position.
 * Vectors and matrices have their element or row strings put into the work list, which Block then
 * writes under a title line between empty lines. Scalars and arrays are written one line per
 * value. Report() creates the shared instance under a lock the first time it is called, and
 * ShutDownReport destroys it.
 */
#include "numeric/Report.h"

#include <memory>
#include <mutex>

#include "numeric/NumberText.h"
#include "numeric/Orbanum.h"

namespace orb {

namespace {

constexpr std::string_view kLineEnd = "\r\n";

const std::string& NameOf(std::span<const std::string> Names, std::size_t I,
                          const std::string& Default) {
  // Names may be shorter than the item list: with two names and three vectors, the third vector
  // prints under Default.
  return I < Names.size() ? Names[I] : Default;
}

}  // namespace

TOrbanumReport::TOrbanumReport(std::string InitialText) { WriteString(InitialText); }

void TOrbanumReport::Line(std::string_view Text) {
  WriteString(Text);
  WriteString(kLineEnd);
}

void TOrbanumReport::Block(const std::string& Title) {
  Line(Title);
  Line("");
  for (const std::string& s : work_) Line(s);
  Line("");
}

void TOrbanumReport::PrintVec(std::span<const TVec* const> Vecs,
                              std::span<const std::string> Names) {
  static const std::string kDefault = "Vec";
  for (std::size_t i = 0; i < Vecs.size(); ++i) {
    const TVec& v = *Vecs[i];
    // Emptied before each item, so that the block holds only this item's strings.
    work_.clear();
    v.ValuesToStrings(work_, realFormat_, cplxFormat_);
    Block(NameOf(Names, i, kDefault) + " (" + std::to_string(v.Length()) + "x1) =  ");
  }
  // Emptied again after the loop, so that the report keeps no formatted text between calls.
  work_.clear();
  // This empty line ends the operation, and it is written even when Vecs is empty.
  WriteString(kLineEnd);
}

void TOrbanumReport::PrintMatrix(std::span<const TQrm* const> Qrms,
                                 std::span<const std::string> Names) {
  static const std::string kDefault = "Qrm";
  for (std::size_t i = 0; i < Qrms.size(); ++i) {
    const TQrm& q = *Qrms[i];
    work_.clear();
    q.ValuesToStrings(work_, delimiter_, realFormat_, cplxFormat_);
    Block(NameOf(Names, i, kDefault) + " (" + std::to_string(q.Rows()) + "x" +
          std::to_string(q.Cols()) + ") =  ");
  }
  work_.clear();
  WriteString(kLineEnd);
}

void TOrbanumReport::PrintCplx(std::span<const TCplx> Z, std::span<const std::string> Names) {
  static const std::string kDefault = "CplxVar";
  for (std::size_t i = 0; i < Z.size(); ++i)
    Line(NameOf(Names, i, kDefault) + " = " + FormatCplx(Z[i], realFormat_, cplxFormat_));
  WriteString(kLineEnd);
}

void TOrbanumReport::PrintReal(std::span<const double> X, std::span<const std::string> Names) {
  static const std::string kDefault = "Var";
  for (std::size_t i = 0; i < X.size(); ++i)
    Line(NameOf(Names, i, kDefault) + " = " + FormatSample(realFormat_, X[i]));
  WriteString(kLineEnd);
}

void TOrbanumReport::PrintSampleArray(std::span<const double> X, std::string_view Caption) {
  Line(Caption.empty() ? "Array (1x" + std::to_string(X.size()) + ")" : std::string(Caption));
  for (double x : X) Line(FormatSample(realFormat_, x));
  WriteString(kLineEnd);
}

void TOrbanumReport::PrintCplxArray(std::span<const TCplx> Z, std::string_view Caption) {
  Line(Caption.empty() ? "Array (1x" + std::to_string(Z.size()) + ")" : std::string(Caption));
  for (const TCplx& z : Z) Line(FormatCplx(z, realFormat_, cplxFormat_));
  WriteString(kLineEnd);
}

// ------------------------------------------------------------------ the report

namespace {
std::mutex g_reportLock;
std::unique_ptr<TOrbanumReport> g_report;
}  // namespace

TOrbanumReport& Report() {
  std::lock_guard<std::mutex> lock(g_reportLock);
  // The instance is created on first use; a call after ShutDownReport creates a fresh, empty one.
  if (!g_report) g_report = std::make_unique<TOrbanumReport>();
  return *g_report;
}

void ShutDownReport() {
  std::lock_guard<std::mutex> lock(g_reportLock);
  // References returned by Report before this call must not be used afterwards.
  g_report.reset();
}

}  // namespace orb
