// A full disk for one scope, without root or a file system of its own: the
// process may write files of at most Limit bytes (RLIMIT_FSIZE), and a write
// beyond fails with EFBIG ("File too large") instead of raising SIGXFSZ.
#pragma once

#include <sys/resource.h>

#include <csignal>

namespace orb::testing {

class TFileSizeLimit {
 public:
  explicit TFileSizeLimit(rlim_t Limit) : oldHandler_(std::signal(SIGXFSZ, SIG_IGN)) {
    if (getrlimit(RLIMIT_FSIZE, &saved_) != 0) return;
    rlimit small = saved_;
    small.rlim_cur = Limit;
    active_ = setrlimit(RLIMIT_FSIZE, &small) == 0;
  }
  ~TFileSizeLimit() {
    if (active_) setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, oldHandler_);
  }
  TFileSizeLimit(const TFileSizeLimit&) = delete;
  TFileSizeLimit& operator=(const TFileSizeLimit&) = delete;

  // False when the limit could not be set; the test then proves nothing.
  bool Active() const { return active_; }

 private:
  void (*oldHandler_)(int);
  rlimit saved_{};
  bool active_ = false;
};

}  // namespace orb::testing
