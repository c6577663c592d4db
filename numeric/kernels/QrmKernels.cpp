// Cache-blocked transposition. A transpose reads rows and writes columns, so
// one of the two walks memory with a large stride; with power-of-two strides
// every line of such a walk maps to the same cache set. Micro-tiles of one
// cache line per row (8 doubles, 4 complex) touch only as many lines per
// stride as the cache has ways, and the outer tiles keep the lines of a band
// of rows resident while the band is consumed.
#include "numeric/kernels/QrmKernels.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

#include "numeric/detail/WorkerBandsInternal.h"
#include "numeric/kernels/LanesInternal.h"

namespace orb::kernels {

namespace {

template <bool Conj>
inline double Op(double x) {
  return x;
}
template <bool Conj>
inline TCplx Op(TCplx z) {
  if constexpr (Conj) {
    return {z.re, -z.im};
  } else {
    return z;
  }
}

template <class T>
constexpr Index kMicro = 64 / sizeof(T);  // elements per cache line
template <class T>
constexpr Index kOuter = 2048 / sizeof(T);

// Two doubles, one SSE2 register: every x86-64 build has it, so one body
// serves every instruction set (wider vectors gained nothing measured).
using TPair = lanes::V2;

inline TPair LoadPair(const double* p) {
  TPair v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
inline void StorePair(double* p, TPair v) { std::memcpy(p, &v, sizeof v); }

// An 8 x 8 tile of doubles by 2 x 2 transposes in registers: 32 loads and
// 32 stores of pairs where the element loop needs 64 of each. The two
// destination lines of a pair of columns are written whole before the next.
inline void RegisterTile(const double* s, Index lds, double* d, Index ldd) {
  for (Index b = 0; b < 8; b += 2) {
    double* d0 = d + b * ldd;
    double* d1 = d0 + ldd;
    for (Index a = 0; a < 8; a += 2) {
      const TPair r0 = LoadPair(s + a * lds + b), r1 = LoadPair(s + (a + 1) * lds + b);
      StorePair(d0 + a, __builtin_shufflevector(r0, r1, 0, 2));
      StorePair(d1 + a, __builtin_shufflevector(r0, r1, 1, 3));
    }
  }
}

// Register tiles pay only where the pairs lie within cache lines (even
// strides, 16-byte aligned blocks) and the destination rows do not all share
// their low address bits, as they do at a destination stride of a multiple
// of 2 KB. Measured against the element loop: 1.5 - 3 x slower at
// destination strides of 256 .. 4096 elements, 10 % slower at odd strides,
// 1.3 - 1.7 x faster at the other even ones.
bool RegisterTilesPay(const double* src, Index lds, const double* dst, Index ldd) {
  const auto a = reinterpret_cast<std::uintptr_t>(src) | reinterpret_cast<std::uintptr_t>(dst);
  return lds % 2 == 0 && ldd % 2 == 0 && ldd % 256 != 0 && a % 16 == 0;
}

template <bool Conj, class T, bool Registers = false>
void TransposeT(const T* src, Index lds, T* dst, Index ldd, Index rows, Index cols) {
  constexpr Index M = kMicro<T>, B = kOuter<T>;
  for (Index ii = 0; ii < rows; ii += B) {
    const Index ie = std::min(ii + B, rows);
    for (Index jj = 0; jj < cols; jj += B) {
      const Index je = std::min(jj + B, cols);
      for (Index i0 = ii; i0 < ie; i0 += M) {
        for (Index j0 = jj; j0 < je; j0 += M) {
          if constexpr (Registers) {
            static_assert(M == 8);
            if (i0 + M <= ie && j0 + M <= je) {
              RegisterTile(src + i0 * lds + j0, lds, dst + j0 * ldd + i0, ldd);
              continue;
            }
          }
          if (i0 + M <= ie && j0 + M <= je) {
            // Fixed trip counts: the compiler unrolls the micro-tile.
            for (Index j = 0; j < M; ++j) {
              T* d = dst + (j0 + j) * ldd + i0;
              const T* s = src + i0 * lds + j0 + j;
              for (Index i = 0; i < M; ++i) d[i] = Op<Conj>(s[i * lds]);
            }
          } else {
            const Index iE = std::min(i0 + M, ie), jE = std::min(j0 + M, je);
            for (Index j = j0; j < jE; ++j)
              for (Index i = i0; i < iE; ++i) dst[j * ldd + i] = Op<Conj>(src[i * lds + j]);
          }
        }
      }
    }
  }
}

// Swaps tile (i0, j0) with the transpose of tile (j0, i0), both h x w / w x h,
// for i0 != j0 (the tiles do not overlap).
template <bool Conj, class T>
inline void SwapTiles(T* a, Index n, Index i0, Index j0, Index h, Index w) {
  for (Index i = 0; i < h; ++i) {
    T* p = a + (i0 + i) * n + j0;
    T* q = a + j0 * n + i0 + i;
    for (Index j = 0; j < w; ++j) {
      const T x = p[j];
      p[j] = Op<Conj>(q[j * n]);
      q[j * n] = Op<Conj>(x);
    }
  }
}

template <bool Conj, class T>
void TransposeSquareT(T* a, Index n) {
  constexpr Index M = kMicro<T>, B = kOuter<T>;
  for (Index ii = 0; ii < n; ii += B) {
    const Index ie = std::min(ii + B, n);
    for (Index jj = ii; jj < n; jj += B) {
      const Index je = std::min(jj + B, n);
      for (Index i0 = ii; i0 < ie; i0 += M) {
        const Index h = std::min(M, ie - i0);
        for (Index j0 = jj == ii ? i0 : jj; j0 < je; j0 += M) {
          const Index w = std::min(M, je - j0);
          if (j0 != i0) {
            SwapTiles<Conj>(a, n, i0, j0, h, w);
            continue;
          }
          // A diagonal tile: swap across its diagonal, then the diagonal.
          for (Index i = 0; i < h; ++i) {
            T* row = a + (i0 + i) * n + i0;
            for (Index j = i + 1; j < w; ++j) {
              T& x = row[j];
              T& y = a[(i0 + j) * n + i0 + i];
              const T t = x;
              x = Op<Conj>(y);
              y = Op<Conj>(t);
            }
            row[i] = Op<Conj>(row[i]);
          }
        }
      }
    }
  }
}

}  // namespace

void Transpose(const double* src, Index lds, double* dst, Index ldd, Index rows, Index cols) {
  RegisterTilesPay(src, lds, dst, ldd)
      ? TransposeT<false, double, true>(src, lds, dst, ldd, rows, cols)
      : TransposeT<false>(src, lds, dst, ldd, rows, cols);
}

void Transpose(const TCplx* src, Index lds, TCplx* dst, Index ldd, Index rows, Index cols,
               bool conj) {
  conj ? TransposeT<true>(src, lds, dst, ldd, rows, cols)
       : TransposeT<false>(src, lds, dst, ldd, rows, cols);
}

namespace {

// A transpose cut into bands of its longer side, four per thread, so that
// a thread that starts late finds fewer left rather than holding up the
// others. A band is a whole number of micro-tiles: no two threads write into
// one cache line of the destination except at a misaligned edge. Below
// kGrain elements per thread waking a worker costs more than it saves.
template <class T>
struct TBands {
  const T* Src;
  Index Lds;
  T* Dst;
  Index Ldd, Rows, Cols, Step;
  bool ByRows, Conj;

  void Whole() const {
    if constexpr (std::is_same_v<T, double>) {
      Transpose(Src, Lds, Dst, Ldd, Rows, Cols);
    } else {
      Transpose(Src, Lds, Dst, Ldd, Rows, Cols, Conj);
    }
  }

  static void Run(void* Context, int b) {
    const auto& j = *static_cast<const TBands*>(Context);
    const Index b0 = Index(b) * j.Step;
    const Index r0 = j.ByRows ? b0 : 0, c0 = j.ByRows ? 0 : b0;
    const Index r1 = j.ByRows ? std::min(b0 + j.Step, j.Rows) : j.Rows;
    const Index c1 = j.ByRows ? j.Cols : std::min(b0 + j.Step, j.Cols);
    TBands{j.Src + r0 * j.Lds + c0,
           j.Lds,
           j.Dst + c0 * j.Ldd + r0,
           j.Ldd,
           r1 - r0,
           c1 - c0,
           0,
           j.ByRows,
           j.Conj}
        .Whole();
  }
};

template <class T>
void InBands(int Threads, const T* src, Index lds, T* dst, Index ldd, Index rows, Index cols,
             bool conj) {
  constexpr Index kGrain = Index(1) << 16;
  const bool byRows = rows >= cols;
  const Index n = byRows ? rows : cols;
  const Index t = std::min<Index>({Index(Threads), rows * cols / kGrain, n / kMicro<T>});
  if (t <= 1) {
    TBands<T>{src, lds, dst, ldd, rows, cols, n, byRows, conj}.Whole();
    return;
  }
  const Index parts = std::min<Index>(4 * t, n / kMicro<T>);
  const Index step = ((n + parts - 1) / parts + kMicro<T> - 1) / kMicro<T> * kMicro<T>;
  TBands<T> job{src, lds, dst, ldd, rows, cols, step, byRows, conj};
  detail::RunBands(int(t), int((n + step - 1) / step), &TBands<T>::Run, &job);
}

}  // namespace

void Transpose(int Threads, const double* src, Index lds, double* dst, Index ldd, Index rows,
               Index cols) {
  InBands(Threads, src, lds, dst, ldd, rows, cols, false);
}

void Transpose(int Threads, const TCplx* src, Index lds, TCplx* dst, Index ldd, Index rows,
               Index cols, bool conj) {
  InBands(Threads, src, lds, dst, ldd, rows, cols, conj);
}

void TransposeSquare(double* a, Index n) { TransposeSquareT<false>(a, n); }

void TransposeSquare(TCplx* a, Index n, bool conj) {
  conj ? TransposeSquareT<true>(a, n) : TransposeSquareT<false>(a, n);
}

// Branch-free TwoSum (Knuth, TAOCP vol. 2, 4.2.2): e is exactly the rounding
// error of s + x, so the loop vectorises and needs no ordering of |s| and |x|.
void AccumulateColumns(const double* x, double* s, double* c, Index n) {
  for (Index j = 0; j < n; ++j) {
    const double t = s[j] + x[j];
    const double z = t - s[j];
    c[j] += (s[j] - (t - z)) + (x[j] - z);
    s[j] = t;
  }
}

// An infinity or NaN in s makes c NaN; the plain sum then holds the answer.
void FinishColumns(double* s, const double* c, Index n) {
  for (Index j = 0; j < n; ++j) s[j] = std::isfinite(s[j]) ? s[j] + c[j] : s[j];
}

}  // namespace orb::kernels
