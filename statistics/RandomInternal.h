// Building blocks shared by the random generators (not part of the library's
// interface).
//
// The generators work through Results in blocks of at most Block values with
// temporaries of one block (the pooled vectors hold that much without
// growing), so a call allocates nothing however long Results is, and the
// values of a block stay in cache while its passes run. Every draw source is
// reset once per call; its stream then runs on from block to block.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>

#include "numeric/Orbanum.h"

namespace orb::rnd {

inline constexpr int Block = 1024;

// The bounds of the uniform draws U: ln U and ln(1 - U) stay finite.
inline constexpr double ULow = 0x1p-52;
inline constexpr double UHigh = 1 - 0x1p-52;

// One uniform pass into V (continuing V's stream).
inline void DrawU(TVec& V) { V.RandUniform(ULow, UHigh); }

// Raises Msg when Results is complex.
inline void CheckReal(const TVec& Results, const char* Msg) {
  if (Results.Complex()) ERaise(Msg);
}

// A pooled vector of one block with freshly reset streams; each draw fills
// its first K (<= Block) elements and returns them.
class TDrawSource {
 public:
  TDrawSource() {
    v_->Size(Block, false);
    v_->ResetRand();
  }
  // U on [2^-52, 1 - 2^-52).
  double* Uniform(int K) {
    v_->SetSubRange(0, K);
    DrawU(*v_);
    return Data();
  }
  // The argument-less uniform form: [0, 1) once seeded so.
  double* Uniform01(int K) {
    v_->SetSubRange(0, K);
    v_->RandUniform();
    return Data();
  }
  // Standard normal values (the argument-less form).
  double* Gauss(int K) {
    v_->SetSubRange(0, K);
    v_->RandGauss();
    return Data();
  }

 private:
  double* Data() { return v_->Values().data(); }
  CachedVec v_;
};

// Calls F(pointer, count) for consecutive blocks of R.
template <class F>
void ForBlocks(std::span<double> R, F f) {
  for (std::size_t off = 0; off < R.size(); off += Block)
    f(R.data() + off, static_cast<int>(std::min<std::size_t>(Block, R.size() - off)));
}

// The elements of a block still open in a rejection or counting method, in
// index order; Keep compacts them as a pass goes.
class TOpen {
 public:
  void Reset(int K) {
    for (int i = 0; i < K; ++i) idx_[static_cast<std::size_t>(i)] = i;
    count_ = K;
  }
  int Count() const { return count_; }
  int operator[](int J) const { return idx_[static_cast<std::size_t>(J)]; }
  // Keeps the J-th open element; J runs upwards through the pass.
  void Keep(int J) { idx_[static_cast<std::size_t>(kept_++)] = idx_[static_cast<std::size_t>(J)]; }
  // The same without a branch: always written, counted when Open.
  void KeepIf(int J, bool Open) {
    idx_[static_cast<std::size_t>(kept_)] = idx_[static_cast<std::size_t>(J)];
    kept_ += Open ? 1 : 0;
  }
  void EndPass() {
    count_ = kept_;
    kept_ = 0;
  }

 private:
  std::array<int, Block> idx_{};
  int count_ = 0;
  int kept_ = 0;
};

// Unit-scale gamma(A) samples, or their natural logarithms (which stay
// finite where small shapes make the samples underflow). A is positive and
// finite. The draw sources live as long as the generator.
class TGammaGen {
 public:
  explicit TGammaGen(double A);
  // R[0 .. N-1] := samples (logarithms with Log); any N.
  void Fill(double* R, int N, bool Log);

 private:
  void Exponential(double* R, int K, bool Log);
  void Best(double* R, int K, bool Log);
  void Johnk(double* R, int K, bool Log);

  double a_;
  TDrawSource u1_, u2_, w_;
  TOpen open_;
  std::array<double, Block> bx_, by_, bz_, bf_;  // a pass of Best's method
};

// X[0 .. K-1] holds uniform draws U and receives the failures before the
// first success with success probability P in (0, 1]: Trunc(ln U / ln(1 - P)).
void GeometricFromU(double P, double* X, int K);

// The message of RandomNormal's deviation check, which RandomRayleigh
// reports behind its own prefix.
inline constexpr const char* NormalSigmaMessage = "RandomNormal: sigma < 0";

}  // namespace orb::rnd
