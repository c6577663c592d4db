// TVec storage, sizing, copying, sub-ranges, block loops and views.
#include <algorithm>
#include <limits>
#include <new>
#include <vector>

#include "numeric/Orbanum.h"
#include "numeric/detail/DoubleBlock.h"
#include "numeric/kernels/ElementKernels.h"

namespace orb {

namespace {

// Rounds an odd count up to the next even one: 7 gives 8, 8 stays 8, so each block this class
// allocates holds an even number of elements.
inline std::int64_t RoundEven(std::int64_t n) { return n + (n & 1); }

}  // namespace

// Blocks come from detail::NewDoubles in Allocate and go back through detail::DeleteDoubles here,
// so block_ must only ever own memory from that pair.
void TVec::FreeBlock::operator()(double* p) const noexcept { detail::DeleteDoubles(p); }

// Each new vector takes its ConditionCheck setting from the global VecConditionCheck as it is at
// construction; later changes to the global do not reach it.
TVec::TVec() : conditionCheck_(VecConditionCheck) {}

TVec::~TVec() = default;

void TVec::Fire() {
  if (onSetSize_) onSetSize_(*this);
}

// The minimum is VecCacheLength doubles in either kind, counted as elements. With a cache length
// of 64, a complex length of 10 gives max(10, 32) = 32 elements and a real length of 10 gives 64.
int TVec::TargetCapacity(int Len, bool Cplx) const {
  const int minimum = Cplx ? VecCacheLength() / 2 : VecCacheLength();
  return std::max(Len, minimum);
}

// A target capacity keeps the storage when it is the capacity itself or
// rounds up to it (capacities are even when allocated, odd only after a
// change of kind).
bool TVec::KeepsStorage(int Target) const {
  return Target >= 0 && (Target == capacity_ || RoundEven(Target) == capacity_);
}

// Counts the doubles from view_ to the end of the block. Inside a sub-range view_ sits past the
// block start, so this is less than allocDoubles_. It is 0 when there is no block.
std::ptrdiff_t TVec::DoublesAvailable() const {
  return block_ ? allocDoubles_ - (view_ - block_.get()) : 0;
}

// The old block is released only after the new one exists, so a failed
// allocation leaves the vector as it was.
void TVec::Allocate(int Capacity, std::int64_t Overwritten) {
  // Capacity is in elements of the current kind, so complex_ must already be set. A capacity of 0
  // leaves block_ and view_ null. Overwritten is handed to NewDoubles unchanged.
  const std::int64_t doubles = complex_ ? 2 * std::int64_t(Capacity) : Capacity;
  if (doubles > std::numeric_limits<int>::max()) throw std::bad_alloc();
  std::unique_ptr<double[], FreeBlock> block;
  if (doubles > 0) block.reset(detail::NewDoubles(doubles, Overwritten));
  block_ = std::move(block);
  allocDoubles_ = doubles;
  view_ = block_.get();
  capacity_ = Capacity;
}

// ------------------------------------------------------------------ size and kind

void TVec::SetActualLength(int N) {
  // N is a capacity, not a length. A matching capacity returns before the sub-range and sign
  // checks. Otherwise a new block replaces the old one and no values are carried over.
  if (KeepsStorage(N)) return;
  if (isSubRange_) ERaise("IsSubRange = True!");
  if (N < 0) ERaise("SetActualLength: Value < 0");
  // RoundEven(N) would overflow int here.
  if (N == std::numeric_limits<int>::max()) throw std::bad_alloc();
  Allocate(static_cast<int>(RoundEven(N)));
  // A smaller new capacity cuts the current length to fit it.
  length_ = std::min(length_, capacity_);
}

// The kind is set first because TargetCapacity and KeepsStorage count in the new kind's elements.
// On reallocation the old values are not copied, and NewDoubles is told how many doubles the
// caller will write.
void TVec::SizeForOverwrite(int ALength, bool AComplex) {
  if (ALength < 0) ERaise("Value < 0");
  SetComplex(AComplex);
  const int target = TargetCapacity(ALength, complex_);
  if (KeepsStorage(target)) {
    SetLength(ALength);
    return;
  }
  if (isSubRange_) ERaise("IsSubRange = True!");
  if (target == std::numeric_limits<int>::max()) throw std::bad_alloc();
  Allocate(static_cast<int>(RoundEven(target)), (complex_ ? 2 : 1) * std::int64_t(ALength));
  length_ = ALength;
  Fire();
}

void TVec::SetLength(int Value) {
  if (Value < 0) ERaise("Value < 0");
  // An unchanged length returns before the sub-range check.
  if (Value == length_) return;
  if (isSubRange_) ERaise("IsSubRange = True!");
  // A capacity larger than the target is not kept. A capacity of 128 and a length of 70 (with a
  // minimum of 64) reallocate to 70, dropping the old values. Resize is the length change that
  // keeps them.
  SetActualLength(TargetCapacity(Value, complex_));
  length_ = Value;
  Fire();
}

// The doubles are left in place and only reinterpreted. Real to complex halves both counts, so a
// real length of 5 becomes 2 complex elements, and a real capacity of 10 becomes an odd complex
// capacity of 5.
void TVec::SetComplex(bool Value) {
  if (Value == complex_) return;
  if (Value) {
    length_ /= 2;
    capacity_ /= 2;
  } else {
    length_ *= 2;
    capacity_ *= 2;
  }
  complex_ = Value;
  Fire();
}

// The third argument is ignored, and values are not converted between kinds.
TVec& TVec::Size(int ALength, bool AComplex, bool) {
  if (ALength < 0) ERaise("Value < 0");
  SetComplex(AComplex);
  SetLength(ALength);
  return *this;
}

TVec& TVec::Size(const TVec& Vec) { return Size(Vec.length_, Vec.complex_); }

// Unlike SetLength, Resize keeps the first min(old, Len) elements when the storage changes.
TVec& TVec::Resize(int Len, bool ZeroIt) {
  if (Len < 0) ERaise("Value < 0");
  if (Len == length_) return *this;
  if (isSubRange_) ERaise("IsSubRange = True!");
  const int w = complex_ ? 2 : 1;
  const int old = length_;
  const int target = TargetCapacity(Len, complex_);
  if (KeepsStorage(target)) {
    // The storage stays: only the length changes.
    SetLength(Len);
    if (ZeroIt && Len > old)
      kernels::Zero(view_ + std::ptrdiff_t(old) * w, std::ptrdiff_t(Len - old) * w);
    return *this;
  }
  // New (zero-filled) storage, then the kept values moved over.
  std::unique_ptr<double[], FreeBlock> oldBlock = std::move(block_);
  const double* oldData = oldBlock.get();
  try {
    Allocate(static_cast<int>(RoundEven(target)));
  } catch (...) {
    block_ = std::move(oldBlock);
    view_ = block_.get();
    throw;
  }
  kernels::Copy(oldData, view_, std::ptrdiff_t(std::min(old, Len)) * w);
  length_ = Len;
  Fire();
  return *this;
}

// The kind comes from Vec. Only Vec's first min(Vec.Length, Len) elements are copied, and the rest
// is zeroed only when ZeroIt is set.
TVec& TVec::Resize(const TVec& Vec, int Len, bool ZeroIt) {
  if (&Vec == this) return Resize(Len, ZeroIt);
  if (Len < 0) ERaise("Value < 0");
  Size(Len, Vec.complex_);
  const int w = complex_ ? 2 : 1;
  const int n = std::min(Vec.length_, Len);
  kernels::Copy(Vec.view_, view_, std::ptrdiff_t(n) * w);
  if (ZeroIt && n < Len) kernels::Zero(view_ + std::ptrdiff_t(n) * w, std::ptrdiff_t(Len - n) * w);
  return *this;
}

// A is read as raw doubles. A complex vector gets (n + 1) / 2 elements, so 5 doubles make 3
// elements and the missing last imaginary part is set to 0. The size limit keeps n + 1 from
// overflowing.
TVec& TVec::SetIt(bool AComplex, std::span<const double> A) {
  if (A.size() > static_cast<std::size_t>(std::numeric_limits<int>::max() - 1))
    throw std::bad_alloc();
  // Values taken from this vector's own storage survive the resize.
  std::vector<double> own;
  // If A points into this vector's own block, the resize below could free or overwrite it, so A is
  // copied first.
  if (block_ && A.data() >= block_.get() && A.data() < block_.get() + allocDoubles_) {
    own.assign(A.begin(), A.end());
    A = own;
  }
  const int n = static_cast<int>(A.size());
  SetComplex(AComplex);
  SetLength(AComplex ? (n + 1) / 2 : n);
  kernels::Copy(A.data(), view_, n);
  if (AComplex && (n & 1)) view_[n] = 0.0;
  return *this;
}

namespace {
// The sum is taken in 64 bits so four large counts cannot wrap around before the limit check.
int WorkspaceLength(int N1, int N2, int N3, int N4) {
  if (N1 < 0 || N2 < 0 || N3 < 0 || N4 < 0) ERaise("Value < 0");
  const std::int64_t total = std::int64_t(N1) + N2 + N3 + N4;
  if (total > std::numeric_limits<int>::max() - 1) throw std::bad_alloc();
  return static_cast<int>(total);
}
}  // namespace

// Sizes Self to the sum of the counts and hands out four back-to-back pointers. Counts 3, 0, 2 and
// 5 give offsets 0, 3, 3 and 5 in 10 doubles. The pointers stay valid only while the storage is
// kept.
void TVec::SplitWorkspace(int N1, int N2, int N3, int N4, double*& P1, double*& P2, double*& P3,
                          double*& P4) {
  Size(WorkspaceLength(N1, N2, N3, N4), false);
  P1 = view_;
  P2 = P1 + N1;
  P3 = P2 + N2;
  P4 = P3 + N3;
}

// The same split counted in complex elements, so the offsets are in TCplx elements.
void TVec::SplitWorkspace(int N1, int N2, int N3, int N4, TCplx*& P1, TCplx*& P2, TCplx*& P3,
                          TCplx*& P4) {
  Size(WorkspaceLength(N1, N2, N3, N4), true);
  P1 = reinterpret_cast<TCplx*>(view_);
  P2 = P1 + N1;
  P3 = P2 + N2;
  P4 = P3 + N3;
}

// With Zeros false each x becomes (x, x), which MulBy relies on to multiply both parts by one real
// factor. With Zeros true it becomes (x, 0).
TVec& TVec::ExtendToComplex(bool Zeros) {
  if (complex_) return *this;
  const int n = length_;
  if (isSubRange_) ERaise("IsSubRange = True!");
  const int target = TargetCapacity(n, true);
  const int complexCapacity = capacity_ / 2;
  // The current block is kept when its capacity, counted as complex elements, is what a new
  // allocation would have.
  if (target == complexCapacity || RoundEven(target) == complexCapacity) {
    // Same storage: spread from the back, so no value is overwritten before
    // it is read.
    for (std::ptrdiff_t i = n - 1; i >= 0; --i) {
      const double x = view_[i];
      view_[2 * i + 1] = Zeros ? 0.0 : x;
      view_[2 * i] = x;
    }
    capacity_ = complexCapacity;
  } else {
    std::unique_ptr<double[], FreeBlock> oldBlock = std::move(block_);
    // complex_ is set before Allocate so that the capacity is counted as complex elements. A
    // failed allocation restores both the kind and the old block.
    complex_ = true;
    try {
      Allocate(static_cast<int>(RoundEven(target)));
    } catch (...) {
      complex_ = false;
      block_ = std::move(oldBlock);
      view_ = block_.get();
      throw;
    }
    const double* src = oldBlock.get();
    kernels::RealToCplx(src, Zeros ? nullptr : src, reinterpret_cast<TCplx*>(view_), n);
  }
  complex_ = true;
  length_ = n;
  Fire();
  return *this;
}

TVec& TVec::ExtendToComplex(const TVec& Src, bool Zeros) {
  if (&Src == this) ERaise("Self = Src");
  // A complex Src is copied as it is, and Zeros then has no effect.
  if (Src.complex_) return Copy(Src);
  Size(Src.length_, true);
  kernels::RealToCplx(Src.view_, Zeros ? nullptr : Src.view_, reinterpret_cast<TCplx*>(view_),
                      length_);
  return *this;
}

// ------------------------------------------------------------------ copying

TVec& TVec::Copy(const TVec& Vec) {
  // A copy onto itself does nothing.
  if (&Vec == this) return *this;
  Size(Vec.length_, Vec.complex_);
  kernels::Copy(Vec.view_, view_, DoubleCount());
  return *this;
}

TVec& TVec::Copy(const TVec& Vec, int VecIndex, int Index, int Len) {
  // Every check guards memory, so none depends on ConditionCheck.
  if (Len < 0 || Index < 0 || VecIndex < 0) ERaise("Len < 0 or Index < 0 VecIndex < 0");
  if (std::int64_t(Index) + Len > length_) ERaise("Index+Len > Length");
  if (std::int64_t(VecIndex) + Len > Vec.length_) ERaise("VecIndex+Len > Vec.Length");
  if (Vec.complex_ != complex_) ERaise("Vec.Complex <> Complex");
  const std::ptrdiff_t w = complex_ ? 2 : 1;
  // Offsets and lengths are scaled to doubles. For a complex vector, Index 3 and Len 2 cover
  // doubles 6 to 9.
  kernels::Copy(Vec.view_ + VecIndex * w, view_ + Index * w, Len * w);
  return *this;
}

void TVec::Assign(const TVec& Vec) {
  // Values are copied only when AssignCopiesValues is set. ConditionCheck, Caption and Tag are
  // always copied.
  if (AssignCopiesValues) Copy(Vec);
  conditionCheck_ = Vec.conditionCheck_;
  caption_ = Vec.caption_;
  tag_ = Vec.tag_;
}

// ------------------------------------------------------------------ element access

double TVec::operator[](int Indx) const {
  // Both bounds raise whatever ConditionCheck says. On an empty vector the upper check passes for
  // -1, and the lower check then raises.
  if (Indx > length_ - 1) ERaise("Indx > Length-1");
  if (Indx < 0) ERaise("Indx < 0 ");
  return view_[Indx];
}

double& TVec::operator[](int Indx) {
  if (Indx > length_ - 1) ERaise("Indx > Length-1");
  if (Indx < 0) ERaise("Indx < 0 ");
  return view_[Indx];
}

// Each span views the vector's current storage and stays valid only while that storage is kept.
void Enlist(TVec& Vec, std::span<double>& A) { A = Vec.Values(); }
void Enlist(TVec& Vec1, TVec& Vec2, std::span<double>& A1, std::span<double>& A2) {
  A1 = Vec1.Values();
  A2 = Vec2.Values();
}
void Enlist(TVec& Vec1, TVec& Vec2, TVec& Vec3, std::span<double>& A1, std::span<double>& A2,
            std::span<double>& A3) {
  Enlist(Vec1, Vec2, A1, A2);
  A3 = Vec3.Values();
}
void Enlist(TVec& Vec1, TVec& Vec2, TVec& Vec3, TVec& Vec4, std::span<double>& A1,
            std::span<double>& A2, std::span<double>& A3, std::span<double>& A4) {
  Enlist(Vec1, Vec2, Vec3, A1, A2, A3);
  A4 = Vec4.Values();
}
void Enlist(TVec& Vec, std::span<TCplx>& A) { A = Vec.CValues(); }
void Enlist(TVec& Vec1, TVec& Vec2, std::span<TCplx>& A1, std::span<TCplx>& A2) {
  A1 = Vec1.CValues();
  A2 = Vec2.CValues();
}

// ------------------------------------------------------------------ sub-ranges

void TVec::SetSubRange(int Index, int Len) {
  if (Index < 0 || Len < 0) ERaise("SetSubRange: Index < 0 or Len < 0");
  // A nested call is checked against the full vector saved by the first call, so Index always
  // counts from the block start, not from the current view.
  const int sLength = isSubRange_ ? sLength_ : length_;
  const bool sComplex = isSubRange_ ? sComplex_ : complex_;
  const std::int64_t fullDoubles = sComplex ? 2 * std::int64_t(sLength) : sLength;
  const int w = complex_ ? 2 : 1;
  if ((std::int64_t(Index) + Len) * w > fullDoubles) ERaise("(Index + Len) > SLength");
  // Only the first call saves the full shape. Later calls must not save the current sub-range over
  // it.
  if (!isSubRange_) {
    sCapacity_ = capacity_;
    sLength_ = length_;
    sComplex_ = complex_;
  }
  if (block_) view_ = block_.get() + std::ptrdiff_t(Index) * w;
  // Capacity and length both become Len. With isSubRange_ set, the sizing methods above raise
  // instead of reallocating the shared block. For a real length of 100, SetSubRange(20, 10) views
  // doubles 20 to 29.
  capacity_ = length_ = Len;
  isSubRange_ = true;
}

void TVec::SetFullRange() {
  if (!isSubRange_) return;
  // This also restores the kind saved by the first SetSubRange.
  view_ = block_.get();
  capacity_ = sCapacity_;
  length_ = sLength_;
  complex_ = sComplex_;
  isSubRange_ = false;
}

// ------------------------------------------------------------------ block loops

void TVec::BeginBlocks(int BlockSize) {
  // Only the outermost call sets up the loop; nested calls just count the level. On an empty
  // vector no sub-range is set and blockEnd_ is left unchanged.
  if (blockLevel_ == 0) {
    if (isSubRange_) ERaise("IsSubRange = True!");
    if (BlockSize == -1) BlockSize = DefaultBlockSize;
    if (BlockSize <= 0) ERaise("BeginBlocks: BlockSize <= 0");
    blockSize_ = BlockSize;
    blockIndex_ = 0;
    blockFullLength_ = length_;
    if (length_ > 0) {
      SetSubRange(0, std::min(blockSize_, length_));
      blockEnd_ = false;
    }
  }
  ++blockLevel_;
}

void TVec::NextBlock() {
  blockEnd_ = true;
  // A nested loop ends after one pass, so it works on the block its caller is on.
  if (blockLevel_ > 1) {
    --blockLevel_;  // a nested loop runs once, on its caller's block
    return;
  }
  if (blockLevel_ < 1) return;
  ++blockIndex_;
  // The start is computed in 64 bits to avoid overflow. For length 10 and block size 4 the blocks
  // are 0 to 3, 4 to 7, and 8 to 9 (length 2). Index 3 starts at 12, which is at least 10, so the
  // loop ends.
  const std::int64_t start = std::int64_t(blockIndex_) * blockSize_;
  if (start >= blockFullLength_) {
    EndBlocks();
    return;
  }
  const int s = static_cast<int>(start);
  SetSubRange(s, std::min(blockSize_, blockFullLength_ - s));
  blockEnd_ = false;
}

// At the outermost level this resets the loop state and restores the full range. Deeper levels
// only step back one level.
void TVec::EndBlocks() noexcept {
  blockEnd_ = true;
  if (blockLevel_ > 1) {
    --blockLevel_;
    return;
  }
  if (blockLevel_ < 1) return;
  blockIndex_ = 0;
  blockLevel_ = 0;
  SetFullRange();
}

}  // namespace orb
