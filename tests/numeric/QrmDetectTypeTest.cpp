/*
 * Tests that TQrm::DetectType sorts a matrix into triangle, symmetric, Hermitian or general, and
 * into the positive definite kinds only when asked to test for them. The tests also check that the
 * triangle form is set as a side effect. The first test presets LapackInfo so it can see whether a
 * factorization ran. The second test checks which triangle form is recorded and that a non-square
 * matrix leaves it alone.
 */
#include <gtest/gtest.h>

#include <vector>

#include "numeric/Orbanum.h"

namespace orb {
namespace {

struct Case {
  const char* what;
  int n;
  bool cplx;
  std::vector<double> values;
  TQrmType withoutPosDefTest, withPosDefTest;
};

// Positive definiteness from np.linalg.cholesky (raises LinAlgError when the
// matrix is not) and np.linalg.eigvalsh.
TEST(QrmDetectType, KindsByExactTests) {
  // Values are row-major, so {1, 2, 0, 3} is [[1, 2], [0, 3]]; complex values come as interleaved
  // (re, im) pairs.
  const Case cases[] = {
      {"diagonal", 3, false, {1, 0, 0, 0, 2, 0, 0, 0, 3}, mtTriangle, mtTriangle},
      {"upper", 2, false, {1, 2, 0, 3}, mtTriangle, mtTriangle},
      {"spd: eigvalsh [1, 3]", 2, false, {2, 1, 1, 2}, mtSymmetric, mtSymPosDef},
      {"symmetric indefinite: eigvalsh [-1, 3]", 2, false, {1, 2, 2, 1}, mtSymmetric, mtSymmetric},
      {"general", 2, false, {1, 2, 3, 4}, mtGeneral, mtGeneral},
      {"NaN is never equal", 2, false, {1, NaN, NaN, 1}, mtGeneral, mtGeneral},
      {"hpd [[2, 1+1j], [1-1j, 3]]: eigvalsh [1, 4]",
       2,
       true,
       {2, 0, 1, 1, 1, -1, 3, 0},
       mtHermitian,
       mtHermPosDef},
      {"real-valued complex spd is Hermitian",
       2,
       true,
       {2, 0, 1, 0, 1, 0, 2, 0},
       mtHermitian,
       mtHermPosDef},
      {"complex symmetric [[1, 1j], [1j, 1]]",
       2,
       true,
       {1, 0, 0, 1, 0, 1, 1, 0},
       mtSymmetric,
       mtSymmetric},
      {"conjugate pairs around a complex diagonal",
       2,
       true,
       {1, 1, 1, 1, 1, -1, 3, 0},
       mtGeneral,
       mtGeneral},
      {"complex lower", 2, true, {1, 1, 0, 0, 2, 2, 1, 0}, mtTriangle, mtTriangle},
  };
  for (const Case& c : cases) {
    // Each case runs twice: once plain and once with the positive definiteness test.
    for (const bool test : {false, true}) {
      TQrm q;
      q.SetIt(c.n, c.n, c.cplx, c.values);
      // The 9 is a sentinel: only a test factorization overwrites it.
      q.SetLapackInfo(9);
      const TQrmType kind = q.DetectType(test);
      EXPECT_EQ(kind, test ? c.withPosDefTest : c.withoutPosDefTest) << c.what;
      // Only the test factorization touches LapackInfo, and leaves it 0.
      const bool factored = test && kind != mtTriangle && kind != mtGeneral;
      EXPECT_EQ(q.LapackInfo(), factored ? 0 : 9) << c.what;
    }
  }
}

TEST(QrmDetectType, TriangleFormIsASideEffect) {
  TQrm d;
  d.Eye(3, 3, false);
  EXPECT_EQ(d.DetectType(false), mtTriangle);
  // A diagonal matrix fits both triangle forms; lower is tried first.
  EXPECT_EQ(d.TriangleForm(), tfLower) << "a diagonal matrix is lower first";
  TQrm u;
  u.SetIt(2, 2, false, {1, 2, 0, 3});
  u.SetTriangleForm(tfLower);
  EXPECT_EQ(u.DetectType(false), mtTriangle);
  EXPECT_EQ(u.TriangleForm(), tfUpper);
  TQrm g;
  g.Size(2, 3, false);
  g.SetTriangleForm(tfLower);
  EXPECT_EQ(g.DetectType(false), mtGeneral);
  // g is 2 x 3 and is reported as general.
  EXPECT_EQ(g.TriangleForm(), tfLower) << "unchanged for a matrix that is not square";
}

}  // namespace
}  // namespace orb
