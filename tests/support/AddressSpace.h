// Runs a piece of code with a cap on the memory it may add, to pin how much
// storage a routine holds at its peak without timing or counting anything:
// the code runs in a forked child whose address space may grow by at most
// ExtraBytes (RLIMIT_AS), so an allocation beyond the cap fails there.
#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <string>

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

// "" when Body returns normally in a child whose address space may grow by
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
    const auto report = [&](const std::string& what) {
      if (write(pipeFd[1], what.data(), what.size()) < 0) _exit(3);
    };
    const long long limit = AddressSpaceBytes() + ExtraBytes;
    const rlimit cap{static_cast<rlim_t>(limit), static_cast<rlim_t>(limit)};
    if (setrlimit(RLIMIT_AS, &cap) != 0) {
      report("setrlimit failed");
      _exit(2);
    }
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
