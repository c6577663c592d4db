#include "numeric/ByteStream.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>

#include "numeric/MathCore.h"

namespace orb {

namespace {

const char* const kReadError = "Stream read error";
const char* const kWriteError = "Stream write error";
const char* const kSeekError = "Stream seek error";

std::string SystemReason(int err) {
  return err < 0 ? std::string("Not a regular file") : std::string(std::strerror(err));
}

[[noreturn]] void RaiseWriteError(const std::string& FileName, int err) {
  ERaise("Cannot write file \"" + FileName + "\". " + SystemReason(err != 0 ? err : EIO));
}

}  // namespace

// ---------------------------------------------------------------- TByteStream

std::int64_t TByteStream::Remaining() const {
  return std::max<std::int64_t>(0, Size() - Position());
}

void TByteStream::Require(std::uint64_t Count) const {
  if (Count > 0 && Count > static_cast<std::uint64_t>(Remaining())) ERaise(kReadError);
}

void TByteStream::ReadBuffer(void* Buffer, std::size_t Count) {
  if (Read(Buffer, Count) != Count) ERaise(kReadError);
}

namespace {

// Exactly Count bytes of S appended to a new container, or "Stream read
// error". The bytes pass through a small buffer that stays in the cache and
// are appended to the container's reserved storage, which is thus written
// once: sizing it first would zero-fill what the read then overwrites. A
// short read raises, and the part read goes with the container.
template <class Container>
Container ReadAppending(TByteStream& S, std::size_t Count) {
  S.Require(Count);
  Container out;
  out.reserve(Count);
  char chunk[16384];
  for (std::size_t done = 0; done < Count;) {
    const std::size_t n = std::min(sizeof chunk, Count - done);
    S.ReadBuffer(chunk, n);
    out.insert(out.end(), chunk, chunk + n);
    done += n;
  }
  return out;
}

}  // namespace

std::vector<std::uint8_t> TByteStream::ReadBytes(std::size_t Count) {
  return ReadAppending<std::vector<std::uint8_t>>(*this, Count);
}

std::string TByteStream::ReadChars(std::size_t Count) {
  return ReadAppending<std::string>(*this, Count);
}

// -------------------------------------------------------------- TMemoryStream

std::size_t TMemoryStream::Read(void* Buffer, std::size_t Count) {
  const auto left = static_cast<std::size_t>(Remaining());
  const std::size_t n = std::min(Count, left);
  if (n > 0) std::memcpy(Buffer, data_.data() + pos_, n);
  pos_ += static_cast<std::int64_t>(n);
  return n;
}

void TMemoryStream::Write(const void* Buffer, std::size_t Count) {
  if (Count == 0) return;
  const auto pos = static_cast<std::size_t>(pos_);
  if (Count > data_.max_size() - pos) ERaise(kWriteError);
  const auto* bytes = static_cast<const std::uint8_t*>(Buffer);
  if (pos > data_.size()) data_.resize(pos);  // the gap reads as zeros
  // What lies beyond the end is appended, not zero-filled and then copied.
  const std::size_t over = std::min(Count, data_.size() - pos);
  if (over > 0) std::memcpy(data_.data() + pos, bytes, over);
  data_.insert(data_.end(), bytes + over, bytes + Count);
  pos_ += static_cast<std::int64_t>(Count);
}

void TMemoryStream::SetPosition(std::int64_t Pos) {
  if (Pos < 0) ERaise(kSeekError);
  pos_ = Pos;
}

// ---------------------------------------------------------------- TFileStream

namespace {

// Writes from this size on reserve their blocks first (ReserveBlocks); below
// it the call would cost more than it saves.
constexpr std::size_t kReservedWrite = std::size_t(1) << 20;

// Set as the reason when the name is something other than a file of data
// (a FIFO, socket or device): reading one could block for ever.
constexpr int kNotRegularFile = -1;

// nullptr with err set when the file cannot be opened as Mode asks. A file
// that the call creates gets Permissions (less the umask).
std::FILE* OpenFile(const std::string& FileName, TFileMode Mode, int& err,
                    mode_t Permissions = 0666) {
  int flags = O_RDONLY;
  const char* how = "rb";
  switch (Mode) {
    case fmOpenRead:
      break;
    case fmOpenReadWrite:
      flags = O_RDWR;
      how = "r+b";
      break;
    case fmCreate:
      flags = O_RDWR | O_CREAT | O_TRUNC;
      how = "w+b";
      break;
    case fmCreateNew:
      flags = O_RDWR | O_CREAT | O_EXCL;
      how = "w+b";
      break;
  }
  // Non-blocking only for the open itself: opening a FIFO waits for the
  // other end otherwise, before the type of the file can be looked at.
  const int fd = ::open(FileName.c_str(), flags | O_NONBLOCK | O_CLOEXEC, Permissions);
  if (fd < 0) {
    err = errno;
    return nullptr;
  }
  // The descriptor's own type, not the name's, so that nothing swapped in
  // between a check and the open gets through.
  struct stat st {};
  if (fstat(fd, &st) != 0) {
    err = errno;
    ::close(fd);
    return nullptr;
  }
  // A folder opens for reading on Linux; it is no file of data. Reads take
  // regular files only; writes also go to devices (/dev/null), never to a
  // FIFO or socket, which cannot be positioned or cut back.
  if (S_ISDIR(st.st_mode)) {
    err = EISDIR;
  } else if (!S_ISREG(st.st_mode) &&
             (Mode == fmOpenRead || S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode))) {
    err = kNotRegularFile;
  } else if (fcntl(fd, F_SETFL, flags) != 0) {
    // (F_SETFL takes the status flags only: the access mode and the
    // creation flags in flags are ignored, O_NONBLOCK is cleared.)
    err = errno;
  }
  if (err != 0) {
    ::close(fd);
    return nullptr;
  }
  std::FILE* f = fdopen(fd, how);
  if (f == nullptr) {
    err = errno;
    ::close(fd);
  }
  return f;
}

[[noreturn]] void RaiseOpenError(const std::string& FileName, TFileMode Mode, int err) {
  const bool creating = Mode == fmCreate || Mode == fmCreateNew;
  ERaise(std::string(creating ? "Cannot create file \"" : "Cannot open file \"") + FileName +
         "\". " + SystemReason(err));
}

}  // namespace

TFileStream::TFileStream(const std::string& FileName, TFileMode Mode) : name_(FileName) {
  int err = 0;
  file_ = OpenFile(FileName, Mode, err);
  if (file_ == nullptr) RaiseOpenError(FileName, Mode, err);
}

TFileStream::~TFileStream() {
  if (file_ != nullptr) std::fclose(file_);
}

// C streams need a positioning call between a write and a following read.
void TFileStream::SwitchTo(bool Writing) {
  if (file_ == nullptr) ERaise(Writing ? kWriteError : kReadError);
  if (writing_ != Writing) {
    if (fseeko(file_, 0, SEEK_CUR) != 0) ERaise(kSeekError);
    writing_ = Writing;
  }
}

std::size_t TFileStream::Read(void* Buffer, std::size_t Count) {
  SwitchTo(false);
  if (Count == 0) return 0;
  const std::size_t n = std::fread(Buffer, 1, Count, file_);
  pos_ += static_cast<std::int64_t>(n);
  if (n < Count && std::ferror(file_)) ERaise(kReadError);
  return n;
}

void TFileStream::Write(const void* Buffer, std::size_t Count) {
  SwitchTo(true);
  if (Count == 0) return;
  if (Count >= kReservedWrite) ReserveBlocks(Count);
  const std::size_t n = std::fwrite(Buffer, 1, Count, file_);
  pos_ += static_cast<std::int64_t>(n);
  if (n != Count) RaiseWriteError(name_, errno);
}

// Asks the file system for the blocks of the next Count bytes before they
// are written, as numpy does for its large arrays. Without it ext4 takes a
// delayed-allocation reservation page by page, and the closing of a file
// that was cut to zero on opening allocates all its blocks and starts their
// writeback in the closing thread (auto_da_alloc): the thread's time for an
// 80 MB save grew by 40%. The size of the file does not change until the
// bytes are written. Only a hint: where the file system or device has no
// such call, or refuses, the write goes ahead and reports its own errors;
// what a failed save reserved goes with the file that it removes or cuts
// back.
void TFileStream::ReserveBlocks(std::size_t Count) {
#if defined(__linux__) && defined(FALLOC_FL_KEEP_SIZE)
  if (Count <= static_cast<std::size_t>(std::numeric_limits<off_t>::max() - pos_))
    (void)::fallocate(fileno(file_), FALLOC_FL_KEEP_SIZE, static_cast<off_t>(pos_),
                      static_cast<off_t>(Count));
#else
  (void)Count;
#endif
}

std::int64_t TFileStream::Position() const { return file_ == nullptr ? 0 : pos_; }

void TFileStream::SetPosition(std::int64_t Pos) {
  if (file_ == nullptr || Pos < 0 || fseeko(file_, static_cast<off_t>(Pos), SEEK_SET) != 0)
    ERaise(kSeekError);
  pos_ = Pos;
}

std::int64_t TFileStream::Size() const {
  if (file_ == nullptr) return 0;
  // Buffered writes count as well: flush before asking the file system.
  if (writing_) std::fflush(file_);
  struct stat st {};
  if (fstat(fileno(file_), &st) != 0) return 0;
  return static_cast<std::int64_t>(st.st_size);
}

void TFileStream::Close() {
  if (file_ == nullptr) return;
  std::FILE* f = file_;
  file_ = nullptr;
  int err = 0;
  if (std::fflush(f) != 0) err = errno;
  if (err == 0 && writing_ && fsync(fileno(f)) != 0 && errno != EINVAL) err = errno;
  if (std::fclose(f) != 0 && err == 0) err = errno;
  if (err != 0) RaiseWriteError(name_, err);
}

// ------------------------------------------------------------------- files

bool FileExists(const std::string& FileName) {
  std::error_code ec;
  return std::filesystem::is_regular_file(FileName, ec);
}

namespace {

std::string TemporarySuffix(long Pid, unsigned Counter) {
  return ".~" + std::to_string(Pid) + "-" + std::to_string(Counter) + ".tmp";
}

// The process id in Name when it is Target's file name followed by a
// temporary suffix, else 0.
long TemporaryOwner(const std::string& Name, const std::string& Target) {
  const std::string head = Target + ".~";
  const std::string tail = ".tmp";
  if (Name.size() <= head.size() + tail.size() || Name.compare(0, head.size(), head) != 0 ||
      Name.compare(Name.size() - tail.size(), tail.size(), tail) != 0)
    return 0;
  const std::string middle = Name.substr(head.size(), Name.size() - head.size() - tail.size());
  const std::size_t dash = middle.find('-');
  const auto digits = [](const std::string& T) {
    return !T.empty() && T.size() <= 18 &&
           std::all_of(T.begin(), T.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  if (dash == std::string::npos || !digits(middle.substr(0, dash)) ||
      !digits(middle.substr(dash + 1)))
    return 0;
  return std::stol(middle.substr(0, dash));
}

// A save killed half way leaves its temporary behind; the next save of the
// same file takes it away. Only temporaries whose process is gone go: one of
// a running process may be a save in progress.
void RemoveStaleTemporaries(const std::filesystem::path& Target) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path folder = Target.has_parent_path() ? Target.parent_path() : fs::path(".");
  const std::string target = Target.filename().string();
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const long pid = TemporaryOwner(it->path().filename().string(), target);
    if (pid <= 0 || pid == static_cast<long>(getpid()) || pid > std::numeric_limits<pid_t>::max())
      continue;
    std::error_code typeError;
    if (!it->is_regular_file(typeError) || it->is_symlink(typeError)) continue;
    if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
    fs::remove(it->path(), typeError);
  }
}

}  // namespace

void WriteFileAtomically(const std::string& FileName,
                         const std::function<void(TByteStream&)>& Writer) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path target(FileName);
  if (fs::is_symlink(target, ec)) {
    const fs::path resolved = fs::weakly_canonical(target, ec);
    if (!ec) target = resolved;
  }
  // The rename below puts a regular file in the target's place: only a
  // regular file may be replaced so. A FIFO or device node (as root even
  // /dev/null) would be lost.
  struct stat st {};
  const bool replacing = ::stat(target.c_str(), &st) == 0;
  if (replacing && !S_ISREG(st.st_mode)) RaiseOpenError(FileName, fmCreate, kNotRegularFile);
  // The new file is never more open to others than the old one, not even
  // while it is written.
  const mode_t mode = replacing ? (st.st_mode & 07777) : 0666;

  RemoveStaleTemporaries(target);
  // Unique beside the target, so that the final rename stays on one file system.
  static std::atomic<unsigned> counter{0};
  fs::path temp;
  std::FILE* f = nullptr;
  for (int attempt = 0; f == nullptr; ++attempt) {
    temp = target;
    temp += TemporarySuffix(getpid(), counter++);
    int err = 0;
    f = OpenFile(temp.string(), fmCreateNew, err, mode & 0777);
    if (f == nullptr && (err != EEXIST || attempt >= 100)) RaiseOpenError(FileName, fmCreate, err);
  }
  // Write errors name the file the caller asked for, not the temporary.
  std::unique_ptr<TFileStream> out(new TFileStream(f, FileName));
  try {
    Writer(*out);
    out->Close();
    // The umask may have taken bits that the old file had.
    if (replacing) ::chmod(temp.c_str(), mode);
    if (std::rename(temp.c_str(), target.c_str()) != 0) {
      const int err = errno;
      ERaise("Cannot create file \"" + FileName + "\". " + SystemReason(err));
    }
  } catch (...) {
    out.reset();
    fs::remove(temp, ec);
    throw;
  }
}

// -------------------------------------------------------- counted strings

void WriteStreamString(TByteStream& Stream, const std::string& Text) {
  if (Text.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
    ERaise(kWriteError);
  Stream.WriteInt32(static_cast<std::int32_t>(Text.size()));
  Stream.WriteChars(Text);
}

std::string ReadStreamString(TByteStream& Stream, std::int32_t MaxLength) {
  const std::int32_t stored = Stream.ReadInt32();
  const std::int32_t len = std::clamp(stored, std::int32_t{0}, std::max(MaxLength, 0));
  return Stream.ReadChars(static_cast<std::size_t>(len));
}

}  // namespace orb
