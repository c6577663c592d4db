// The geometric and harmonic means, moments, ranges and the deviations of
// rows and columns.
#include "statistics/Descriptive.h"

#include <cmath>

#include "statistics/StatError.h"

namespace orb {

// =================================================================== means and moments

double MeanG(const TVec& X) {
  if (X.Complex()) ERaise("MeanGData.Complex = true");
  return Rethrow("MeanG", [&] {
    CachedVec t;
    t->Ln(X);
    return std::exp(t->Sum() / X.Length());
  });
}

double MeanH(const TVec& X) {
  if (X.Complex()) ERaise("MeanHData.Complex = true");
  return Rethrow("MeanH", [&] {
    CachedVec t;
    t->Inv(X, StatInvThreshold);
    return 1.0 / t->Mean();
  });
}

double Moment(const TVec& X, double Mean, int Order) {
  if (X.Complex()) ERaise("Moment : X.Complex = true");
  return Rethrow("Moment", [&] {
    if (Order <= 1) return 0.0;
    CachedVec t;
    t->Normalize(X, Mean, 1.0);
    t->IntPower(Order);
    return t->Mean();
  });
}

double Range(const TVec& X) {
  if (X.Complex()) ERaise("Range: X.Complex := true");
  return Rethrow("Range", [&] { return X.Max() - X.Min(); });
}

// =================================================================== rows and columns

namespace {

// Calls F(row, i) with every row (Cols False) or every column (Cols True) of
// X as a vector of X's kind. Columns are read from a transposed copy, so
// every one is a contiguous run.
template <class F>
void ForEachLine(const TQrm& X, bool Cols, F f) {
  CachedQrm t;
  const TQrm* src = &X;
  if (Cols) {
    t->Transp(X);
    src = t.get();
  }
  CachedVec line;
  for (int i = 0; i < src->Rows(); ++i) {
    line->SetIt(X.Complex(), src->Row(i));
    f(static_cast<const TVec&>(*line), i);
  }
}

void RangeLines(const TQrm& X, TVec& Result, bool Cols) {
  Result.Size(Cols ? X.Cols() : X.Rows(), X.Complex());
  if (X.Complex()) {
    ForEachLine(X, Cols, [&](const TVec& v, int i) {
      TCplx hi, lo;
      v.Max(hi, 0, v.Length());
      v.Min(lo, 0, v.Length());
      Result.CValues()[i] = CSub(hi, lo);
    });
  } else {
    ForEachLine(X, Cols, [&](const TVec& v, int i) { Result.Values()[i] = v.Max() - v.Min(); });
  }
}

void StdLines(const TQrm& X, TVec& Result, bool Cols) {
  Result.Size(Cols ? X.Cols() : X.Rows(), false);
  Result.SetZero();
  if (X.Complex()) {
    ForEachLine(X, Cols, [&](const TVec& v, int i) {
      TCplx m;
      v.Mean(m);
      Result.Values()[i] = v.StdDev(m);
    });
  } else {
    ForEachLine(X, Cols, [&](const TVec& v, int i) { Result.Values()[i] = v.StdDev(v.Mean()); });
  }
}

}  // namespace

void RangeRows(const TQrm& X, TVec& Result) {
  Rethrow("RangeRows", [&] { RangeLines(X, Result, false); });
}

void RangeCols(const TQrm& X, TVec& Result) {
  Rethrow("RangeCols", [&] { RangeLines(X, Result, true); });
}

void StdRows(const TQrm& X, TVec& Result) {
  Rethrow("StdRows", [&] { StdLines(X, Result, false); });
}

void StdCols(const TQrm& X, TVec& Result) {
  Rethrow("StdCols", [&] { StdLines(X, Result, true); });
}

}  // namespace orb
