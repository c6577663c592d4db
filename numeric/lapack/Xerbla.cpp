// The project's own xerbla_. LAPACK and BLAS report an invalid argument by
// calling xerbla_ with the routine's name and the argument's position; the
// reference version stops the process and OpenBLAS's prints to stdout. This
// one records the report for the calling thread so that the numeric core can
// turn it into an error (LAPACK also returns INFO < 0; BLAS returns nothing).
//
// libopenblas defines xerbla_ as a weak symbol and reaches it through its PLT,
// so the dynamic linker binds every internal call (reference LAPACK, the
// OpenBLAS LAPACK kernels and the CBLAS wrappers) to the first definition in
// load order: this library, which is loaded before libopenblas by everything
// that links it. XerblaInterposed() verifies that binding at run time.
#include <algorithm>
#include <cstddef>
#include <string>

#include "numeric/lapack/Lapack.h"

namespace orb::lapack {

namespace {
thread_local TXerbla t_report;
thread_local bool t_pending = false;
}  // namespace

void ClearXerbla() noexcept { t_pending = false; }

bool TakeXerbla(TXerbla& Out) {
  if (!t_pending) return false;
  Out = t_report;
  t_pending = false;
  return true;
}

void CheckXerbla() {
  TXerbla r;
  if (TakeXerbla(r))
    ERaise(r.Routine + ": parameter " + std::to_string(r.Parameter) + " had an illegal value");
}

}  // namespace orb::lapack

// Fortran callers pass the name's length as a hidden size_t, the C callers of
// OpenBLAS as a 32-bit int; reading it as int takes the low half of the
// register either way, and the length is clamped so that a bad one can never
// read beyond a short name.
extern "C" void xerbla_(const char* srname, const int* info, int len) {
  using namespace orb::lapack;
  std::string name;
  if (srname) {
    const int n = std::clamp(len, 0, 32);
    for (int i = 0; i < n && srname[i] != '\0'; ++i) name.push_back(srname[i]);
    while (!name.empty() && name.back() == ' ') name.pop_back();
  }
  t_report.Routine = name;
  t_report.Parameter = info ? *info : 0;
  t_pending = true;
}
