// Filling, joining and reordering of TVec.
#include <gtest/gtest.h>

#include <vector>

#include "numeric/Orbanum.h"
#include "support/ErrorMessage.h"
#include "tests/numeric/VecBuild.h"

namespace orb {
namespace {

using namespace orb::testing;

TEST(VecFill, SetVal) {
  R r{9, 9, 9};
  // A complex value on a real vector stores only its real part, 1.
  EXPECT_EQ(Doubles(r.SetVal(TCplx{1, 2})), (std::vector<double>{1, 1, 1}));
  C c{9, 9, 9, 9};
  EXPECT_EQ(Doubles(c.SetVal(TCplx{1, 2})), (std::vector<double>{1, 2, 1, 2}));
  // A real value on a complex vector zeroes the imaginary parts.
  EXPECT_EQ(Doubles(c.SetVal(3)), (std::vector<double>{3, 0, 3, 0}));
  EXPECT_EQ(Doubles(r.SetVal(-4)), (std::vector<double>{-4, -4, -4}));

  R v{1, 2, 3, 4};
  // Len 0 and a negative Index return without writing, unlike an overlong range, which raises.
  v.SetVal(5, 0, 0);
  v.SetVal(5, -1, 2);
  EXPECT_EQ(Doubles(v), (std::vector<double>{1, 2, 3, 4}));
  v.SetVal(5, 1, 2);  // v[1:3] = 5
  EXPECT_EQ(Doubles(v), (std::vector<double>{1, 5, 5, 4}));
  EXPECT_EQ(ErrorMessage([&] { v.SetVal(5, 3, 2); }), "Index+Len > Length");
  C c2{1, 1, 1, 1};
  // On a complex vector element 1 gets 7 as its real part and 0 as its imaginary part.
  c2.SetVal(7, 1, 1);
  EXPECT_EQ(Doubles(c2), (std::vector<double>{1, 1, 7, 0}));
}

TEST(VecFill, SetZero) {
  R v{1, 2, 3, 4};
  // As in SetVal, a negative Index or Len 0 writes nothing.
  v.SetZero(-1, 3);
  v.SetZero(1, 0);
  EXPECT_EQ(Doubles(v), (std::vector<double>{1, 2, 3, 4}));
  EXPECT_EQ(ErrorMessage([&] { v.SetZero(2, 3); }), "Len + Index > Length");
  v.SetZero(1, 2);
  EXPECT_EQ(Doubles(v), (std::vector<double>{1, 0, 0, 4}));
  C c{1, 2, 3, 4, 5, 6};
  c.SetZero(1, 1);  // both parts of element 1
  EXPECT_EQ(Doubles(c), (std::vector<double>{1, 2, 0, 0, 5, 6}));
  // With no arguments both parts of every element are zeroed.
  EXPECT_EQ(Doubles(c.SetZero()), (std::vector<double>(6, 0.0)));
}

TEST(VecFill, Concat) {
  R a{1, 2}, b{3}, e, r;
  // The empty operand contributes nothing to the joined values.
  r.Concat({&a, &e, &b});  // np.concatenate([a, [], b])
  EXPECT_EQ(Doubles(r), (std::vector<double>{1, 2, 3}));
  // An empty list gives an empty real vector.
  r.Concat({});
  EXPECT_EQ(r.Length(), 0);
  EXPECT_FALSE(r.Complex());
  C ca{1, 2}, cb{3, 4, 5, 6};
  r.Concat({&ca, &cb});
  EXPECT_TRUE(r.Complex());
  EXPECT_EQ(Doubles(r), (std::vector<double>{1, 2, 3, 4, 5, 6}));

  // Every check comes before Self is resized: a failed call leaves it alone.
  r.SetIt(false, {7, 8});
  // Realness is compared with the first operand, so the complex ca after the real a fails.
  EXPECT_EQ(ErrorMessage([&] { r.Concat({&a, &ca}); }), "src[i].Complex <> src[0].Complex");
  EXPECT_EQ(ErrorMessage([&] { r.Concat({&a, &r}); }), "src[i] = Self");
  EXPECT_EQ(ErrorMessage([&] { r.Concat({&a, nullptr}); }), "src[i] = nil");
  EXPECT_EQ(Doubles(r), (std::vector<double>{7, 8}));
}

TEST(VecFill, Reverse) {
  EXPECT_EQ(Doubles(R{1, 2, 3}.Reverse()), (std::vector<double>{3, 2, 1}));  // x[::-1]
  // A complex vector reverses whole (re, im) pairs, not single doubles.
  EXPECT_EQ(Doubles(C{1, 2, 3, 4}.Reverse()), (std::vector<double>{3, 4, 1, 2}));
  TVec e;
  EXPECT_EQ(e.Reverse().Length(), 0);
  R v{1, 2, 3, 4, 5};
  // Reverse works on the window {2, 3, 4} only; the ends stay.
  v.SetSubRange(1, 3);
  v.Reverse();
  v.SetFullRange();
  EXPECT_EQ(Doubles(v), (std::vector<double>{1, 4, 3, 2, 5}));
}

TEST(VecFill, Difference) {
  const R v{1, 4, 9, 16};
  R d{0, 0, 0, -1};
  d.Difference(v, 0, 0, 4);  // np.diff(v) into d[0:3]; d[3] untouched
  EXPECT_EQ(Doubles(d), (std::vector<double>{3, 5, 7, -1}));
  d.Difference(v, 1, 1, 3);  // np.diff(v[1:4]) into d[1:3]
  EXPECT_EQ(Doubles(d), (std::vector<double>{3, 5, 7, -1}));
  // np.diff(v[2:4]) = 16 - 9 = 7 lands in d[0].
  d.Difference(v, 2, 0, 2);
  EXPECT_EQ(d[0], 7.0);
  // Len 0 and Len 1 give no differences, so d[0] keeps 7.
  d.Difference(v, 0, 0, 0);
  d.Difference(v, 0, 0, 1);
  EXPECT_EQ(d[0], 7.0);

  C c{1, 1, 2, 3, 4, 6}, cd;
  cd.Size(3, true);
  cd.Difference(c, 0, 0, 3);  // np.diff([1+1j, 2+3j, 4+6j]) = [1+2j, 2+3j]
  // The last element receives no difference and reads 0+0i.
  EXPECT_EQ(Doubles(cd), (std::vector<double>{1, 2, 2, 3, 0, 0}));

  EXPECT_EQ(ErrorMessage([&] { d.Difference(v, 1, 0, 4); }), "(Len + VecIndex) > Vec.Length");
  // The destination check counts Len, not the Len - 1 values written: Index 1 plus Len 4 exceeds
  // the four elements though only three would land.
  EXPECT_EQ(ErrorMessage([&] { d.Difference(v, 0, 1, 4); }), "(Len + Index) > Length");
  EXPECT_EQ(ErrorMessage([&] { cd.Difference(v, 0, 0, 2); }), "Complex <> Vec.Complex");
  // With the condition check on, Self as its own source raises; the next test shows the unchecked
  // result.
  EXPECT_EQ(ErrorMessage([&] { d.Difference(d, 0, 0, 2); }), "Vec = Self");
  EXPECT_EQ(ErrorMessage([&] { d.Difference(v, -1, 0, 2); }), "Index < 0 or VecIndex < 0");
}

TEST(VecFill, DifferenceInPlaceWithoutConditionCheck) {
  // Writes trailing the reads run forward, leading ones backward; both give
  // the differences of the original values.
  R v{1, 4, 9, 16};
  v.SetConditionCheck(false);
  // Index equals VecIndex, so each write trails its reads; v[3] is not written and keeps 16.
  v.Difference(v, 0, 0, 4);
  EXPECT_EQ(Doubles(v), (std::vector<double>{3, 5, 7, 16}));
  R w{1, 4, 9, 16};
  w.SetConditionCheck(false);
  // Index 1 is ahead of VecIndex 0, so each write would land on a value still to be read; the
  // result still holds the original differences 3 and 5.
  w.Difference(w, 0, 1, 3);  // w[1:3] = np.diff([1, 4, 9])
  EXPECT_EQ(Doubles(w), (std::vector<double>{1, 3, 5, 16}));
}

// ---------------------------------------------------------------- extraction from a matrix

// A = [[1, 2, 3], [4, 5, 6], [7, 8, 9]]
struct VecExtraction3x3 : ::testing::Test {
  TQrm a;
  // Values are listed row by row, so row 0 is {1, 2, 3}.
  void SetUp() override { a.SetIt(3, 3, false, {1, 2, 3, 4, 5, 6, 7, 8, 9}); }
};

TEST_F(VecExtraction3x3, ColumnsRowsAndStorage) {
  TVec v;
  EXPECT_EQ(Doubles(v.GetCol(a, 1)), (std::vector<double>{2, 5, 8}));     // A[:, 1]
  EXPECT_EQ(Doubles(v.GetRow(a, 2)), (std::vector<double>{7, 8, 9}));     // A[2, :]
  // The arguments are (Qrm, Row, Col, Len): column 2 from row 1, two elements.
  EXPECT_EQ(Doubles(v.GetCol(a, 1, 2, 2)), (std::vector<double>{6, 9}));  // A[1:3, 2]
  EXPECT_EQ(Doubles(v.GetCol(a, 0, 0, 0)), (std::vector<double>{6, 9}));  // Len 0: nothing
  EXPECT_EQ(Doubles(v.CopyQrm(a)), (std::vector<double>{1, 2, 3, 4, 5, 6, 7, 8, 9}));  // A.ravel()
  EXPECT_EQ(ErrorMessage([&] { v.GetCol(a, 3); }), "Col > Qrm.Cols-1");
  EXPECT_EQ(ErrorMessage([&] { v.GetCol(a, -1); }), "Col < 0");
  EXPECT_EQ(ErrorMessage([&] { v.GetRow(a, 3); }), "Row > Qrm.Rows-1");
  EXPECT_EQ(ErrorMessage([&] { v.GetRow(a, -1); }), "Row < 0");
  // Row 2 plus Len 2 reaches row 4 of a three-row matrix.
  EXPECT_EQ(ErrorMessage([&] { v.GetCol(a, 2, 0, 2); }), "(Row + Len) > Qrm.Rows ");
  EXPECT_EQ(ErrorMessage([&] { v.GetCol(a, 0, 3, 2); }), "Col > (Qrm.Cols-1)");
  EXPECT_EQ(ErrorMessage([&] { v.GetCol(a, -1, 0, 2); }), "Row < 0 or Col < 0 or Len < 0");
  TQrm empty;
  // An empty matrix is refused before the index checks, whereas CopyQrm below accepts one and
  // gives an empty complex vector.
  EXPECT_EQ(ErrorMessage([&] { v.GetCol(empty, 0); }), "Qrm.Rows*Qrm.Cols = 0");
  EXPECT_EQ(ErrorMessage([&] { v.GetRow(empty, 0); }), "Qrm.Rows*Qrm.Cols = 0");
  EXPECT_EQ(ErrorMessage([&] { v.GetCol(empty, 0, 0, 1); }), "Qrm.Rows*Qrm.Cols = 0");
  empty.SetComplex(true);
  v.CopyQrm(empty);
  EXPECT_EQ(v.Length(), 0);
  EXPECT_TRUE(v.Complex());
}

TEST_F(VecExtraction3x3, Diagonals) {
  TVec v;
  EXPECT_EQ(Doubles(v.Diag(a, 0)), (std::vector<double>{1, 5, 9}));  // np.diag(A)
  EXPECT_EQ(Doubles(v.Diag(a, 1)), (std::vector<double>{2, 6}));     // np.diag(A, 1)
  // Negative k starts below the main diagonal: k = -2 starts at row 2, column 0.
  EXPECT_EQ(Doubles(v.Diag(a, -2)), (std::vector<double>{7}));       // np.diag(A, -2)
  EXPECT_EQ(ErrorMessage([&] { v.Diag(a, 3); }), "k out of range");
  EXPECT_EQ(ErrorMessage([&] { v.Diag(a, -3); }), "k out of range");
  // B = [[1, 2, 3, 4], [5, 6, 7, 8]]: np.diag(B, 1) = [2, 7], np.diag(B, 3) = [4],
  // np.diag(B, -1) = [5]
  TQrm b;
  b.SetIt(2, 4, false, {1, 2, 3, 4, 5, 6, 7, 8});
  EXPECT_EQ(Doubles(v.Diag(b, 1)), (std::vector<double>{2, 7}));
  EXPECT_EQ(Doubles(v.Diag(b, 3)), (std::vector<double>{4}));
  EXPECT_EQ(Doubles(v.Diag(b, -1)), (std::vector<double>{5}));
  // On the 2x4 matrix k = 3 still has an element, but k = -2 has none and raises.
  EXPECT_EQ(ErrorMessage([&] { v.Diag(b, -2); }), "k out of range");
  // An empty matrix leaves Self as it was.
  TQrm empty;
  EXPECT_EQ(Doubles(v.Diag(empty, 0)), (std::vector<double>{5}));
}

TEST(VecExtraction, ComplexMatrix) {
  // C = [[1+2j, 3+4j], [5+6j, 7+8j]]
  TQrm c;
  // With complex true the eight values are four (re, im) pairs, row by row.
  c.SetIt(2, 2, true, {1, 2, 3, 4, 5, 6, 7, 8});
  TVec v;
  v.GetCol(c, 1);
  // Extraction from a complex matrix makes Self complex and copies whole pairs.
  EXPECT_TRUE(v.Complex());
  EXPECT_EQ(Doubles(v), (std::vector<double>{3, 4, 7, 8}));
  EXPECT_EQ(Doubles(v.GetRow(c, 1)), (std::vector<double>{5, 6, 7, 8}));
  // The main diagonal of C is 1+2i and 7+8i.
  EXPECT_EQ(Doubles(v.Diag(c, 0)), (std::vector<double>{1, 2, 7, 8}));
  EXPECT_EQ(Doubles(v.Diag(c, -1)), (std::vector<double>{5, 6}));
  EXPECT_EQ(Doubles(v.CopyQrm(c)), (std::vector<double>{1, 2, 3, 4, 5, 6, 7, 8}));
}

}  // namespace
}  // namespace orb
