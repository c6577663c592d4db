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
#include <cstdint>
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
  // Opens the elements of the list Idx[0 .. N-1] instead.
  void Reset(const int* Idx, int N) {
    std::copy_n(Idx, N, idx_.begin());
    count_ = N;
  }
  int Count() const { return count_; }
  const int* Indices() const { return idx_.data(); }
  int operator[](int J) const { return idx_[static_cast<std::size_t>(J)]; }
  // Keeps the J-th open element; J runs upwards through the pass.
  void Keep(int J) { idx_[static_cast<std::size_t>(kept_++)] = idx_[static_cast<std::size_t>(J)]; }
  // The same without a branch: always written, counted when Open.
  void KeepIf(int J, bool Open) {
    idx_[static_cast<std::size_t>(kept_)] = idx_[static_cast<std::size_t>(J)];
    kept_ += Open ? 1 : 0;
  }
  // A whole pass of K at once: keeps the J-th open element where Open(J),
  // the count in a register rather than in the object.
  template <class F>
  void KeepWhere(int K, F Open) {
    int kept = 0;
    for (int j = 0; j < K; ++j) {
      idx_[static_cast<std::size_t>(kept)] = idx_[static_cast<std::size_t>(j)];
      kept += Open(j) ? 1 : 0;
    }
    count_ = kept;
    kept_ = 0;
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
  void FullTest(double b, int K, const double* Ys, const double* Zs, double* Fs);

  double a_;
  TDrawSource u1_, u2_, w_;
  TOpen open_;
  std::array<double, Block> bx_, by_, bz_, bf_, bl_, bm_, bt_;  // a pass of Best's method
  std::array<int, Block> full_;
};

// X[0 .. K-1] holds uniform draws U and receives the failures before the
// first success with success probability P in (0, 1]: Trunc(ln U / ln(1 - P)).
void GeometricFromU(double P, double* X, int K);

// ---------------------------------------------------------------------------
// Where the counting methods of the generators give way to methods whose cost
// does not grow with the parameters (measured in bench/random_bench.cpp).
//
// Poisson: the partial sums of exponential variables below PoissonSumsBelow,
// inversion of a table up to PoissonPtrsFrom, PTRS from there.
inline constexpr double PoissonSumsBelow = 2;
inline constexpr double PoissonPtrsFrom = 10;
// Binomial: the N passes up to BinomPassesUpTo; beyond, with
// p = min(P, 1 - P), inversion of a table while N·p < BinomBtrdFrom, BTRD from there.
inline constexpr std::int32_t BinomPassesUpTo = 8;
inline constexpr double BinomBtrdFrom = 10;
// Negative binomial: the sum of R geometric counts up to NegBinomSumsUpTo,
// a Poisson count of a gamma mean beyond.
inline constexpr std::int32_t NegBinomSumsUpTo = 12;
// Hypergeometric: the cumulative table while the standard deviation is at
// most HypTableSdUpTo (the table spans about 47 of them), HRUA beyond.
inline constexpr double HypTableSdUpTo = 20;

// ---------------------------------------------------------------------------
// Exact methods for the counting laws whose cost per value does not grow with
// their parameters (RandomCountMethods.cpp). Counts are whole doubles; the
// generators keep their draw sources and buffers, so a block allocates nothing.

// Whole-number terms of the probabilities (Loader 2000, "Fast and accurate
// computation of binomial probabilities"), accurate for any size of argument:
// StirlingError(K) = ln K! - ln(sqrt(2 pi K) (K/e)^K) for whole K >= 1;
// Bd0(Mu, D) = K ln(K/Mu) + Mu - K at K = Mu + D, given D exactly.
double StirlingError(double K);
double Bd0(double Mu, double D);
// ln A! - ln B! for one whole A >= 0 (the mode of a rejection method) and
// many whole B >= 0, without the cancellation of two large logarithms where
// A and B are close; what it needs of A is formed once.
struct TLnFactorialAt {
  TLnFactorialAt() = default;
  explicit TLnFactorialAt(double A);
  double a = 0, lnFactorial = 0, lnA = 0, stirling = 0;
};
double LnFactorialDiff(const TLnFactorialAt& A, double B);

// Inversion by a table of the distribution function of a law whose mass lies
// on few counts (mean below 10): the count for U is the number of entries
// below U. The sums run in extended precision; the table ends where it
// reaches the top of the draws U, or at Last.
class TCdfTable {
 public:
  static constexpr int Capacity = 64;
  // Binomial(N, P) with N·P < 10, P <= 1/2; Poisson(Lambda) with Lambda < 10.
  static TCdfTable Binomial(std::int32_t N, double P);
  static TCdfTable Poisson(double Lambda);
  // R[i] := the count for U[i], i < K.
  void Count(const double* U, double* R, int K) const;

 private:
  std::array<double, Capacity> c_{};
  int size_ = 0;
};

// Poisson(Lambda) counts for Lambda >= 10: Hormann (1993), "The transformed
// rejection method for generating Poisson random variables", algorithm PTRS,
// with the exact probabilities in Loader's form, so any finite Lambda works.
struct TPtrsParams {
  TPtrsParams() = default;
  explicit TPtrsParams(double Lambda);
  double lambda = 0, lnLambda = 0, whole = 0, frac = 0;  // Lambda = whole + frac, 0 <= frac < 1
  double a = 0, b = 0, vr = 0;
};

// Poisson counts of Lambda >= 10 (PTRS), of small Lambda by the partial sums
// of unit exponential variables, and of a mean per element (the mixtures of
// the negative binomial law).
class TPoissonGen {
 public:
  TPoissonGen() = default;
  // R[0 .. K-1] := counts of the one mean Lambda >= 10 (K <= Block).
  void Ptrs(const TPtrsParams& P, double* R, int K);
  // R[0 .. K-1] := counts below the mean Lambda by the partial sums of unit
  // exponential variables (about Lambda passes).
  void Sums(double Lambda, double* R, int K);
  // R[i] holds a mean (>= 0, INF allowed) and receives a count of it.
  void OfMeans(double* R, int K);

 private:
  // The passes of PTRS over the open elements, with the constants One for
  // all of them, or params_[i] per element when One is null.
  void PtrsPasses(double* R, const TPtrsParams* One);
  template <class Mean>
  void SumPasses(double* R, Mean MeanOf);

  TDrawSource u1_, u2_;
  TOpen open_;
  std::array<double, Block> s_, mean_, k_, us_, f_;
  std::array<int, Block> smallIdx_, largeIdx_;
  std::array<TPtrsParams, Block> params_;
  // The constants of the candidate loop per element, side by side.
  std::array<double, Block> a2_, b_, shift_, vr_, low_;
};

// Binomial(N, P) counts for N·min(P, 1 - P) >= 10: Hormann (1993), "The
// generation of binomial random variates", algorithm BTRD.
class TBinomBtrd {
 public:
  TBinomBtrd(std::int32_t N, double P);
  void Fill(double* R, int K);

 private:
  bool Candidate(double V, double W, double& K) const;
  std::array<double, Block> k_, f_;
  TLnFactorialAt lnM_, lnNM_;  // at m and N - m
  double n_, p_, q_, m_, r_, lnr_, nr_, npq_, a_, b_, c_, alpha_, vr_, urvr_;
  bool flip_;  // P > 1/2: N minus a count of 1 - P
  TDrawSource u1_, u2_;
  TOpen open_;
};

// Hypergeometric counts (population M, successes K, draws N) by the ratio of
// uniforms: Stadlober (1989), "Sampling from Poisson, binomial and
// hypergeometric distributions: ratio of uniforms as a simple and fast
// alternative", algorithm HRUA.
class THypHrua {
 public:
  THypHrua(std::int32_t M, std::int32_t K, std::int32_t N);
  void Fill(double* R, int K);

 private:
  bool Candidate(double U, double V, double& K) const;
  double pop_, good_, sample_, mg_, bg_, cs_;  // min and max of the two kinds, the smaller sample
  double a_, h_, m_, bound_;
  TLnFactorialAt ln1_, ln2_, ln3_, ln4_;  // at m, mg - m, cs - m, bg - cs + m
  TDrawSource u1_, u2_;
  TOpen open_;
};

// The message of RandomNormal's deviation check, which RandomRayleigh
// reports behind its own prefix.
inline constexpr const char* NormalSigmaMessage = "RandomNormal: sigma < 0";

}  // namespace orb::rnd
