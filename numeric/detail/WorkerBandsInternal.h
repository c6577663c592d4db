// A few long-lived worker threads for memory-bound passes over large blocks
// (the transposing copies beside a threaded LAPACK call): their data lies in
// the caches of the cores that LAPACK's threads ran on, and one thread
// fetching all of it across cores takes as long as a good part of the call.
// Starting a thread per pass costs more than it saves (measured: a 4 MB
// transpose on 2-8 new threads took longer than on one).
#pragma once

namespace orb::detail {

// Runs Band(Context, b) for b = 0 .. Bands - 1 on the calling thread and on
// up to Threads - 1 workers, and returns when every band is done. Band must
// not throw. Where the workers are busy with another caller's bands, or the
// system gave none, the calling thread runs them all.
void RunBands(int Threads, int Bands, void (*Band)(void* Context, int b), void* Context) noexcept;

}  // namespace orb::detail
