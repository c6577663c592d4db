// The ".vec" and ".qrm" binary streams. Golden images are written out by hand
// from the header tables and the IEEE 754 layouts (sign, biased exponent,
// fraction; little-endian), never taken from our own output.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <span>
#include <stdexcept>
#include <tuple>
#include <utility>
#include <vector>

#include "numeric/ByteStream.h"
#include "numeric/Orbanum.h"
#include "support/AddressSpace.h"
#include "support/ErrorMessage.h"
#include "support/FileSizeLimit.h"
#include "support/NumericChecks.h"

namespace orb {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using testing::ErrorMessage;

// Little-endian singles of the header fields.
constexpr std::uint8_t F0[] = {0x00, 0x00, 0x00, 0x00};      // 0.0
constexpr std::uint8_t F1[] = {0x00, 0x00, 0x80, 0x3F};      // 1.0
constexpr std::uint8_t F2[] = {0x00, 0x00, 0x00, 0x40};      // 2.0
constexpr std::uint8_t F3[] = {0x00, 0x00, 0x40, 0x40};      // 3.0
constexpr std::uint8_t F7[] = {0x00, 0x00, 0xE0, 0x40};      // 7.0
constexpr std::uint8_t F8[] = {0x00, 0x00, 0x00, 0x41};      // 8.0
constexpr std::uint8_t FM1[] = {0x00, 0x00, 0x80, 0xBF};     // -1.0
constexpr std::uint8_t F150[] = {0x00, 0x00, 0x16, 0x43};    // 150.0, the version
constexpr std::uint8_t FMAGIC[] = {0x00, 0x13, 0x7A, 0x47};  // 64019.0

void Put(Bytes& b, std::span<const std::uint8_t> part) {
  b.insert(b.end(), part.begin(), part.end());
}
void PutF(Bytes& b, float v) {
  std::uint8_t x[4];
  TByteStream::ToLE(v, x);
  Put(b, x);
}
void PutI32(Bytes& b, std::int32_t v) {
  std::uint8_t x[4];
  TByteStream::ToLE(v, x);
  Put(b, x);
}
void PutD(Bytes& b, double v) {
  std::uint8_t x[8];
  TByteStream::ToLE(v, x);
  Put(b, x);
}

// A vector header with every field given; the caption is appended separately.
Bytes VecHeader(float Complex, float Length, float Check, float Precision, float Version, float Tag,
                float Magic) {
  Bytes b;
  for (float f : {Complex, Length, 0.0f, Check, Precision, Version, 8.0f, Tag, Magic, 0.0f, 0.0f})
    PutF(b, f);
  return b;
}

Bytes Saved(const TVec& v, int Precision, int Rounding) {
  TMemoryStream m;
  v.SaveToStream(m, static_cast<std::uint8_t>(Precision), static_cast<std::uint8_t>(Rounding));
  return m.Bytes();
}

using testing::Doubles;

// Everything a load may change.
struct TVecState {
  int Length;
  bool Complex, Check;
  std::string Caption;
  std::int32_t Tag;
  std::vector<double> Values;
  bool operator==(const TVecState&) const = default;
};
TVecState StateOf(const TVec& v) {
  return {v.Length(), v.Complex(), v.ConditionCheck(), v.Caption(), v.Tag(), Doubles(v)};
}

// A vector with something in every field, to see that a failed load keeps it.
void FillSample(TVec& v) {
  v.SetIt(false, {4, 5, 6, 7});
  v.SetCaption("old");
  v.SetTag(42);
  v.SetConditionCheck(true);
}

// Everything a matrix load may change.
struct TQrmState {
  int Rows, Cols;
  bool Complex, Quadratic, Auto, Check, Refine, Unit;
  int Eig, Balance, Cond, Triangle, Super, Sub;
  std::string Caption;
  std::int32_t Tag;
  std::vector<double> Values;
  bool operator==(const TQrmState&) const = default;
};
TQrmState StateOf(const TQrm& q) {
  return {q.Rows(),        q.Cols(),           q.Complex(),         q.Quadratic(),
          q.AutoQrmType(), q.ConditionCheck(), q.RefineSolution(),  q.TriangleUnit(),
          q.EigGenType(),  q.Balance(),        q.ConditionNumber(), q.TriangleForm(),
          q.SuperDiag(),   q.SubDiag(),        q.Caption(),         q.Tag(),
          Doubles(q)};
}

void FillSample(TQrm& q) {
  q.SetIt(1, 3, false, {4, 5, 6});
  q.SetCaption("old");
  q.SetTag(42);
  q.SetSuperDiag(2);
  q.SetTriangleUnit(true);
}

// Obj saves in Precision as the image Want, and Want loads back into an
// object in Obj's state, reporting Values stored values.
template <class T>
void ExpectImage(const T& Obj, int Precision, const Bytes& Want, int Values) {
  TMemoryStream saved;
  Obj.SaveToStream(saved, static_cast<std::uint8_t>(Precision), 0);
  EXPECT_EQ(saved.Bytes(), Want);
  T back;
  back.SetCaption("to be replaced");
  TMemoryStream m(Want);
  EXPECT_EQ(back.LoadFromStream(m), Values);
  EXPECT_EQ(StateOf(back), StateOf(Obj));
  EXPECT_EQ(m.Remaining(), 0);
}

// -------------------------------------------------------------- vector images

TEST(VecStream, RealDoubleImageIsByteExact) {
  TVec v;
  v.SetIt(false, {1.0, -2.5, 3.0});
  v.SetCaption("ab");
  v.SetTag(7);
  v.SetConditionCheck(true);
  Bytes want;
  for (auto* f : {F0, F3, F0, F1, F0, F150, F8, F7, FMAGIC, F0, F0}) Put(want, {f, 4});
  Put(want, Bytes{0x02, 0x00, 0x00, 0x00, 'a', 'b'});
  Put(want, Bytes{0, 0, 0, 0, 0, 0, 0xF0, 0x3F});  // 1.0
  Put(want, Bytes{0, 0, 0, 0, 0, 0, 0x04, 0xC0});  // -2.5
  Put(want, Bytes{0, 0, 0, 0, 0, 0, 0x08, 0x40});  // 3.0
  ASSERT_EQ(want.size(), 44u + 4 + 2 + 24);
  ExpectImage(v, 0, want, 3);
}

TEST(VecStream, ComplexSingleImageIsByteExact) {
  TVec v;
  v.SetIt(true, {1.0, -1.0, 0.5, 2.0});
  v.SetTag(-1);
  v.SetConditionCheck(false);
  Bytes want;
  for (auto* f : {F1, F2, F0, F0, F1, F150, F8, FM1, FMAGIC, F0, F0}) Put(want, {f, 4});
  Put(want, Bytes{0, 0, 0, 0});  // empty caption
  for (auto* f : {F1, FM1}) Put(want, {f, 4});
  Put(want, Bytes{0x00, 0x00, 0x00, 0x3F});  // 0.5f
  Put(want, F2);
  ASSERT_EQ(want.size(), 44u + 4 + 16);
  ExpectImage(v, 1, want, 4);  // a complex element counts two
}

// ------------------------------------------------------------- precisions

struct TPrecisionCase {
  int Precision, Rounding;
  double In;
  Bytes Stored;  // little-endian image of the stored value
  double Out;    // what reads back
};

// Integer results worked by hand from the rounding rule of each code; G.711
// codes from the ITU-T reference tables (as in the kernel tests).
const TPrecisionCase kPrecisionCases[] = {
    {0, 0, 0.1, {0x9A, 0x99, 0x99, 0x99, 0x99, 0x99, 0xB9, 0x3F}, 0.1},
    {1, 0, 0.1, {0xCD, 0xCC, 0xCC, 0x3D}, double(0.1f)},
    {1, 0, 1e300, {0x00, 0x00, 0x80, 0x7F}, INF},
    // int32 and the four rounding codes
    {2, 0, 2.7, {2, 0, 0, 0}, 2},
    {2, 0, -2.7, {0xFE, 0xFF, 0xFF, 0xFF}, -2},
    {2, 1, 2.7, {2, 0, 0, 0}, 2},
    {2, 1, -2.7, {0xFD, 0xFF, 0xFF, 0xFF}, -3},
    {2, 2, 2.7, {3, 0, 0, 0}, 3},
    {2, 2, -2.7, {0xFD, 0xFF, 0xFF, 0xFF}, -3},
    {2, 2, 2.5, {3, 0, 0, 0}, 3},   // ties away from zero
    {2, 3, 2.5, {2, 0, 0, 0}, 2},   // no rounding flag: ties to even
    {2, 77, 3.5, {4, 0, 0, 0}, 4},  // any code above 2 is the default
    {2, 0, -3e9, {0x00, 0x00, 0x00, 0x80}, -2147483648.0},
    {2, 0, NaN, {0, 0, 0, 0}, 0},
    // unsigned 32
    {3, 0, 5e9, {0xFF, 0xFF, 0xFF, 0xFF}, 4294967295.0},
    {3, 0, -1, {0, 0, 0, 0}, 0},
    {3, 2, 3000000000.4, {0x00, 0x5E, 0xD0, 0xB2}, 3000000000.0},
    // 16 bits
    {4, 0, -40000, {0x00, 0x80}, -32768},
    {4, 2, 1234.5, {0xD3, 0x04}, 1235},
    {5, 0, 70000, {0xFF, 0xFF}, 65535},
    {5, 0, -5, {0, 0}, 0},
    // 8 bits
    {6, 0, 200, {0x7F}, 127},
    {6, 1, -0.5, {0xFF}, -1},
    {7, 0, 300, {0xFF}, 255},
    {7, 0, 254.9, {0xFE}, 254},
    // mu-law and A-law: the byte of the code, read back as its interval centre
    {8, 0, 0, {0xFF}, 0},
    {8, 0, 32767, {0x80}, 32124},
    {8, 0, -32768, {0x00}, -32124},
    {9, 0, 0, {0xD5}, 8},
    {9, 0, 32767, {0xAA}, 32256},
    {9, 0, -32768, {0x2A}, -32256},
};

TEST(VecStream, EveryPrecisionStoresRoundsAndSaturatesAsSpecified) {
  for (const auto& c : kPrecisionCases) {
    SCOPED_TRACE(::testing::Message()
                 << "code " << c.Precision << " rounding " << c.Rounding << " value " << c.In);
    TVec v;
    v.SetIt(false, {c.In});
    const Bytes b = Saved(v, c.Precision, c.Rounding);
    ASSERT_EQ(b.size(), 44u + 4 + c.Stored.size());
    EXPECT_EQ(Bytes(b.begin() + 48, b.end()), c.Stored);
    EXPECT_EQ(TByteStream::FromLE<float>(b.data() + 16), float(c.Precision))
        << "the header carries the precision code";
    TVec back;
    TMemoryStream m(b);
    EXPECT_EQ(back.LoadFromStream(m), 1);
    EXPECT_EQ(back[0], c.Out);
  }
}

TEST(VecStream, ComplexVectorsRoundTripInEveryPrecision) {
  // Small integers survive every code exactly; the companded codes are checked
  // on values that sit at the centres of their intervals.
  for (int p = 0; p <= 9; ++p) {
    SCOPED_TRACE(p);
    TVec v;
    if (p == 8) {
      v.SetIt(true, {0, 32124, -32124, 120});
    } else if (p == 9) {
      v.SetIt(true, {8, 32256, -32256, 688});
    } else {
      v.SetIt(true, {0, 1, 2, p == 3 || p == 5 || p == 7 ? 3.0 : -3.0});
    }
    const Bytes b = Saved(v, p, 0);
    const std::size_t sizes[] = {8, 4, 4, 4, 2, 2, 1, 1, 1, 1};
    EXPECT_EQ(b.size(), 48 + 4 * sizes[p]);
    TVec back;
    TMemoryStream m(b);
    EXPECT_EQ(back.LoadFromStream(m), 4);
    EXPECT_TRUE(back.Complex());
    EXPECT_EQ(Doubles(back), Doubles(v));
  }
}

// ------------------------------------------------------------- version rules

TEST(VecStream, OldVersionHasNoCaptionAndKeepsTagAndCaption) {
  Bytes b = VecHeader(0, 2, 1, 0, 100.0f, 99.0f, 1.0f);  // no magic check, Tag ignored
  PutD(b, 1.5);
  PutD(b, -4.0);
  TVec v;
  FillSample(v);
  TMemoryStream m(b);
  EXPECT_EQ(v.LoadFromStream(m), 2);
  EXPECT_EQ(Doubles(v), (std::vector<double>{1.5, -4.0}));
  EXPECT_EQ(v.Caption(), "old");
  EXPECT_EQ(v.Tag(), 42);
}

TEST(VecStream, LengthZeroReadsHeaderAndCaptionOnly) {
  Bytes b = VecHeader(0, 0, 0, 0, 150, 5, 64019);
  PutI32(b, 1);
  b.push_back('x');
  b.push_back(0xEE);  // the next object's first byte
  TVec v;
  FillSample(v);
  TMemoryStream m(b);
  EXPECT_EQ(v.LoadFromStream(m), 0);
  EXPECT_EQ(v.Length(), 0);
  EXPECT_EQ(v.Caption(), "x");
  EXPECT_EQ(v.Tag(), 5);
  EXPECT_FALSE(v.ConditionCheck());
  EXPECT_EQ(m.Remaining(), 1);
}

TEST(VecStream, LongCaptionIsCutTo254BytesAndSkippedWhole) {
  TVec v;
  v.SetIt(false, {2.0, 3.0});
  v.SetCaption(std::string(300, 'c'));
  TMemoryStream m;
  v.SaveToStream(m, 0, 0);
  EXPECT_EQ(m.Size(), 44 + 4 + 300 + 16) << "the writer does not limit captions";
  TVec second;
  second.SetIt(false, {9.0});
  second.SaveToStream(m, 0, 0);
  m.SetPosition(0);
  TVec back;
  back.LoadFromStream(m);
  EXPECT_EQ(back.Caption(), std::string(254, 'c'));
  EXPECT_EQ(Doubles(back), (std::vector<double>{2.0, 3.0}));
  back.LoadFromStream(m);
  EXPECT_EQ(Doubles(back), (std::vector<double>{9.0})) << "the next stream follows the data";
}

TEST(VecStream, StreamsFollowEachOther) {
  TVec a, b, c;
  a.SetIt(false, {1, 2, 3});
  b.SetIt(true, {4, 5});
  TMemoryStream m;
  a.SaveToStream(m, 0, 0);
  b.SaveToStream(m, 4, 0);
  m.SetPosition(0);
  c.LoadFromStream(m);
  EXPECT_EQ(StateOf(c), StateOf(a));
  c.LoadFromStream(m);
  EXPECT_EQ(StateOf(c), StateOf(b));
  EXPECT_EQ(m.Remaining(), 0);
}

// ------------------------------------------------------------- bad streams

struct TBadStreamCase {
  const char* What;
  Bytes Image;
  const char* Message;
};

// Each image raises its message on loading and leaves the object that
// FillSample filled as it was.
template <class T, class Cases>
void ExpectFailedLoadsKeepTheObject(const Cases& cases) {
  for (const TBadStreamCase& c : cases) {
    SCOPED_TRACE(c.What);
    T obj;
    FillSample(obj);
    const auto before = StateOf(obj);
    TMemoryStream m(c.Image);
    EXPECT_EQ(ErrorMessage([&] { obj.LoadFromStream(m); }), c.Message);
    EXPECT_EQ(StateOf(obj), before);
  }
}

std::vector<TBadStreamCase> BadVecCases() {
  auto with = [](Bytes h, std::int32_t CaptionLen, std::size_t Values) {
    PutI32(h, CaptionLen);
    for (std::size_t i = 0; i < Values; ++i) PutD(h, 1.0);
    return h;
  };
  const Bytes good = VecHeader(0, 2, 1, 0, 150, 0, 64019);
  std::vector<TBadStreamCase> cases = {
      {"empty stream", {}, "Error reading stream!"},
      {"43 header bytes", Bytes(good.begin(), good.end() - 1), "Error reading stream!"},
      {"magic 1.0", with(VecHeader(0, 2, 1, 0, 150, 0, 1), 0, 2), "Wrong file format!"},
      {"magic NaN", with(VecHeader(0, 2, 1, 0, 150, 0, NaN), 0, 2), "Wrong file format!"},
      {"negative length", with(VecHeader(0, -1, 1, 0, 150, 0, 64019), 0, 2),
       "Wrong file format! Invalid Length (-1)"},
      {"NaN length", with(VecHeader(0, NaN, 1, 0, 150, 0, 64019), 0, 2),
       "Wrong file format! Invalid Length (NAN)"},
      {"infinite length", with(VecHeader(0, INF, 1, 0, 150, 0, 64019), 0, 2),
       "Wrong file format! Invalid Length (INF)"},
      {"length 1e10", with(VecHeader(0, 1e10f, 1, 0, 150, 0, 64019), 0, 2),
       "Wrong file format! Invalid Length (10000000000)"},
      {"Complex 2", with(VecHeader(2, 2, 1, 0, 150, 0, 64019), 0, 2),
       "Wrong file format! Invalid Complex (2)"},
      {"ConditionCheck -1", with(VecHeader(0, 2, -1, 0, 150, 0, 64019), 0, 2),
       "Wrong file format! Invalid ConditionCheck (-1)"},
      {"precision 10", with(VecHeader(0, 2, 1, 10, 150, 0, 64019), 0, 2),
       "Wrong file format! Invalid precision code (10)"},
      {"precision -1", with(VecHeader(0, 2, 1, -1, 150, 0, 64019), 0, 2),
       "Wrong file format! Invalid precision code (-1)"},
      {"Tag 3e9", with(VecHeader(0, 2, 1, 0, 150, 3e9f, 64019), 0, 2),
       "Wrong file format! Invalid Tag (3000000000)"},
      {"version NaN", with(VecHeader(0, 2, 1, 0, NaN, 0, 64019), 0, 2),
       "Wrong file format! Invalid version (NAN)"},
      {"negative caption length", with(good, -1, 2),
       "Wrong file format! Invalid caption length (-1)"},
      {"caption beyond the end", with(good, 1000, 0), "Stream read error"},
      {"stream ends in the length of the caption", good, "Stream read error"},
      {"one of two values", with(good, 0, 1), "Error reading stream!"},
      {"half a value",
       [&] {
         Bytes b = with(good, 0, 1);
         b.resize(b.size() + 4);
         return b;
       }(),
       "Error reading stream!"},
      // 2^24 doubles claimed by a few bytes: refused before anything is allocated.
      {"huge length, little data", with(VecHeader(1, 16777216.0f, 1, 0, 150, 0, 64019), 0, 3),
       "Error reading stream!"},
  };
  return cases;
}

TEST(VecStream, BadStreamsRaiseAndLeaveTheVectorAsItWas) {
  ExpectFailedLoadsKeepTheObject<TVec>(BadVecCases());
}

TEST(VecStream, HeaderFieldsRoundToTheNearestInteger) {
  Bytes b = VecHeader(0.9f, 1.6f, 0.2f, 0.4f, 149.6f, 6.5f, 64019.4f);  // 6.5 ties to even
  PutI32(b, 0);
  for (double x : {7.0, 8.0, 9.0, 10.0}) PutD(b, x);
  TVec v;
  TMemoryStream m(b);
  EXPECT_EQ(v.LoadFromStream(m), 4);
  EXPECT_TRUE(v.Complex());
  EXPECT_EQ(v.Length(), 2);
  EXPECT_FALSE(v.ConditionCheck());
  EXPECT_EQ(v.Tag(), 6);
}

TEST(VecStream, WriterRefusesPrecisionCodesAboveNine) {
  TVec v;
  v.SetIt(false, {1.0});
  TMemoryStream m;
  EXPECT_EQ(ErrorMessage([&] { v.SaveToStream(m, 10, 0); }), "Invalid precision code (10)");
  EXPECT_EQ(ErrorMessage([&] { v.SaveToStream(m, 255, 0); }), "Invalid precision code (255)");
  EXPECT_EQ(m.Size(), 0) << "nothing is written";
}

// Singles lie 128 apart below 2^31: 2147483584 = 2^31 - 64 is the tie, which
// rounds to the even 2^31, past every int32. The largest Tag that a header
// holds is 2147483583, stored as 2147483520 = 2^31 - 128; -2^31 is exact.
TEST(VecStream, WriterRefusesTagsThatNoReaderTakesBack) {
  TVec v;
  v.SetIt(false, {1.0});
  for (const std::int32_t tag : {std::numeric_limits<std::int32_t>::max(), 2147483584}) {
    v.SetTag(tag);
    TMemoryStream m;
    EXPECT_EQ(ErrorMessage([&] { v.SaveToStream(m, 0, 0); }), "SaveToStream: Tag > 2147483583")
        << tag;
    EXPECT_EQ(m.Size(), 0) << "nothing is written";
  }
  for (const auto& [tag, back] :
       {std::pair<std::int32_t, std::int32_t>{2147483583, 2147483520},
        {std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::min()}}) {
    v.SetTag(tag);
    TMemoryStream m;
    v.SaveToStream(m, 0, 0);
    m.SetPosition(0);
    TVec loaded;
    loaded.LoadFromStream(m);
    EXPECT_EQ(loaded.Tag(), back) << tag;
  }
}

TEST(VecStream, SubRangeTakesOnlyItsOwnLength) {
  TVec v;
  v.SetIt(false, {0, 0, 0, 0, 0, 0});
  v.SetSubRange(1, 4);
  TVec src;
  src.SetIt(false, {1, 2, 3});
  TMemoryStream m;
  src.SaveToStream(m, 0, 0);
  m.SetPosition(0);
  EXPECT_EQ(ErrorMessage([&] { v.LoadFromStream(m); }), "IsSubRange = True!");
  EXPECT_EQ(v.Length(), 4);
  // Two complex elements are the four doubles of the window.
  TVec c;
  c.SetIt(true, {1, 2, 3, 4});
  m.Clear();
  c.SaveToStream(m, 0, 0);
  m.SetPosition(0);
  v.LoadFromStream(m);
  EXPECT_TRUE(v.Complex());
  v.SetFullRange();
  EXPECT_EQ(Doubles(v), (std::vector<double>{0, 1, 2, 3, 4, 0}));
}

// Beyond the pre-sized capacity a load reads into storage of its own and
// hands it over; the promises are the same.
TEST(VecStream, LargeVectorsLoadLikeSmallOnes) {
  TVec big;
  big.SetLength(3000);
  for (int i = 0; i < 3000; ++i) big[i] = i - 1500;
  const Bytes image = Saved(big, 4, 0);  // int16: exact for these values
  TVec v;
  FillSample(v);
  int fired = 0;
  v.SetOnSetSize([&](TVec&) { ++fired; });
  TMemoryStream m(image);
  EXPECT_EQ(v.LoadFromStream(m), 3000);
  EXPECT_EQ(Doubles(v), Doubles(big));
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(v.Capacity(), 3000);
  m.SetPosition(0);
  EXPECT_EQ(v.LoadFromStream(m), 3000) << "again into the same length";
  EXPECT_EQ(fired, 1) << "no change of size, no event";
  EXPECT_EQ(Doubles(v), Doubles(big));

  TVec kept;
  FillSample(kept);
  const TVecState before = StateOf(kept);
  TMemoryStream cut(Bytes(image.begin(), image.end() - 1));
  EXPECT_EQ(ErrorMessage([&] { kept.LoadFromStream(cut); }), "Error reading stream!");
  EXPECT_EQ(StateOf(kept), before);

  // A large sub-range keeps its storage and takes the values in place.
  TVec whole;
  whole.SetLength(3002);
  whole.SetSubRange(1, 3000);
  TMemoryStream again(image);
  whole.LoadFromStream(again);
  whole.SetFullRange();
  EXPECT_EQ(whole[0], 0);
  EXPECT_EQ(whole[1], -1500);
  EXPECT_EQ(whole[3000], 1499);
  EXPECT_EQ(whole[3001], 0);
}

// A stream whose data end before its size says: a file cut short while it
// is read, after the load has checked its length.
class TCutStream final : public TByteStream {
 public:
  TCutStream(const Bytes& Image, std::size_t Delivered)
      : data_(Bytes(Image.begin(), Image.begin() + static_cast<std::ptrdiff_t>(Delivered))),
        size_(static_cast<std::int64_t>(Image.size())) {}
  std::size_t Read(void* Buffer, std::size_t Count) override { return data_.Read(Buffer, Count); }
  void Write(const void*, std::size_t) override { ERaise("read only"); }
  std::int64_t Position() const override { return data_.Position(); }
  void SetPosition(std::int64_t Pos) override { data_.SetPosition(Pos); }
  std::int64_t Size() const override { return size_; }

 private:
  TMemoryStream data_;
  std::int64_t size_;
};

// Image cut in half and one byte short of its end, in a stream that still
// claims its whole size: each load raises Message and leaves Obj as it was,
// its size event unfired.
template <class T>
void ExpectCutLoadsKeep(T& Obj, const Bytes& Image, const char* Message) {
  int fired = 0;
  Obj.SetOnSetSize([&](T&) { ++fired; });
  const auto before = StateOf(Obj);
  for (const std::size_t delivered : {Image.size() / 2, Image.size() - 1}) {
    TCutStream cut(Image, delivered);
    EXPECT_EQ(ErrorMessage([&] { Obj.LoadFromStream(cut); }), Message);
    EXPECT_EQ(StateOf(Obj), before);
  }
  EXPECT_EQ(fired, 0);
  Obj.SetOnSetSize(nullptr);
}

// Leaves a freed block of Doubles doubles full of NaN behind, which the
// allocator is likely to hand out next: storage that a load forgets to
// zero-fill then shows.
void LeaveDirtyBlock(int Doubles) {
  TVec dirty;
  dirty.SetLength(Doubles);
  for (double& d : dirty.Values()) d = NaN;
}

// Large data go straight into new storage, which is not zero-filled first:
// a read that breaks off half way must still leave the vector as it was,
// and the storage beyond the values read is zero.
TEST(VecStream, LargeLoadsThatBreakOffKeepTheVectorAndZeroTheSpare) {
  TVec big;
  big.SetLength(3001);
  for (int i = 0; i < 3001; ++i) big[i] = i - 1500;
  for (const int precision : {0, 1, 4}) {
    SCOPED_TRACE(precision);
    const Bytes image = Saved(big, precision, 0);
    for (const bool largeBefore : {false, true}) {
      TVec v;
      if (largeBefore) {
        v.Copy(big);
        v.Scale(2.0);
        v.SetCaption("old");
      } else {
        FillSample(v);
      }
      ExpectCutLoadsKeep(v, image, "Error reading stream!");
    }
    // A whole image: the odd length leaves one spare double in the even
    // capacity, which a resize within the storage shows.
    LeaveDirtyBlock(3002);
    TVec v;
    TMemoryStream m(image);
    EXPECT_EQ(v.LoadFromStream(m), 3001);
    EXPECT_EQ(Doubles(v), Doubles(big));
    ASSERT_EQ(v.Capacity(), 3002);
    v.Resize(3002, false);
    EXPECT_EQ(v[3001], 0.0);
  }
  // Complex: 1501 elements in a capacity of 1502.
  TVec c;
  c.SetIt(true, std::vector<double>(3002, -0.5));
  const Bytes image = Saved(c, 0, 0);
  LeaveDirtyBlock(3004);
  TVec v;
  TMemoryStream m(image);
  EXPECT_EQ(v.LoadFromStream(m), 3002);
  ASSERT_EQ(v.Capacity(), 1502);
  v.Resize(1502, false);
  EXPECT_EQ(v.Doubles()[3002], 0.0);
  EXPECT_EQ(v.Doubles()[3003], 0.0);
  EXPECT_EQ(v.Doubles()[3001], -0.5);
}

TEST(VecStream, DataValuesIsTheStreamInPrecisionZero) {
  TVec v;
  v.SetIt(true, {0.25, -1});
  v.SetCaption("data");
  TMemoryStream m;
  v.WriteDataValues(m);
  EXPECT_EQ(m.Bytes(), Saved(v, 0, 0));
  m.SetPosition(0);
  TVec back;
  back.ReadDataValues(m);
  EXPECT_EQ(StateOf(back), StateOf(v));
}

// -------------------------------------------------------------- matrix images

Bytes SavedQrm(const TQrm& q, int Precision, int Rounding) {
  TMemoryStream m;
  q.SaveToStream(m, static_cast<std::uint8_t>(Precision), static_cast<std::uint8_t>(Rounding));
  return m.Bytes();
}

// A matrix header with the shape, the shared fields and one setting given;
// every other setting is 0.
Bytes QrmHeader(float Complex, float Rows, float Cols, float Quadratic, float Precision,
                float Version, float Magic, std::size_t Offset = 0, float Value = 0) {
  float f[26] = {Complex, Rows, Cols, Quadratic};
  f[9] = Precision;
  f[15] = 8.0f;
  f[16] = Version;
  f[18] = Magic;
  if (Offset >= 16) f[Offset / 4] = Value;
  Bytes b;
  for (float x : f) PutF(b, x);
  return b;
}

TEST(QrmStream, RealDoubleImageIsByteExact) {
  TQrm q;
  q.SetIt(2, 2, false, {1, 2, 3, 4});
  q.SetCaption("M");
  q.SetTag(3);
  q.SetEigGenType(etBAz);
  q.SetConditionNumber(cnNormInf);
  q.SetRefineSolution(true);
  q.SetTriangleForm(tfLower);
  q.SetSuperDiag(1);
  q.SetSubDiag(7);
  // Fields from offset 0: Complex, Rows, Cols, Quadratic, AutoQrmType,
  // EigGenType, Balance (btFull = 3), ConditionCheck, ConditionNumber,
  // precision, RefineSolution, TriangleForm, TriangleUnit, SuperDiag, SubDiag,
  // 8.0, version, Tag, magic, seven zeros.
  Bytes want;
  for (auto* f : {F0, F2, F2, F1,   F0, F2,     F3, F1, F2, F0, F1, F0, F0,
                  F1, F7, F8, F150, F3, FMAGIC, F0, F0, F0, F0, F0, F0, F0})
    Put(want, {f, 4});
  Put(want, Bytes{0x01, 0x00, 0x00, 0x00, 'M'});
  Put(want, Bytes{0, 0, 0, 0, 0, 0, 0xF0, 0x3F});  // 1.0
  Put(want, Bytes{0, 0, 0, 0, 0, 0, 0x00, 0x40});  // 2.0
  Put(want, Bytes{0, 0, 0, 0, 0, 0, 0x08, 0x40});  // 3.0
  Put(want, Bytes{0, 0, 0, 0, 0, 0, 0x10, 0x40});  // 4.0
  ASSERT_EQ(want.size(), 104u + 4 + 1 + 32);
  ExpectImage(q, 0, want, 4);
}

TEST(QrmStream, ComplexSingleImageIsByteExact) {
  TQrm q;
  q.SetIt(2, 2, true, {1, -1, 0.5, 2, 0, 0, -1, 1});
  q.SetTag(-1);
  q.SetConditionCheck(false);
  q.SetAutoQrmType(true);
  q.SetBalance(btNone);
  q.SetTriangleUnit(true);
  Bytes want;
  for (auto* f : {F1, F2, F2, F1,   F1,  F0,     F0, F0, F0, F1, F0, F1, F1,
                  F0, F0, F8, F150, FM1, FMAGIC, F0, F0, F0, F0, F0, F0, F0})
    Put(want, {f, 4});
  Put(want, Bytes{0, 0, 0, 0});
  for (auto* f : {F1, FM1}) Put(want, {f, 4});
  Put(want, Bytes{0x00, 0x00, 0x00, 0x3F});  // 0.5f
  for (auto* f : {F2, F0, F0, FM1, F1}) Put(want, {f, 4});
  ASSERT_EQ(want.size(), 104u + 4 + 32);
  ExpectImage(q, 1, want, 8);
}

TEST(QrmStream, IntegerPrecisionRoundsAsAsked) {
  TQrm q;
  q.SetIt(1, 2, false, {2.7, -2.7});
  for (auto [rounding, a, b] : {std::tuple{0, 2.0, -2.0}, {1, 2.0, -3.0}, {2, 3.0, -3.0}}) {
    TQrm back;
    TMemoryStream m(SavedQrm(q, 2, rounding));
    EXPECT_EQ(m.Size(), 104 + 4 + 8);
    back.LoadFromStream(m);
    EXPECT_EQ(back(0, 0), a) << rounding;
    EXPECT_EQ(back(0, 1), b) << rounding;
  }
}

TEST(QrmStream, OldVersionAndEmptyShapes) {
  Bytes b = QrmHeader(0, 1, 2, 0, 0, 103, 0);  // no magic, no Tag, no caption
  PutD(b, 5);
  PutD(b, 6);
  TQrm q;
  FillSample(q);
  TMemoryStream m(b);
  EXPECT_EQ(q.LoadFromStream(m), 2);
  EXPECT_EQ(q.Caption(), "old");
  EXPECT_EQ(q.Tag(), 42);
  EXPECT_EQ(q(0, 1), 6);
  EXPECT_EQ(q.SuperDiag(), 0) << "the settings come from the header";

  // An empty shape says nothing about Quadratic.
  Bytes e = QrmHeader(0, 0, 3, 1, 0, 150, 64019);
  PutI32(e, 0);
  TMemoryStream me(e);
  EXPECT_EQ(q.LoadFromStream(me), 0);
  EXPECT_EQ(q.Rows(), 0);
  EXPECT_EQ(q.Cols(), 3);
  EXPECT_TRUE(q.Quadratic()) << "stored as read";
  EXPECT_EQ(SavedQrm(q, 0, 0), e) << "and so written back";
}

TEST(QrmStream, BadStreamsRaiseAndLeaveTheMatrixAsItWas) {
  auto with = [](Bytes h, std::size_t Values) {
    PutI32(h, 0);
    for (std::size_t i = 0; i < Values; ++i) PutD(h, 1.0);
    return h;
  };
  const Bytes good = QrmHeader(0, 2, 2, 1, 0, 150, 64019);
  const TBadStreamCase cases[] = {
      {"103 header bytes", Bytes(good.begin(), good.end() - 1), "TQrm: Error reading stream!"},
      {"magic 1.0", with(QrmHeader(0, 2, 2, 1, 0, 150, 1), 4), "Wrong file format!"},
      {"negative rows", with(QrmHeader(0, -2, 2, 0, 0, 150, 64019), 4),
       "Wrong file format! Invalid Rows (-2)"},
      {"NaN cols", with(QrmHeader(0, 2, NaN, 0, 0, 150, 64019), 4),
       "Wrong file format! Invalid Cols (NAN)"},
      {"product beyond int", with(QrmHeader(0, 65536, 65536, 1, 0, 150, 64019), 4),
       "Wrong file format! Invalid Rows x Cols (65536 x 65536)"},
      {"Quadratic on a 2 x 3 shape", with(QrmHeader(0, 2, 3, 1, 0, 150, 64019), 6),
       "Wrong file format! Invalid Quadratic (1)"},
      {"Quadratic 0 on a square", with(QrmHeader(0, 2, 2, 0, 0, 150, 64019), 4),
       "Wrong file format! Invalid Quadratic (0)"},
      {"EigGenType 3", with(QrmHeader(0, 2, 2, 1, 0, 150, 64019, 20, 3), 4),
       "Wrong file format! Invalid EigGenType (3)"},
      {"Balance 4", with(QrmHeader(0, 2, 2, 1, 0, 150, 64019, 24, 4), 4),
       "Wrong file format! Invalid Balance (4)"},
      {"ConditionNumber -1", with(QrmHeader(0, 2, 2, 1, 0, 150, 64019, 32, -1), 4),
       "Wrong file format! Invalid ConditionNumber (-1)"},
      {"TriangleForm 2", with(QrmHeader(0, 2, 2, 1, 0, 150, 64019, 44, 2), 4),
       "Wrong file format! Invalid TriangleForm (2)"},
      {"TriangleUnit 5", with(QrmHeader(0, 2, 2, 1, 0, 150, 64019, 48, 5), 4),
       "Wrong file format! Invalid TriangleUnit (5)"},
      {"SubDiag INF", with(QrmHeader(0, 2, 2, 1, 0, 150, 64019, 56, INF), 4),
       "Wrong file format! Invalid SubDiag (INF)"},
      {"precision 12", with(QrmHeader(0, 2, 2, 1, 12, 150, 64019), 4),
       "Wrong file format! Invalid precision code (12)"},
      {"three of four values", with(good, 3), "TQrm: Error reading stream!"},
      {"complex: four of eight values", with(QrmHeader(1, 2, 2, 1, 0, 150, 64019), 4),
       "TQrm: Error reading stream!"},
  };
  ExpectFailedLoadsKeepTheObject<TQrm>(cases);
}

// The matrix reads into new storage that is not zero-filled first: a read
// that breaks off half way leaves the matrix as it was, and the storage
// beyond the values read (the pre-sized capacity) is zero.
TEST(QrmStream, LoadsThatBreakOffKeepTheMatrixAndZeroTheSpare) {
  TQrm big;
  big.Size(40, 75, false);
  for (std::size_t i = 0; i < big.Values().size(); ++i) big.Values()[i] = double(i) - 1000;
  for (const int precision : {0, 1, 4}) {
    SCOPED_TRACE(precision);
    const Bytes image = SavedQrm(big, precision, 0);
    TQrm q;
    FillSample(q);
    ExpectCutLoadsKeep(q, image, "TQrm: Error reading stream!");
    TMemoryStream m(image);
    EXPECT_EQ(q.LoadFromStream(m), 3000);
    EXPECT_EQ(Doubles(q), Doubles(big));
  }
  // 3 x 3 values in the pre-sized capacity of 32 x 32: a larger shape
  // within it shows the storage beyond them.
  TQrm small;
  small.SetIt(3, 3, false, {1, 1, 1, 1, 1, 1, 1, 1, 1});
  const Bytes image = SavedQrm(small, 0, 0);
  LeaveDirtyBlock(32 * 32);
  TQrm q;
  TMemoryStream m(image);
  EXPECT_EQ(q.LoadFromStream(m), 9);
  ASSERT_EQ(q.Capacity(), 32 * 32);
  q.Size(32, 32, false);
  const std::vector<double> d = Doubles(q);
  EXPECT_EQ(std::count(d.begin(), d.end(), 1.0), 9);
  EXPECT_EQ(std::count(d.begin(), d.end(), 0.0), 32 * 32 - 9);
}

TEST(QrmStream, WriterRefusesWhatTheHeaderCannotHold) {
  TQrm q;
  TMemoryStream m;
  q.SetIt(1, 1, false, {1});
  EXPECT_EQ(ErrorMessage([&] { q.SaveToStream(m, 10, 0); }), "Invalid precision code (10)");
  q.Size(0, 16777217, false);  // an empty matrix needs no storage
  EXPECT_EQ(ErrorMessage([&] { q.SaveToStream(m, 0, 0); }),
            "SaveToStream: Rows or Cols > 16777216");
  EXPECT_EQ(m.Size(), 0);
  q.Size(0, 16777216, false);
  q.SaveToStream(m, 0, 0);
  m.SetPosition(0);
  TQrm back;
  back.LoadFromStream(m);
  EXPECT_EQ(back.Cols(), 16777216);
}

// Tag, SuperDiag and SubDiag share the bound of the single-precision fields
// (see WriterRefusesTagsThatNoReaderTakesBack).
TEST(QrmStream, WriterRefusesIntegersThatNoReaderTakesBack) {
  const std::pair<const char*, void (*)(TQrm&, int)> fields[] = {
      {"Tag", [](TQrm& q, int v) { q.SetTag(v); }},
      {"SuperDiag", [](TQrm& q, int v) { q.SetSuperDiag(v); }},
      {"SubDiag", [](TQrm& q, int v) { q.SetSubDiag(v); }},
  };
  for (const auto& [name, set] : fields) {
    TQrm q;
    q.SetIt(1, 1, false, {1});
    set(q, 2147483584);
    TMemoryStream m;
    EXPECT_EQ(ErrorMessage([&] { q.SaveToStream(m, 0, 0); }),
              std::string("SaveToStream: ") + name + " > 2147483583");
    EXPECT_EQ(m.Size(), 0) << name << ": nothing is written";
    set(q, 2147483583);
    q.SaveToStream(m, 0, 0);
    m.SetPosition(0);
    TQrm back;
    back.LoadFromStream(m);
    set(q, 2147483520);
    EXPECT_EQ(StateOf(back), StateOf(q)) << name;
  }
}

TEST(QrmStream, DataValuesAndFiles) {
  TQrm q;
  q.SetIt(1, 2, true, {1, 2, 3, 4});
  q.SetCaption("qrm");
  TMemoryStream m;
  q.WriteDataValues(m);
  EXPECT_EQ(m.Bytes(), SavedQrm(q, 0, 0));
  m.SetPosition(0);
  TQrm back;
  back.ReadDataValues(m);
  EXPECT_EQ(StateOf(back), StateOf(q));

  const fs::path name =
      fs::temp_directory_path() / ("orb_qrm_" + std::to_string(::getpid()) + ".qrm");
  q.SaveToFile(name.string());
  TQrm second;
  second.SetIt(1, 1, false, {9});
  second.SaveToFile(name.string(), true);
  TFileStream f(name.string(), fmOpenRead);
  back.LoadFromStream(f);
  EXPECT_EQ(StateOf(back), StateOf(q));
  back.LoadFromStream(f);
  EXPECT_EQ(StateOf(back), StateOf(second));
  second.LoadFromFile(name.string());
  EXPECT_EQ(StateOf(second), StateOf(q)) << "a file loads from its start";
  fs::remove(name);
}

// ------------------------------------------------------------- files

class StreamFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("orb_stream_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Path(const char* Name) const { return (dir_ / Name).string(); }
  static Bytes FileBytes(const std::string& Name) {
    std::ifstream f(Name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(f), {});
  }
  std::size_t FilesInDir() const {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir_), {}));
  }
  fs::path dir_;
};

TEST_F(StreamFiles, SaveReplacesAndAppendAddsBehind) {
  const std::string name = Path("v.vec");
  TVec a, b, back;
  a.SetIt(false, {1, 2});
  b.SetIt(true, {3, 4});
  a.SaveToFile(name, false);
  b.SaveToFile(name, true);
  EXPECT_EQ(FileBytes(name).size(), 2 * 48 + 16 + 16u);
  TFileStream f(name, fmOpenRead);
  back.LoadFromStream(f);
  EXPECT_EQ(StateOf(back), StateOf(a));
  back.LoadFromStream(f);
  EXPECT_EQ(StateOf(back), StateOf(b));

  b.SaveToFile(name, false);
  EXPECT_EQ(FileBytes(name), Saved(b, 0, 0));
  back.LoadFromFile(name);
  EXPECT_EQ(StateOf(back), StateOf(b));

  const std::string fresh = Path("new.vec");
  a.SaveToFile(fresh, true);  // appending creates a missing file
  EXPECT_EQ(FileBytes(fresh), Saved(a, 0, 0));
}

// A save killed while appending leaves the front of a stream at the end of
// the file; the next append cuts it off, so that the file reads again. Bytes
// of no stream layout are never cut.
TEST_F(StreamFiles, AppendAfterAKilledAppendLeavesAReadableFile) {
  TVec a, b, c;
  a.SetIt(false, {1, 2});
  b.SetIt(true, {3, 4, 5, 6, 7, 8});
  c.SetIt(false, {9});
  TQrm m;
  m.SetIt(2, 2, false, {1, 2, 3, 4});
  const Bytes vecB = Saved(b, 0, 0);
  TMemoryStream qrmStream;
  m.SaveToStream(qrmStream, 0, 0);
  const Bytes qrmM = qrmStream.Bytes();
  const struct {
    const char* What;
    bool WithA;
    Bytes Tail;
  } cases[] = {
      {"torn data", true, Bytes(vecB.begin(), vecB.end() - 9)},
      {"torn caption length", true, Bytes(vecB.begin(), vecB.begin() + 46)},
      {"torn header", true, Bytes(vecB.begin(), vecB.begin() + 20)},
      {"torn matrix", true, Bytes(qrmM.begin(), qrmM.end() - 1)},
      {"torn first stream", false, Bytes(vecB.begin(), vecB.end() - 1)},
  };
  const std::string name = Path("v.vec");
  for (const auto& k : cases) {
    fs::remove(name);
    if (k.WithA) a.SaveToFile(name, false);
    {
      std::ofstream f(name, std::ios::binary | std::ios::app);
      f.write(reinterpret_cast<const char*>(k.Tail.data()), std::streamsize(k.Tail.size()));
    }
    c.SaveToFile(name, true);
    TFileStream f(name, fmOpenRead);
    TVec back;
    if (k.WithA) {
      back.LoadFromStream(f);
      EXPECT_EQ(StateOf(back), StateOf(a)) << k.What;
    }
    back.LoadFromStream(f);
    EXPECT_EQ(StateOf(back), StateOf(c)) << k.What;
    EXPECT_EQ(f.Position(), f.Size()) << k.What;
  }
  // A file of another layout keeps every byte in front of the new stream.
  const Bytes foreign(200, 0x41);
  {
    std::ofstream f(name, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(foreign.data()), std::streamsize(foreign.size()));
  }
  c.SaveToFile(name, true);
  Bytes want = foreign;
  const Bytes vecC = Saved(c, 0, 0);
  want.insert(want.end(), vecC.begin(), vecC.end());
  EXPECT_EQ(FileBytes(name), want);
}

TEST_F(StreamFiles, WriterRefusesLengthsTheHeaderCannotHoldAndKeepsTheOldFile) {
  const std::string name = Path("v.vec");
  TVec a, huge;
  a.SetIt(false, {1, 2});
  a.SaveToFile(name, false);
  const Bytes old = FileBytes(name);
  // One more element than a single-precision header holds exactly.
  huge.SetLength(16777217);
  TMemoryStream m;
  EXPECT_EQ(ErrorMessage([&] { huge.SaveToStream(m, 1, 0); }), "SaveToStream: Length > 16777216");
  EXPECT_EQ(m.Size(), 0);
  EXPECT_EQ(ErrorMessage([&] { huge.SaveToFile(name, false); }), "SaveToStream: Length > 16777216");
  EXPECT_EQ(FileBytes(name), old);
  EXPECT_EQ(ErrorMessage([&] { huge.SaveToFile(name, true); }), "SaveToStream: Length > 16777216");
  EXPECT_EQ(FileBytes(name), old);
  EXPECT_EQ(FilesInDir(), 1u) << "no temporary file is left behind";
  const std::string fresh = Path("fresh.vec");
  EXPECT_EQ(ErrorMessage([&] { huge.SaveToFile(fresh, true); }), "SaveToStream: Length > 16777216");
  EXPECT_FALSE(fs::exists(fresh)) << "a failed append does not leave a file it created";
}

// The message Action raises while the process may write files of at most
// Limit bytes (the limit stands in for a full disk).
std::string ErrorUnderFileSizeLimit(rlim_t Limit, const std::function<void()>& Action) {
  const testing::TFileSizeLimit limit(Limit);
  if (!limit.Active()) return "(setrlimit failed)";
  return ErrorMessage(Action);
}

// A write that the file system refuses half way (the file size limit of the
// process stands in for a full disk): the append is cut off again, and a
// replacing save leaves the old file.
TEST_F(StreamFiles, SaveThatFailsHalfWayKeepsTheOldFile) {
  const std::string name = Path("v.vec");
  TVec a, big;
  a.SetIt(false, {1, 2});
  a.SaveToFile(name, false);
  const Bytes old = FileBytes(name);
  big.SetLength(10000);
  const std::string message =
      ErrorUnderFileSizeLimit(old.size() + 1000, [&] { big.SaveToFile(name, true); });
  EXPECT_EQ(message, "Cannot write file \"" + name + "\". File too large");
  EXPECT_EQ(FileBytes(name), old);
  // Replacing, the message names the file asked for, not its temporary.
  EXPECT_EQ(ErrorUnderFileSizeLimit(1000, [&] { big.SaveToFile(name, false); }),
            "Cannot write file \"" + name + "\". File too large");
  EXPECT_EQ(FileBytes(name), old);
  EXPECT_EQ(FilesInDir(), 1u) << "no temporary file is left behind";
}

// A load reads the data into the object's new storage once: with 32 MB of
// data it fits in 1.5 times that (the old storage goes after the read, so
// that a failed load leaves the object as it was). Without the memory it
// raises with the size and changes nothing.
TEST_F(StreamFiles, LoadsHoldOneCopyOfTheData) {
  if (!testing::AddressSpaceCapWorks())
    GTEST_SKIP() << "no address space cap under AddressSanitizer";
  constexpr int kRows = 1000, kCols = 4000;
  constexpr long long kBytes = 8LL * kRows * kCols;
  const std::string qrmFile = Path("big.qrm"), vecFile = Path("big.vec");
  {
    TQrm q;
    q.Size(kRows, kCols, false);
    for (std::size_t i = 0; i < q.Values().size(); ++i) q.Values()[i] = double(i);
    q.SaveToFile(qrmFile);
    TVec v;
    v.SetLength(kRows * kCols);
    v.SaveToFile(vecFile);
  }
  EXPECT_EQ(testing::RunWithinAddressSpace(kBytes * 3 / 2,
                                           [&] {
                                             TQrm q;
                                             q.LoadFromFile(qrmFile);
                                             if (q(kRows - 1, kCols - 1) != kRows * kCols - 1)
                                               throw std::runtime_error("wrong values");
                                           }),
            "");
  EXPECT_EQ(testing::RunWithinAddressSpace(kBytes * 3 / 2, [&] { TVec().LoadFromFile(vecFile); }),
            "");
  EXPECT_EQ(testing::RunWithinAddressSpace(kBytes / 2,
                                           [&] {
                                             TQrm q;
                                             FillSample(q);
                                             const TQrmState before = StateOf(q);
                                             try {
                                               q.LoadFromFile(qrmFile);
                                             } catch (...) {
                                               if (StateOf(q) != before)
                                                 throw std::runtime_error("changed");
                                               throw;
                                             }
                                           }),
            "LoadFromStream: out of memory for a 1000 x 4000 real matrix (30.5 MB)");
  EXPECT_EQ(testing::RunWithinAddressSpace(kBytes / 2, [&] { TVec().LoadFromFile(vecFile); }),
            "LoadFromStream: out of memory for a real vector of 4000000 elements (30.5 MB)");
}

// Damaged large files on disk: cut short, a wrong header, a count beyond
// the data. Each raises before the object changes.
TEST_F(StreamFiles, DamagedLargeFilesLeaveTheObjectAsItWas) {
  const std::string vecFile = Path("big.vec"), qrmFile = Path("big.qrm");
  {
    TVec v;
    v.SetLength(5000);
    for (int i = 0; i < 5000; ++i) v[i] = i;
    v.SaveToFile(vecFile);
    TQrm q;
    q.Size(50, 100, false);
    for (std::size_t i = 0; i < q.Values().size(); ++i) q.Values()[i] = double(i);
    q.SaveToFile(qrmFile);
  }
  const Bytes vecImage = FileBytes(vecFile), qrmImage = FileBytes(qrmFile);
  // The image of a file, its first Keep bytes (all but -Keep for Keep <= 0),
  // with Field written at At.
  const auto damaged = [&](const Bytes& Image, std::ptrdiff_t Keep, std::size_t At,
                           std::span<const std::uint8_t> Field) {
    const std::ptrdiff_t size = Keep > 0 ? Keep : std::ssize(Image) + Keep;
    Bytes b(Image.begin(), Image.begin() + size);
    std::copy(Field.begin(), Field.end(), b.begin() + static_cast<std::ptrdiff_t>(At));
    const std::string name = Path("damaged");
    std::ofstream(name, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    return name;
  };
  const auto failsAndKeeps = [](auto& Obj, const std::string& Name, const char* Message) {
    const auto before = StateOf(Obj);
    EXPECT_EQ(ErrorMessage([&] { Obj.LoadFromFile(Name); }), Message);
    EXPECT_EQ(StateOf(Obj), before);
  };
  std::uint8_t count16M[4];  // 2^24, the largest count a header holds
  TByteStream::ToLE(16777216.0f, count16M);
  std::uint8_t count8K[4];
  TByteStream::ToLE(8192.0f, count8K);
  struct TCase {
    const char* What;
    std::ptrdiff_t Keep;
    std::size_t At;
    std::span<const std::uint8_t> Field;
    const char *VecMessage, *QrmMessage;
  };
  const TCase cases[] = {
      {"cut by one byte", -1, 0, {}, "Error reading stream!", "TQrm: Error reading stream!"},
      {"cut to the header", 44, 0, {}, "Stream read error", "TQrm: Error reading stream!"},
      {"magic 1.0 in the vector header", 0, 32, F1, "Wrong file format!", nullptr},
      {"magic 1.0 in the matrix header", 0, 72, F1, nullptr, "Wrong file format!"},
      {"length 2^24", 0, 4, count16M, "Error reading stream!", nullptr},
      {"rows 8192", 0, 4, count8K, nullptr, "TQrm: Error reading stream!"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    if (c.VecMessage) {
      TVec v;
      v.SetLength(5000);
      v.SetCaption("old");
      failsAndKeeps(v, damaged(vecImage, c.Keep, c.At, c.Field), c.VecMessage);
    }
    if (c.QrmMessage) {
      TQrm q;
      FillSample(q);
      failsAndKeeps(q, damaged(qrmImage, c.Keep, c.At, c.Field), c.QrmMessage);
    }
  }
}

TEST_F(StreamFiles, FileErrorsPassOut) {
  TVec v;
  FillSample(v);
  const TVecState before = StateOf(v);
  const std::string missing = Path("missing.vec");
  EXPECT_EQ(
      ErrorMessage([&] { v.LoadFromFile(missing); }).rfind("Cannot open file \"" + missing, 0), 0u);
  EXPECT_EQ(StateOf(v), before);
  const std::string nowhere = Path("no/such/folder/v.vec");
  EXPECT_EQ(ErrorMessage([&] { v.SaveToFile(nowhere, false); }).rfind("Cannot create file", 0), 0u);
}

// A ".qrm" file given to the vector reader (whose header then shows an old
// version without magic) or a ".vec" file given to the matrix reader is
// refused, not read as values of the wrong layout.
TEST_F(StreamFiles, EachReaderRefusesTheOtherKind) {
  const std::string qrmFile = Path("m.qrm"), vecFile = Path("v.vec");
  for (const int cols : {1, 3}) {
    TQrm q;
    q.SetIt(3, cols, false, std::vector<double>(std::size_t(3 * cols), 2.5));
    q.SaveToFile(qrmFile);
    TVec v;
    FillSample(v);
    const TVecState before = StateOf(v);
    EXPECT_EQ(ErrorMessage([&] { v.LoadFromFile(qrmFile); }),
              "Wrong file format! The stream holds a matrix, not a vector")
        << cols;
    EXPECT_EQ(StateOf(v), before);
  }
  TVec v;
  v.SetIt(false, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
  v.SaveToFile(vecFile, false);
  TQrm q;
  FillSample(q);
  const TQrmState before = StateOf(q);
  EXPECT_EQ(ErrorMessage([&] { q.LoadFromFile(vecFile); }),
            "Wrong file format! The stream holds a vector, not a matrix");
  EXPECT_EQ(StateOf(q), before);
  // Each still reads its own kind.
  TVec back;
  back.LoadFromFile(vecFile);
  EXPECT_EQ(StateOf(back), StateOf(v));
}

// A FIFO without a writer would hold the load for ever.
TEST_F(StreamFiles, LoadingAFifoIsRefusedAndChangesNothing) {
  const std::string fifo = Path("pipe.vec");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string refused = "Cannot open file \"" + fifo + "\". Not a regular file";
  TVec v;
  FillSample(v);
  const TVecState vBefore = StateOf(v);
  EXPECT_EQ(ErrorMessage([&] { v.LoadFromFile(fifo); }), refused);
  EXPECT_EQ(StateOf(v), vBefore);
  TQrm q;
  FillSample(q);
  const TQrmState qBefore = StateOf(q);
  EXPECT_EQ(ErrorMessage([&] { q.LoadFromFile(fifo); }), refused);
  EXPECT_EQ(StateOf(q), qBefore);
}

// /dev/full takes the open and refuses every write with ENOSPC; the append
// path writes into the named file itself.
TEST_F(StreamFiles, FailedWritesNameTheFileAndTheReason) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  TVec v;
  FillSample(v);
  EXPECT_EQ(ErrorMessage([&] { v.SaveToFile("/dev/full", true); }),
            "Cannot write file \"/dev/full\". No space left on device");
  TQrm q;
  FillSample(q);
  EXPECT_EQ(ErrorMessage([&] { q.SaveToFile("/dev/full", true); }),
            "Cannot write file \"/dev/full\". No space left on device");
}

}  // namespace
}  // namespace orb
