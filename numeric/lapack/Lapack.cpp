// LAPACK through its Fortran interface (<lapack.h>, hidden string lengths
// passed by its macros), D and Z side by side: the single calls that the rest
// of the library makes through the wrappers of Lapack.h, and the families of
// routines that the kind table names. Only the files of numeric/lapack/ call
// LAPACK, through FortranInternal.h (LapackRefine.cpp for the refinement's
// own steps).
#include "numeric/lapack/Lapack.h"

#include <cmath>

#include "numeric/lapack/FortranInternal.h"

namespace orb::lapack {

namespace {

// ---- Cholesky (PO) ----

template <class T>
int PotrfStep(TSystem<T>& s) {
  // Forwards to the single-call Potrf below, so the family's factor step and the wrappers'
  // Cholesky make one call. Its info is returned unchanged: 0 on success, negative for a bad
  // argument, positive for the order of the first leading minor that is not positive definite.
  return Potrf(s.Uplo, s.N, s.A, s.LDA);
}

template <class T>
int PotrsStep(TSystem<T>& s) {
  int info = 0;
  // The complex branch passes TCplx storage through Z, the layout cast of FortranInternal.h. Every
  // step below follows this pattern, and each scalar goes by address because the Fortran interface
  // takes pointers.
  if constexpr (kComplex<T>) {
    // Solves in place: s.X must hold the right-hand sides on entry and holds the solutions on
    // return. s.A must already hold the factor from PotrfStep, so the factor step has to run
    // before this one.
    LAPACK_zpotrs(&s.Uplo, &s.N, &s.NRHS, Z(s.A), &s.LDA, Z(s.X), &s.LDX, &info);
  } else {
    LAPACK_dpotrs(&s.Uplo, &s.N, &s.NRHS, s.A, &s.LDA, s.X, &s.LDX, &info);
  }
  return info;
}

template <class T>
int PorfsStep(TSystem<T>& s) {
  int info = 0;
  if constexpr (kComplex<T>) {
    // Refinement reads both the original matrix s.Orig and the factor s.A, with B and the X from
    // the solve. It writes one forward and one backward error bound per right-hand side into Ferr
    // and Berr. The complex call takes RWork and the real one IWork.
    LAPACK_zporfs(&s.Uplo, &s.N, &s.NRHS, Z(s.Orig), &s.LDOrig, Z(s.A), &s.LDA, Z(s.B), &s.LDB,
                  Z(s.X), &s.LDX, s.Ferr, s.Berr, Z(s.Work), s.RWork, &info);
  } else {
    LAPACK_dporfs(&s.Uplo, &s.N, &s.NRHS, s.Orig, &s.LDOrig, s.A, &s.LDA, s.B, &s.LDB, s.X, &s.LDX,
                  s.Ferr, s.Berr, s.Work, s.IWork, &info);
  }
  return info;
}

template <class T>
int PoconStep(TSystem<T>& s) {
  int info = 0;
  if constexpr (kComplex<T>) {
    // s.ANorm must be the norm of the original matrix, taken before factoring, since s.A now holds
    // the factor. The reciprocal condition estimate lands in s.RCond.
    LAPACK_zpocon(&s.Uplo, &s.N, Z(s.A), &s.LDA, &s.ANorm, &s.RCond, Z(s.Work), s.RWork, &info);
  } else {
    LAPACK_dpocon(&s.Uplo, &s.N, s.A, &s.LDA, &s.ANorm, &s.RCond, s.Work, s.IWork, &info);
  }
  return info;
}

template <class T>
int PotriStep(TSystem<T>& s) {
  int info = 0;
  if constexpr (kComplex<T>) {
    // Overwrites the factor in s.A with the inverse, in the triangle that s.Uplo names only.
    LAPACK_zpotri(&s.Uplo, &s.N, Z(s.A), &s.LDA, &info);
  } else {
    LAPACK_dpotri(&s.Uplo, &s.N, s.A, &s.LDA, &info);
  }
  return info;
}

// ---- band Cholesky (PB) ----

template <class T>
int PbtrfStep(TSystem<T>& s) {
  int info = 0;
  if constexpr (kComplex<T>) {
    // Band storage: s.KD off-diagonals in the s.Uplo triangle, stored in s.LDA rows.
    LAPACK_zpbtrf(&s.Uplo, &s.N, &s.KD, Z(s.A), &s.LDA, &info);
  } else {
    LAPACK_dpbtrf(&s.Uplo, &s.N, &s.KD, s.A, &s.LDA, &info);
  }
  return info;
}

template <class T>
int PbtrsStep(TSystem<T>& s) {
  int info = 0;
  if constexpr (kComplex<T>) {
    LAPACK_zpbtrs(&s.Uplo, &s.N, &s.KD, &s.NRHS, Z(s.A), &s.LDA, Z(s.X), &s.LDX, &info);
  } else {
    LAPACK_dpbtrs(&s.Uplo, &s.N, &s.KD, &s.NRHS, s.A, &s.LDA, s.X, &s.LDX, &info);
  }
  return info;
}

template <class T>
int PbrfsStep(TSystem<T>& s) {
  int info = 0;
  if constexpr (kComplex<T>) {
    // Like PorfsStep, but s.Orig and s.A are both in band storage with the same s.KD.
    LAPACK_zpbrfs(&s.Uplo, &s.N, &s.KD, &s.NRHS, Z(s.Orig), &s.LDOrig, Z(s.A), &s.LDA, Z(s.B),
                  &s.LDB, Z(s.X), &s.LDX, s.Ferr, s.Berr, Z(s.Work), s.RWork, &info);
  } else {
    LAPACK_dpbrfs(&s.Uplo, &s.N, &s.KD, &s.NRHS, s.Orig, &s.LDOrig, s.A, &s.LDA, s.B, &s.LDB, s.X,
                  &s.LDX, s.Ferr, s.Berr, s.Work, s.IWork, &info);
  }
  return info;
}

template <class T>
int PbconStep(TSystem<T>& s) {
  int info = 0;
  if constexpr (kComplex<T>) {
    LAPACK_zpbcon(&s.Uplo, &s.N, &s.KD, Z(s.A), &s.LDA, &s.ANorm, &s.RCond, Z(s.Work), s.RWork,
                  &info);
  } else {
    LAPACK_dpbcon(&s.Uplo, &s.N, &s.KD, s.A, &s.LDA, &s.ANorm, &s.RCond, s.Work, s.IWork, &info);
  }
  return info;
}

// ---- symmetric indefinite, Bunch-Kaufman (SY) ----

template <class T>
int SytrfStep(TSystem<T>& s) {
  int info = 0;
  if constexpr (kComplex<T>) {
    // s.Ipiv records the 1×1 and 2×2 pivot blocks, and every later SY step reads it back. s.Work
    // and s.LWork give the workspace directly, with no size query; kSY carries 32 as its block
    // width.
    LAPACK_zsytrf(&s.Uplo, &s.N, Z(s.A), &s.LDA, s.Ipiv, Z(s.Work), &s.LWork, &info);
  } else {
    LAPACK_dsytrf(&s.Uplo, &s.N, s.A, &s.LDA, s.Ipiv, s.Work, &s.LWork, &info);
  }
  return info;
}

template <class T>
int SytrsStep(TSystem<T>& s) {
  int info = 0;
  if constexpr (kComplex<T>) {
    LAPACK_zsytrs(&s.Uplo, &s.N, &s.NRHS, Z(s.A), &s.LDA, s.Ipiv, Z(s.X), &s.LDX, &info);
  } else {
    LAPACK_dsytrs(&s.Uplo, &s.N, &s.NRHS, s.A, &s.LDA, s.Ipiv, s.X, &s.LDX, &info);
  }
  return info;
}

template <class T>
int SyrfsStep(TSystem<T>& s) {
  int info = 0;
  if constexpr (kComplex<T>) {
    LAPACK_zsyrfs(&s.Uplo, &s.N, &s.NRHS, Z(s.Orig), &s.LDOrig, Z(s.A), &s.LDA, s.Ipiv, Z(s.B),
                  &s.LDB, Z(s.X), &s.LDX, s.Ferr, s.Berr, Z(s.Work), s.RWork, &info);
  } else {
    LAPACK_dsyrfs(&s.Uplo, &s.N, &s.NRHS, s.Orig, &s.LDOrig, s.A, &s.LDA, s.Ipiv, s.B, &s.LDB, s.X,
                  &s.LDX, s.Ferr, s.Berr, s.Work, s.IWork, &info);
  }
  return info;
}

template <class T>
int SyconStep(TSystem<T>& s) {
  int info = 0;
  if constexpr (kComplex<T>) {
    // The complex condition estimate takes no RWork, while the real one needs IWork.
    LAPACK_zsycon(&s.Uplo, &s.N, Z(s.A), &s.LDA, s.Ipiv, &s.ANorm, &s.RCond, Z(s.Work), &info);
  } else {
    LAPACK_dsycon(&s.Uplo, &s.N, s.A, &s.LDA, s.Ipiv, &s.ANorm, &s.RCond, s.Work, s.IWork, &info);
  }
  return info;
}

template <class T>
int SytriStep(TSystem<T>& s) {
  int info = 0;
  if constexpr (kComplex<T>) {
    LAPACK_zsytri(&s.Uplo, &s.N, Z(s.A), &s.LDA, s.Ipiv, Z(s.Work), &info);
  } else {
    LAPACK_dsytri(&s.Uplo, &s.N, s.A, &s.LDA, s.Ipiv, s.Work, &info);
  }
  return info;
}

// ---- Hermitian indefinite (HE, complex only) ----

int HetrfStep(TSystem<TCplx>& s) {
  // Complex only and not a template, so kHE exists for TCplx alone. The real Hermitian kind goes
  // through kSY<double> instead.
  int info = 0;
  LAPACK_zhetrf(&s.Uplo, &s.N, Z(s.A), &s.LDA, s.Ipiv, Z(s.Work), &s.LWork, &info);
  return info;
}

int HetrsStep(TSystem<TCplx>& s) {
  int info = 0;
  LAPACK_zhetrs(&s.Uplo, &s.N, &s.NRHS, Z(s.A), &s.LDA, s.Ipiv, Z(s.X), &s.LDX, &info);
  return info;
}

int HerfsStep(TSystem<TCplx>& s) {
  int info = 0;
  LAPACK_zherfs(&s.Uplo, &s.N, &s.NRHS, Z(s.Orig), &s.LDOrig, Z(s.A), &s.LDA, s.Ipiv, Z(s.B),
                &s.LDB, Z(s.X), &s.LDX, s.Ferr, s.Berr, Z(s.Work), s.RWork, &info);
  return info;
}

int HeconStep(TSystem<TCplx>& s) {
  int info = 0;
  LAPACK_zhecon(&s.Uplo, &s.N, Z(s.A), &s.LDA, s.Ipiv, &s.ANorm, &s.RCond, Z(s.Work), &info);
  return info;
}

int HetriStep(TSystem<TCplx>& s) {
  int info = 0;
  LAPACK_zhetri(&s.Uplo, &s.N, Z(s.A), &s.LDA, s.Ipiv, Z(s.Work), &info);
  return info;
}

// ---- triangular (TR): A is used as it is, never factored ----

template <class T>
int TrtrsStep(TSystem<T>& s) {
  int info = 0;
  if constexpr (kComplex<T>) {
    // No factor step precedes this: s.A is the triangle itself. Trans selects op(A), and Diag says
    // whether the diagonal is taken as unit. A positive info is the index of a zero diagonal
    // element.
    LAPACK_ztrtrs(&s.Uplo, &s.Trans, &s.Diag, &s.N, &s.NRHS, Z(s.A), &s.LDA, Z(s.X), &s.LDX, &info);
  } else {
    LAPACK_dtrtrs(&s.Uplo, &s.Trans, &s.Diag, &s.N, &s.NRHS, s.A, &s.LDA, s.X, &s.LDX, &info);
  }
  return info;
}

template <class T>
int TrrfsStep(TSystem<T>& s) {
  int info = 0;
  if constexpr (kComplex<T>) {
    // Takes no s.Orig: the triangular matrix serves as its own factor.
    LAPACK_ztrrfs(&s.Uplo, &s.Trans, &s.Diag, &s.N, &s.NRHS, Z(s.A), &s.LDA, Z(s.B), &s.LDB, Z(s.X),
                  &s.LDX, s.Ferr, s.Berr, Z(s.Work), s.RWork, &info);
  } else {
    LAPACK_dtrrfs(&s.Uplo, &s.Trans, &s.Diag, &s.N, &s.NRHS, s.A, &s.LDA, s.B, &s.LDB, s.X, &s.LDX,
                  s.Ferr, s.Berr, s.Work, s.IWork, &info);
  }
  return info;
}

template <class T>
int TrconStep(TSystem<T>& s) {
  int info = 0;
  if constexpr (kComplex<T>) {
    // Reads s.Norm and no s.ANorm; the triangular estimate computes the norm of A itself.
    LAPACK_ztrcon(&s.Norm, &s.Uplo, &s.Diag, &s.N, Z(s.A), &s.LDA, &s.RCond, Z(s.Work), s.RWork,
                  &info);
  } else {
    LAPACK_dtrcon(&s.Norm, &s.Uplo, &s.Diag, &s.N, s.A, &s.LDA, &s.RCond, s.Work, s.IWork, &info);
  }
  return info;
}

template <class T>
int TrtriStep(TSystem<T>& s) {
  int info = 0;
  if constexpr (kComplex<T>) {
    // Inverts the triangle in place in s.A.
    LAPACK_ztrtri(&s.Uplo, &s.Diag, &s.N, Z(s.A), &s.LDA, &info);
  } else {
    LAPACK_dtrtri(&s.Uplo, &s.Diag, &s.N, s.A, &s.LDA, &info);
  }
  return info;
}

// ---- general, LU with partial pivoting (GE) ----

template <class T>
int GetrfStep(TSystem<T>& s) {
  int info = 0;
  if constexpr (kComplex<T>) {
    // Square only: s.N is passed as both the row and the column count. A positive info is the
    // index of the zero pivot U(i,i), which is the {n} of the GE singular texts.
    LAPACK_zgetrf(&s.N, &s.N, Z(s.A), &s.LDA, s.Ipiv, &info);
  } else {
    LAPACK_dgetrf(&s.N, &s.N, s.A, &s.LDA, s.Ipiv, &info);
  }
  return info;
}

template <class T>
int GetrsStep(TSystem<T>& s) {
  int info = 0;
  if constexpr (kComplex<T>) {
    LAPACK_zgetrs(&s.Trans, &s.N, &s.NRHS, Z(s.A), &s.LDA, s.Ipiv, Z(s.X), &s.LDX, &info);
  } else {
    LAPACK_dgetrs(&s.Trans, &s.N, &s.NRHS, s.A, &s.LDA, s.Ipiv, s.X, &s.LDX, &info);
  }
  return info;
}

template <class T>
int GerfsStep(TSystem<T>& s) {
  // Does not call LAPACK's gerfs. It hands the refinement to RefineGeneral and passes both RWork
  // and IWork, so that one signature serves both element types.
  return RefineGeneral(s.Trans, s.N, s.NRHS, s.Orig, s.LDOrig, s.A, s.LDA, s.Ipiv, s.B, s.LDB, s.X,
                       s.LDX, s.Ferr, s.Berr, s.Work, s.RWork, s.IWork);
}

template <class T>
int GeconStep(TSystem<T>& s) {
  int info = 0;
  if constexpr (kComplex<T>) {
    LAPACK_zgecon(&s.Norm, &s.N, Z(s.A), &s.LDA, &s.ANorm, &s.RCond, Z(s.Work), s.RWork, &info);
  } else {
    LAPACK_dgecon(&s.Norm, &s.N, s.A, &s.LDA, &s.ANorm, &s.RCond, s.Work, s.IWork, &info);
  }
  return info;
}

template <class T>
int GetriStep(TSystem<T>& s) {
  int info = 0;
  if constexpr (kComplex<T>) {
    // Needs the s.Ipiv of GetrfStep and the LU factor in s.A. The inverse replaces the factor.
    LAPACK_zgetri(&s.N, Z(s.A), &s.LDA, s.Ipiv, Z(s.Work), &s.LWork, &info);
  } else {
    LAPACK_dgetri(&s.N, s.A, &s.LDA, s.Ipiv, s.Work, &s.LWork, &info);
  }
  return info;
}

// ---- general band (GB) ----

template <class T>
int GbtrfStep(TSystem<T>& s) {
  int info = 0;
  if constexpr (kComplex<T>) {
    // s.KL sub- and s.KU superdiagonals. LAPACK's band LU stores KL extra rows for the fill-in
    // from pivoting, so s.LDA must be at least 2·KL+KU+1.
    LAPACK_zgbtrf(&s.N, &s.N, &s.KL, &s.KU, Z(s.A), &s.LDA, s.Ipiv, &info);
  } else {
    LAPACK_dgbtrf(&s.N, &s.N, &s.KL, &s.KU, s.A, &s.LDA, s.Ipiv, &info);
  }
  return info;
}

template <class T>
int GbtrsStep(TSystem<T>& s) {
  int info = 0;
  if constexpr (kComplex<T>) {
    LAPACK_zgbtrs(&s.Trans, &s.N, &s.KL, &s.KU, &s.NRHS, Z(s.A), &s.LDA, s.Ipiv, Z(s.X), &s.LDX,
                  &info);
  } else {
    LAPACK_dgbtrs(&s.Trans, &s.N, &s.KL, &s.KU, &s.NRHS, s.A, &s.LDA, s.Ipiv, s.X, &s.LDX, &info);
  }
  return info;
}

template <class T>
int GbrfsStep(TSystem<T>& s) {
  int info = 0;
  if constexpr (kComplex<T>) {
    // s.Orig holds the plain band matrix and s.A holds the factor with its fill-in rows, each with
    // its own leading dimension.
    LAPACK_zgbrfs(&s.Trans, &s.N, &s.KL, &s.KU, &s.NRHS, Z(s.Orig), &s.LDOrig, Z(s.A), &s.LDA,
                  s.Ipiv, Z(s.B), &s.LDB, Z(s.X), &s.LDX, s.Ferr, s.Berr, Z(s.Work), s.RWork,
                  &info);
  } else {
    LAPACK_dgbrfs(&s.Trans, &s.N, &s.KL, &s.KU, &s.NRHS, s.Orig, &s.LDOrig, s.A, &s.LDA, s.Ipiv,
                  s.B, &s.LDB, s.X, &s.LDX, s.Ferr, s.Berr, s.Work, s.IWork, &info);
  }
  return info;
}

template <class T>
int GbconStep(TSystem<T>& s) {
  int info = 0;
  if constexpr (kComplex<T>) {
    // Reads s.Ipiv along with the band factor; s.ANorm must be the norm of the original band
    // matrix.
    LAPACK_zgbcon(&s.Norm, &s.N, &s.KL, &s.KU, Z(s.A), &s.LDA, s.Ipiv, &s.ANorm, &s.RCond,
                  Z(s.Work), s.RWork, &info);
  } else {
    LAPACK_dgbcon(&s.Norm, &s.N, &s.KL, &s.KU, s.A, &s.LDA, s.Ipiv, &s.ANorm, &s.RCond, s.Work,
                  s.IWork, &info);
  }
  return info;
}

}  // namespace

// The families of the kind table. The symmetric and Hermitian factorizations
// get a fixed block workspace of 32 elements per row (no workspace query),
// which also serves the general inverse.
template <class T>
constexpr TRoutines<T> kPO = {PotrfStep<T>, PotrsStep<T>, PorfsStep<T>,
                              PoconStep<T>, PotriStep<T>, 0};
// The band families have no inverse step (nullptr) and a zero block width. Their kinds pair this
// with kInvNone.
template <class T>
constexpr TRoutines<T> kPB = {PbtrfStep<T>, PbtrsStep<T>, PbrfsStep<T>, PbconStep<T>, nullptr, 0};
template <class T>
constexpr TRoutines<T> kSY = {SytrfStep<T>, SytrsStep<T>, SyrfsStep<T>,
                              SyconStep<T>, SytriStep<T>, 32};
// The complex Hermitian family, used only as the complex side of mtHermitian.
constexpr TRoutines<TCplx> kHE = {HetrfStep, HetrsStep, HerfsStep, HeconStep, HetriStep, 32};
template <class T>
constexpr TRoutines<T> kTR = {nullptr, TrtrsStep<T>, TrrfsStep<T>, TrconStep<T>, TrtriStep<T>, 0};
template <class T>
constexpr TRoutines<T> kGE = {GetrfStep<T>, GetrsStep<T>, GerfsStep<T>,
                              GeconStep<T>, GetriStep<T>, 32};
template <class T>
constexpr TRoutines<T> kGB = {GbtrfStep<T>, GbtrsStep<T>, GbrfsStep<T>, GbconStep<T>, nullptr, 0};

// ---------------------------------------------------------------------------
// The one table from matrix kind to routines and messages. Real Hermitian
// matrices are symmetric: their inverse takes the symmetric routines (their
// solve is refused). The complex kinds 0 and 6 are refused by the solve but
// the dense one is still inverted by ZPOTRF/ZPOTRI.

namespace {

// Each pattern's {n} is replaced by the failing step's info through StepText. The tables differ
// only in their wording.
constexpr TSolveTexts kSolvePOReal = {
    "{n}parameter is invalid!", "Cholesky: leading minor of order {n} is not positive definite",
    "Erorr at inverse:{n}", "Bunch-Kauffman: Erorr at refine solution: {n}",
    "Bunch-Kauffman: Erorr at condition number estimate: {n}"};
constexpr TSolveTexts kSolvePOCplx = {
    "{n}parameter is invalid!", "Cholesky: leading minor of order {n} is not positive definite",
    "Cholesky: Erorr at solve: {n}", "LU: Erorr at refine solution: {n}",
    "Bunch-Kauffman: Erorr at condition number estimate: {n}"};
constexpr TSolveTexts kSolvePBReal = {
    "{n} parameter is invalid!", "Cholesky: leading minor of order {n} is not positive definite",
    "Erorr at inverse:{n}", "Bunch-Kauffman: Erorr at refine solution: {n}",
    "Bunch-Kauffman: Erorr at condition number estimate: {n}"};
constexpr TSolveTexts kSolvePBCplx = {
    "{n} parameter is invalid!", "Cholesky: leading minor of order {n}is not positive definite",
    "Cholesky: Erorr at solve:{n}", "LU: Erorr at refine solution: {n}",
    "Bunch-Kauffman: Erorr at condition number estimate: {n}"};
constexpr TSolveTexts kSolveSYReal = {
    "{n}parameter is invalid!", "Bunch Kauffman: singular at D({n},{n}) = 0",
    "Bunch-Kauffman: Erorr at solve: {n}", "Bunch-Kauffman: Erorr at refine solution: {n}",
    "Bunch-Kauffman: Erorr at condition number estimate: {n}"};
constexpr TSolveTexts kSolveSYCplx = {
    "{n}parameter is invalid!", "Bunch Kauffman: singular at D({n},{n}) = 0",
    "Bunch-Kauffman: Erorr at solve:{n}", "Bunch-Kauffman: Erorr at refine solution: {n}",
    "Bunch-Kauffman: Erorr at condition number estimate: {n}"};
// The complex Hermitian solve reuses the real symmetric texts.
constexpr TSolveTexts kSolveHE = kSolveSYReal;
// The first two patterns are empty, and the triangle family has no factor step.
constexpr TSolveTexts kSolveTR = {"", "", "Triangle: Erorr at solve:{n}",
                                  "Triangle: Erorr at refine solution: {n}",
                                  "Triangle: Erorr at condition number estimate: {n}"};
constexpr TSolveTexts kSolveGEReal = {
    "{n}parameter is invalid!", "LU factorization: U({n},{n}) = 0 (singular)",
    "LU solve: Erorr at solve: {n}", "LU: Erorr at refine solution: {n}",
    "LU: Erorr at condition number estimate: {n}"};
constexpr TSolveTexts kSolveGECplx = {"{n}parameter is invalid!",
                                      "LU factorization: U({n},{n}) = 0 (singular)",
                                      "LU: Erorr at solve:{n}", "LU: Erorr at refine solution: {n}",
                                      "LU: Erorr at condition number estimate: {n}"};
constexpr TSolveTexts kSolveGBReal = {"{n}parameter is invalid!",
                                      "LU factorization: U({n},{n}) = 0 (singular)",
                                      "Erorr at inverse: {n}", "Erorr at refine solution: {n}",
                                      "Band general: Erorr at condition number estimate: {n}"};
constexpr TSolveTexts kSolveGBCplx = {"{n} parameter is invalid!",
                                      "LU factorization: U({n},{n}) = 0 (singular)",
                                      "Erorr at solve: {n}", "Erorr at refine solution: {n}",
                                      "Erorr at condition number estimate: {n}"};

constexpr TInverseTexts kInvPOReal = {
    "{n} parameter is invalid!", "Cholesky: leading minor of order {n}is not positive definite",
    "Erorr at inverse: {n}"};
constexpr TInverseTexts kInvPOCplx = {
    "{n} parameter is invalid!", "Cholesky: leading minor of order {n}is not positive definite",
    "Cholesky: Erorr at inverse: {n}"};
constexpr TInverseTexts kInvSYReal = {"{n}parameter is invalid!",
                                      "Bunch Kauffman: singular at D({n},{n}) = 0",
                                      "Bunch-Kauffman: Erorr at inverse:{n}"};
constexpr TInverseTexts kInvSYCplx = {"{n}parameter is invalid!",
                                      "Bunch Kauffman: singular at D({n},{n}) = 0",
                                      "Bunch-Kauffman: Erorr at inverse: {n}"};
constexpr TInverseTexts kInvHE = {"{n}parameter is invalid!",
                                  "Factorization: U({n},{n}) = 0 (singular)",
                                  "Factorization: Erorr at inverse: {n}"};
constexpr TInverseTexts kInvTR = {"", "", "Triangle: Erorr at inverse:{n}"};
constexpr TInverseTexts kInvGEReal = {"{n}parameter is invalid!",
                                      "LU factorization: U({n},{n}) = 0 (singular)",
                                      "LU factorization: Erorr at inverse: {n}"};
constexpr TInverseTexts kInvGECplx = {"{n}parameter is invalid!",
                                      "LU factorization: U({n},{n}) = 0 (singular)",
                                      "Factorization: Erorr at inverse: {n}"};
// For the band kinds, whose families have no inverse step.
constexpr TInverseTexts kInvNone = {"", "", ""};

// Goes in the complex slot of mtSymPosDef's refusal pair, in which an empty string refuses
// nothing.
constexpr std::string_view kRefusePOCplx =
    "Eig: Complex symmetric positive definite matrix type not supported. Use general!";
constexpr std::string_view kRefusePBCplx =
    "Eig: Complex band symmetric positive definite matrix type not supported. Use general!";
// Goes in the real slot of mtHermitian; the complex slot stays empty.
constexpr std::string_view kRefuseHEReal = "Hermitian solve: not complex!";

// A kind's number is its position here, so reordering entries changes every kind. The second field
// is 0 for the dense kinds, 1 for the two positive definite band kinds and 2 for the general band
// kind. Each entry then holds the real and complex routine families, the refusal pair, the solve
// texts and the inverse texts, each pair real first.
const std::array<TKindEntry, KindCount> kKinds = {{
    {"mtSymPosDef",
     0,
     &kPO<double>,
     &kPO<TCplx>,
     {"", kRefusePOCplx},
     {kSolvePOReal, kSolvePOCplx},
     {kInvPOReal, kInvPOCplx}},
    {"mtSymmetric",
     0,
     &kSY<double>,
     &kSY<TCplx>,
     {"", ""},
     {kSolveSYReal, kSolveSYCplx},
     {kInvSYReal, kInvSYCplx}},
    {"mtHermPosDef",
     0,
     &kPO<double>,
     &kPO<TCplx>,
     {"", ""},
     {kSolvePOReal, kSolvePOCplx},
     {kInvPOReal, kInvPOCplx}},
    {"mtHermitian",
     0,
     &kSY<double>,
     &kHE,
     {kRefuseHEReal, ""},
     {kSolveSYReal, kSolveHE},
     {kInvSYReal, kInvHE}},
    {"mtTriangle", 0, &kTR<double>, &kTR<TCplx>, {"", ""}, {kSolveTR, kSolveTR}, {kInvTR, kInvTR}},
    {"mtGeneral",
     0,
     &kGE<double>,
     &kGE<TCplx>,
     {"", ""},
     {kSolveGEReal, kSolveGECplx},
     {kInvGEReal, kInvGECplx}},
    {"mtBandSymPosDef",
     1,
     &kPB<double>,
     &kPB<TCplx>,
     {"", kRefusePBCplx},
     {kSolvePBReal, kSolvePBCplx},
     {kInvNone, kInvNone}},
    {"mtBandHermPosDef",
     1,
     &kPB<double>,
     &kPB<TCplx>,
     {"", ""},
     {kSolvePBReal, kSolvePBCplx},
     {kInvNone, kInvNone}},
    {"mtBandGeneral",
     2,
     &kGB<double>,
     &kGB<TCplx>,
     {"", ""},
     {kSolveGBReal, kSolveGBCplx},
     {kInvNone, kInvNone}},
}};

}  // namespace

const TKindEntry& KindEntry(int Kind) {
  // Rejects any kind outside [0, KindCount) before indexing, for example -1 or KindCount itself.
  if (Kind < 0 || Kind >= KindCount) ERaise("QrmType not supported");
  return kKinds[static_cast<std::size_t>(Kind)];
}

// Replaces each "{n}" with the decimal form of Info and copies everything else. For example,
// "U({n},{n}) = 0" with Info 3 gives "U(3,3) = 0", and "{n}parameter is invalid!" with Info -2
// gives "-2parameter is invalid!".
std::string StepText(std::string_view Pattern, int Info) {
  const std::string n = std::to_string(Info);
  std::string out;
  // The reserve covers two placeholders at their full width; more would only make the string grow.
  out.reserve(Pattern.size() + 2 * n.size());
  for (std::size_t i = 0; i < Pattern.size();) {
    // Near the end, compare clamps the length, so a trailing "{n" or "{" compares unequal and is
    // copied one character at a time.
    if (Pattern.compare(i, 3, "{n}") == 0) {
      out += n;
      i += 3;
    } else {
      out += Pattern[i++];
    }
  }
  return out;
}

// ---------------------------------------------------------------------------
// Single calls.

template <class T>
int Potrf(char uplo, int n, T* a, int lda) {
  // Parameters arrive by value and go by address, so callers may pass temporaries and never see
  // them changed.
  int info = 0;
  if constexpr (kComplex<T>) {
    LAPACK_zpotrf(&uplo, &n, Z(a), &lda, &info);
  } else {
    LAPACK_dpotrf(&uplo, &n, a, &lda, &info);
  }
  return info;
}

template <class T>
int Gesdd(char jobz, int m, int n, T* a, int lda, double* s, T* u, int ldu, T* vt, int ldvt,
          T* work, int lwork, double* rwork, int* iwork) {
  // With lwork = -1 LAPACK does a workspace query and writes the optimal size into work[0], which
  // QueriedSize turns into an int.
  int info = 0;
  if constexpr (kComplex<T>) {
    LAPACK_zgesdd(&jobz, &m, &n, Z(a), &lda, s, Z(u), &ldu, Z(vt), &ldvt, Z(work), &lwork, rwork,
                  iwork, &info);
  } else {
    (void)rwork;
    // The real routine has no rwork argument, so the parameter goes unused there.
    LAPACK_dgesdd(&jobz, &m, &n, a, &lda, s, u, &ldu, vt, &ldvt, work, &lwork, iwork, &info);
  }
  return info;
}

template <class T>
int Gebrd(int m, int n, T* a, int lda, double* d, double* e, T* tauq, T* taup, T* work, int lwork) {
  int info = 0;
  if constexpr (kComplex<T>) {
    // d and e are real for both element types: a bidiagonal matrix from a complex one has real
    // diagonals.
    LAPACK_zgebrd(&m, &n, Z(a), &lda, d, e, Z(tauq), Z(taup), Z(work), &lwork, &info);
  } else {
    LAPACK_dgebrd(&m, &n, a, &lda, d, e, tauq, taup, work, &lwork, &info);
  }
  return info;
}

template <class T>
int BdsqrValues(char uplo, int n, double* d, double* e, double* work) {
  // ncvt, nru and ncc are all 0, so only the singular values are computed, sorted into d. The
  // one-element dummies, each with leading dimension 1, stand in for VT, U and C, which are never
  // referenced. T only chooses which routine runs.
  int info = 0;
  const int zero = 0, one = 1;
  if constexpr (kComplex<T>) {
    std::complex<double> none{};
    LAPACK_zbdsqr(&uplo, &n, &zero, &zero, &zero, d, e, &none, &one, &none, &one, &none, &one, work,
                  &info);
  } else {
    double none = 0.0;
    LAPACK_dbdsqr(&uplo, &n, &zero, &zero, &zero, d, e, &none, &one, &none, &one, &none, &one, work,
                  &info);
  }
  return info;
}

template <class T>
int Gels(char trans, int m, int n, int nrhs, T* a, int lda, T* b, int ldb, T* work, int lwork) {
  int info = 0;
  if constexpr (kComplex<T>) {
    LAPACK_zgels(&trans, &m, &n, &nrhs, Z(a), &lda, Z(b), &ldb, Z(work), &lwork, &info);
  } else {
    LAPACK_dgels(&trans, &m, &n, &nrhs, a, &lda, b, &ldb, work, &lwork, &info);
  }
  return info;
}

template <class T>
int Geqrf(int m, int n, T* a, int lda, T* tau, T* work, int lwork) {
  int info = 0;
  if constexpr (kComplex<T>) {
    LAPACK_zgeqrf(&m, &n, Z(a), &lda, Z(tau), Z(work), &lwork, &info);
  } else {
    LAPACK_dgeqrf(&m, &n, a, &lda, tau, work, &lwork, &info);
  }
  return info;
}

template <class T>
int Orgqr(int m, int n, int k, T* a, int lda, const T* tau, T* work, int lwork) {
  int info = 0;
  // The complex case is zungqr, which forms the unitary Q; the real case is dorgqr.
  if constexpr (kComplex<T>) {
    LAPACK_zungqr(&m, &n, &k, Z(a), &lda, Z(tau), Z(work), &lwork, &info);
  } else {
    LAPACK_dorgqr(&m, &n, &k, a, &lda, tau, work, &lwork, &info);
  }
  return info;
}

template <class T>
int Ormqr(char side, char trans, int m, int n, int k, const T* a, int lda, const T* tau, T* c,
          int ldc, T* work, int lwork) {
  int info = 0;
  if constexpr (kComplex<T>) {
    // Applies Q or its (conjugate) transpose from the QR reflectors in a and tau to c, on the side
    // that side names.
    LAPACK_zunmqr(&side, &trans, &m, &n, &k, Z(a), &lda, Z(tau), Z(c), &ldc, Z(work), &lwork,
                  &info);
  } else {
    LAPACK_dormqr(&side, &trans, &m, &n, &k, a, &lda, tau, c, &ldc, work, &lwork, &info);
  }
  return info;
}

template <class T>
void Larft(int n, int k, const T* v, int ldv, const T* tau, T* t, int ldt) {
  if constexpr (kComplex<T>) {
    // "F" and "C": k reflectors in forward order, stored column by column in v. It builds the
    // triangular factor t of the block reflector I - V·T·V^H.
    LAPACK_zlarft("F", "C", &n, &k, Z(v), &ldv, Z(tau), Z(t), &ldt);
  } else {
    LAPACK_dlarft("F", "C", &n, &k, v, &ldv, tau, t, &ldt);
  }
}

template <class T>
void LarfbRight(char trans, int m, int n, int k, const T* v, int ldv, const T* t, int ldt, T* c,
                int ldc, T* work, int ldwork) {
  if constexpr (kComplex<T>) {
    // Applies that block reflector to c from the right, using the same "F"/"C" layout that Larft
    // built t for. work holds ldwork rows by k columns.
    LAPACK_zlarfb("R", &trans, "F", "C", &m, &n, &k, Z(v), &ldv, Z(t), &ldt, Z(c), &ldc, Z(work),
                  &ldwork);
  } else {
    LAPACK_dlarfb("R", &trans, "F", "C", &m, &n, &k, v, &ldv, t, &ldt, c, &ldc, work, &ldwork);
  }
}

template <class T>
int Trtrs(char uplo, char trans, char diag, int n, int nrhs, const T* a, int lda, T* b, int ldb) {
  int info = 0;
  if constexpr (kComplex<T>) {
    LAPACK_ztrtrs(&uplo, &trans, &diag, &n, &nrhs, Z(a), &lda, Z(b), &ldb, &info);
  } else {
    LAPACK_dtrtrs(&uplo, &trans, &diag, &n, &nrhs, a, &lda, b, &ldb, &info);
  }
  return info;
}

template <class T>
int Trcon(char norm, char uplo, char diag, int n, const T* a, int lda, double& rcond, T* work,
          double* rwork, int* iwork) {
  int info = 0;
  if constexpr (kComplex<T>) {
    // rcond is written through the reference. work, rwork and iwork split by element type as in
    // the TR step above.
    LAPACK_ztrcon(&norm, &uplo, &diag, &n, Z(a), &lda, &rcond, Z(work), rwork, &info);
  } else {
    LAPACK_dtrcon(&norm, &uplo, &diag, &n, a, &lda, &rcond, work, iwork, &info);
  }
  return info;
}

template <class T>
void Gemm(char ta, char tb, int m, int n, int k, const T* a, int lda, const T* b, int ldb, T* c,
          int ldc) {
  // 'N' and 'T' map directly, and any other character means conjugate transpose, which for real
  // data is the plain transpose.
  auto op = [](char t) { return t == 'N' ? CblasNoTrans : t == 'T' ? CblasTrans : CblasConjTrans; };
  // Captures any BLAS argument error reported through xerbla for the length of this call.
  // CheckXerbla has to run while the scope object still lives.
  TXerblaScope own;
  if constexpr (kComplex<T>) {
    // alpha 1 and beta 0: c is overwritten with op(a)·op(b), and its old contents are not read.
    // The complex scalars go by address.
    const std::complex<double> one(1.0), zero(0.0);
    cblas_zgemm(CblasColMajor, op(ta), op(tb), m, n, k, &one, Z(a), lda, Z(b), ldb, &zero, Z(c),
                ldc);
  } else {
    cblas_dgemm(CblasColMajor, op(ta), op(tb), m, n, k, 1.0, a, lda, b, ldb, 0.0, c, ldc);
  }
  CheckXerbla();
}

// An OpenBLAS call, so this file links against OpenBLAS.
int BlasThreads() { return openblas_get_num_threads(); }

template <class T>
int QueriedSize(const T& w) {
  // A workspace query returns the size as an element of type T; for complex data it is the real
  // part.
  double v;
  if constexpr (kComplex<T>) {
    v = w.re;
  } else {
    v = w;
  }
  // Sizes are whole numbers, exact in a double; a size of 0 still needs one
  // element of storage.
  if (!(v >= 1.0)) return 1;
  // Clamps to the largest 32-bit int, the integer width that FortranInternal.h asserts.
  if (v >= 2147483647.0) return 2147483647;
  // Rounds to the nearest integer: a reported 4096.0 gives 4096.
  return static_cast<int>(std::lround(v));
}

// The templates are defined only in this file, so every wrapper a caller uses must be instantiated
// here for double and TCplx, or the call will not link.
#define ORB_LAPACK_INSTANTIATE(T)                                                              \
  template int Potrf<T>(char, int, T*, int);                                                   \
  template int Gesdd<T>(char, int, int, T*, int, double*, T*, int, T*, int, T*, int, double*,  \
                        int*);                                                                 \
  template int Gebrd<T>(int, int, T*, int, double*, double*, T*, T*, T*, int);                 \
  template int BdsqrValues<T>(char, int, double*, double*, double*);                           \
  template int Gels<T>(char, int, int, int, T*, int, T*, int, T*, int);                        \
  template int Geqrf<T>(int, int, T*, int, T*, T*, int);                                       \
  template int Orgqr<T>(int, int, int, T*, int, const T*, T*, int);                            \
  template int Ormqr<T>(char, char, int, int, int, const T*, int, const T*, T*, int, T*, int); \
  template void Larft<T>(int, int, const T*, int, const T*, T*, int);                          \
  template void LarfbRight<T>(char, int, int, int, const T*, int, const T*, int, T*, int, T*,  \
                              int);                                                            \
  template int Trtrs<T>(char, char, char, int, int, const T*, int, T*, int);                   \
  template int Trcon<T>(char, char, char, int, const T*, int, double&, T*, double*, int*);     \
  template void Gemm<T>(char, char, int, int, int, const T*, int, const T*, int, T*, int);     \
  template int QueriedSize<T>(const T&);
ORB_LAPACK_INSTANTIATE(double)
ORB_LAPACK_INSTANTIATE(TCplx)
#undef ORB_LAPACK_INSTANTIATE

// ---------------------------------------------------------------------------

bool XerblaInterposed() {
  // Starts from an empty record, so that an earlier error cannot count as this probe's.
  ClearXerbla();
  // m = -1 is an invalid first argument. DGETRF reports parameter 1 and returns info = -1 without
  // touching a.
  int m = -1, n = 1, lda = 1, info = 0, ipiv = 0;
  double a = 0.0;
  LAPACK_dgetrf(&m, &n, &a, &lda, &ipiv, &info);
  TXerbla r;
  // The capture must name the routine and parameter, and info must agree, for LAPACK's errors to
  // count as caught.
  const bool lapackSeen = TakeXerbla(r) && r.Routine == "DGETRF" && r.Parameter == 1 && info == -1;
  // lda = 0 < max(1, K) for a row-major A of K = 1 columns.
  double b = 0.0, c = 0.0;
  cblas_dgemm(CblasRowMajor, CblasNoTrans, CblasNoTrans, 1, 1, 1, 1.0, &a, 0, &b, 1, 0.0, &c, 1);
  const bool blasSeen = TakeXerbla(r) && r.Routine == "DGEMM";
  // Leaves no record behind for later calls. True only when both the LAPACK and the CBLAS errors
  // were caught.
  ClearXerbla();
  return lapackSeen && blasSeen;
}

}  // namespace orb::lapack
