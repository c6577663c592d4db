#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "numeric/ByteStream.h"
#include "numeric/MathCore.h"
#include "support/ErrorMessage.h"

namespace orb {
namespace {

namespace fs = std::filesystem;

using Bytes = std::vector<std::uint8_t>;

Bytes Written(const std::function<void(TByteStream&)>& Write) {
  TMemoryStream m;
  Write(m);
  return m.Bytes();
}

using testing::ErrorMessage;

// Expected images from the IEEE 754 layouts (sign, biased exponent, fraction)
// written out by hand; 150.0 and 64019.0 are the version and magic singles of
// the vector and matrix headers.
TEST(ByteStream, WritesLittleEndianWhateverTheHost) {
  EXPECT_EQ(Written([](TByteStream& s) { s.WriteSingle(150.0f); }),
            (Bytes{0x00, 0x00, 0x16, 0x43}));
  EXPECT_EQ(Written([](TByteStream& s) { s.WriteSingle(64019.0f); }),
            (Bytes{0x00, 0x13, 0x7A, 0x47}));
  EXPECT_EQ(Written([](TByteStream& s) { s.WriteDouble(1.0); }),
            (Bytes{0, 0, 0, 0, 0, 0, 0xF0, 0x3F}));
  EXPECT_EQ(Written([](TByteStream& s) { s.WriteDouble(-2.5); }),
            (Bytes{0, 0, 0, 0, 0, 0, 0x04, 0xC0}));
  EXPECT_EQ(Written([](TByteStream& s) { s.WriteInt32(-2); }), (Bytes{0xFE, 0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(Written([](TByteStream& s) { s.WriteInt16(0x1234); }), (Bytes{0x34, 0x12}));
  EXPECT_EQ(Written([](TByteStream& s) { s.WriteInt64(0x0102030405060708LL); }),
            (Bytes{8, 7, 6, 5, 4, 3, 2, 1}));
}

TEST(ByteStream, ReadsBackEveryWidthAndNaNBits) {
  TMemoryStream m;
  const double nan = std::bit_cast<double>(0x7FF800000000ABCDULL);
  m.WriteInt8(-5);
  m.WriteUInt16(65535);
  m.WriteInt32(std::numeric_limits<std::int32_t>::min());
  m.WriteUInt64(std::numeric_limits<std::uint64_t>::max());
  m.WriteDouble(nan);
  m.WriteSingle(-0.0f);
  m.SetPosition(0);
  EXPECT_EQ(m.ReadInt8(), -5);
  EXPECT_EQ(m.ReadUInt16(), 65535);
  EXPECT_EQ(m.ReadInt32(), std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(m.ReadUInt64(), std::numeric_limits<std::uint64_t>::max());
  EXPECT_EQ(std::bit_cast<std::uint64_t>(m.ReadDouble()), 0x7FF800000000ABCDULL);
  const float z = m.ReadSingle();
  EXPECT_TRUE(z == 0.0f && std::signbit(z));
  EXPECT_EQ(m.Remaining(), 0);
}

TEST(ByteStream, ShortReadsRaiseAndNeverAllocateForStoredLengths) {
  TMemoryStream m(Bytes{1, 2, 3});
  EXPECT_EQ(ErrorMessage([&] { m.ReadInt32(); }), "Stream read error");
  m.SetPosition(0);
  // A length field claiming 2 GB over three bytes must fail before allocating.
  EXPECT_EQ(ErrorMessage([&] { m.ReadBytes(0x7FFFFFFF); }), "Stream read error");
  EXPECT_EQ(ErrorMessage([&] { m.ReadChars(4); }), "Stream read error");
  EXPECT_EQ(m.ReadChars(3), std::string("\x01\x02\x03"));
  EXPECT_EQ(ErrorMessage([&] { m.SetPosition(-1); }), "Stream seek error");
}

// A stream that claims more bytes than it delivers, as a file does that is
// cut short between the check of its size and the read.
class TCutStream final : public TByteStream {
 public:
  TCutStream(std::size_t Claimed, std::size_t Delivered) : claimed_(Claimed), left_(Delivered) {}
  std::size_t Read(void* Buffer, std::size_t Count) override {
    const std::size_t n = std::min(Count, left_);
    std::memset(Buffer, 0x5A, n);
    left_ -= n;
    pos_ += n;
    return n;
  }
  void Write(const void*, std::size_t) override {}
  std::int64_t Position() const override { return static_cast<std::int64_t>(pos_); }
  void SetPosition(std::int64_t Pos) override { pos_ = static_cast<std::size_t>(Pos); }
  std::int64_t Size() const override { return static_cast<std::int64_t>(claimed_); }

 private:
  std::size_t claimed_, left_, pos_ = 0;
};

TEST(ByteStream, BlobsReadWholeOrRaise) {
  // Every length across the reads' internal chunks (16 KB) comes back whole.
  for (const std::size_t n : {std::size_t(0), std::size_t(1), std::size_t(16383),
                              std::size_t(16384), std::size_t(16385), std::size_t(100003)}) {
    Bytes data(n + 3);
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(i * 7 + 1);
    TMemoryStream m(data);
    m.SetPosition(3);
    EXPECT_EQ(m.ReadBytes(n), Bytes(data.begin() + 3, data.end())) << n;
    m.SetPosition(3);
    EXPECT_EQ(m.ReadChars(n), std::string(data.begin() + 3, data.end())) << n;
    EXPECT_EQ(m.Remaining(), 0) << n;
  }
  // Cut short within the first chunk, on its end and in a later one: the
  // read raises and hands out nothing.
  for (const std::size_t delivered : {std::size_t(10), std::size_t(16384), std::size_t(40000)}) {
    TCutStream s(50000, delivered);
    EXPECT_EQ(ErrorMessage([&] { s.ReadBytes(50000); }), "Stream read error") << delivered;
    TCutStream t(50000, delivered);
    EXPECT_EQ(ErrorMessage([&] { t.ReadChars(50000); }), "Stream read error") << delivered;
  }
}

TEST(ByteStream, MemoryStreamWritesPastTheEndFillWithZeros) {
  TMemoryStream m;
  m.SetPosition(3);
  EXPECT_EQ(m.Remaining(), 0);
  m.WriteUInt8(9);
  EXPECT_EQ(m.Bytes(), (Bytes{0, 0, 0, 9}));
  m.SetPosition(1);
  m.WriteUInt16(0xBBAA);
  EXPECT_EQ(m.Bytes(), (Bytes{0, 0xAA, 0xBB, 9}));
  // Part over the old bytes, part beyond the end.
  m.SetPosition(2);
  m.WriteUInt32(0x44332211);
  EXPECT_EQ(m.Bytes(), (Bytes{0, 0xAA, 0x11, 0x22, 0x33, 0x44}));
  EXPECT_EQ(m.Position(), 6);
}

TEST(ByteStream, CountedStringsClampAsStored) {
  TMemoryStream m;
  WriteStreamString(m, "TQrmAnova");
  EXPECT_EQ(m.Bytes(), (Bytes{9, 0, 0, 0, 'T', 'Q', 'r', 'm', 'A', 'n', 'o', 'v', 'a'}));

  // Length 300 is read as 254 characters; the rest stays in the stream.
  TMemoryStream longName;
  longName.WriteInt32(300);
  longName.WriteChars(std::string(300, 'A'));
  longName.SetPosition(0);
  EXPECT_EQ(ReadStreamString(longName), std::string(254, 'A'));
  EXPECT_EQ(longName.Position(), 4 + 254);

  TMemoryStream negative;
  negative.WriteInt32(-7);
  negative.WriteChars("xyz");
  negative.SetPosition(0);
  EXPECT_EQ(ReadStreamString(negative), "");
  EXPECT_EQ(negative.Position(), 4);

  TMemoryStream truncated;
  truncated.WriteInt32(10);
  truncated.WriteChars("abc");
  truncated.SetPosition(0);
  EXPECT_EQ(ErrorMessage([&] { ReadStreamString(truncated); }), "Stream read error");
}

class ByteStreamFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("orb_bytestream_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
            "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  static std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  std::size_t FilesInDir() const {
    return static_cast<std::size_t>(
        std::distance(fs::directory_iterator(dir_), fs::directory_iterator()));
  }
  fs::path dir_;
};

TEST_F(ByteStreamFiles, FileStreamWritesReadsAndSeeks) {
  {
    TFileStream f(Path("a.bin"), fmCreate);
    f.WriteInt32(42);
    f.WriteDouble(0.1);
    EXPECT_EQ(f.Size(), 12);
    f.SetPosition(0);
    EXPECT_EQ(f.ReadInt32(), 42);  // reading right after writing
    f.Close();
  }
  TFileStream f(Path("a.bin"), fmOpenRead);
  EXPECT_EQ(f.Size(), 12);
  f.SetPosition(4);
  EXPECT_EQ(f.ReadDouble(), 0.1);
  EXPECT_EQ(ErrorMessage([&] { f.ReadUInt8(); }), "Stream read error");
}

// The position after every kind of step, worked out by hand: writes, seeks
// back and past the end, a read that finds fewer bytes than asked for, and a
// read right after a write.
TEST_F(ByteStreamFiles, PositionFollowsEveryReadWriteAndSeek) {
  TFileStream f(Path("pos.bin"), fmCreate);
  char buffer[16] = {};
  const struct {
    char op;  // w(rite) n bytes, s(eek) to n, r(ead) n bytes
    std::int64_t n, position, size;
  } steps[] = {{'w', 10, 10, 10}, {'s', 4, 4, 10},   {'r', 3, 7, 10},  {'w', 2, 9, 10},
               {'r', 16, 10, 10}, {'s', 20, 20, 10}, {'w', 2, 22, 22}, {'s', 0, 0, 22},
               {'r', 16, 16, 22}, {'r', 16, 22, 22}};
  for (const auto& st : steps) {
    if (st.op == 'w') f.Write(buffer, static_cast<std::size_t>(st.n));
    if (st.op == 's') f.SetPosition(st.n);
    if (st.op == 'r') f.Read(buffer, static_cast<std::size_t>(st.n));
    EXPECT_EQ(f.Position(), st.position) << st.op << st.n;
    EXPECT_EQ(f.Size(), st.size) << st.op << st.n;
    EXPECT_EQ(f.Remaining(), std::max<std::int64_t>(0, st.size - st.position)) << st.op << st.n;
  }
}

// Writes of a megabyte and more reserve their blocks first: the file still
// has exactly the bytes written, at the end, over old data and past the end
// (the gap reads as zeros), and a device that refuses them reports the
// write's own error.
TEST_F(ByteStreamFiles, LargeWritesLeaveExactlyTheBytesWritten) {
  const auto block = [](std::size_t n, std::uint8_t seed) {
    std::string b(n, '\0');
    for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<char>(seed + i * 7 + (i >> 12));
    return b;
  };
  const std::string path = Path("large.bin");
  const std::string first = block(3 << 20, 1), over = block(2 << 20, 2),
                    beyond = block(1536 << 10, 3);
  {
    TFileStream f(path, fmCreate);
    f.WriteChars("head");
    f.WriteChars(first);
    EXPECT_EQ(f.Size(), 4 + std::int64_t(first.size()));
  }
  std::string expected = "head" + first;
  EXPECT_EQ(Contents(path), expected);
  {
    TFileStream f(path, fmOpenReadWrite);
    f.SetPosition(1000);
    f.WriteChars(over);
    EXPECT_EQ(f.Size(), std::int64_t(expected.size()));
    f.SetPosition(f.Size() + 5000);
    f.WriteChars(beyond);
    f.Close();
  }
  expected.replace(1000, over.size(), over);
  expected += std::string(5000, '\0') + beyond;
  EXPECT_EQ(fs::file_size(path), expected.size());
  EXPECT_EQ(Contents(path), expected);

  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  TFileStream full("/dev/full", fmOpenReadWrite);
  EXPECT_EQ(ErrorMessage([&] { full.WriteChars(first); }),
            "Cannot write file \"/dev/full\". No space left on device");
}

TEST_F(ByteStreamFiles, OpeningFailuresNameTheFile) {
  const std::string missing = Path("missing.cfg");
  EXPECT_EQ(ErrorMessage([&] { TFileStream f(missing, fmOpenRead); }),
            "Cannot open file \"" + missing + "\". No such file or directory");
  const std::string inMissingDir = Path("no/such/dir.cfg");
  EXPECT_EQ(ErrorMessage([&] { TFileStream f(inMissingDir, fmCreate); }),
            "Cannot create file \"" + inMissingDir + "\". No such file or directory");
  EXPECT_NE(ErrorMessage([&] { TFileStream f(dir_.string(), fmOpenRead); }), "(no exception)");
  EXPECT_FALSE(FileExists(dir_.string()));
  EXPECT_FALSE(FileExists(missing));
}

// A FIFO without a writer would hold a read open for ever: it is refused at
// once, as are folders; writing is refused too, since it cannot be cut back.
TEST_F(ByteStreamFiles, FifoIsRefusedWithoutBlocking) {
  const std::string fifo = Path("pipe.cfg");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string refused = "Cannot open file \"" + fifo + "\". Not a regular file";
  EXPECT_EQ(ErrorMessage([&] { TFileStream f(fifo, fmOpenRead); }), refused);
  EXPECT_EQ(ErrorMessage([&] { TFileStream f(fifo, fmOpenReadWrite); }), refused);
  EXPECT_EQ(ErrorMessage([&] { TFileStream f(fifo, fmCreate); }),
            "Cannot create file \"" + fifo + "\". Not a regular file");
  EXPECT_EQ(ErrorMessage([&] { TFileStream f(dir_.string(), fmOpenRead); }),
            "Cannot open file \"" + dir_.string() + "\". Is a directory");
  EXPECT_FALSE(FileExists(fifo));
}

// /dev/full takes the open and refuses every write with ENOSPC.
TEST_F(ByteStreamFiles, WriteFailureNamesTheFileAndTheReason) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  TFileStream f("/dev/full", fmOpenReadWrite);
  f.WriteChars("data");
  EXPECT_EQ(ErrorMessage([&] { f.Close(); }),
            "Cannot write file \"/dev/full\". No space left on device");
}

// A process id that no longer runs: a child that has exited and been reaped.
pid_t DeadPid() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}

TEST_F(ByteStreamFiles, NextSaveRemovesTemporariesOfKilledSaves) {
  const std::string path = Path("settings.cfg");
  const std::string dead = std::to_string(DeadPid());
  const std::string own = std::to_string(::getpid());
  const std::vector<std::string> stale = {"settings.cfg.~" + dead + "-0.tmp",
                                          "settings.cfg.~" + dead + "-17.tmp"};
  // A live process's temporary may be a save in progress; the others are not
  // temporaries of this target.
  const std::vector<std::string> kept = {
      "settings.cfg.~" + own + "-99999.tmp", "other.cfg.~" + dead + "-0.tmp",
      "settings.cfg.~" + dead + ".tmp", "settings.cfg.~x" + dead + "-0.tmp", "settings.cfg.bak"};
  for (const auto& name : stale) std::ofstream(Path(name)) << "partial";
  for (const auto& name : kept) std::ofstream(Path(name)) << "keep";
  WriteFileAtomically(path, [](TByteStream& s) { s.WriteChars("saved"); });
  EXPECT_EQ(Contents(path), "saved");
  for (const auto& name : stale) EXPECT_FALSE(fs::exists(Path(name))) << name;
  for (const auto& name : kept) EXPECT_TRUE(fs::exists(Path(name))) << name;
  EXPECT_EQ(FilesInDir(), kept.size() + 1);
}

TEST_F(ByteStreamFiles, AtomicWriteReplacesOnlyWhenComplete) {
  const std::string path = Path("settings.cfg");
  WriteFileAtomically(path, [](TByteStream& s) { s.WriteChars("old contents"); });
  EXPECT_EQ(Contents(path), "old contents");
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

  // A writer that fails half-way leaves the old file and no stray temporary.
  EXPECT_EQ(ErrorMessage([&] {
              WriteFileAtomically(path, [](TByteStream& s) {
                s.WriteChars("new, but");
                ERaise("disk on fire");
              });
            }),
            "disk on fire");
  EXPECT_EQ(Contents(path), "old contents");
  EXPECT_EQ(FilesInDir(), 1u);

  WriteFileAtomically(path, [](TByteStream& s) { s.WriteChars("new"); });
  EXPECT_EQ(Contents(path), "new");
  EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(FilesInDir(), 1u);
}

TEST_F(ByteStreamFiles, AtomicWriteFollowsSymbolicLinks) {
  const std::string real = Path("real.cfg");
  const std::string link = Path("link.cfg");
  WriteFileAtomically(real, [](TByteStream& s) { s.WriteChars("1"); });
  fs::create_symlink(real, link);
  WriteFileAtomically(link, [](TByteStream& s) { s.WriteChars("2"); });
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(Contents(real), "2");
}

// A replacing save writes a new file and renames it over the name: over a
// FIFO or a device node that would put a regular file in the node's place,
// so anything but a regular file (or a new name) is refused and stays.
TEST_F(ByteStreamFiles, AtomicWriteRefusesTargetsThatAreNoRegularFile) {
  const std::string fifo = Path("pipe");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::vector<std::string> nodes = {fifo};
  // A null device of its own, where the system lets this process make one.
  const std::string device = Path("null");
  if (::mknod(device.c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0) nodes.push_back(device);
  fs::create_symlink(fifo, Path("link"));
  nodes.push_back(Path("link"));
  for (const auto& node : nodes) {
    EXPECT_EQ(
        ErrorMessage([&] { WriteFileAtomically(node, [](TByteStream& s) { s.WriteChars("x"); }); }),
        "Cannot create file \"" + node + "\". Not a regular file")
        << node;
  }
  EXPECT_TRUE(fs::is_fifo(fifo));
  if (nodes.size() > 2) {
    EXPECT_TRUE(fs::is_character_file(device));
  }
  EXPECT_EQ(FilesInDir(), nodes.size()) << "no temporary file is left behind";
}

// While it is written, the new file is no more open to others than the one
// it replaces.
TEST_F(ByteStreamFiles, AtomicWriteTemporaryHasTheTargetsMode) {
  const std::string path = Path("secret.cfg");
  WriteFileAtomically(path, [](TByteStream& s) { s.WriteChars("old"); });
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
  std::vector<fs::perms> seen;
  WriteFileAtomically(path, [&](TByteStream& s) {
    s.WriteChars("new");
    for (const auto& entry : fs::directory_iterator(dir_))
      if (entry.path().string() != path) seen.push_back(entry.status().permissions());
  });
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0] & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(Contents(path), "new");
}

TEST_F(ByteStreamFiles, AtomicWriteIntoAMissingFolderRaisesWithTheTargetName) {
  const std::string path = Path("none/x.cfg");
  EXPECT_EQ(ErrorMessage([&] { WriteFileAtomically(path, [](TByteStream&) {}); }),
            "Cannot create file \"" + path + "\". No such file or directory");
}

}  // namespace
}  // namespace orb
