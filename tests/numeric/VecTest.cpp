/*
 * Exercises TVec's storage rules: capacity growth, the real/complex reading of one double buffer,
 * ranged copy and resize, bounds checks, sub-range windows, block loops, span views and the
 * size-change callback. Values enter through SetIt or SetLength and are read back with operator[]
 * or the Doubles helper. SetSubRange saves the full state and SetFullRange restores it; the block
 * loops are built on that pair, so resizing is refused while a window is open. One test toggles
 * the global AssignCopiesValues flag and sets it back.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

#include "numeric/Orbanum.h"

namespace orb {
namespace {

// Fails if stmt returns normally, and compares the message of a thrown orb Exception with msg. An
// exception of any other type leaves the macro and fails the test through gtest. The do/while(0)
// makes it one statement that takes a semicolon.
#define EXPECT_RAISES(stmt, msg)                   \
  do {                                             \
    try {                                          \
      stmt;                                        \
      ADD_FAILURE() << "no exception from " #stmt; \
    } catch (const Exception& e) {                 \
      EXPECT_STREQ(e.what(), msg);                 \
    }                                              \
  } while (0)

// Copies the viewed doubles into a std::vector so they compare against a braced list; a complex
// vector gives re and im interleaved, e.g. 2 elements give 4 doubles.
std::vector<double> Doubles(const TVec& v) {
  const auto d = v.Doubles();
  return {d.begin(), d.end()};
}

// Length 1 allocates 1024 doubles at 64-byte alignment; past that, the capacity is the length
// rounded up to even (1025 gives 1026).
TEST(Vec, NewVectorAndCapacityPolicy) {
  TVec v;
  EXPECT_EQ(v.Length(), 0);
  EXPECT_EQ(v.Capacity(), 0);
  EXPECT_FALSE(v.Complex());
  EXPECT_TRUE(v.Values().empty());
  EXPECT_EQ(v.CacheIndex(), -1);
  EXPECT_EQ(v.Alpha().re, 1);
  EXPECT_EQ(v.Beta().re, 0);
  v.SetLength(1);
  EXPECT_EQ(v.Capacity(), 1024);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(v.Values().data()) % 64, 0u);
  v.SetLength(1025);
  EXPECT_EQ(v.Capacity(), 1026);
  EXPECT_EQ(v.Length(), 1025);
  EXPECT_EQ(v[1024], 0) << "new storage is zero-filled";
}

TEST(Vec, ValuesSurviveWhileCapacityStays) {
  TVec v;
  v.SetLength(10);
  for (int i = 0; i < 10; ++i) v[i] = i + 1;
  v.SetLength(20);
  EXPECT_EQ(v[9], 10);
  EXPECT_EQ(v[0], 1);
  v.SetLength(2000);
  v[0] = 7;
  // Shrinking from 2000 to 1500 reallocates to exactly 1500, so the 7 written at index 0 reads
  // back as 0.
  v.SetLength(1500);  // reallocated to the exact length: values lost
  EXPECT_EQ(v.Capacity(), 1500);
  EXPECT_EQ(v[0], 0);
  // A length that rounds to the current even capacity keeps the storage.
  v.SetLength(1501);
  v[0] = 3;
  // 1501 and 1502 both round to 1502, so no reallocation happens and v[0] stays 3.
  v.SetLength(1502);
  EXPECT_EQ(v.Capacity(), 1502);
  v.SetLength(1501);
  EXPECT_EQ(v[0], 3);
  // After a change of kind the capacity may be odd (1502 doubles as 751
  // complex elements); a length up to it keeps the values.
  v.SetComplex(true);
  // The capacity is counted in the current kind: 1502 doubles are 751 complex elements.
  EXPECT_EQ(v.Capacity(), 751);
  v.SetLength(751);
  EXPECT_EQ(v.Capacity(), 751);
  EXPECT_EQ(v[0], 3);
}

TEST(Vec, ComplexReinterpretsTheSameDoubles) {
  TVec v;
  v.SetIt(false, {1, 2, 3, 4, 5});
  // Five doubles hold two whole complex elements, so the length is 2 and the capacity 1024 / 2 =
  // 512; going back to real gives 4 doubles, not 5.
  v.SetComplex(true);
  EXPECT_EQ(v.Length(), 2);
  EXPECT_EQ(v.Capacity(), 512);
  EXPECT_EQ(v.CValues()[1].re, 3);
  EXPECT_EQ(v.CValues()[1].im, 4);
  v.SetComplex(false);
  EXPECT_EQ(v.Length(), 4);
  EXPECT_EQ(v.Capacity(), 1024);
  EXPECT_EQ(Doubles(v), (std::vector<double>{1, 2, 3, 4}));
}

TEST(Vec, LengthChecks) {
  TVec v;
  // Negative lengths raise even with condition checks switched off.
  v.SetConditionCheck(false);  // these checks are made always
  EXPECT_RAISES(v.SetLength(-1), "Value < 0");
  EXPECT_RAISES(v.SetActualLength(-1), "SetActualLength: Value < 0");
  EXPECT_RAISES(v.Size(-2, true), "Value < 0");
  EXPECT_FALSE(v.Complex()) << "the failed Size changed nothing";
  EXPECT_RAISES(v.Resize(-1, true), "Value < 0");
  double *p1, *p2, *p3, *p4;
  EXPECT_RAISES(v.SplitWorkspace(1, -1, 0, 0, p1, p2, p3, p4), "Value < 0");
}

TEST(Vec, SetItResizeAndWorkspace) {
  TVec v;
  v.SetIt(true, {1, 2, 3, 4});
  EXPECT_TRUE(v.Complex());
  EXPECT_EQ(v.Length(), 2);
  EXPECT_EQ(Doubles(v), (std::vector<double>{1, 2, 3, 4}));
  v.SetIt(true, {1, 2, 3});  // odd count: the last imaginary part is 0
  EXPECT_EQ(Doubles(v), (std::vector<double>{1, 2, 3, 0}));
  v.SetIt(false, {1, 2});
  // The element added by Resize(3, true) reads 0; Resize(1, false) keeps the first value only.
  v.Resize(3, true);
  EXPECT_EQ(Doubles(v), (std::vector<double>{1, 2, 0}));
  v.Resize(1, false);
  EXPECT_EQ(Doubles(v), (std::vector<double>{1}));
  // Out of the pre-sized capacity: values kept across the reallocation.
  v.SetIt(false, {5, 6});
  // Unlike SetLength at 1500, Resize past the pre-sized 1024 keeps the old values in the new
  // storage and zeroes the rest.
  v.Resize(3000, true);
  EXPECT_EQ(v.Capacity(), 3000);
  EXPECT_EQ(v[1], 6);
  EXPECT_EQ(v[2999], 0);
  v.Resize(2, false);
  EXPECT_EQ(Doubles(v), (std::vector<double>{5, 6}));
  // Values from the vector's own storage.
  v.SetIt(false, {1, 2, 3});
  // The source is the vector's own storage; three doubles still come back as 1, 2, 3 with a zero
  // imaginary part.
  v.SetIt(true, v.Values());
  EXPECT_EQ(Doubles(v), (std::vector<double>{1, 2, 3, 0}));

  TVec w;
  w.SetIt(true, {1, 2, 3, 4});
  // The result starts with w's four doubles, so w supplies both the values and the complex kind;
  // the third element is zero.
  v.Resize(w, 3, true);
  EXPECT_TRUE(v.Complex());
  EXPECT_EQ(Doubles(v), (std::vector<double>{1, 2, 3, 4, 0, 0}));
  double *p1, *p2, *p3, *p4;
  // The vector becomes real with length 2 + 3 + 0 + 1 = 6. p2 is 2 past p1 and p3 is 5 past p1;
  // the third part is empty, so p4 equals p3.
  v.SplitWorkspace(2, 3, 0, 1, p1, p2, p3, p4);
  EXPECT_FALSE(v.Complex());
  EXPECT_EQ(v.Length(), 6);
  EXPECT_EQ(p2 - p1, 2);
  EXPECT_EQ(p3 - p1, 5);
  EXPECT_EQ(p4, p3);
}

TEST(Vec, ExtendToComplex) {
  TVec v, w;
  v.SetIt(false, {1, 2});
  // With false each value is copied into both parts; with true the imaginary part is 0.
  v.ExtendToComplex(false);
  EXPECT_EQ(Doubles(v), (std::vector<double>{1, 1, 2, 2}));
  v.SetIt(false, {1, 2});
  v.ExtendToComplex(true);
  EXPECT_EQ(Doubles(v), (std::vector<double>{1, 0, 2, 0}));
  // Beyond the pre-sized capacity (new storage).
  w.SetLength(1500);
  w[1499] = 9;
  w.ExtendToComplex(false);
  EXPECT_EQ(w.Length(), 1500);
  EXPECT_EQ(w.CValues()[1499].re, 9);
  EXPECT_EQ(w.CValues()[1499].im, 9);
  TVec src;
  src.SetIt(false, {3, 4});
  w.ExtendToComplex(src, true);
  EXPECT_EQ(Doubles(w), (std::vector<double>{3, 0, 4, 0}));
  w.SetConditionCheck(false);
  // Extending from itself raises even with checks off.
  EXPECT_RAISES(w.ExtendToComplex(w, true), "Self = Src");
}

TEST(Vec, CopyRangesAndChecks) {
  TVec a, b;
  a.SetIt(false, {1, 2, 3, 4, 5});
  b.SetIt(false, {0, 0, 0});
  b.Copy(a, 0, 0, 0);
  EXPECT_EQ(Doubles(b), (std::vector<double>{0, 0, 0}));
  // Arguments are source, source index, destination index, length: a[3..4] goes into b[1..2].
  b.Copy(a, 3, 1, 2);
  EXPECT_EQ(Doubles(b), (std::vector<double>{0, 4, 5}));
  // Overlapping ranges of one vector act like memmove.
  a.Copy(a, 0, 1, 4);
  EXPECT_EQ(Doubles(a), (std::vector<double>{1, 1, 2, 3, 4}));
  b.SetConditionCheck(false);  // bounds guard memory: checked all the same
  EXPECT_RAISES(b.Copy(a, 0, 0, -1), "Len < 0 or Index < 0 VecIndex < 0");
  EXPECT_RAISES(b.Copy(a, 0, 2, 2), "Index+Len > Length");
  EXPECT_RAISES(b.Copy(a, 4, 0, 2), "VecIndex+Len > Vec.Length");
  TVec c;
  c.SetIt(true, {1, 2, 3, 4});
  EXPECT_RAISES(b.Copy(c, 0, 0, 1), "Vec.Complex <> Complex");
  // Copy without a range takes the source's kind, while the ranged copy above refuses a kind
  // mismatch.
  b.Copy(c);
  EXPECT_TRUE(b.Complex());
  EXPECT_EQ(Doubles(b), Doubles(c));
}

TEST(Vec, AssignCopiesSettingsAndValues) {
  TVec a, b;
  a.SetIt(false, {1, 2});
  a.SetCaption("x");
  a.SetTag(7);
  a.SetConditionCheck(false);
  b.Assign(a);
  EXPECT_EQ(b.Caption(), "x");
  EXPECT_EQ(b.Tag(), 7);
  EXPECT_FALSE(b.ConditionCheck());
  EXPECT_EQ(Doubles(b), (std::vector<double>{1, 2}));
  // With the flag false, Assign copies settings such as Tag but no values; the flag is set back
  // right after so later tests see copying on.
  AssignCopiesValues = false;
  TVec c;
  c.Assign(a);
  AssignCopiesValues = true;
  EXPECT_EQ(c.Length(), 0);
  EXPECT_EQ(c.Tag(), 7);
}

TEST(Vec, IndexChecks) {
  TVec v;
  v.SetIt(true, {1, 2, 3, 4});  // complex of length 2: doubles 0 and 1 reachable
  EXPECT_EQ(v[1], 2);
  EXPECT_RAISES(v[2], "Indx > Length-1");
  EXPECT_RAISES(v[-1], "Indx < 0 ");
  v.SetConditionCheck(false);
  // The index bound holds even with condition checks off.
  EXPECT_RAISES(v[5], "Indx > Length-1");
}

TEST(Vec, SubRangesSaveAndRestoreState) {
  TVec v;
  v.SetLength(10);
  for (int i = 0; i < 10; ++i) v[i] = i;
  // The window has length and capacity 3 and maps index 0 to element 2; writes go to shared
  // storage, so v[1] = 30 shows later as v[3].
  v.SetSubRange(2, 3);
  EXPECT_TRUE(v.IsSubRange());
  EXPECT_EQ(v.Length(), 3);
  EXPECT_EQ(v.Capacity(), 3);
  EXPECT_EQ(v[0], 2);
  v[1] = 30;
  EXPECT_RAISES(v.SetLength(5), "IsSubRange = True!");
  EXPECT_RAISES(v.SetActualLength(10), "IsSubRange = True!");
  EXPECT_RAISES(v.BeginBlocks(), "IsSubRange = True!");
  v.SetLength(3);       // unchanged: allowed
  v.SetSubRange(7, 3);  // moves the window; the saved state stays the full one
  EXPECT_EQ(v[0], 7);
  v.SetFullRange();
  EXPECT_FALSE(v.IsSubRange());
  EXPECT_EQ(v.Length(), 10);
  // The saved full state returns: length 10 and the pre-sized capacity 1024.
  EXPECT_EQ(v.Capacity(), 1024);
  EXPECT_EQ(v[3], 30);
  // The bound is the saved full length: 8 + 3 = 11 > 10.
  EXPECT_RAISES(v.SetSubRange(8, 3), "(Index + Len) > SLength");
  EXPECT_FALSE(v.IsSubRange()) << "a failed SetSubRange changes nothing";
  v.SetConditionCheck(false);  // never outside the storage
  EXPECT_RAISES(v.SetSubRange(8, 3), "(Index + Len) > SLength");
  EXPECT_RAISES(v.SetSubRange(-1, 2), "SetSubRange: Index < 0 or Len < 0");
  EXPECT_RAISES(v.SetSubRange(1, -2), "SetSubRange: Index < 0 or Len < 0");
  // Both arguments are inclusive indices: 4..5 gives length 2.
  v.SetSubIndex(4, 5);
  EXPECT_EQ(v.Length(), 2);
  EXPECT_EQ(v[0], 4);
  v.SetFullRange();
}

TEST(Vec, SubRangeInOtherKind) {
  // A real vector of 6 seen as complex inside a sub-range: offsets follow the
  // current kind, the bound is the full length in that kind (3).
  TVec v;
  v.SetIt(false, {0, 1, 2, 3, 4, 5});
  v.SetSubRange(0, 6);
  v.SetComplex(true);
  EXPECT_EQ(v.Length(), 3);
  // Offsets now count complex elements: element 1 starts at double 2.
  v.SetSubRange(1, 2);
  EXPECT_EQ(v.CValues()[0].re, 2);
  EXPECT_RAISES(v.SetSubRange(2, 2), "(Index + Len) > SLength");
  // The real kind and the length 6 saved at the first SetSubRange return.
  v.SetFullRange();
  EXPECT_FALSE(v.Complex());
  EXPECT_EQ(v.Length(), 6);
}

TEST(Vec, BlockLoopVisitsBlocksAndEnds) {
  TVec v;
  v.SetLength(2000);
  std::vector<int> lengths;
  // The default block size splits 2000 into 800, 800, 400; once BlocksDone is true, the full range
  // and BlockLevel 0 are back.
  v.BeginBlocks();
  do {
    lengths.push_back(v.Length());
    v.NextBlock();
  } while (!v.BlocksDone());
  EXPECT_EQ(lengths, (std::vector<int>{800, 800, 400}));
  EXPECT_FALSE(v.IsSubRange());
  EXPECT_EQ(v.Length(), 2000);
  EXPECT_EQ(v.BlockLevel(), 0);

  // The guarded form; a nested loop runs once on the caller's block.
  lengths.clear();
  int inner = 0;
  // A size of 900 gives 900, 900, 200; the nested TVecBlocks sees a vector already in a block and
  // runs once per outer block, 3 in all.
  for (TVecBlocks b(v, 900); !b.Done(); b.Next()) {
    lengths.push_back(v.Length());
    for (TVecBlocks n(v); !n.Done(); n.Next()) ++inner;
  }
  EXPECT_EQ(lengths, (std::vector<int>{900, 900, 200}));
  EXPECT_EQ(inner, 3);
  EXPECT_EQ(v.BlockLevel(), 0);

  // An empty vector: the body runs once on the empty vector.
  TVec e;
  int runs = 0;
  for (TVecBlocks b(e); !b.Done(); b.Next()) ++runs;
  EXPECT_EQ(runs, 1);
  EXPECT_RAISES(e.BeginBlocks(0), "BeginBlocks: BlockSize <= 0");
}

TEST(Vec, ExceptionInsideBlockLoopLeavesVectorWhole) {
  TVec v;
  v.SetLength(2000);
  try {
    int block = 0;
    // The second block throws, and the expectations below show that unwinding out of the loop
    // leaves the vector whole and at BlockLevel 0.
    for (TVecBlocks b(v); !b.Done(); b.Next()) {
      if (++block == 2) throw std::runtime_error("boom");
    }
  } catch (const std::runtime_error&) {
  }
  EXPECT_FALSE(v.IsSubRange());
  EXPECT_EQ(v.BlockLevel(), 0);
  EXPECT_EQ(v.Length(), 2000);
  v.SetLength(10);  // whole again: resizable
}

TEST(Vec, EnlistGivesViewsWithoutCopying) {
  TVec a, b;
  a.SetIt(false, {1, 2, 3});
  b.SetIt(true, {1, 2});
  std::span<double> sa, sb;
  std::span<TCplx> cb;
  // The spans point into the vectors' storage, so writing sa[0] changes a[0]; a complex span
  // counts elements, so 2 doubles give size 1.
  Enlist(a, a, sa, sb);
  Enlist(b, cb);
  EXPECT_EQ(sa.size(), 3u);
  sa[0] = 10;
  EXPECT_EQ(a[0], 10);
  EXPECT_EQ(cb.size(), 1u);
  EXPECT_EQ(cb[0].im, 2);
  Dismiss(sa, sb, cb);
  EXPECT_TRUE(sa.empty());
  EXPECT_TRUE(cb.empty());
}

TEST(Vec, OnSetSizeFiresAfterChanges) {
  TVec v;
  int fired = 0;
  // The callback fires only when something changes: repeating SetLength(3) or SetComplex(true)
  // adds nothing, so the count is 2.
  v.SetOnSetSize([&](TVec& s) {
    EXPECT_EQ(&s, &v);
    ++fired;
  });
  v.SetLength(3);
  v.SetLength(3);
  v.SetComplex(true);
  v.SetComplex(true);
  EXPECT_EQ(fired, 2);
}

TEST(Vec, PublishedPropertyOrder) {
  EXPECT_EQ(TVec::PublishedProperties[0], "Complex");
  EXPECT_EQ(TVec::PublishedProperties[4], "Tag");
  EXPECT_EQ(TVec::DataProperty, "DataValues");
}

}  // namespace
}  // namespace orb
