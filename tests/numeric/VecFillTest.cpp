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
  EXPECT_EQ(Doubles(r.SetVal(TCplx{1, 2})), (std::vector<double>{1, 1, 1}));
  C c{9, 9, 9, 9};
  EXPECT_EQ(Doubles(c.SetVal(TCplx{1, 2})), (std::vector<double>{1, 2, 1, 2}));
  EXPECT_EQ(Doubles(c.SetVal(3)), (std::vector<double>{3, 0, 3, 0}));
  EXPECT_EQ(Doubles(r.SetVal(-4)), (std::vector<double>{-4, -4, -4}));

  R v{1, 2, 3, 4};
  v.SetVal(5, 0, 0);
  v.SetVal(5, -1, 2);
  EXPECT_EQ(Doubles(v), (std::vector<double>{1, 2, 3, 4}));
  v.SetVal(5, 1, 2);  // v[1:3] = 5
  EXPECT_EQ(Doubles(v), (std::vector<double>{1, 5, 5, 4}));
  EXPECT_EQ(ErrorMessage([&] { v.SetVal(5, 3, 2); }), "Index+Len > Length");
  C c2{1, 1, 1, 1};
  c2.SetVal(7, 1, 1);
  EXPECT_EQ(Doubles(c2), (std::vector<double>{1, 1, 7, 0}));
}

TEST(VecFill, SetZero) {
  R v{1, 2, 3, 4};
  v.SetZero(-1, 3);
  v.SetZero(1, 0);
  EXPECT_EQ(Doubles(v), (std::vector<double>{1, 2, 3, 4}));
  EXPECT_EQ(ErrorMessage([&] { v.SetZero(2, 3); }), "Len + Index > Length");
  v.SetZero(1, 2);
  EXPECT_EQ(Doubles(v), (std::vector<double>{1, 0, 0, 4}));
  C c{1, 2, 3, 4, 5, 6};
  c.SetZero(1, 1);  // both parts of element 1
  EXPECT_EQ(Doubles(c), (std::vector<double>{1, 2, 0, 0, 5, 6}));
  EXPECT_EQ(Doubles(c.SetZero()), (std::vector<double>(6, 0.0)));
}

TEST(VecFill, Concat) {
  R a{1, 2}, b{3}, e, r;
  r.Concat({&a, &e, &b});  // np.concatenate([a, [], b])
  EXPECT_EQ(Doubles(r), (std::vector<double>{1, 2, 3}));
  r.Concat({});
  EXPECT_EQ(r.Length(), 0);
  EXPECT_FALSE(r.Complex());
  C ca{1, 2}, cb{3, 4, 5, 6};
  r.Concat({&ca, &cb});
  EXPECT_TRUE(r.Complex());
  EXPECT_EQ(Doubles(r), (std::vector<double>{1, 2, 3, 4, 5, 6}));

  // Every check comes before Self is resized: a failed call leaves it alone.
  r.SetIt(false, {7, 8});
  EXPECT_EQ(ErrorMessage([&] { r.Concat({&a, &ca}); }), "src[i].Complex <> src[0].Complex");
  EXPECT_EQ(ErrorMessage([&] { r.Concat({&a, &r}); }), "src[i] = Self");
  EXPECT_EQ(ErrorMessage([&] { r.Concat({&a, nullptr}); }), "src[i] = nil");
  EXPECT_EQ(Doubles(r), (std::vector<double>{7, 8}));
}

TEST(VecFill, Reverse) {
  EXPECT_EQ(Doubles(R{1, 2, 3}.Reverse()), (std::vector<double>{3, 2, 1}));  // x[::-1]
  EXPECT_EQ(Doubles(C{1, 2, 3, 4}.Reverse()), (std::vector<double>{3, 4, 1, 2}));
  TVec e;
  EXPECT_EQ(e.Reverse().Length(), 0);
  R v{1, 2, 3, 4, 5};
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
  d.Difference(v, 2, 0, 2);
  EXPECT_EQ(d[0], 7.0);
  d.Difference(v, 0, 0, 0);
  d.Difference(v, 0, 0, 1);
  EXPECT_EQ(d[0], 7.0);

  C c{1, 1, 2, 3, 4, 6}, cd;
  cd.Size(3, true);
  cd.Difference(c, 0, 0, 3);  // np.diff([1+1j, 2+3j, 4+6j]) = [1+2j, 2+3j]
  EXPECT_EQ(Doubles(cd), (std::vector<double>{1, 2, 2, 3, 0, 0}));

  EXPECT_EQ(ErrorMessage([&] { d.Difference(v, 1, 0, 4); }), "(Len + VecIndex) > Vec.Length");
  EXPECT_EQ(ErrorMessage([&] { d.Difference(v, 0, 1, 4); }), "(Len + Index) > Length");
  EXPECT_EQ(ErrorMessage([&] { cd.Difference(v, 0, 0, 2); }), "Complex <> Vec.Complex");
  EXPECT_EQ(ErrorMessage([&] { d.Difference(d, 0, 0, 2); }), "Vec = Self");
  EXPECT_EQ(ErrorMessage([&] { d.Difference(v, -1, 0, 2); }), "Index < 0 or VecIndex < 0");
}

TEST(VecFill, DifferenceInPlaceWithoutConditionCheck) {
  // Writes trailing the reads run forward, leading ones backward; both give
  // the differences of the original values.
  R v{1, 4, 9, 16};
  v.SetConditionCheck(false);
  v.Difference(v, 0, 0, 4);
  EXPECT_EQ(Doubles(v), (std::vector<double>{3, 5, 7, 16}));
  R w{1, 4, 9, 16};
  w.SetConditionCheck(false);
  w.Difference(w, 0, 1, 3);  // w[1:3] = np.diff([1, 4, 9])
  EXPECT_EQ(Doubles(w), (std::vector<double>{1, 3, 5, 16}));
}

}  // namespace
}  // namespace orb
