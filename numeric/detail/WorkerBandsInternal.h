// A few long-lived worker threads for memory-bound passes over large blocks
// (the transposing copies beside a threaded LAPACK call): their data lies in
// the caches of the cores that LAPACK's threads ran on, and one thread
// fetching all of it across cores takes as long as a good part of the call.
// Starting a thread per pass costs more than it saves (measured: a 4 MB
// transpose on 2-8 new threads took longer than on one).
#pragma once

#include <cstdint>

namespace orb::detail {

// The claim word of a job: its generation in the high 32 bits, then its
// number of bands and the next unclaimed band, 16 bits each, so that one
// load tells a worker both which job a band belongs to and whether one is
// left (a count read apart from the generation could be the next job's).
constexpr int kMaxBands = 0xffff;

constexpr std::uint64_t PackClaim(unsigned Generation, int Bands, int Next) {
  return std::uint64_t(Generation) << 32 | std::uint64_t(unsigned(Bands) & 0xffffu) << 16 |
         std::uint64_t(unsigned(Next) & 0xffffu);
}
constexpr unsigned ClaimGeneration(std::uint64_t Claim) { return unsigned(Claim >> 32); }
constexpr int ClaimBands(std::uint64_t Claim) { return int((Claim >> 16) & 0xffffu); }
constexpr int ClaimNext(std::uint64_t Claim) { return int(Claim & 0xffffu); }

// Runs Band(Context, b) for b = 0 .. Bands - 1 on the calling thread and on
// up to Threads - 1 workers, and returns when every band is done. Band must
// not throw. Where the workers are busy with another caller's bands, the
// system gave none, or Bands exceeds kMaxBands, the calling thread runs them
// all.
void RunBands(int Threads, int Bands, void (*Band)(void* Context, int b), void* Context) noexcept;

}  // namespace orb::detail
