// The transposition kernels on raw storage with leading dimensions of their
// own. Reference: the definition dst(j, i) = src(i, j) (numpy a.T,
// a.conj().T); a transpose only moves values, so the bits must be equal,
// and nothing beyond the block may be written.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <thread>
#include <type_traits>
#include <vector>

#include "numeric/kernels/QrmKernels.h"

namespace orb {
namespace {

using kernels::Index;

std::uint64_t Bits(double x) {
  std::uint64_t b;
  std::memcpy(&b, &x, sizeof b);
  return b;
}

// Values whose bits a careless move would change: signed zeros,
// subnormals, infinities, NaNs with payloads, beside distinct numbers.
double Special(Index k) {
  switch (k % 11) {
    case 0:
      return -0.0;
    case 1:
      return std::numeric_limits<double>::denorm_min() * double(k + 1);
    case 2:
      return -std::numeric_limits<double>::infinity();
    case 3: {
      const std::uint64_t b = 0x7FF0000000000000u | std::uint64_t(k + 1);  // NaN, payload k + 1
      double x;
      std::memcpy(&x, &b, sizeof x);
      return x;
    }
    default:
      return double(k) + 0.25;
  }
}

constexpr double kUntouched = 12345.5;

struct TShape {
  Index Rows, Cols, Lds, Ldd, Offset;  // Offset: elements the blocks start past an aligned one
};

// Rows and columns around the 8 x 8 tiles and 256-element blocks; strides
// even and odd, equal to the width and larger, and multiples of 256 (which
// the kernel transposes element by element); blocks at odd offsets.
const TShape kShapes[] = {
    {1, 1, 1, 1, 0},         {1, 37, 37, 1, 0},       {37, 1, 1, 37, 0},
    {1, 600, 601, 3, 1},     {600, 1, 2, 600, 0},     {7, 13, 13, 7, 0},
    {7, 13, 16, 9, 0},       {8, 8, 8, 8, 0},         {16, 24, 24, 16, 1},
    {513, 257, 257, 513, 0}, {513, 257, 260, 516, 0}, {500, 500, 500, 500, 0},
    {500, 500, 502, 504, 0}, {200, 260, 512, 256, 0}, {200, 260, 512, 302, 0},
    {264, 270, 270, 512, 0}, {40, 48, 48, 40, 1},
};

// Blocks large enough to be cut into bands for several threads, along the
// rows and along the columns, with bands that do not end on a tile.
const TShape kLargeShapes[] = {
    {10000, 50, 50, 10000, 0},
    {50, 10000, 10000, 50, 0},
    {50, 3001, 3003, 53, 1},
    {603, 501, 501, 603, 1},
};

template <class T, class Make, class Same, std::size_t N = std::size(kShapes)>
void CheckShapes(bool conj, Make make, Same same, int threads = 0,
                 const TShape (&shapes)[N] = kShapes) {
  for (const TShape& s : shapes) {
    ASSERT_TRUE(s.Lds >= s.Cols && s.Ldd >= s.Rows);
    std::vector<T> src(std::size_t(s.Offset + s.Rows * s.Lds));
    std::vector<T> dst(std::size_t(s.Offset + s.Cols * s.Ldd));
    for (std::size_t k = 0; k < src.size(); ++k) src[k] = make(Index(k));
    for (T& x : dst) x = make(-1);
    const T* a = src.data() + s.Offset;
    T* t = dst.data() + s.Offset;
    if constexpr (std::is_same_v<T, double>) {
      threads ? kernels::Transpose(threads, a, s.Lds, t, s.Ldd, s.Rows, s.Cols)
              : kernels::Transpose(a, s.Lds, t, s.Ldd, s.Rows, s.Cols);
    } else {
      threads ? kernels::Transpose(threads, a, s.Lds, t, s.Ldd, s.Rows, s.Cols, conj)
              : kernels::Transpose(a, s.Lds, t, s.Ldd, s.Rows, s.Cols, conj);
    }
    Index wrong = 0, overwritten = 0;
    for (Index j = 0; j < s.Cols; ++j) {
      for (Index i = 0; i < s.Ldd; ++i) {
        const T& y = t[j * s.Ldd + i];
        if (i < s.Rows) {
          wrong += !same(y, a[i * s.Lds + j], conj);
        } else {
          overwritten += !same(y, make(-1), false);
        }
      }
    }
    for (Index k = 0; k < s.Offset; ++k) overwritten += !same(dst[std::size_t(k)], make(-1), false);
    EXPECT_EQ(wrong, 0) << "threads " << threads << ", " << s.Rows << " x " << s.Cols << ", lds "
                        << s.Lds << ", ldd " << s.Ldd << ", offset " << s.Offset << ", conj "
                        << conj;
    EXPECT_EQ(overwritten, 0) << s.Rows << " x " << s.Cols << ", lds " << s.Lds << ", ldd "
                              << s.Ldd;
  }
}

TEST(QrmKernels, TransposeMovesEveryBitOfRealBlocks) {
  CheckShapes<double>(
      false, [](Index k) { return k < 0 ? kUntouched : Special(k); },
      [](double y, double x, bool) { return Bits(y) == Bits(x); });
}

TEST(QrmKernels, TransposeAndConjugateComplexBlocks) {
  const auto make = [](Index k) {
    return k < 0 ? TCplx{kUntouched, kUntouched} : TCplx{Special(k), Special(k + 5)};
  };
  // Conjugation flips the sign bit of the imaginary part and nothing else
  // (NaN payloads and signed zeros included).
  const auto same = [](TCplx y, TCplx x, bool conj) {
    return Bits(y.re) == Bits(x.re) && Bits(y.im) == (Bits(x.im) ^ (conj ? 1ull << 63 : 0ull));
  };
  for (const bool conj : {false, true}) CheckShapes<TCplx>(conj, make, same);
}

double RealOf(Index k) { return k < 0 ? kUntouched : Special(k); }
bool SameBits(double y, double x, bool) { return Bits(y) == Bits(x); }
TCplx ComplexOf(Index k) {
  return k < 0 ? TCplx{kUntouched, kUntouched} : TCplx{Special(k), Special(k + 5)};
}
bool SameConjugated(TCplx y, TCplx x, bool conj) {
  return Bits(y.re) == Bits(x.re) && Bits(y.im) == (Bits(x.im) ^ (conj ? 1ull << 63 : 0ull));
}

// Cut into bands for up to 3 and 8 threads (or fewer where the block is
// small): the same bits as the definition, nothing beyond the block.
TEST(QrmKernels, TransposeOnSeveralThreads) {
  CheckShapes<double>(false, RealOf, SameBits, 8);
  for (const int threads : {3, 8}) {
    CheckShapes<double>(false, RealOf, SameBits, threads, kLargeShapes);
    for (const bool conj : {false, true})
      CheckShapes<TCplx>(conj, ComplexOf, SameConjugated, threads, kLargeShapes);
  }
}

// Callers on several threads at once: one has the workers, the others run
// their bands alone; every result complete.
TEST(QrmKernels, TransposeOnSeveralThreadsFromSeveralCallers) {
  std::vector<std::thread> callers;
  for (int c = 0; c < 4; ++c)
    callers.emplace_back([] {
      for (int r = 0; r < 3; ++r) CheckShapes<double>(false, RealOf, SameBits, 8, kLargeShapes);
    });
  for (std::thread& t : callers) t.join();
}

}  // namespace
}  // namespace orb
