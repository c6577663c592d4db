// Covariance and correlation.
#include <cmath>

#include "numeric/kernels/ElementKernels.h"
#include "statistics/Descriptive.h"
#include "statistics/DeviationsInternal.h"
#include "statistics/StatError.h"

namespace orb {

// =================================================================== covariance

void Covariance(const TVec& X, double& Cov, bool Biased) {
  Rethrow("Covariance", [&] {
    Cov = 0;
    const int n = X.Length();
    if (n == 0) {
      Cov = NaN;
      return;
    }
    CachedVec t;
    t->Copy(X);
    double ss;
    if (X.Complex()) {
      TCplx m;
      ss = dev::CentredSS(t->CValues().data(), n, m);
    } else {
      double m;
      ss = dev::CentredSS(t->Values().data(), n, m);
    }
    Cov = ss / (Biased ? n : n - 1.0);
  });
}

void Covariance(const TQrm& X, TQrm& Cov, bool Biased) {
  Rethrow("Covariance", [&] {
    const int n = X.Rows(), p = X.Cols();
    if (n == 0) {
      Cov.Size(p, p, X.Complex());
      Cov.SetVal(NaN);
      return;
    }
    // D = X - column means, taken first about the first row, so that a
    // constant column has deviations of exactly 0 and a variance of 0.
    auto [d] = TakeQrms<1>();
    auto [first, means] = TakeVecs<2>();
    d->Copy(X);
    first->SetIt(false, d->Row(0));
    const std::size_t w = first->Values().size();  // doubles per row
    for (int i = 0; i < n; ++i) kernels::Sub(first->Values().data(), d->Row(i).data(), w);
    d->MeanCols(*means);
    for (int i = 0; i < n; ++i) kernels::Sub(means->Doubles().data(), d->Row(i).data(), w);
    // The product's scale factors as the general products leave them.
    Cov.SetAlpha(C_ONE);
    Cov.SetBeta(C_ZERO);
    Cov.Mul(*d, *d, X.Complex() ? opHerm : opTrans, opNone);
    const double div = Biased ? n : n - 1.0;
    if (X.Complex()) {
      Cov.Scale(CDiv(C_ONE, TCplx{div, 0.0}));
    } else {
      Cov.Scale(1.0 / div);
    }
  });
}

void Covariance(const TVec& X, const TVec& Y, TQrm& Cov, bool Biased) {
  if (X.Complex() != Y.Complex()) ERaise("Covariance: X.Complex <> Y.Complex");
  if (X.Length() != Y.Length()) ERaise("Covariance: X.Length <> Y.Length");
  Rethrow("Covariance", [&] {
    auto [m] = TakeQrms<1>();
    m->Size(X.Length(), 2, X.Complex());
    m->SetCol(X, 0);
    m->SetCol(Y, 1);
    Covariance(*m, Cov, Biased);
  });
}

void Covariance(const TQrm& X, const TQrm& Y, TQrm& Cov, bool Biased) {
  if (X.Complex() != Y.Complex()) ERaise("Covariance: X.Complex <> Y.Complex");
  if (X.ElementCount() != Y.ElementCount()) ERaise("Covariance: X(Rows*Cols) <> X(Rows*Cols)");
  Rethrow("Covariance", [&] {
    // Transposed, the storage reads each matrix column by column.
    auto [t] = TakeQrms<1>();
    auto [x, y] = TakeVecs<2>();
    t->Transp(X);
    x->SetIt(X.Complex(), t->Doubles());
    t->Transp(Y);
    y->SetIt(Y.Complex(), t->Doubles());
    Covariance(*x, *y, Cov, Biased);
  });
}

// =================================================================== correlation

namespace {

// Corr[i, j] := Cov[i, j]·s_i·s_j with s_i = 1/sqrt(Cov[i, i]), multiplied in
// turn so that no product of two variances can overflow or underflow.
void ScaleToCorrelation(TQrm& C) {
  const int p = C.Rows();
  CachedVec s;
  s->Size(p, false);
  double* r = s->Values().data();
  if (C.Complex()) {
    for (int i = 0; i < p; ++i) r[i] = 1.0 / std::sqrt(C.CValue(i, i).re);
    for (int i = 0; i < p; ++i) {
      TCplx* row = C.CRow(i).data();
      for (int j = 0; j < p; ++j) row[j] = TCplx{row[j].re * r[i] * r[j], row[j].im * r[i] * r[j]};
    }
  } else {
    for (int i = 0; i < p; ++i) r[i] = 1.0 / std::sqrt(C(i, i));
    for (int i = 0; i < p; ++i) {
      double* row = C.Row(i).data();
      for (int j = 0; j < p; ++j) row[j] = row[j] * r[i] * r[j];
    }
  }
}

}  // namespace

void CorrCoef(const TVec& X, const TVec& Y, TQrm& Corr) {
  Rethrow("CorrCoef", [&] {
    Covariance(X, Y, Corr, false);
    ScaleToCorrelation(Corr);
  });
}

void CorrCoef(const TQrm& X, TQrm& Corr) {
  Rethrow("CorrCoef", [&] {
    Covariance(X, Corr, false);
    ScaleToCorrelation(Corr);
  });
}

void CorrCoef(const TQrm& X, const TQrm& Y, TQrm& Corr) {
  Rethrow("CorrCoef", [&] {
    Covariance(X, Y, Corr, false);
    ScaleToCorrelation(Corr);
  });
}

}  // namespace orb
