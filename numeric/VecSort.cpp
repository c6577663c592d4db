// Sorting of TVec: real vectors by value, complex vectors in the order of
// CLess (squared magnitude, ties by the argument in (-pi, pi]), with or
// without a companion index vector, on the one kernel of SortKernels.h.
//
// NaN has no place in either order (every comparison with it is false, which
// breaks the strict weak order a quicksort relies on), so elements with a NaN
// are first moved to the end of an ascending and to the start of a descending
// sort, as if NaN were larger than every number; the rest is then sorted with
// plain comparisons.
#include <cstdint>
#include <utility>

#include "numeric/Orbanum.h"
#include "numeric/detail/VecChecks.h"
#include "numeric/kernels/SortKernels.h"

namespace orb {

namespace {

using kernels::Index;

template <bool Descending, bool Indexed>
struct RealSeq {
  using Key = double;
  double* x;
  double* idx;
  double Load(Index i) const { return x[i]; }
  bool Before(double a, double b) const { return Descending ? a > b : a < b; }
  void Swap(Index i, Index j) {
    std::swap(x[i], x[j]);
    if constexpr (Indexed) std::swap(idx[i], idx[j]);
  }
  struct Item {
    double v, at;
  };
  Item Take(Index i) const { return {x[i], Indexed ? idx[i] : 0.0}; }
  double KeyOf(const Item& e) const { return e.v; }
  void Move(Index from, Index to) {
    x[to] = x[from];
    if constexpr (Indexed) idx[to] = idx[from];
  }
  void Put(Index i, const Item& e) {
    x[i] = e.v;
    if constexpr (Indexed) idx[i] = e.at;
  }
  bool HasNaN(Index i) const { return IsNan(x[i]); }
  RealSeq Offset(Index k) const { return {x + k, Indexed ? idx + k : nullptr}; }
};

// A complex element with its squared magnitude rounded as CLess rounds it:
// keys that differ decide as CLess would, equal keys leave it to CLess.
struct CKey {
  TCplx z;
  double key;
};

template <bool Descending, bool Indexed>
struct CplxSeq {
  using Key = CKey;
  TCplx* z;
  double* key;
  double* idx;
  CKey Load(Index i) const { return {z[i], key[i]}; }
  bool Before(const CKey& a, const CKey& b) const {
    if (a.key != b.key) return Descending ? a.key > b.key : a.key < b.key;
    return Descending ? CGreater(a.z, b.z) : CLess(a.z, b.z);
  }
  void Swap(Index i, Index j) {
    std::swap(z[i], z[j]);
    std::swap(key[i], key[j]);
    if constexpr (Indexed) std::swap(idx[i], idx[j]);
  }
  struct Item {
    CKey k;
    double at;
  };
  Item Take(Index i) const { return {Load(i), Indexed ? idx[i] : 0.0}; }
  const CKey& KeyOf(const Item& e) const { return e.k; }
  void Move(Index from, Index to) {
    z[to] = z[from];
    key[to] = key[from];
    if constexpr (Indexed) idx[to] = idx[from];
  }
  void Put(Index i, const Item& e) {
    z[i] = e.k.z;
    key[i] = e.k.key;
    if constexpr (Indexed) idx[i] = e.at;
  }
  bool HasNaN(Index i) const { return IsNan(z[i].re) || IsNan(z[i].im); }
  CplxSeq Offset(Index k) const { return {z + k, key + k, Indexed ? idx + k : nullptr}; }
};

// Moves the elements with a NaN to the end (nanFirst: to the start), in
// their original order, and sorts the others.
template <class Seq>
void SortWithNaN(Seq a, Index n, bool nanFirst) {
  if (nanFirst) {
    Index w = 0;
    for (Index i = 0; i < n; ++i) {
      if (a.HasNaN(i)) {
        if (i != w) a.Swap(i, w);
        ++w;
      }
    }
    Seq rest = a.Offset(w);
    kernels::Sort(rest, n - w);
  } else {
    Index w = n;
    for (Index i = n - 1; i >= 0; --i) {
      if (a.HasNaN(i)) {
        if (i != --w) a.Swap(i, w);
      }
    }
    kernels::Sort(a, w);
  }
}

template <bool Descending, bool Indexed>
void SortRange(TVec& v, int Index, int Len, double* idx) {
  if (!v.Complex()) {
    SortWithNaN(RealSeq<Descending, Indexed>{v.Values().data() + Index, idx}, Len, Descending);
    return;
  }
  TCplx* z = v.CValues().data() + Index;
  TCached<TVec> keys;
  keys->Size(Len, false);
  double* key = keys->Values().data();
  for (int i = 0; i < Len; ++i) key[i] = static_cast<double>(detail::MagnitudeKey(z[i]));
  SortWithNaN(CplxSeq<Descending, Indexed>{z, key, idx}, Len, Descending);
}

}  // namespace

TVec& TVec::SortAscend() { return SortAscend(0, length_); }

TVec& TVec::SortDescend() { return SortDescend(0, length_); }

TVec& TVec::SortAscend(int Index, int Len) {
  if (Len <= 0 || Index < 0) return *this;
  if (std::int64_t(Index) + Len > length_) ERaise("Index+Len > Length");
  SortRange<false, false>(*this, Index, Len, nullptr);
  return *this;
}

TVec& TVec::SortDescend(int Index, int Len) {
  if (Len <= 0 || Index < 0) return *this;
  if (std::int64_t(Index) + Len > length_) ERaise("Index + Len > Length");
  SortRange<true, false>(*this, Index, Len, nullptr);
  return *this;
}

TVec& TVec::SortAscend(TVec& IndexVec) { return SortAscend(0, length_, IndexVec); }

TVec& TVec::SortAscend(int Index, int Len, TVec& IndexVec) {
  CheckVecRange(Index, Len, length_, "Index + Len > Length");
  if (&IndexVec == this) ERaise("Self = IndexVec");
  IndexVec.Size(Len, false);
  double* idx = IndexVec.view_;
  for (int k = 0; k < Len; ++k) idx[k] = Index + k;
  SortRange<false, true>(*this, Index, Len, idx);
  return *this;
}

}  // namespace orb
