// Runs a piece of code with a cap on the memory it may add, to pin how much
// storage a routine holds at its peak without timing or counting anything:
// the code runs in a forked child whose address space (RLIMIT_AS) and
// writable private memory (RLIMIT_DATA) may grow by at most ExtraBytes, so
// an allocation beyond the cap fails there.
//
// What ran before would otherwise serve allocations without any growth: the
// allocator keeps freed blocks for reuse, and a thread that allocated leaves
// its malloc arena behind, address space reserved without access that malloc
// makes writable once a fresh mapping fails. So the child first takes all of
// that, every free block of 4 KB and more, while nothing may grow; then the
// code runs with the caps raised. The blocks that the numeric core's store
// keeps (numeric/detail/Scratch.h) go back to the system before the count.
#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "numeric/detail/Scratch.h"

namespace orb::testing {

#if defined(__SANITIZE_ADDRESS__)
#define ORB_TEST_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ORB_TEST_ADDRESS_SANITIZER 1
#endif
#endif

// False where the cap cannot work: AddressSanitizer reserves terabytes of
// address space for its shadow memory.
inline bool AddressSpaceCapWorks() {
#ifdef ORB_TEST_ADDRESS_SANITIZER
  return false;
#else
  return true;
#endif
}

// The process's address space in bytes (/proc/self/statm, first field).
inline long long AddressSpaceBytes() {
  long long pages = 0;
  if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%lld", &pages) != 1) pages = 0;
    std::fclose(f);
  }
  return pages * sysconf(_SC_PAGESIZE);
}

// The process's writable private memory in bytes, what RLIMIT_DATA limits
// (VmData of /proc/self/status).
inline long long DataBytes() {
  long long kb = 0;
  if (std::FILE* f = std::fopen("/proc/self/status", "r")) {
    char line[256];
    while (std::fgets(line, sizeof line, f))
      if (std::sscanf(line, "VmData: %lld kB", &kb) == 1) break;
    std::fclose(f);
  }
  return kb * 1024;
}

// "" when Body returns normally in a child whose memory may grow by
// ExtraBytes; otherwise what went wrong (the exception's message, or how the
// child ended). The child never returns into the test.
template <class F>
std::string RunWithinAddressSpace(long long ExtraBytes, F&& Body) {
  std::fflush(nullptr);
  int pipeFd[2];
  if (pipe(pipeFd) != 0) return "pipe failed";
  const pid_t pid = fork();
  if (pid < 0) return "fork failed";
  if (pid == 0) {
    close(pipeFd[0]);
    ScratchFreeKept();
    const auto report = [&](const std::string& what) {
      if (write(pipeFd[1], what.data(), what.size()) < 0) _exit(3);
    };
    const auto capAt = [&](int resource, long long soft, rlim_t hard) {
      const rlimit cap{static_cast<rlim_t>(soft), hard};
      if (setrlimit(resource, &cap) != 0) {
        report("setrlimit failed");
        _exit(2);
      }
    };
    const auto hardOf = [](int resource) {
      rlimit l{RLIM_INFINITY, RLIM_INFINITY};
      getrlimit(resource, &l);
      return l.rlim_max;
    };
    capAt(RLIMIT_DATA, DataBytes(), hardOf(RLIMIT_DATA));
    capAt(RLIMIT_AS, AddressSpaceBytes(), hardOf(RLIMIT_AS));
    // Held until the child ends. (The empty asm keeps each block in use:
    // the compiler drops allocations whose result is unused.)
    for (std::size_t bytes = std::size_t(1) << 30; bytes >= 4096; bytes /= 2) {
      while (void* p = std::malloc(bytes)) asm volatile("" : : "r"(p) : "memory");
    }
    // (Making a reserve writable can pass the data cap; it counts from here.)
    const long long data = DataBytes() + ExtraBytes, space = AddressSpaceBytes() + ExtraBytes;
    capAt(RLIMIT_DATA, data, static_cast<rlim_t>(data));
    capAt(RLIMIT_AS, space, static_cast<rlim_t>(space));
    try {
      Body();
    } catch (const std::exception& e) {
      report(e.what());
      _exit(1);
    } catch (...) {
      report("unknown exception");
      _exit(1);
    }
    _exit(0);
  }
  close(pipeFd[1]);
  std::string what;
  char buffer[256];
  for (ssize_t n; (n = read(pipeFd[0], buffer, sizeof buffer)) > 0;) what.append(buffer, n);
  close(pipeFd[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return "";
  if (what.empty()) what = "child ended with status " + std::to_string(status);
  return what;
}

}  // namespace orb::testing
