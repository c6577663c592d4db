// The quicksort kernel behind every sort of the vector class, written once
// over an access policy so that real and complex data, with and without a
// companion index array, ascending and descending, share one algorithm.
//
// A policy A provides:
//   using Key = ...;                         the value a comparison reads
//   Key Load(Index i) const;                 a copy of element i's key
//   bool Before(const Key& a, const Key& b) const;   a strictly before b
//   void Swap(Index i, Index j);             exchanges elements i and j (and
//                                            whatever travels with them)
// and may provide, for insertion by shifting instead of by swaps:
//   Item Take(Index i) const;                element i with what travels with it
//   Key KeyOf(const Item& e) const;          its key
//   void Move(Index from, Index to);         element from into place to
//   void Put(Index i, const Item& e);        e into place i
// Before must be a strict weak order on the elements sorted (NaN is taken
// out beforehand by the callers).
//
// Data already in order or in strictly reverse order are recognised by one
// scan and finished in linear time. Otherwise quicksort about the median of
// the first, middle and last key, or on longer ranges Tukey's ninther
// (copied before partitioning). Partitioning is Hoare's: elements before the pivot
// go left, elements after it right, and elements equal to it stop both
// scans, so runs of equal values split evenly. The scans run block-wise
// (Edelkamp and Weiss 2016, BlockQuicksort): the misplaced elements of a
// block of 64 on each side are found without branches and then swapped in
// pairs, so that the comparisons cost no mispredicted branches; the last
// 128 elements, any partition that left one side empty, and ranges of up
// to 128 elements are partitioned by the classic scans. The smaller part is
// sorted by recursion and the larger one by iteration, so the stack holds at
// most log2(n) frames; when the partitions stay unbalanced for 2·log2(n)
// levels the range is finished by heapsort (Musser 1997, introsort), so no
// input takes more than O(n log n). Short ranges end with insertion sort,
// which shifts the elements where the policy allows it, and which needs no
// bounds test where the range has a left neighbour: partitioning left
// nothing there that is after any element of the range.
#pragma once

#include <algorithm>
#include <cstddef>
#include <utility>

namespace orb::kernels {

using Index = std::ptrdiff_t;

// The pieces of the algorithm; Sort below is the entry.
namespace quicksort {

inline constexpr Index kInsertionLimit = 24;
inline constexpr int kBlock = 64;
inline constexpr Index kNintherLimit = 128;

template <class A>
concept Shifting = requires(A& a, const A& c, Index i) {
  a.Put(i, c.Take(i));
  a.Move(i, i);
  c.KeyOf(c.Take(i));
};

// Insertion sort of [lo, hi]. Unguarded, the scans stop at the element
// before lo, which must not be after any element of the range (so lo > 0):
// one comparison per step instead of a comparison and a bounds test.
template <bool Guarded, class A>
void InsertionSort(A& a, Index lo, Index hi) {
  if constexpr (Shifting<A>) {
    // One store per place moved instead of a swap's two loads and stores.
    for (Index i = lo + 1; i <= hi; ++i) {
      const auto e = a.Take(i);
      const auto key = a.KeyOf(e);
      if (!a.Before(key, a.Load(i - 1))) continue;
      Index j = i;
      do {
        a.Move(j - 1, j);
        --j;
      } while ((!Guarded || j > lo) && a.Before(key, a.Load(j - 1)));
      a.Put(j, e);
    }
  } else {
    for (Index i = lo + 1; i <= hi; ++i) {
      for (Index j = i; (!Guarded || j > lo) && a.Before(a.Load(j), a.Load(j - 1)); --j)
        a.Swap(j, j - 1);
    }
  }
}

template <class A>
void SiftDown(A& a, Index lo, Index root, Index count) {
  for (;;) {
    Index child = 2 * root + 1;
    if (child >= count) return;
    if (child + 1 < count && a.Before(a.Load(lo + child), a.Load(lo + child + 1))) ++child;
    if (!a.Before(a.Load(lo + root), a.Load(lo + child))) return;
    a.Swap(lo + root, lo + child);
    root = child;
  }
}

template <class A>
void HeapSort(A& a, Index lo, Index hi) {
  const Index count = hi - lo + 1;
  for (Index root = count / 2 - 1; root >= 0; --root) SiftDown(a, lo, root, count);
  for (Index end = count - 1; end > 0; --end) {
    a.Swap(lo, lo + end);
    SiftDown(a, lo, 0, end);
  }
}

// The median of the keys x, y and z.
template <class A, class K>
K Median(A& a, K x, K y, K z) {
  if (a.Before(y, x)) std::swap(x, y);
  if (a.Before(z, y)) {
    y = z;
    if (a.Before(y, x)) y = x;
  }
  return y;
}

// The pivot for [lo, hi] (a copy of one of its keys): the median of the
// first, middle and last key, and above kNintherLimit elements Tukey's
// ninther, the median of the medians of three evenly spaced triples
// (Bentley and McIlroy 1993, "Engineering a sort function"). The spread
// samples keep organ pipes, saw teeth and nearly sorted data from yielding
// one poor pivot after another.
template <class A>
auto Pivot(A& a, Index lo, Index hi) {
  const Index mid = lo + (hi - lo) / 2;
  if (hi - lo < kNintherLimit) return Median(a, a.Load(lo), a.Load(mid), a.Load(hi));
  const Index e = (hi - lo) / 8;
  return Median(a, Median(a, a.Load(lo), a.Load(lo + e), a.Load(lo + 2 * e)),
                Median(a, a.Load(mid - e), a.Load(mid), a.Load(mid + e)),
                Median(a, a.Load(hi - 2 * e), a.Load(hi - e), a.Load(hi)));
}

// Hoare's partition of [lo, hi] about p, which one of its elements holds:
// afterwards [lo, j] holds no element after p, [i, hi] none before it, and
// lo < i, j < hi (the element holding p stops both scans in the first round).
template <class A, class K>
void HoarePartition(A& a, Index lo, Index hi, const K& p, Index& i, Index& j) {
  i = lo;
  j = hi;
  do {
    while (a.Before(a.Load(i), p)) ++i;
    while (a.Before(p, a.Load(j))) --j;
    if (i <= j) {
      a.Swap(i, j);
      ++i;
      --j;
    }
  } while (i <= j);
}

// The same partition with block-wise scans; returns the split s: [lo, s - 1]
// holds no element after p and [s, hi] none before it (either may be empty).
template <class A, class K>
Index BlockPartition(A& a, Index lo, Index hi, const K& p) {
  unsigned char offL[kBlock], offR[kBlock];
  int numL = 0, numR = 0, startL = 0, startR = 0;
  // Left of l nothing is after p, right of r nothing is before it.
  Index l = lo, r = hi;
  while (r - l + 1 > 2 * kBlock) {
    if (numL == 0) {
      startL = 0;
      for (int k = 0; k < kBlock; ++k) {
        offL[numL] = static_cast<unsigned char>(k);
        numL += !a.Before(a.Load(l + k), p);
      }
    }
    if (numR == 0) {
      startR = 0;
      for (int k = 0; k < kBlock; ++k) {
        offR[numR] = static_cast<unsigned char>(k);
        numR += !a.Before(p, a.Load(r - k));
      }
    }
    const int num = std::min(numL, numR);
    for (int k = 0; k < num; ++k) a.Swap(l + offL[startL + k], r - offR[startR + k]);
    numL -= num;
    numR -= num;
    startL += num;
    startR += num;
    if (numL == 0) l += kBlock;
    if (numR == 0) r -= kBlock;
  }
  // The rest, [l, r] (at most two blocks, one perhaps half done), by guarded
  // scans.
  Index i = l, j = r;
  for (;;) {
    while (i <= j && a.Before(a.Load(i), p)) ++i;
    while (i <= j && a.Before(p, a.Load(j))) --j;
    if (i >= j) break;
    a.Swap(i, j);
    ++i;
    --j;
  }
  return i;
}

// Partitions [lo, hi] about p (one of its keys): afterwards [lo, j] holds no
// element after p and [i, hi] none before it, j < i.
template <class A, class K>
void Partition(A& a, Index lo, Index hi, const K& p, Index& i, Index& j) {
  if (hi - lo + 1 > 2 * kBlock) {
    i = BlockPartition(a, lo, hi, p);
    j = i - 1;
    if (i <= lo || i > hi) HoarePartition(a, lo, hi, p, i, j);
  } else {
    // Short ranges: the blocks would not fill, and the unguarded scans cost
    // fewer comparisons than BlockPartition's guarded rest.
    HoarePartition(a, lo, hi, p, i, j);
  }
}

// Insertion sort of a short range [lo, hi] left by partitioning.
template <class A>
void FinishShort(A& a, Index lo, Index hi) {
  if (lo >= hi) return;
  // Everything before lo (if anything) is at or before every element of the
  // range: the element before it bounds the scans.
  if (lo > 0)
    InsertionSort<false>(a, lo, hi);
  else
    InsertionSort<true>(a, lo, hi);
}

// Sorts the closed range [lo, hi]; depth is the number of partitioning levels
// left before heapsort takes over.
template <class A>
void QuickSort(A& a, Index lo, Index hi, int depth) {
  while (hi - lo >= kInsertionLimit) {
    if (depth-- <= 0) {
      HeapSort(a, lo, hi);
      return;
    }
    Index i, j;
    Partition(a, lo, hi, Pivot(a, lo, hi), i, j);
    if (j - lo < hi - i) {
      if (lo < j) QuickSort(a, lo, j, depth);
      lo = i;
    } else {
      if (i < hi) QuickSort(a, i, hi, depth);
      hi = j;
    }
  }
  FinishShort(a, lo, hi);
}

inline int DepthLimit(Index n) {
  int log2 = 0;
  for (Index m = n; m > 1; m >>= 1) ++log2;
  return 2 * log2;
}

}  // namespace quicksort

// Sorts the n elements [0, n).
template <class A>
void Sort(A& a, Index n) {
  if (n < 2) return;
  // Data already in order, or in strictly reverse order, are found by one
  // scan that on other data stops within the first few elements.
  Index k = 1;
  if (a.Before(a.Load(1), a.Load(0))) {
    while (k < n && a.Before(a.Load(k), a.Load(k - 1))) ++k;
    if (k == n) {
      for (Index i = 0, j = n - 1; i < j; ++i, --j) a.Swap(i, j);
      return;
    }
  } else {
    while (k < n && !a.Before(a.Load(k), a.Load(k - 1))) ++k;
    if (k == n) return;
  }
  quicksort::QuickSort(a, 0, n - 1, quicksort::DepthLimit(n));
}

// Puts the element of rank k (from 0) of the n elements [0, n) at k, none
// after it before k and none before it after k (Hoare's FIND, 1961, on the
// partitioning above: only the part holding k is partitioned further).
// Ranges that stay unbalanced for 2·log2(n) levels are finished by heapsort,
// so no input takes more than O(n log n); on average the time is linear.
template <class A>
void Select(A& a, Index n, Index k) {
  if (k < 0 || k >= n) return;
  Index lo = 0, hi = n - 1;
  int depth = quicksort::DepthLimit(n);
  while (hi - lo >= quicksort::kInsertionLimit) {
    if (depth-- <= 0) {
      quicksort::HeapSort(a, lo, hi);
      return;
    }
    Index i, j;
    quicksort::Partition(a, lo, hi, quicksort::Pivot(a, lo, hi), i, j);
    if (k <= j) {
      hi = j;
    } else if (k >= i) {
      lo = i;
    } else {
      return;  // k holds an element equal to the pivot
    }
  }
  quicksort::FinishShort(a, lo, hi);
}

// Plain doubles in ascending order (NaN taken out beforehand).
struct AscendingDoubles {
  using Key = double;
  double* x;
  double Load(Index i) const { return x[i]; }
  bool Before(double a, double b) const { return a < b; }
  void Swap(Index i, Index j) { std::swap(x[i], x[j]); }
  double Take(Index i) const { return x[i]; }
  double KeyOf(double e) const { return e; }
  void Move(Index from, Index to) { x[to] = x[from]; }
  void Put(Index i, double e) { x[i] = e; }
};

}  // namespace orb::kernels
