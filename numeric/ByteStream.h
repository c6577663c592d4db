// The core's byte streams over memory buffers and files: every binary file
// and stream format of the system goes through them. Multi-byte values are
// little-endian whatever the machine. A read that needs N bytes and finds
// fewer raises, so no reader can run past the end of truncated data, and
// Remaining() lets a reader check a stored length before allocating for it.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace orb {

class TByteStream {
 public:
  virtual ~TByteStream() = default;

  // Reads up to Count bytes at the position; fewer only at the end of the data.
  virtual std::size_t Read(void* Buffer, std::size_t Count) = 0;
  // Writes all Count bytes at the position or raises "Stream write error"
  // (for a file "Cannot write file" with its name and the system's reason).
  virtual void Write(const void* Buffer, std::size_t Count) = 0;
  virtual std::int64_t Position() const = 0;
  // Negative positions raise "Stream seek error"; a position past the end is
  // allowed (a write there first fills the gap with zeros).
  virtual void SetPosition(std::int64_t Pos) = 0;
  virtual std::int64_t Size() const = 0;

  // Bytes between the position and the end (0 when positioned past the end).
  std::int64_t Remaining() const;
  // Raises "Stream read error" unless Count bytes are left.
  void Require(std::uint64_t Count) const;

  // Exactly Count bytes or "Stream read error"; nothing is allocated for a
  // count larger than what is left.
  void ReadBuffer(void* Buffer, std::size_t Count);
  std::vector<std::uint8_t> ReadBytes(std::size_t Count);
  std::string ReadChars(std::size_t Count);
  void WriteBytes(std::span<const std::uint8_t> Bytes) { Write(Bytes.data(), Bytes.size()); }
  void WriteChars(const std::string& Text) { Write(Text.data(), Text.size()); }

  std::uint8_t ReadUInt8() { return ReadLE<std::uint8_t>(); }
  std::int8_t ReadInt8() { return ReadLE<std::int8_t>(); }
  std::uint16_t ReadUInt16() { return ReadLE<std::uint16_t>(); }
  std::int16_t ReadInt16() { return ReadLE<std::int16_t>(); }
  std::uint32_t ReadUInt32() { return ReadLE<std::uint32_t>(); }
  std::int32_t ReadInt32() { return ReadLE<std::int32_t>(); }
  std::uint64_t ReadUInt64() { return ReadLE<std::uint64_t>(); }
  std::int64_t ReadInt64() { return ReadLE<std::int64_t>(); }
  float ReadSingle() { return ReadLE<float>(); }
  double ReadDouble() { return ReadLE<double>(); }

  void WriteUInt8(std::uint8_t V) { WriteLE(V); }
  void WriteInt8(std::int8_t V) { WriteLE(V); }
  void WriteUInt16(std::uint16_t V) { WriteLE(V); }
  void WriteInt16(std::int16_t V) { WriteLE(V); }
  void WriteUInt32(std::uint32_t V) { WriteLE(V); }
  void WriteInt32(std::int32_t V) { WriteLE(V); }
  void WriteUInt64(std::uint64_t V) { WriteLE(V); }
  void WriteInt64(std::int64_t V) { WriteLE(V); }
  void WriteSingle(float V) { WriteLE(V); }
  void WriteDouble(double V) { WriteLE(V); }

  // The little-endian image of an arithmetic value, independent of the host order.
  template <class T>
  static void ToLE(T Value, std::uint8_t* Out);
  template <class T>
  static T FromLE(const std::uint8_t* In);

 private:
  template <class T>
  T ReadLE() {
    std::uint8_t b[sizeof(T)];
    ReadBuffer(b, sizeof(T));
    return FromLE<T>(b);
  }
  template <class T>
  void WriteLE(T Value) {
    std::uint8_t b[sizeof(T)];
    ToLE(Value, b);
    Write(b, sizeof(T));
  }
};

// A growable buffer in memory; the stream of assignments, snapshots and tests.
class TMemoryStream final : public TByteStream {
 public:
  TMemoryStream() = default;
  explicit TMemoryStream(std::vector<std::uint8_t> Bytes) : data_(std::move(Bytes)) {}
  explicit TMemoryStream(std::span<const std::uint8_t> Bytes) : data_(Bytes.begin(), Bytes.end()) {}

  std::size_t Read(void* Buffer, std::size_t Count) override;
  void Write(const void* Buffer, std::size_t Count) override;
  std::int64_t Position() const override { return pos_; }
  void SetPosition(std::int64_t Pos) override;
  std::int64_t Size() const override { return static_cast<std::int64_t>(data_.size()); }

  // Truncates or zero-extends; the position is kept.
  void SetSize(std::size_t NewSize) { data_.resize(NewSize); }
  void Clear() {
    data_.clear();
    pos_ = 0;
  }
  const std::vector<std::uint8_t>& Bytes() const { return data_; }

 private:
  std::vector<std::uint8_t> data_;
  std::int64_t pos_ = 0;
};

enum TFileMode : int {
  fmOpenRead,       // existing file, reading only
  fmOpenReadWrite,  // existing file, reading and writing, contents kept
  fmCreate,         // created or truncated, reading and writing
  fmCreateNew,      // created, failing when the name exists already
};

// A file on disk. Opening failures raise "Cannot open file" / "Cannot create
// file" with the file name and the system's reason. Reading takes regular
// files only (a FIFO would block); writing also takes devices, never a FIFO,
// socket or folder.
class TFileStream final : public TByteStream {
 public:
  TFileStream(const std::string& FileName, TFileMode Mode);
  ~TFileStream() override;
  TFileStream(const TFileStream&) = delete;
  TFileStream& operator=(const TFileStream&) = delete;

  std::size_t Read(void* Buffer, std::size_t Count) override;
  void Write(const void* Buffer, std::size_t Count) override;
  std::int64_t Position() const override;
  void SetPosition(std::int64_t Pos) override;
  std::int64_t Size() const override;

  // Flushes to the disk and closes; raises "Cannot write file" when the data
  // may not have reached the file. The destructor closes silently.
  void Close();
  const std::string& FileName() const { return name_; }

 private:
  friend void WriteFileAtomically(const std::string&, const std::function<void(TByteStream&)>&);
  TFileStream(std::FILE* File, std::string FileName) : file_(File), name_(std::move(FileName)) {}
  void SwitchTo(bool Writing);
  void ReserveBlocks(std::size_t Count);
  std::FILE* file_ = nullptr;
  std::string name_;
  // Kept here, so that asking for it makes no system call: every read,
  // write and seek goes through this class.
  std::int64_t pos_ = 0;
  bool writing_ = false;
};

// Writes a file through Writer without ever leaving a half-written file under
// FileName: the data go to a fresh file beside it, which replaces FileName
// only once it is complete and on the disk. On failure FileName is untouched
// and the temporary file is removed. A symbolic link is followed, so the file
// it names is replaced and the link stays. Only a regular file or a new name
// is a target: anything else (FIFO, device, socket) raises "Cannot create
// file" ... "Not a regular file" and stays. The new file has the old one's
// permissions from its creation on. Temporaries that a killed save of
// the same file left behind (their process no longer runs) are removed.
void WriteFileAtomically(const std::string& FileName,
                         const std::function<void(TByteStream&)>& Writer);

// True for an existing regular file (following symbolic links), false for a
// folder or a missing name.
bool FileExists(const std::string& FileName);

// The counted string of the binary formats: a signed 32-bit byte length, then
// the bytes, no terminator.
void WriteStreamString(TByteStream& Stream, const std::string& Text);
// Reads a counted string. A stored length above MaxLength is taken as
// MaxLength (the excess bytes stay in the stream), a negative one as 0.
std::string ReadStreamString(TByteStream& Stream, std::int32_t MaxLength = 254);

namespace detail {
template <std::size_t N>
struct TUIntOf;
template <>
struct TUIntOf<1> {
  using type = std::uint8_t;
};
template <>
struct TUIntOf<2> {
  using type = std::uint16_t;
};
template <>
struct TUIntOf<4> {
  using type = std::uint32_t;
};
template <>
struct TUIntOf<8> {
  using type = std::uint64_t;
};
}  // namespace detail

template <class T>
void TByteStream::ToLE(T Value, std::uint8_t* Out) {
  const auto u = std::bit_cast<typename detail::TUIntOf<sizeof(T)>::type>(Value);
  for (std::size_t i = 0; i < sizeof(T); ++i) Out[i] = static_cast<std::uint8_t>(u >> (8 * i));
}

template <class T>
T TByteStream::FromLE(const std::uint8_t* In) {
  using U = typename detail::TUIntOf<sizeof(T)>::type;
  U u = 0;
  for (std::size_t i = 0; i < sizeof(T); ++i)
    u = static_cast<U>(u | (static_cast<U>(In[i]) << (8 * i)));
  return std::bit_cast<T>(u);
}

}  // namespace orb
