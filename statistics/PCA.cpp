#include "statistics/PCA.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "numeric/Probabilities.h"
#include "numeric/detail/Scratch.h"
#include "numeric/detail/TallSvd.h"
#include "numeric/kernels/ElementKernels.h"
#include "numeric/kernels/QrmKernels.h"
#include "statistics/DeviationsInternal.h"
#include "statistics/StatError.h"
#include "statistics/Statistics.h"

namespace orb {

namespace {

// T := Data's columns as the contiguous rows of T (Cols x Rows), each
// centred on its mean and, with Standardise, divided by its standard
// deviation (thresholded reciprocal); Sd, when given, := the standard
// deviations (divisor n - 1). dev::CentredSS gives a constant column its
// mean exactly, so its centred values are exact zeros, which the huge
// reciprocal of its zero deviation leaves zero.
void CentredColumnRows(const TQrm& Data, TQrm& T, TVec* Sd, bool Standardise) {
  const int n = Data.Rows(), p = Data.Cols();
  T.Transp(Data);
  if (Sd) {
    Sd->Size(p, false);
    Sd->SetZero();
  }
  for (int j = 0; j < p && n > 0; ++j) {
    if (!Sd && !Standardise) {
      if (Data.Complex()) {
        TCplx mean;
        dev::CentreOnMean(T.CRow(j).data(), n, mean);
      } else {
        double mean;
        dev::CentreOnMean(T.Row(j).data(), n, mean);
      }
      continue;
    }
    double ss;
    if (Data.Complex()) {
      TCplx mean;
      ss = dev::CentredSS(T.CRow(j).data(), n, mean);
    } else {
      double mean;
      ss = dev::CentredSS(T.Row(j).data(), n, mean);
    }
    double sd = std::sqrt(ss / (n - 1.0));
    if (Sd) (*Sd)[j] = sd;
    if (Standardise) {
      kernels::InvThresh(&sd, 1, StatInvThreshold);
      const auto row = T.Row(j);
      kernels::Mul(sd, row.data(), static_cast<kernels::Index>(row.size()));
    }
  }
}

// Out := Data with every column centred (and standardised) as by
// CentredColumnRows, Sd := the standard deviations. Out may be Data.
void CentreColumns(const TQrm& Data, TQrm& Out, TVec& Sd, bool Standardise) {
  CachedQrm t;
  CentredColumnRows(Data, *t, &Sd, Standardise);
  Out.Transp(*t);
}

// Column j of M times Factors[j] (real factors; M real or complex).
void ScaleColumns(TQrm& M, const TVec& Factors) {
  const double* f = Factors.Values().data();
  for (int i = 0; i < M.Rows(); ++i) {
    if (M.Complex())
      kernels::Mul(f, M.CRow(i).data(), M.Cols());
    else
      kernels::Mul(f, M.Row(i).data(), M.Cols());
  }
}

// Whether every part of every element of M is finite.
bool AllFinite(const TQrm& M) {
  bool finite = true;
  for (const double x : M.Doubles()) finite &= std::isfinite(x);
  return finite;
}

// Whether the square M is symmetric (Hermitian when complex, with a real
// diagonal) up to the rounding of a matrix computed or written out with
// about 16 digits: a few units of the last place of the larger element of
// each pair.
bool SymmetricEnough(const TQrm& M) {
  constexpr double tol = 16 * EPS;
  const int n = M.Rows();
  if (!M.Complex()) {
    for (int i = 0; i < n; ++i)
      for (int j = i + 1; j < n; ++j) {
        const double a = M(i, j), b = M(j, i);
        if (std::fabs(a - b) > tol * std::max(std::fabs(a), std::fabs(b))) return false;
      }
    return true;
  }
  const std::span<const TCplx> c = M.CValues();
  for (int i = 0; i < n; ++i) {
    const TCplx d = c[std::size_t(i) * n + i];
    if (std::fabs(d.im) > tol * std::fabs(d.re)) return false;
    for (int j = i + 1; j < n; ++j) {
      const TCplx a = c[std::size_t(i) * n + j], b = c[std::size_t(j) * n + i];
      const double scale = std::max(std::hypot(a.re, a.im), std::hypot(b.re, b.im));
      if (std::hypot(a.re - b.re, a.im + b.im) > tol * scale) return false;
    }
  }
  return true;
}

// The singular values of a Hermitian M are the magnitudes of its
// eigenvalues, so their sum exceeds the trace by twice the magnitudes of the
// negative eigenvalues: M is positive semidefinite when the excess is
// within the rounding of the decomposition (a few units of EPS times n times
// the largest value, which lets through the tiny negative eigenvalue of a
// singular matrix formed in floating point).
bool Semidefinite(const TQrm& M, const TVec& SingularValues) {
  const int n = M.Rows();
  long double trace = 0, sum = 0;
  for (int i = 0; i < n; ++i)
    trace += M.Complex() ? M.CValues()[std::size_t(i) * n + i].re : M(i, i);
  for (const double s : SingularValues.Values()) sum += s;
  const double excess = static_cast<double>(sum - trace);
  return excess <= 16 * EPS * n * (n > 0 ? SingularValues[0] : 0.0);
}

// The principal components of the real Data's centred columns: S and V of
// the centred data T (n x p) and the scores T·V. The centred columns as rows
// are T stored column-major, the form the decomposition works on: they are
// formed in scratch that stays warm from call to call, which the
// decomposition then takes apart (it forms no U). The scores centre Data's
// rows again a block at a time, to the same bits (CentreOnMean's two
// shifts), so that no second n x p copy of the data is made: on a virtual
// machine that hands the pages of a freed block back to its host, a fresh
// 80 MB block for 1e6 x 10 values costs more than the whole analysis. False,
// with the results untouched, where the decomposition takes another path
// (TallSvdWithoutU).
bool CovariancePCAOfRows(const TQrm& Data, TQrm& PC, TQrm& ZScores, TVec& S) {
  const int n = Data.Rows(), p = Data.Cols();
  if (n == 0 || p == 0) return false;
  TScratch<double> a(std::ptrdiff_t(n) * p);
  const double* data = Data.Values().data();
  kernels::Transpose(data, p, a.data(), n, n, p);
  TScratch<double> shifts(2 * std::ptrdiff_t(p));  // -First, -Shift of each column
  for (int j = 0; j < p; ++j) {
    double first, shift;
    dev::CentreOnMean(a.data() + std::ptrdiff_t(j) * n, n, first, shift);
    shifts.data()[j] = -first;
    shifts.data()[p + j] = -shift;
  }
  CachedQrm v;
  CachedVec sv;
  if (!detail::TallSvdWithoutU(a.data(), n, p, *sv, *v)) return false;

  const int k = v->Cols();
  ZScores.Size(n, k, false);
  auto [block, scores] = TakeQrms<2>();
  // A block's kind is never detected: a square last block of zeros would
  // take the symmetric product.
  block->SetAutoQrmType(false);
  constexpr int kRows = 2048;
  const double* minusFirst = shifts.data();
  const double* minusShift = shifts.data() + p;
  for (int i0 = 0; i0 < n; i0 += kRows) {
    const int rows = std::min(kRows, n - i0);
    block->Size(rows, p, false);
    double* b = block->Values().data();
    const double* x = data + std::ptrdiff_t(i0) * p;
    for (std::ptrdiff_t e = 0; e < std::ptrdiff_t(rows) * p; e += p)
      for (int j = 0; j < p; ++j) b[e + j] = (x[e + j] + minusFirst[j]) + minusShift[j];
    scores->Mul(*block, *v, opNone, opNone);
    const std::span<const double> z = scores->Values();
    std::copy(z.begin(), z.end(), ZScores.Values().begin() + std::ptrdiff_t(i0) * k);
  }
  S.Copy(*sv);
  PC.Copy(*v);
  return true;
}

void Percentages(const TVec& EigenValues, TVec& VarPct) {
  VarPct.Copy(EigenValues);
  VarPct.Scale(100 / EigenValues.Sum());
}

}  // namespace

// ---------------------------------------------------------------------------
// Principal components.

void PCA(TQrm& M, TQrm& PC, TVec& EigenValues, TVec* VarPct) {
  Rethrow("PCA", [&] {
    // A covariance or correlation matrix is square, symmetric and positive
    // semidefinite; the singular values of any other matrix are not its
    // variances. A non-finite M has none (NaN results).
    if (M.Rows() != M.Cols()) ERaise("PCA: M.Rows <> M.Cols");
    const bool finite = AllFinite(M);
    if (finite && !SymmetricEnough(M))
      ERaise(M.Complex() ? "PCA: M is not Hermitian" : "PCA: M is not symmetric");
    // Into temporaries, so that a refused M leaves the results as they were.
    auto [u, v] = TakeQrms<2>();
    CachedVec s;
    s->Size(0, false);
    v->Size(0, 0, false);
    M.SVD(u.get(), *s, v.get(), true);
    if (finite && !Semidefinite(M, *s))
      ERaise("PCA: M is not positive semidefinite (a negative eigenvalue)");
    EigenValues.Copy(*s);
    PC.Copy(*v);
    if (VarPct) Percentages(EigenValues, *VarPct);
  });
}

void PCA(const TQrm& Data, TQrm& PC, TQrm& ZScores, TVec& EigenValues, TVec* VarPct,
         TPCAMode Mode) {
  Rethrow("PCA", [&] {
    auto [t, u, c] = TakeQrms<3>();
    if (Mode == PCACovMat) {
      // The singular values of the centred data T are those of
      // T/sqrt(r - 1) times sqrt(r - 1): the variances are S²/(r - 1),
      // without scaling T there and back.
      if (Data.Complex() || !CovariancePCAOfRows(Data, PC, ZScores, EigenValues)) {
        CentredColumnRows(Data, *c, nullptr, false);
        t->Transp(*c);
        t->SVD(u.get(), EigenValues, &PC, true);
        ZScores.Mul(*t, PC, opNone, opNone);
      }
      EigenValues.Sqr();
      EigenValues.Scale(1.0 / (Data.Rows() - 1.0));
    } else {
      CorrCoef(Data, *c);
      c->SVD(u.get(), EigenValues, &PC, true);
      ZScore(Data, *t);
      ZScores.Mul(*t, PC, opNone, opNone);
    }
    if (VarPct) Percentages(EigenValues, *VarPct);
  });
}

void PCAResiduals(const TQrm& Data, int NumPC, TQrm& Residuals) {
  if (NumPC >= Data.Cols()) ERaise("PCAResiduals: NumPC >= Data.Cols");
  if (NumPC < 0) ERaise("PCAResiduals: NumPC < 0");
  Rethrow("PCAResiduals", [&] {
    auto [pc, z, recon] = TakeQrms<3>();
    auto [eig, sd] = TakeVecs<2>();
    PCA(Data, *pc, *z, *eig, nullptr, PCACorrMat);
    const int rows = Data.Rows(), cols = Data.Cols();
    if (NumPC == 0) {
      recon->Size(rows, cols, Data.Complex());
      recon->SetZero();
    } else {
      z->Resize(rows, NumPC);
      pc->Resize(cols, NumPC);
      recon->Mul(*z, *pc, opNone, opHerm);
    }
    // Back from standardised to the data's units: (Data - means) - recon·sd.
    CentreColumns(Data, Residuals, *sd, false);
    ScaleColumns(*recon, *sd);
    Residuals.Sub(*recon);
  });
}

void ZScore(const TQrm& Data, TQrm& Result) {
  Rethrow("ZScore", [&] {
    CachedVec sd;
    CentreColumns(Data, Result, *sd, true);
  });
}

// ---------------------------------------------------------------------------
// Bartlett's test.

void BarlettTest(const TQrm& Data, int& NumComp, TVec& Signif, TPCAMode Mode, double Alpha) {
  Rethrow("BarlettTest", [&] {
    if (Data.Complex()) ERaise("BarlettTest: Data.Complex = True");
    CachedQrm c;
    CachedVec lambda;
    if (Mode == PCACovMat)
      Covariance(Data, *c, false);
    else
      CorrCoef(Data, *c);
    c->SVD(*lambda);
    lambda->Reverse();  // ascending
    const int p = Data.Cols();
    const double multiplier = Data.Rows() - 1 - (2.0 * p + 5) / 6;
    Signif.Size(p > 1 ? p - 1 : 0, false);
    for (int i = 0; i + 1 < p; ++i) {
      const int q = p - i;
      long double sumLn = 0, sum = 0;
      for (int j = 0; j < q; ++j) {
        sumLn += std::log(static_cast<long double>((*lambda)[j]));
        sum += (*lambda)[j];
      }
      const double statistic = static_cast<double>(multiplier * (q * std::log(sum / q) - sumLn));
      Signif[i] = 1 - ChiSquareCDF(statistic, (q - 1) * (q + 2) / 2);
    }
    NumComp = p;
    for (int i = 0; i + 1 < p; ++i)
      if (Signif[i] > Alpha) {
        NumComp = i;
        break;
      }
  });
}

// ---------------------------------------------------------------------------
// Full factorial designs.

void FullFactDesign(int N, TQrm& Design, const TVec* MulVec) {
  Rethrow("FullFactDesign", [&] {
    if (N < 0 || N > 30) ERaise("FullFactDesign: (N < 0) or (N > 30)");
    const int rows = 1 << N;
    Design.Size(rows, N, false);
    Design.SetZero();
    if (MulVec && MulVec->Length() != N) ERaise("FullFactDesign : MulVec.Length <> n");
    for (int r = 0; r < rows; ++r) {
      const auto row = Design.Row(r);
      for (int j = 0; j < N; ++j) {
        const int bit = (r >> (N - 1 - j)) & 1;
        row[j] = MulVec ? bit * (*MulVec)[N - 1 - j] : bit;
      }
    }
  });
}

void FullFactDesign(const TVec& Levels, TQrm& Design) {
  Rethrow("FullFactDesign", [&] {
    if (Levels.Complex()) ERaise("FullFactDesign: Levels.Complex = True");
    const int cols = Levels.Length();
    double product = 1;
    bool noLevel = false;
    for (double l : Levels.Values()) {
      if (!(l >= 0)) ERaise("FullFactDesign: Levels[i] < 0");
      product *= l;
      noLevel = noLevel || l < 1;
    }
    if (product >= 2147483648.0) ERaise("FullFactDesign: too many rows");
    // A factor of no level (Trunc(L) = 0) has no runs, whatever the product of
    // fractional levels says.
    const int rows = noLevel ? 0 : static_cast<int>(std::trunc(product));
    Design.Size(rows, cols, false);
    Design.SetZero();
    std::int64_t repeat = 1;  // L_0·...·L_(j-1)
    for (int j = 0; j < cols && rows > 0; ++j) {
      const std::int64_t levels = static_cast<std::int64_t>(std::trunc(Levels[j]));
      for (int r = 0; r < rows; ++r) Design(r, j) = static_cast<double>((r / repeat) % levels + 1);
      // Beyond the row count every further column holds level 1 only.
      if (repeat <= rows) repeat *= levels;
    }
  });
}

}  // namespace orb
