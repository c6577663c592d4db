// Sorting of TVec: the edge cases of real and complex order, NaN, companion
// index vectors, and inputs built to defeat quicksort.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "numeric/Orbanum.h"
#include "numeric/kernels/SortKernels.h"
#include "support/ErrorMessage.h"
#include "tests/numeric/VecBuild.h"

namespace orb {
namespace {

using namespace orb::testing;

const double kNaN = std::nan("");

TEST(VecSort, RealTable) {
  struct Case {
    std::vector<double> x, ascending, descending;
  };
  const Case cases[] = {
      {{3, 1, 2}, {1, 2, 3}, {3, 2, 1}},  // np.sort(x), np.sort(x)[::-1]
      {{}, {}, {}},
      {{7}, {7}, {7}},
      {{2, 2, 1, 2, 1}, {1, 1, 2, 2, 2}, {2, 2, 2, 1, 1}},
      {{INF, -1, -INF, 0}, {-INF, -1, 0, INF}, {INF, 0, -1, -INF}},
  };
  for (const Case& c : cases) {
    R v(c.x);
    EXPECT_EQ(Doubles(v.SortAscend()), c.ascending);
    EXPECT_EQ(Doubles(v.SortDescend()), c.descending);
  }
}

TEST(VecSort, NaNSortsAsTheLargestValue) {
  // np.sort([3, nan, 1, nan, 2]) = [1, 2, 3, nan, nan]; descending the reverse.
  R v{3, kNaN, 1, kNaN, 2};
  const std::vector<double> up = Doubles(v.SortAscend());
  EXPECT_EQ(std::vector<double>(up.begin(), up.begin() + 3), (std::vector<double>{1, 2, 3}));
  EXPECT_TRUE(std::isnan(up[3]) && std::isnan(up[4]));
  const std::vector<double> down = Doubles(v.SortDescend());
  EXPECT_TRUE(std::isnan(down[0]) && std::isnan(down[1]));
  EXPECT_EQ(std::vector<double>(down.begin() + 2, down.end()), (std::vector<double>{3, 2, 1}));

  // np.argsort([3, nan, 1, nan, 2]) = [2, 4, 0, 1, 3]
  R w{3, kNaN, 1, kNaN, 2}, idx;
  w.SortAscend(idx);
  EXPECT_EQ(Doubles(idx), (std::vector<double>{2, 4, 0, 1, 3}));

  // All NaN, and NaN among many equal values: terminates, nothing lost.
  R all{kNaN, kNaN, kNaN};
  all.SortAscend();
  EXPECT_TRUE(std::isnan(all[0]) && std::isnan(all[2]));
}

TEST(VecSort, Ranges) {
  R v{5, 4, 3, 2, 1};
  v.SortAscend(1, 3);  // np.sort(v[1:4]) in place
  EXPECT_EQ(Doubles(v), (std::vector<double>{5, 2, 3, 4, 1}));
  v.SortDescend(0, 2);
  EXPECT_EQ(Doubles(v), (std::vector<double>{5, 2, 3, 4, 1}));
  v.SortDescend(1, 4);
  EXPECT_EQ(Doubles(v), (std::vector<double>{5, 4, 3, 2, 1}));
  // Nothing for Len <= 0 or Index < 0.
  v.SortAscend(0, 0);
  v.SortAscend(-1, 3);
  v.SortDescend(2, -1);
  EXPECT_EQ(Doubles(v), (std::vector<double>{5, 4, 3, 2, 1}));
  EXPECT_EQ(ErrorMessage([&] { v.SortAscend(3, 3); }), "Index+Len > Length");
  EXPECT_EQ(ErrorMessage([&] { v.SortDescend(3, 3); }), "Index + Len > Length");
}

TEST(VecSort, IndexVector) {
  R v{3, 1, 2}, idx;
  v.SortAscend(idx);  // np.argsort([3, 1, 2]) = [1, 2, 0]
  EXPECT_EQ(Doubles(v), (std::vector<double>{1, 2, 3}));
  EXPECT_EQ(Doubles(idx), (std::vector<double>{1, 2, 0}));
  EXPECT_FALSE(idx.Complex());

  R w{9, 3, 1, 2, 0};
  w.SortAscend(1, 3, idx);  // 1 + np.argsort(w[1:4]) = [2, 3, 1]
  EXPECT_EQ(Doubles(w), (std::vector<double>{9, 1, 2, 3, 0}));
  EXPECT_EQ(Doubles(idx), (std::vector<double>{2, 3, 1}));
  w.SortAscend(2, 0, idx);
  EXPECT_EQ(idx.Length(), 0);
  EXPECT_EQ(ErrorMessage([&] { w.SortAscend(3, 3, idx); }), "Index + Len > Length");
  EXPECT_EQ(ErrorMessage([&] { w.SortAscend(0, 2, w); }), "Self = IndexVec");
  EXPECT_EQ(ErrorMessage([&] { w.SortAscend(-1, 2, idx); }), "Index < 0 or Len < 0");
}

TEST(VecSort, ComplexOrder) {
  // Equal magnitudes, by argument: -i (-pi/2), 1 (0), i (pi/2), -1 (pi).
  C u{1, 0, 0, 1, -1, 0, 0, -1};
  EXPECT_EQ(Doubles(u.SortAscend()), (std::vector<double>{0, -1, 1, 0, 0, 1, -1, 0}));
  EXPECT_EQ(Doubles(u.SortDescend()), (std::vector<double>{-1, 0, 0, 1, 1, 0, 0, -1}));
  // Magnitude first: 1, 2i, 3+4i, -6.
  C m{3, 4, 1, 0, -6, 0, 0, 2}, idx;
  m.SortAscend(idx);
  EXPECT_EQ(Doubles(m), (std::vector<double>{1, 0, 0, 2, 3, 4, -6, 0}));
  EXPECT_EQ(Doubles(idx), (std::vector<double>{1, 3, 0, 2}));
  // One element and constant vectors stay as they are.
  C one{1, 2};
  EXPECT_EQ(Doubles(one.SortAscend()), (std::vector<double>{1, 2}));
  C same(std::vector<double>(2000, 1.5));
  same.SortDescend();
  EXPECT_EQ(Doubles(same), std::vector<double>(2000, 1.5));
  // A NaN in either part sorts last ascending, first descending.
  C n{2, 0, kNaN, 0, -1, 0, 0, kNaN, 1, 0};
  const std::vector<double> up = Doubles(n.SortAscend());
  EXPECT_EQ(std::vector<double>(up.begin(), up.begin() + 6),
            (std::vector<double>{1, 0, -1, 0, 2, 0}));
  const std::vector<double> down = Doubles(n.SortDescend());
  EXPECT_EQ(std::vector<double>(down.begin() + 4, down.end()),
            (std::vector<double>{2, 0, -1, 0, 1, 0}));
}

TEST(VecSort, ComplexAgreesWithCLessOnHardValues) {
  // Ties in magnitude on all four quadrants, magnitudes beyond the double
  // range of |z|^2 (equal rounded keys, told apart in extended precision),
  // signed zeros and infinities.
  std::mt19937_64 gen(12345);
  std::uniform_int_distribution<int> pick(0, 11);
  const double tiny = 1e-170, huge = 1e170;
  const TCplx pool[] = {{1, 0},       {0, 1},       {-1, 0},       {0, -1},      {0.6, 0.8},
                        {-0.6, -0.8}, {tiny, tiny}, {2 * tiny, 0}, {huge, huge}, {-huge, 2 * huge},
                        {-0.0, 0.0},  {INF, 1}};
  std::vector<double> data;
  for (int i = 0; i < 5000; ++i) {
    const TCplx z = pool[pick(gen)];
    data.push_back(z.re);
    data.push_back(z.im);
  }
  C v(data);
  v.SortAscend();
  const auto z = v.CValues();
  for (std::size_t k = 1; k < z.size(); ++k) ASSERT_FALSE(CLess(z[k], z[k - 1])) << k;
  v.SortDescend();
  for (std::size_t k = 1; k < z.size(); ++k) ASSERT_FALSE(CGreater(z[k], z[k - 1])) << k;
}

TEST(VecSort, RandomDataIsAPermutationInOrder) {
  std::mt19937_64 gen(7);
  std::uniform_real_distribution<double> u(-1e3, 1e3);
  std::vector<double> x(100000);
  for (double& d : x) d = u(gen);
  for (int k = 0; k < 500; ++k) x[gen() % x.size()] = kNaN;
  for (int k = 0; k < 500; ++k) x[gen() % x.size()] = std::round(x[gen() % x.size()]);
  x[0] = INF;
  x[1] = -INF;
  x[2] = -0.0;
  R v(x), idx;
  v.SortAscend(idx);
  const auto s = v.Values();
  std::size_t nans = 0;
  for (std::size_t k = 0; k < s.size(); ++k) {
    ASSERT_TRUE(std::isnan(s[k]) ? std::isnan(x[static_cast<std::size_t>(idx[k])])
                                 : s[k] == x[static_cast<std::size_t>(idx[k])])
        << k;
    nans += std::isnan(s[k]);
    if (k > 0 && !std::isnan(s[k])) {
      ASSERT_LE(s[k - 1], s[k]) << k;
    }
  }
  const std::size_t expectedNaNs =
      std::count_if(x.begin(), x.end(), [](double d) { return std::isnan(d); });
  EXPECT_EQ(nans, expectedNaNs);
  for (std::size_t k = s.size() - nans; k < s.size(); ++k) ASSERT_TRUE(std::isnan(s[k]));
  // The index vector is a permutation.
  std::vector<double> seen = Doubles(idx);
  std::sort(seen.begin(), seen.end());
  for (std::size_t k = 0; k < seen.size(); ++k) ASSERT_EQ(seen[k], double(k));
}

TEST(VecSort, AgreesWithStdSortAroundTheBlockSizes) {
  // Lengths about the 64-element blocks of the partition and the 128
  // elements left to the classic scans, on few distinct values (long runs of
  // pivot-equal elements) and on distinct ones; std::sort is the reference
  // on NaN-free data.
  std::mt19937_64 gen(99);
  for (int n : {17, 127, 128, 129, 130, 191, 255, 256, 257, 300, 513, 1000, 4099}) {
    for (int distinct : {1, 2, 5, 1 << 30}) {
      std::vector<double> x(n);
      for (double& d : x) d = static_cast<double>(gen() % distinct);
      std::vector<double> expected = x;
      std::sort(expected.begin(), expected.end());
      R v(x);
      EXPECT_EQ(Doubles(v.SortAscend()), expected) << n << " " << distinct;
      std::reverse(expected.begin(), expected.end());
      EXPECT_EQ(Doubles(v.SortDescend()), expected) << n << " " << distinct;
    }
  }
}

TEST(VecSort, OrderedReversedAndNearlyOrderedData) {
  // Runs in order and in reverse order (found by a first scan), the same with
  // ties or one element out of place (which must fall through to the
  // quicksort), organ pipes and saw teeth; lengths about the insertion-sort
  // limit and beyond. std::sort is the reference for the values; the index
  // vector must carry each value's original place.
  for (int n : {2, 3, 23, 24, 25, 26, 129, 1000, 4099}) {
    std::vector<std::vector<double>> patterns;
    std::vector<double> x(n);
    for (int i = 0; i < n; ++i) x[i] = i;
    patterns.push_back(x);  // ascending
    for (int i = 0; i < n; ++i) x[i] = n - i;
    patterns.push_back(x);  // strictly descending
    for (int i = 0; i < n; ++i) x[i] = i / 3;
    patterns.push_back(x);  // ascending with ties
    for (int i = 0; i < n; ++i) x[i] = (n - i) / 3;
    patterns.push_back(x);  // descending with ties
    for (int i = 0; i < n; ++i) x[i] = i;
    x[n - 1] = -1;
    patterns.push_back(x);  // ascending but for the last
    for (int i = 0; i < n; ++i) x[i] = n - i;
    x[n - 1] = n + 1;
    patterns.push_back(x);  // descending but for the last
    for (int i = 0; i < n; ++i) x[i] = i < n / 2 ? i : n - i;
    patterns.push_back(x);  // organ pipe
    for (int i = 0; i < n; ++i) x[i] = i % 7;
    patterns.push_back(x);  // saw teeth
    for (std::size_t p = 0; p < patterns.size(); ++p) {
      const std::vector<double>& in = patterns[p];
      std::vector<double> expected = in;
      std::sort(expected.begin(), expected.end());
      R v(in), idx;
      v.SortAscend(idx);
      ASSERT_EQ(Doubles(v), expected) << n << " " << p;
      std::vector<double> places = Doubles(idx);
      for (int k = 0; k < n; ++k)
        ASSERT_EQ(in[static_cast<std::size_t>(places[k])], expected[k])
            << n << " " << p << " " << k;
      std::sort(places.begin(), places.end());
      for (int k = 0; k < n; ++k) ASSERT_EQ(places[k], k) << n << " " << p;
      v.SetIt(false, in);
      std::reverse(expected.begin(), expected.end());
      ASSERT_EQ(Doubles(v.SortDescend()), expected) << n << " " << p;
    }
  }
}

TEST(VecSort, RangeAfterLargerValuesStaysInItsPlace) {
  // The values before a sorted range are larger than all in it: the
  // insertion stage at the range's start must not take them for a bound.
  std::mt19937_64 gen(5);
  for (int n : {2, 5, 24, 25, 200, 3000}) {
    std::vector<double> x(n + 3, 1e300);
    for (int i = 3; i < n + 3; ++i) x[i] = static_cast<double>(gen() % 1000);
    std::vector<double> expected = x;
    std::sort(expected.begin() + 3, expected.end());
    R v(x);
    v.SortAscend(3, n);
    ASSERT_EQ(Doubles(v), expected) << n;
    // The same descending, after smaller values.
    std::vector<double> down = expected;
    std::reverse(down.begin() + 3, down.end());
    std::fill(x.begin(), x.begin() + 3, -1e300);
    std::fill(down.begin(), down.begin() + 3, -1e300);
    v.SetIt(false, x);
    v.SortDescend(3, n);
    ASSERT_EQ(Doubles(v), down) << n;
  }
}

// ---------------------------------------------------------------- adversarial input

// McIlroy's adversary ("A Killer Adversary for Quicksort", Software: Practice
// and Experience 29, 1999): the values of the items are decided lazily, as
// the sort compares them, so that every pivot turns out as bad as possible.
// Run against the sort kernel itself, it yields the input that would drive
// the kernel's quicksort quadratic.
struct Adversary {
  using Key = int;
  std::vector<int> ptr, val;
  int gas, nsolid = 0, candidate = 0;
  long long comparisons = 0;

  explicit Adversary(int n) : ptr(n), val(n, n - 1), gas(n - 1) {
    for (int i = 0; i < n; ++i) ptr[i] = i;
  }
  int Load(kernels::Index i) const { return ptr[i]; }
  bool Before(int x, int y) {
    ++comparisons;
    if (val[x] == gas && val[y] == gas) val[x == candidate ? x : y] = nsolid++;
    if (val[x] == gas)
      candidate = x;
    else if (val[y] == gas)
      candidate = y;
    return val[x] < val[y];
  }
  void Swap(kernels::Index i, kernels::Index j) { std::swap(ptr[i], ptr[j]); }
};

struct CountingDoubles {
  using Key = double;
  double* x;
  long long comparisons = 0;
  double Load(kernels::Index i) const { return x[i]; }
  bool Before(double a, double b) {
    ++comparisons;
    return a < b;
  }
  void Swap(kernels::Index i, kernels::Index j) { std::swap(x[i], x[j]); }
};

TEST(VecSort, AdversarialInputStaysNLogN) {
  const int n = 1 << 16;
  const double nlog2n = double(n) * 16;
  Adversary adv(n);
  kernels::Sort(adv, n);
  // Quadratic would be about n^2/4 = 1e9 comparisons.
  EXPECT_LT(adv.comparisons, 8 * nlog2n);

  // The input it found, sorted by the kernel and by the vector.
  std::vector<double> input(adv.val.begin(), adv.val.end());
  std::vector<double> copy = input;
  CountingDoubles counted{copy.data()};
  kernels::Sort(counted, n);
  EXPECT_LT(counted.comparisons, 8 * nlog2n);
  EXPECT_TRUE(std::is_sorted(copy.begin(), copy.end()));
  R v(input);
  v.SortAscend();
  EXPECT_TRUE(std::is_sorted(v.Values().begin(), v.Values().end()));
  v.SetIt(false, input);
  v.SortDescend();
  EXPECT_TRUE(std::is_sorted(v.Values().rbegin(), v.Values().rend()));
}

TEST(VecSort, SelectPlacesTheElementOfEachRank) {
  // std::sort gives the reference order; after Select(k) the element at k is
  // the k-th smallest, none before it is larger and none after it smaller.
  std::mt19937_64 gen(11);
  for (int n : {1, 2, 23, 24, 25, 129, 1000, 4099, 100000}) {
    for (int pattern = 0; pattern < 5; ++pattern) {
      std::vector<double> x(n);
      for (int i = 0; i < n; ++i) {
        switch (pattern) {
          case 0:
            x[i] = static_cast<double>(gen() >> 11);
            break;  // distinct
          case 1:
            x[i] = static_cast<double>(gen() % 3);
            break;  // ties
          case 2:
            x[i] = i;
            break;  // sorted
          case 3:
            x[i] = n - i;
            break;  // reversed
          default:
            x[i] = i < n / 2 ? i : n - i;  // organ pipe
        }
      }
      std::vector<double> sorted = x;
      std::sort(sorted.begin(), sorted.end());
      for (int k : {0, 1, n / 4, n / 2, n - 2, n - 1}) {
        if (k < 0 || k >= n) continue;
        std::vector<double> y = x;
        kernels::AscendingDoubles seq{y.data()};
        kernels::Select(seq, n, k);
        ASSERT_EQ(y[k], sorted[k]) << n << " " << pattern << " " << k;
        for (int i = 0; i < k; ++i) ASSERT_LE(y[i], y[k]) << n << " " << pattern << " " << k;
        for (int i = k + 1; i < n; ++i) ASSERT_GE(y[i], y[k]) << n << " " << pattern << " " << k;
        std::sort(y.begin(), y.end());
        ASSERT_EQ(y, sorted) << n << " " << pattern << " " << k;
      }
    }
  }
}

TEST(VecSort, AdversarialSelectStaysNLogN) {
  const int n = 1 << 16;
  Adversary adv(n);
  kernels::Select(adv, n, n / 2);
  EXPECT_LT(adv.comparisons, 8 * double(n) * 16);
}

TEST(VecSort, StructuredPatterns) {
  const int n = 200000;
  std::vector<std::vector<double>> patterns(5, std::vector<double>(n));
  for (int i = 0; i < n; ++i) {
    patterns[0][i] = i;                      // sorted
    patterns[1][i] = n - i;                  // reversed
    patterns[2][i] = i < n / 2 ? i : n - i;  // organ pipe
    patterns[3][i] = i % 97;                 // sawtooth
    patterns[4][i] = (i * 7919LL) % 3;       // three values
  }
  for (const auto& p : patterns) {
    std::vector<double> copy = p;
    CountingDoubles counted{copy.data()};
    kernels::Sort(counted, n);
    EXPECT_TRUE(std::is_sorted(copy.begin(), copy.end()));
    EXPECT_LT(counted.comparisons, 8 * double(n) * 18);
  }
}

}  // namespace
}  // namespace orb
