/*
 * Tests of the matrix class TQrm, each starting from a fresh or freshly filled matrix and checked
 * against numpy-style references worked out in the comments. The storage is a flat run of doubles
 * whose size follows a capacity rule, while shape, real or complex kind and stride are kept apart
 * from it. So several tests change the shape or kind and then read the same doubles back under a
 * new stride. Refused calls are checked through the message text that ErrorMessage returns, and by
 * confirming that the matrix still holds what it held before. Expected values come from the
 * Numbered layout: real part 100*i + j, imaginary part i - j.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <new>
#include <vector>

#include "QrmTestUtil.h"
#include "numeric/Orbanum.h"

namespace orb {
namespace {

using testing::Doubles;
using testing::ErrorMessage;
using testing::Fill;
using testing::Numbered;
using V = std::vector<double>;

// A default matrix is 0 x 0 and real, with no storage, and it starts with Alpha = 1 + 0i and Beta
// = 0.
TEST(Qrm, NewMatrixDefaults) {
  TQrm q;
  EXPECT_EQ(q.Rows(), 0);
  EXPECT_EQ(q.Cols(), 0);
  EXPECT_FALSE(q.Complex());
  EXPECT_FALSE(q.Quadratic());
  EXPECT_EQ(q.Capacity(), 0);
  EXPECT_TRUE(q.Values().empty());
  EXPECT_EQ(q.TriangleForm(), tfUpper);
  EXPECT_FALSE(q.TriangleUnit());
  EXPECT_EQ(q.ConditionNumber(), cnNone);
  EXPECT_EQ(q.Balance(), btFull);
  EXPECT_EQ(q.EigGenType(), etAzBz);
  EXPECT_TRUE(q.ConditionCheck());
  EXPECT_FALSE(q.AutoQrmType());
  EXPECT_FALSE(q.RefineSolution());
  EXPECT_EQ(q.LapackInfo(), 0);
  EXPECT_EQ(q.ErrorText(), "");
  EXPECT_EQ(q.CacheIndex(), -1);
  EXPECT_EQ(q.Alpha().re, 1);
  EXPECT_EQ(q.Alpha().im, 0);
  EXPECT_EQ(q.Beta().re, 0);
}

// The ordinals are compared as plain integers, so reordering any enumeration fails here. The
// published property list is pinned only at its two ends.
TEST(Qrm, EnumerationOrdinalsAreStable) {
  // Streams and callers store the ordinals.
  EXPECT_EQ(mtSymPosDef, 0);
  EXPECT_EQ(mtHermitian, 3);
  EXPECT_EQ(mtTriangle, 4);
  EXPECT_EQ(mtGeneral, 5);
  EXPECT_EQ(mtBandGeneral, 8);
  EXPECT_EQ(opNone, 0);
  EXPECT_EQ(opHerm, 2);
  EXPECT_EQ(tfUpper, 1);
  EXPECT_EQ(cnNormInf, 2);
  EXPECT_EQ(btFull, 3);
  EXPECT_EQ(etBAz, 2);
  EXPECT_EQ(TQrm::PublishedProperties.front(), "AutoQrmType");
  EXPECT_EQ(TQrm::PublishedProperties.back(), "Tag");
}

TEST(Qrm, CapacityRule) {
  TQrm q;
  q.Size(1, 1, false);
  // Even a single element gets the minimum capacity of 1024 elements (32 squared). The start of
  // the storage must be 64-byte aligned.
  EXPECT_EQ(q.Capacity(), 1024) << "MatrixCacheDim squared";
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(q.Values().data()) % 64, 0u);
  q.Size(33, 33, false);
  // 33 x 33 = 1089 elements exceeds the 1024 minimum, so the capacity becomes the count itself,
  // rounded up to even.
  EXPECT_EQ(q.Capacity(), 1090) << "1089 raised to even";
  q.Size(2, 2, true);
  // Complex capacity is counted in complex elements: 512 of them occupy the same 1024 doubles.
  EXPECT_EQ(q.Capacity(), 512) << "half the square for complex";
  q.Size(0, 0, false);
  EXPECT_EQ(q.Capacity(), 1024);
}

TEST(Qrm, ComplexReinterpretsTheSameDoubles) {
  TQrm q;
  V twelve;
  for (int i = 1; i <= 12; ++i) twelve.push_back(i);
  Fill(q, 3, 4, false, twelve);
  int fired = 0;
  q.SetOnSetSize([&](TQrm&) { ++fired; });
  // The kind switch leaves the doubles alone and only reinterprets them. Cols halves from 4 to 2
  // and doubles back, and each real switch fires OnSetSize once.
  q.SetComplex(true);
  EXPECT_EQ(q.Rows(), 3);
  EXPECT_EQ(q.Cols(), 2);
  EXPECT_EQ(q.Capacity(), 512);
  EXPECT_EQ(Doubles(q), twelve);
  EXPECT_EQ(q.CValue(1, 0).re, 5);  // np.array(twelve).view(complex).reshape(3, 2)[1, 0]
  EXPECT_EQ(q.CValue(1, 0).im, 6);
  q.SetComplex(false);
  EXPECT_EQ(q.Cols(), 4);
  EXPECT_EQ(Doubles(q), twelve);
  EXPECT_EQ(fired, 2);
  q.SetComplex(false);
  EXPECT_EQ(fired, 2) << "an unchanged kind does nothing";
}

TEST(Qrm, SizeKeepsOrLosesDoublesByCapacity) {
  TQrm q;
  Numbered(q, 5, 5, false);
  // Row 1 under stride 6 begins at double index 6. Under the old stride 5 that index was row 1,
  // column 1, which holds 100 + 1.
  q.Size(4, 6, false);  // same capacity: the doubles stay, read with stride 6
  EXPECT_EQ(q(1, 0), 100.0 * 1 + 1) << "the 7th double was element (1, 1)";
  Numbered(q, 5, 5, false);
  q.Size(40, 40, false);  // 1600 > 1024 elements: new storage
  EXPECT_EQ(q.Capacity(), 1600);
  EXPECT_EQ(q(4, 4), 0) << "values lost, new storage zero";
  EXPECT_EQ(q(0, 1), 0);
}

// A 2 x 4 real matrix turned complex is 2 x 2 complex, so Quadratic becomes true through the kind
// switch and not through Size.
TEST(Qrm, QuadraticFollowsNonEmptyShapes) {
  TQrm q;
  q.Size(3, 5, false);
  EXPECT_FALSE(q.Quadratic());
  q.Size(4, 4, false);
  EXPECT_TRUE(q.Quadratic());
  q.Size(0, 0, false);
  EXPECT_TRUE(q.Quadratic()) << "an empty shape leaves it";
  q.Size(2, 4, false);
  q.SetComplex(true);
  EXPECT_TRUE(q.Quadratic()) << "2 x 2 complex";
}

TEST(Qrm, RowsAndColsSetters) {
  TQrm q;
  q.SetRows(3);
  EXPECT_EQ(q.Rows(), 3);
  EXPECT_EQ(q.Cols(), 0);
  q.SetCols(2);
  EXPECT_EQ(q.Cols(), 2);
  // Going complex turns 3 x 2 real into 3 x 1 complex. The later SetRows keeps both the kind and
  // that one column.
  q.SetComplex(true);
  q.SetRows(5);
  EXPECT_TRUE(q.Complex());
  EXPECT_EQ(q.Cols(), 1);
}

TEST(Qrm, NegativeAndOverflowingSizesAreRefused) {
  TQrm q;
  Numbered(q, 2, 2, false);
  EXPECT_EQ(ErrorMessage([&] { q.Size(-1, 2, false); }), "Rows < 0 or Cols < 0");
  // This refused call asks for complex, and the kind must stay real afterwards.
  EXPECT_EQ(ErrorMessage([&] { q.Size(2, -1, true); }), "Rows < 0 or Cols < 0");
  EXPECT_EQ(ErrorMessage([&] { q.Resize(-1, 2); }), "Rows < 0 or Cols < 0");
  EXPECT_EQ(ErrorMessage([&] { q.SetRows(-3); }), "Rows < 0 or Cols < 0");
  EXPECT_EQ(ErrorMessage([&] { q.SetActualSize(-1); }), "SetActualSize: Value < 0");
  EXPECT_FALSE(q.Complex()) << "nothing changed, not even the kind";
  // 65536² wraps to 0 in 32 bits; in 64 bits it is far beyond any storage.
  EXPECT_THROW(q.Size(65536, 65536, false), std::bad_alloc);
  // 46341 squared is 2147488281, just past the 32-bit signed limit. It must raise bad_alloc rather
  // than wrap to a small or negative count.
  EXPECT_THROW(q.Size(46341, 46341, false), std::bad_alloc);
  EXPECT_EQ(q.Rows(), 2);
  EXPECT_EQ(q(1, 1), 101) << "a refused size leaves the matrix as it was";
}

TEST(Qrm, SetActualSizeBelowTheElementsEmptiesTheMatrix) {
  TQrm q;
  Numbered(q, 40, 40, false);
  // Capacity is set directly here. Ten elements cannot hold 40 x 40 = 1600, so the shape drops to
  // 0 x 0 instead of keeping a shape the storage cannot back.
  q.SetActualSize(10);
  EXPECT_EQ(q.Capacity(), 10);
  EXPECT_EQ(q.Rows(), 0);
  EXPECT_EQ(q.Cols(), 0);
  // An odd request is rounded up to even, so 7 gives 8.
  q.SetActualSize(7);
  EXPECT_EQ(q.Capacity(), 8);
}

// Resize keeps the overlapping top-left block and zeroes every other cell,
// whether the storage stays or is replaced:
//   r = np.zeros((R2, C2), a.dtype); k, l = min(R1, R2), min(C1, C2); r[:k, :l] = a[:k, :l]
TEST(Qrm, ResizeKeepsTheTopLeftBlock) {
  struct Case {
    int r1, c1, r2, c2;
  };
  // The cases cover growth past the 1024 minimum (40 x 40), shrinking within the same storage,
  // swapped row and column counts, empty sources and targets, and 30 x 30 to 31 x 33, whose 1023
  // elements still fit the old storage.
  const Case cases[] = {{5, 5, 40, 40}, {5, 5, 7, 3},    {3, 7, 7, 3},   {4, 4, 2, 2},
                        {2, 3, 2, 9},   {6, 2, 1, 8},    {40, 40, 5, 5}, {3, 3, 0, 4},
                        {0, 0, 3, 3},   {30, 30, 31, 33}};
  for (const bool cplx : {false, true}) {
    for (const Case& c : cases) {
      TQrm q;
      // Stale doubles in the storage that a re-stride could expose.
      q.Size(32, 32, false);
      q.SetVal(-7);
      q.Size(0, 0, false);
      Numbered(q, c.r1, c.c1, cplx);
      // Kept cells must show the Numbered values and all other cells zero. Any -7 seen means a
      // stale double came through the new stride.
      q.Resize(c.r2, c.c2);
      ASSERT_EQ(q.Rows(), c.r2);
      ASSERT_EQ(q.Cols(), c.c2);
      for (int i = 0; i < c.r2; ++i) {
        for (int j = 0; j < c.c2; ++j) {
          const bool kept = i < c.r1 && j < c.c1;
          const double re = kept ? 100.0 * i + j : 0.0;
          const double im = kept ? double(i - j) : 0.0;
          if (cplx) {
            EXPECT_EQ(q.CValue(i, j).re, re)
                << c.r1 << "x" << c.c1 << " -> " << c.r2 << "x" << c.c2;
            EXPECT_EQ(q.CValue(i, j).im, im);
          } else {
            EXPECT_EQ(q(i, j), re)
                << c.r1 << "x" << c.c1 << " -> " << c.r2 << "x" << c.c2 << " at " << i << "," << j;
          }
        }
      }
    }
  }
}

TEST(Qrm, ResizeFiresOnlyOnChange) {
  TQrm q;
  q.Size(2, 2, false);
  int fired = 0;
  q.SetOnSetSize([&](TQrm&) { ++fired; });
  // Resizing to the current shape does nothing, so no event fires. Later, Size to an already held
  // shape is silent as well.
  q.Resize(2, 2);
  EXPECT_EQ(fired, 0);
  q.Resize(3, 2);
  EXPECT_EQ(fired, 1);
  q.Size(3, 2, false);
  EXPECT_EQ(fired, 1);
}

TEST(Qrm, SetItChecksTheCountBeforeAnythingChanges) {
  TQrm q;
  // The count of supplied doubles must equal Rows*Cols, or Rows*Cols*2 for complex. The three
  // refused calls below change neither shape nor kind.
  q.SetIt(2, 3, false, {1, 2, 3, 4, 5, 6});
  EXPECT_EQ(q(1, 0), 4);  // np.arange(1, 7).reshape(2, 3)[1, 0]
  q.SetIt(1, 2, true, {1, 2, 3, 4});
  EXPECT_EQ(q.CValue(0, 1).re, 3);
  EXPECT_EQ(q.CValue(0, 1).im, 4);
  EXPECT_EQ(ErrorMessage([&] { q.SetIt(2, 2, false, {1, 2, 3}); }), "Rows*Cols <> (High(A)+1)");
  EXPECT_EQ(ErrorMessage([&] { q.SetIt(2, 2, true, {1, 2, 3, 4}); }), "Rows*Cols*2 <> (High(A)+1)");
  EXPECT_EQ(ErrorMessage([&] { q.SetIt(-2, -2, false, {1, 2, 3, 4}); }), "Rows < 0 or Cols < 0");
  EXPECT_TRUE(q.Complex());
  EXPECT_EQ(q.Rows(), 1) << "unchanged by the refused calls";
  // Values from the matrix's own storage.
  Numbered(q, 2, 2, false);
  // The span aliases the matrix's own doubles. Indices 2 and 3 of a Numbered 2 x 2 are 100 and
  // 101, so these must be read before the storage is rewritten.
  q.SetIt(1, 2, false, q.Values().subspan(2, 2));
  EXPECT_EQ(Doubles(q), (V{100, 101}));
}

TEST(Qrm, SetValSetZeroAndEye) {
  TQrm q;
  q.Size(2, 2, true);
  // On a complex matrix SetVal sets each real part and zeroes each imaginary part.
  q.SetVal(3);
  EXPECT_EQ(Doubles(q), (V{3, 0, 3, 0, 3, 0, 3, 0}));
  q.SetZero();
  EXPECT_EQ(Doubles(q), V(8, 0.0));
  TQrm e;
  e.SetVal(1);  // empty: nothing
  e.Eye(2, 3, false);
  EXPECT_EQ(Doubles(e), (V{1, 0, 0, 0, 1, 0}));  // np.eye(2, 3).ravel()
  e.Eye(3, 2, true);
  // np.eye(3, 2, dtype=complex).view(float).ravel()
  EXPECT_EQ(Doubles(e), (V{1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0}));
  e.Eye(0, 0, false);
  EXPECT_EQ(e.Rows(), 0);
}

TEST(Qrm, CopyVecFillsRowAfterRow) {
  TVec v;
  v.SetIt(false, {1, 2, 3, 4, 5, 6});
  TQrm q;
  q.CopyVec(v, 3);
  EXPECT_EQ(q.Rows(), 3);
  EXPECT_EQ(q.Cols(), 2);
  EXPECT_EQ(q(2, 0), 5);  // np.arange(1, 7).reshape(3, -1)[2, 0]
  TVec c;
  c.SetIt(true, {1, 2, 3, 4});
  q.CopyVec(c, 1);
  EXPECT_TRUE(q.Complex());
  EXPECT_EQ(q.Cols(), 2);
  EXPECT_EQ(q.CValue(0, 1).im, 4);
  // Six doubles cannot split evenly into 4 rows. A row count of 0 or less gets its own message,
  // since the remainder test would otherwise divide by zero.
  EXPECT_EQ(ErrorMessage([&] { q.CopyVec(v, 4); }), "Vec.Length mod NrRows <> 0");
  EXPECT_EQ(ErrorMessage([&] { q.CopyVec(v, 0); }), "NrRows <= 0");
  EXPECT_EQ(ErrorMessage([&] { q.CopyVec(v, -2); }), "NrRows <= 0");
  TVec empty;
  empty.SetComplex(true);
  q.CopyVec(empty, 3);
  EXPECT_EQ(q.Rows(), 0);
  EXPECT_EQ(q.Cols(), 0);
  EXPECT_TRUE(q.Complex()) << "an empty vector gives 0 x 0 of its kind";
}

TEST(Qrm, CopyTakesShapeKindAndValuesButNoSettings) {
  TQrm a, b;
  Numbered(a, 2, 3, true);
  a.SetTriangleForm(tfLower);
  a.SetCaption("a");
  // Copy takes shape, kind and values but no settings, so b keeps its default TriangleForm tfUpper
  // and an empty Caption.
  b.Copy(a);
  EXPECT_EQ(Doubles(b), Doubles(a));
  EXPECT_TRUE(b.Complex());
  EXPECT_EQ(b.TriangleForm(), tfUpper);
  EXPECT_EQ(b.Caption(), "");
  EXPECT_EQ(ErrorMessage([&] { b.Copy(b); }), "Qrm = Self");
  b.SetConditionCheck(false);
  b.Copy(b);  // harmless without the check
  EXPECT_EQ(Doubles(b), Doubles(a));
  TQrm empty;
  // A 3 x 0 source has no doubles, yet its shape and real kind are still taken.
  empty.Size(3, 0, false);
  b.Copy(empty);
  EXPECT_EQ(b.Rows(), 3) << "an empty source keeps its shape";
  EXPECT_EQ(b.Cols(), 0);
  EXPECT_FALSE(b.Complex());
}

TEST(Qrm, AssignCopiesValuesAndSettings) {
  TQrm a, b;
  Numbered(a, 3, 3, false);
  // Every setting below gets a non-default value, so any field that Assign drops shows up as a
  // default in b.
  a.SetAutoQrmType(true);
  a.SetEigGenType(etBAz);
  a.SetBalance(btScale);
  a.SetConditionNumber(cnNorm1);
  a.SetRCond(0.25);
  a.SetRefineSolution(true);
  a.SetTriangleForm(tfLower);
  a.SetTriangleUnit(true);
  a.SetSuperDiag(2);
  a.SetSubDiag(1);
  a.SetCaption("data");
  a.SetTag(9);
  a.SetLapackInfo(4);
  a.SetErrorText("failed");
  a.SetConditionCheck(false);
  b.Assign(a);
  EXPECT_EQ(Doubles(b), Doubles(a));
  EXPECT_TRUE(b.Quadratic());
  EXPECT_TRUE(b.AutoQrmType());
  EXPECT_EQ(b.EigGenType(), etBAz);
  EXPECT_EQ(b.Balance(), btScale);
  EXPECT_EQ(b.ConditionNumber(), cnNorm1);
  EXPECT_EQ(b.RCond(), 0.25);
  EXPECT_TRUE(b.RefineSolution());
  EXPECT_EQ(b.TriangleForm(), tfLower);
  EXPECT_TRUE(b.TriangleUnit());
  EXPECT_EQ(b.SuperDiag(), 2);
  EXPECT_EQ(b.SubDiag(), 1);
  EXPECT_EQ(b.Caption(), "data");
  EXPECT_EQ(b.Tag(), 9);
  EXPECT_FALSE(b.ConditionCheck());
  EXPECT_EQ(b.LapackInfo(), 0) << "the outcome of a call is not a setting";
  EXPECT_EQ(b.ErrorText(), "");
  EXPECT_EQ(ErrorMessage([&] { b.Assign(b); }), "Qrm = Self") << "whatever ConditionCheck says";
}

TEST(Qrm, RefineSolutionClearsTheErrorBounds) {
  TQrm q;
  q.SetBackwardError(1e-3);
  q.SetForwardError(2e-3);
  // Turning RefineSolution on resets both error bounds to zero.
  q.SetRefineSolution(true);
  EXPECT_EQ(q.BackwardError(), 0);
  EXPECT_EQ(q.ForwardError(), 0);
}

// Block copy: d[Row:Row+h, Col:Col+w] = s[QrmRow:QrmRow+NrRows, QrmCol:QrmCol+NrCols] (.T)
TEST(Qrm, BlockCopyPlainAndTransposed) {
  TQrm s, d;
  Numbered(s, 3, 3, false);
  d.Size(3, 3, false);
  d.SetVal(-1);
  // The arguments are source row 1, column 0, then destination row 0, column 1, then a 2 x 2
  // block, untransposed.
  d.Copy(s, 1, 0, 0, 1, 2, 2, false);
  // d[0:2, 1:3] = s[1:3, 0:2]
  EXPECT_EQ(Doubles(d), (V{-1, 100, 101, -1, 200, 201, -1, -1, -1}));
  // The transposed 2 x 3 block at (1, 0) into (0, 1): source (1 + r, c) goes
  // to (c, 1 + r), i.e. d[0:3, 1:3] = s[1:3, 0:3].T
  d.SetVal(-1);
  d.Copy(s, 1, 0, 0, 1, 2, 3, true);
  EXPECT_EQ(Doubles(d), (V{-1, 100, 200, -1, 101, 201, -1, 102, 202}));
  // Complex, transposed without conjugation.
  TQrm cs, cd;
  Numbered(cs, 2, 3, true);
  cd.Size(3, 2, true);
  // The whole 2 x 3 complex source goes transposed into the 3 x 2 destination. The imaginary parts
  // keep their signs.
  cd.Copy(cs, 0, 0, 0, 0, 2, 3, true);
  EXPECT_EQ(cd.CValue(2, 1).re, 102);  // cs.T[2, 1] == cs[1, 2] == 102 + (1-2)j
  EXPECT_EQ(cd.CValue(2, 1).im, -1);
}

TEST(Qrm, BlockCopyChecks) {
  TQrm s, d, e, c;
  Numbered(s, 3, 4, false);
  d.Size(3, 3, false);
  c.Size(3, 3, true);
  auto msg = [&](int qr, int qc, int r, int col, int nr, int nc, bool t) {
    return ErrorMessage([&] { d.Copy(s, qr, qc, r, col, nr, nc, t); });
  };
  // An empty source is refused before any bound is checked.
  EXPECT_EQ(ErrorMessage([&] { d.Copy(e, 0, 0, 0, 0, 0, 0, false); }), "Qrm.Rows*QRm.Cols = 0");
  EXPECT_EQ(ErrorMessage([&] { c.Copy(s, 0, 0, 0, 0, 1, 1, false); }), "Qrm.Complex <> Complex");
  EXPECT_EQ(msg(-1, 0, 0, 0, 1, 1, false), "QrmRow, QrmCol, Row, Col, NrRows or NrCols < 0");
  EXPECT_EQ(msg(0, 0, 0, 0, -1, 1, false), "QrmRow, QrmCol, Row, Col, NrRows or NrCols < 0");
  // QrmRow 2 plus 2 rows reaches row 4 of a 3-row source.
  EXPECT_EQ(msg(2, 0, 0, 0, 2, 1, false), "QrmRow + NrRows > Qrm.Rows");
  EXPECT_EQ(msg(0, 3, 0, 0, 1, 2, false), "QrmCol + NrCols > Qrm.Cols");
  EXPECT_EQ(msg(0, 0, 1, 0, 3, 1, false), "Row + NrRows > Rows");
  EXPECT_EQ(msg(0, 0, 0, 0, 1, 4, false), "Col + NrCols > Cols");
  // Transposed, the destination block is NrCols x NrRows.
  EXPECT_EQ(msg(0, 0, 0, 0, 1, 4, true), "Row + NrRows > Rows");
  // Transposed, 3 x 1 lands as 1 x 3 at column 1, which would reach column 4 of 3.
  EXPECT_EQ(msg(0, 0, 0, 1, 3, 1, true), "Col + NrCols > Cols");
  EXPECT_EQ(ErrorMessage([&] { s.Copy(s, 0, 0, 1, 1, 1, 1, false); }), "Qrm = Self");
  EXPECT_EQ(msg(0, 0, 0, 0, 0, 3, false), "(no exception)") << "an empty block copies nothing";
  // The memory checks stand without ConditionCheck.
  d.SetConditionCheck(false);
  // ConditionCheck off does not lift the bound checks, which guard the memory.
  EXPECT_EQ(msg(0, 0, 0, 0, 1, 4, false), "Col + NrCols > Cols");
}

// With ConditionCheck off a block may move within Self, like
//   a[r:r+h, c:c+w] = a[qr:qr+h, qc:qc+w].copy()    (and .T.copy() transposed)
TEST(Qrm, BlockCopyWithinSelfReadsBeforeWriting) {
  TQrm a, ref;
  for (const bool t : {false, true}) {
    for (const int shift : {1, -1}) {
      Numbered(a, 5, 5, false);
      Numbered(ref, 5, 5, false);
      a.SetConditionCheck(false);
      // With shift 1 the 4 x 4 block at (0, 0) moves to (1, 1), and with shift -1 it moves back.
      // The overlap runs in both directions, so a copy that wrote before reading would pick up
      // overwritten cells in one of them.
      const int qr = shift > 0 ? 0 : 1, r = qr + shift;
      a.Copy(a, qr, qr, r, r, 4, 4, t);
      for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
          EXPECT_EQ(a(r + i, r + j), t ? ref(qr + j, qr + i) : ref(qr + i, qr + j))
              << "transposed " << t << " shift " << shift;
    }
  }
}

// t[j][i] == a[i][j] (conjugated with adj): numpy a.T, a.conj().T.
bool IsTransposeOf(const TQrm& t, const TQrm& a, bool adj) {
  // The swapped shape and the kind must match before any element is compared. For a real matrix
  // adj has no effect.
  if (t.Rows() != a.Cols() || t.Cols() != a.Rows() || t.Complex() != a.Complex()) return false;
  for (int i = 0; i < a.Rows(); ++i) {
    for (int j = 0; j < a.Cols(); ++j) {
      if (a.Complex()) {
        const TCplx x = a.CValue(i, j), y = t.CValue(j, i);
        if (y.re != x.re || y.im != (adj ? -x.im : x.im)) return false;
      } else if (t(j, i) != a(i, j)) {
        return false;
      }
    }
  }
  return true;
}

// Reference: the definition dst[j][i] = src[i][j] (numpy a.T, a.conj().T),
// over shapes that cross the kernels' 8- and 256-element tiles.
TEST(Qrm, TranspAndAdjungOutOfPlace) {
  const int shapes[][2] = {{0, 0}, {1, 1}, {1, 9}, {9, 1}, {8, 8}, {7, 13}, {37, 70}, {300, 260}};
  TQrm a, t;
  for (const bool cplx : {false, true}) {
    for (const auto& sh : shapes) {
      Numbered(a, sh[0], sh[1], cplx);
      for (const bool adj : {false, true}) {
        // t is reused across shapes, so each call must resize it from the previous result.
        adj ? t.Adjung(a) : t.Transp(a);
        ASSERT_EQ(t.Rows(), sh[1]);
        ASSERT_EQ(t.Cols(), sh[0]);
        ASSERT_EQ(t.Complex(), cplx);
        EXPECT_TRUE(IsTransposeOf(t, a, adj))
            << sh[0] << "x" << sh[1] << " complex " << cplx << " adjung " << adj;
      }
    }
  }
  // Out-of-place transposes refuse to write into their own source, each with its own message.
  EXPECT_EQ(ErrorMessage([&] { t.Transp(t); }), "Qrm = Self");
  EXPECT_EQ(ErrorMessage([&] { t.Adjung(t); }), "X = Self");
}

TEST(Qrm, TranspCopiesQuadraticFromItsSource) {
  TQrm a, t;
  a.Size(2, 2, false);
  // This 0 x 0 matrix still reports Quadratic from its 2 x 2 shape. Transp copies that flag to t,
  // whatever t's own 2 x 3 shape was.
  a.Size(0, 0, false);  // empty, still Quadratic
  t.Size(2, 3, false);
  t.Transp(a);
  EXPECT_TRUE(t.Quadratic());
}

TEST(Qrm, TranspAndAdjungInPlace) {
  const int shapes[][2] = {{1, 1}, {7, 7}, {8, 8}, {9, 9}, {300, 300}, {2, 5}, {37, 70}};
  TQrm a, ref;
  for (const bool cplx : {false, true}) {
    for (const auto& sh : shapes) {
      for (const bool adj : {false, true}) {
        // Both a and ref are renumbered on each pass, because the in-place call overwrites a. The
        // shapes 2 x 5 and 37 x 70 swap their row and column counts inside the same storage.
        Numbered(a, sh[0], sh[1], cplx);
        Numbered(ref, sh[0], sh[1], cplx);
        adj ? a.Adjung() : a.Transp();
        ASSERT_EQ(a.Rows(), sh[1]);
        ASSERT_EQ(a.Cols(), sh[0]);
        EXPECT_TRUE(IsTransposeOf(a, ref, adj))
            << sh[0] << "x" << sh[1] << " complex " << cplx << " adjung " << adj;
      }
    }
  }
}

TEST(Qrm, AdjungConjugatesTheDiagonal) {
  TQrm a;
  // The doubles are re, im pairs, row after row. The diagonal holds 1+2i twice, so its conjugation
  // is visible.
  a.SetIt(2, 2, true, {1, 2, 3, 4, 5, 6, 1, 2});
  a.Adjung();
  // np.array([[1+2j, 3+4j], [5+6j, 1+2j]]).conj().T
  EXPECT_EQ(Doubles(a), (V{1, -2, 5, -6, 3, -4, 1, -2}));
  TQrm r;
  r.SetIt(1, 2, false, {1, 2});
  r.Adjung();  // a real matrix gives its transpose
  EXPECT_EQ(r.Rows(), 2);
  EXPECT_EQ(Doubles(r), (V{1, 2}));
}

TEST(Qrm, RowViewsAreComputedFromCols) {
  TQrm q;
  Numbered(q, 3, 4, false);
  // Row 2 of the Numbered 3 x 4 begins at double 8. Its element 1 is 100*2 + 1.
  EXPECT_EQ(q.Row(2)[1], 201);
  EXPECT_EQ(q.Row(2).size(), 4u);
  q.Size(4, 3, false);  // same storage, new stride
  EXPECT_EQ(q.Row(1)[0], 3) << "double 3 begins row 1 now";
  EXPECT_EQ(q.Row(1).size(), 3u);
  q.SetComplex(true);  // 4 x 1 complex
  EXPECT_EQ(q.Row(1).size(), 2u) << "the doubles of one complex element";
  EXPECT_EQ(q.CRow(3).size(), 1u);
  // Row indexes are checked against Rows, which is 4 here, at both ends.
  EXPECT_EQ(ErrorMessage([&] { q.Row(4); }), "Row index out of range");
  EXPECT_EQ(ErrorMessage([&] { q.Row(-1); }), "Row index out of range");
  // Accessors check the kind: real access on a complex matrix, and complex access on a real one,
  // are refused by kind.
  EXPECT_EQ(ErrorMessage([&] { q(0, 0); }), "Complex = True");
  q.SetComplex(false);
  EXPECT_EQ(ErrorMessage([&] { q.CRow(0); }), "Complex = False");
  // Switched back, the matrix is 4 x 2 real, so column 2 is out of range.
  EXPECT_EQ(ErrorMessage([&] { q(0, 2); }), "Index out of range");
  EXPECT_EQ(ErrorMessage([&] { q.CValue(0, 0); }), "Complex = False");
}

}  // namespace
}  // namespace orb
