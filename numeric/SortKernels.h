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
// Before must be a strict weak order on the elements sorted (NaN is taken
// out beforehand by the callers).
//
// Quicksort with Hoare's partition about the middle element (copied before
// partitioning; the scans stop on elements equal to it, so runs of equal
// values split evenly). The smaller part is sorted by recursion and the larger
// one by iteration, so the stack holds at most log2(n) frames; when the
// partitions stay unbalanced for 2·log2(n) levels the range is finished by
// heapsort (Musser 1997, introsort), so no input takes more than O(n log n).
// Short ranges end with insertion sort.
#pragma once

#include <cstddef>

namespace orb::sortk {

using Index = std::ptrdiff_t;

inline constexpr Index kInsertionLimit = 16;

template <class A>
void InsertionSort(A& a, Index lo, Index hi) {
  for (Index i = lo + 1; i <= hi; ++i) {
    for (Index j = i; j > lo && a.Before(a.Load(j), a.Load(j - 1)); --j) a.Swap(j, j - 1);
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

// Sorts the closed range [lo, hi]; depth is the number of partitioning levels
// left before heapsort takes over.
template <class A>
void QuickSort(A& a, Index lo, Index hi, int depth) {
  while (hi - lo >= kInsertionLimit) {
    if (depth-- <= 0) {
      HeapSort(a, lo, hi);
      return;
    }
    const auto pivot = a.Load(lo + (hi - lo) / 2);
    Index i = lo, j = hi;
    do {
      while (a.Before(a.Load(i), pivot)) ++i;
      while (a.Before(pivot, a.Load(j))) --j;
      if (i <= j) {
        a.Swap(i, j);
        ++i;
        --j;
      }
    } while (i <= j);
    // Now [lo, j] holds no element after the pivot and [i, hi] none before it.
    if (j - lo < hi - i) {
      if (lo < j) QuickSort(a, lo, j, depth);
      lo = i;
    } else {
      if (i < hi) QuickSort(a, i, hi, depth);
      hi = j;
    }
  }
  if (lo < hi) InsertionSort(a, lo, hi);
}

// Sorts the n elements [0, n).
template <class A>
void Sort(A& a, Index n) {
  if (n < 2) return;
  int log2 = 0;
  for (Index m = n; m > 1; m >>= 1) ++log2;
  QuickSort(a, 0, n - 1, 2 * log2);
}

}  // namespace orb::sortk
