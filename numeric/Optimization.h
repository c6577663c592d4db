// Unconstrained minimization of a real function of a parameter vector: the
// downhill simplex, quasi-Newton (BFGS or DFP update), non-linear conjugate
// gradients (Fletcher-Reeves or Polak-Ribiere), Levenberg-Marquardt and
// Brent's one-dimensional minimizer, with the line search that the gradient
// methods share.
//
// Every minimizer reads Pars as its start point and overwrites it with its
// result, hands Consts and PConsts to the callbacks untouched (Marquardt
// appends four entries of its own to PConsts, see there), sets FMin to the
// objective at the result and StopReason to why it stopped, and returns the
// number of iterations. With a Verbose list it appends an iteration log:
// the method's name, a header, then lines of the iteration number ("0000"),
// six blanks and a value written with two significant digits and
// Digits = round(|log10 Tol|) decimals (clamped to 0..18).
//
// Invariant relied on by the regression callbacks: a gradient, or a gradient
// with Hessian, is always asked for at the point at which the objective was
// evaluated last, so a callback may reuse what the objective computed there.
//
// The minimizers raise nothing of their own, except when a callback leaves a
// gradient or Hessian of the wrong shape. An exception from a callback passes
// out unchanged (Marquardt catches those of its inner loop, see there); the
// temporaries go back to the object cache in every case.
#pragma once

#include <array>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "numeric/Orbanum.h"

namespace orb {

// The minimizer and settings a caller such as the non-linear regression
// selects.
enum TOptMethod : int {
  optSimplex,     // Simplex
  optMarquardt,   // Marquardt
  optBFGS,        // BFGS with DFP False
  optDFP,         // BFGS with DFP True
  optConjGradFR,  // ConjGrad with FletcherReeves True
  optConjGradPR   // ConjGrad with FletcherReeves False
};
inline constexpr std::array<std::string_view, 6> TOptMethodNames = {
    "optSimplex", "optMarquardt", "optBFGS", "optDFP", "optConjGradFR", "optConjGradPR"};
static_assert(TOptMethodNames.size() == optConjGradPR + 1 && !TOptMethodNames.back().empty(),
              "TOptMethodNames: one entry for every TOptMethod");

// Why a minimizer stopped.
enum TOptStopReason : int {
  srFailedToConverge,  // set at entry; final only when Simplex finds no finite value
  srSmallGradient,     // largest absolute gradient component at (Marquardt: below) GradTol
  srSingularHessian,   // Marquardt: its inner loop raised, or the step is huge against the point
  srSmallXStep,        // the step became negligible against the size of the point
  srZeroXStep,         // BFGS, ConjGrad: zero search direction, or no step accepted
  srBigLambda,         // Marquardt: lambda grew above 1000
  srMaxIterations,     // more iterations than MaxIter
  srConverged          // the point moved less than Tol (Simplex: the simplex shrank below it)
};

// The callbacks. Pars, Consts and PConsts are the open arrays of the caller;
// PConsts is an array of pointers to further per-call state (data vectors,
// work vectors, other callbacks) that the callbacks read.
using TOptFunction = std::function<double(
    std::span<const double> Pars, std::span<const double> Consts, std::span<void* const> PConsts)>;
// Writes the gradient of Fun at Pars into Grad (real, one element per
// parameter; the minimizer hands it over sized so).
using TOptGradProcedure =
    std::function<void(const TOptFunction& Fun, std::span<const double> Pars,
                       std::span<const double> Consts, std::span<void* const> PConsts, TVec& Grad)>;
// Writes the gradient into Grad and the Hessian or an approximation of it
// (n x n, real, symmetric) into Hess; both handed over sized so.
using TOptGradHessProcedure = std::function<void(
    const TOptFunction& Fun, std::span<const double> Pars, std::span<const double> Consts,
    std::span<void* const> PConsts, TVec& Grad, TQrm& Hess)>;

// The relative step of the regression routines' numerical derivatives and the
// tolerance of Marquardt's line minimization: 2^(-52/7)/4 = 0.0014511662979853
// after start-up. Written by start-up and by the demo's settings only.
extern double GradStepSize;

// Nelder-Mead on n + 1 vertices: the start point and n points with one
// coordinate scaled by 1.05 (set to 0.0025 where it is 0). Reflection,
// expansion by 3 through the centroid, contraction, and shrinking toward the
// best vertex; stops when the largest coordinate difference between the best
// and the worst vertex falls below Tol and every other vertex lies within
// Tol of the best as well; with two or more parameters the simplex is then
// built afresh around its best vertex, as around the start point, and
// srConverged needs it to shrink back within Tol of the same point. Stops
// also after MaxIter + 1
// iterations (srMaxIterations, which wins over srConverged). Returns the best
// vertex as ranked at the start of its last iteration. A NaN objective counts
// as +INF. A simplex whose vertices all have a NaN or infinite value at the
// start of an iteration ranks them all alike and its spread is 0: that ends
// with srFailedToConverge (over srMaxIterations), not srConverged. Vertices
// that all tie on a finite value converge only when they lie within Tol of
// the best one; lying apart, with an iteration that moved one vertex and
// found nothing lower, the objective is flat across the simplex, which stops
// with srSmallXStep (srMaxIterations wins).
int Simplex(const TOptFunction& Fun, std::span<double> Pars, std::span<const double> Consts,
            std::span<void* const> PConsts, double& FMin, TOptStopReason& StopReason, int MaxIter,
            double Tol, std::vector<std::string>* Verbose = nullptr);

// Quasi-Newton method with the inverse-Hessian approximation updated by BFGS
// or, with DFP, by Davidon-Fletcher-Powell (Nocedal and Wright 2006, 6.1),
// starting from the identity; the update is skipped unless the curvature
// condition y'dx > sqrt(EPS)·|dx|·|y| holds. Steps come from LineSearch with
// an adaptive cap (doubled when the search reaches its largest step, quartered
// down to 1 when it takes less than a full step). InvHess receives the final
// approximation. DFP's soft search ends on the curvature condition with
// C2 = 0.5, not 0.99: unlike BFGS, DFP does not correct an overestimated
// curvature (Byrd and Nocedal 1989) and degrades with inexact searches
// (with exact ones the Broyden class coincides, Dixon 1972). Stop tests,
// first that holds: XConverged(Tol) after a step that proved the
// approximation (its own step, not scaled down to the unit max-norm nor
// stretched by the cap, accepted at Alpha = 1 and settled, SettledStep), or
// after a step right behind one that did, whose own trial step the objective
// could not resolve (UnresolvedStep); iterations > MaxIter; |g|inf <=
// GradTol; step negligible against |x| or XConverged(Tol) after any other
// step (srSmallXStep); srZeroXStep when the direction is zero or the line
// search accepts no step.
int BFGS(const TOptFunction& Fun, const TOptGradProcedure& Grad, std::span<double> Pars,
         std::span<const double> Consts, std::span<void* const> PConsts, double& FMin,
         TQrm& InvHess, TOptStopReason& StopReason, bool DFP, bool SoftSearch, int MaxIter,
         double Tol, double GradTol, std::vector<std::string>* Verbose = nullptr);

// Non-linear conjugate gradients, beta after Fletcher-Reeves or Polak-Ribiere
// (Nocedal and Wright 2006, 5.2), restarted along -g when the direction
// descends too little (g'd >= -0.001·|g|·|d|); the first trial step has the
// length 1/32, later ones scale the previous step by 0.9·|d_old|/|d|. Stop
// tests as BFGS, where, with no approximation to prove, srConverged needs
// XConverged(Tol) after a settled step (SettledStep).
int ConjGrad(const TOptFunction& Fun, const TOptGradProcedure& Grad, std::span<double> Pars,
             std::span<const double> Consts, std::span<void* const> PConsts, double& FMin,
             TOptStopReason& StopReason, bool FletcherReeves, bool SoftSearch, int MaxIter,
             double Tol, double GradTol, std::vector<std::string>* Verbose = nullptr);

// Levenberg-Marquardt (Marquardt 1963) with the diagonal scaled by 1 + lambda
// and a Brent line minimization along each step. Fun and GradHess are called
// with PConsts extended by four entries at its end: the objective (a
// TOptFunction*), the current point, the step and a work vector (TVec*); an
// objective must not rely on the last entry of PConsts being the caller's. A
// trial step is accepted unless it raises the objective by FMin·Tol or more
// (FMin·Tol > fnew - FMin), or its line minimum lies short of a quarter of
// the step while it lowers the objective by less than |FMin|/1000 (no
// progress, which would otherwise let lambda shrink while the steps crawl);
// a rejected step multiplies lambda by 10, and
// every outer iteration ends by dividing it by 10, never below 2^-53 (where
// 1 + lambda is 1 already), so that rejections always end in srBigLambda. Stop tests after every
// trial step, first that holds: XConverged(Tol), step negligible against |x|, |g|inf < GradTol
// (tested before the step, which is tried once all the same), step huge against |x|
// (srSingularHessian), lambda > 1000; after every outer iteration, when no reason is set yet,
// iterations > MaxIter. The result is never a rejected trial point: when the last trial step was
// rejected, Pars and FMin are those of the last accepted point. An exception inside the inner loop
// (solve, line minimization, objective) stops with srSingularHessian; otherwise InvHess receives
// the full inverse of the last augmented Hessian. Returns the outer iterations plus 1.
int Marquardt(const TOptFunction& Fun, const TOptGradHessProcedure& GradHess,
              std::span<double> Pars, std::span<const double> Consts,
              std::span<void* const> PConsts, double& FMin, TQrm& InvHess,
              TOptStopReason& StopReason, int MaxIter, double Tol, double GradTol, double Lambda0,
              std::vector<std::string>* Verbose = nullptr);

// Brent's method (Brent 1973, ch. 5: golden section with parabolic
// interpolation) for Fun over the one-element array [t], t between Ax and Bx
// in either order; XMin receives the best t. Ends when x is within
// 2·(sqrt(EPS)·|x| + Tol/3) of the middle of the shrinking bracket or after
// MaxIter + 1 iterations. Returns the iterations made.
int MinBrent(const TOptFunction& Fun, std::span<const double> Consts, double Ax, double Bx,
             std::span<void* const> PConsts, double& XMin, int MaxIter, double Tol,
             std::vector<std::string>* Verbose = nullptr);

// ---------------------------------------------------------------------------
// Building blocks of the minimizers, exposed for their tests.

// True when |XNew[i] - XOld[i]| < Tol·|XOld[i]| for every i (Tol alone where
// XOld[i] = 0).
bool XConverged(std::span<const double> XOld, std::span<const double> XNew, double Tol);

// The line search of BFGS and ConjGrad from X0 along S, with G the gradient
// and FMin the objective at X0. Probes X0 + a·S for a from 1, expanding by 2
// up to 32, then sectioning by safeguarded quadratic interpolation; at most
// 20 probes after the first. SoftSearch: probes accepted on sufficient
// decrease (C1 = 0.01), the search ends on the curvature condition
// g'S >= SoftC2·g0'S (weak Wolfe; kSoftSearchC2 = 0.99 unless the caller
// needs a closer search, as DFP does). Otherwise a close search for the minimum
// along the line (C1 = 0.0001 also as the interval length). On an accepted
// probe Alpha := a, FMin := f and G := the gradient there; Alpha stays 0
// when nothing is accepted, also when S is not a descent direction or the
// slope is NaN. A NaN objective at a probe counts as +INF. Returns the
// probes counted. Settled, when given, tells whether the accepted step is one
// whose length measures the distance to the minimum along S (SettledStep);
// Unresolved whether the objective's change over the trial step a = 1 is
// rounding rather than the decrease its slope promised (UnresolvedStep).
inline constexpr double kSoftSearchC2 = 0.99;
int LineSearch(const TOptFunction& Fun, const TOptGradProcedure& Grad, const TVec& X0,
               const TVec& S, TVec& G, double& FMin, double& Alpha, std::span<const double> Consts,
               std::span<void* const> PConsts, bool SoftSearch, double SoftC2 = kSoftSearchC2,
               bool* Settled = nullptr, bool* Unresolved = nullptr);

// Whether an accepted step of the line search ended the descent along S: the
// trial step itself descended (Alpha >= 1, nothing cut back), the search was
// not stopped by its largest step (Alpha < 32), and the slope there has
// fallen to at most half of the slope at the start (|Slope| <= |Slope0|/2).
// Only such a step makes a point that moved less than Tol a converged one:
// a step cut back because the trial step found no decrease, one cut off at
// the largest step, and one accepted where the objective still falls at
// nearly its first rate are as short as the search made them, not as short
// as the distance to the minimum (BFGS and ConjGrad then stop with
// srSmallXStep instead of srConverged).
bool SettledStep(double Alpha, double Slope, double Slope0);

// Whether the change of the objective over a step A along S, Change =
// f(A) - f(0), is rounding rather than the decrease that the slope
// Slope0 < 0 at 0 promised. Wherever the slope runs monotonically from Slope0
// to Slope (the step crosses no inflection), the change lies between
// A·Slope0 and A·Slope; true when it lies outside that range by more than the
// whole decrease A·|Slope0|, which the objective then cannot resolve. False
// for a non-finite value or slope, and for A <= 0.
bool UnresolvedStep(double A, double Change, double Slope0, double Slope);

// The number of decimals of a log value for the tolerance Tol:
// round(|log10 Tol|), clamped to 0..18 (0 for a NaN Tol).
int OptLogDigits(double Tol);
// A log value: X rounded to two significant digits, written with Digits
// decimals; in the general format with two significant digits when it has
// more than two digits before the decimal point.
std::string OptLogValue(double X, int Digits);
// Appends the method's name and the header line when Verbose is given.
void OptLogHeader(std::vector<std::string>* Verbose, const char* Name, const char* Header);
// FormatFloat("0000", Iteration) + six blanks + OptLogValue(Value, Digits).
std::string OptLogLine(int Iteration, double Value, int Digits);

// A NaN objective ranks as +INF, so that no comparison can prefer it.
inline double ObjectiveRank(double F) { return IsNan(F) ? INF : F; }
// X := X0 + A·S, the one formula of every probe and step, so that a point a
// minimizer returns is bit for bit the point its FMin was computed at.
void StepPoint(const TVec& X0, double A, const TVec& S, TVec& X);
// max |X[i]|: 0 when empty, NaN when an element is NaN.
double MaxAbs(std::span<const double> X);

// Start-up of this unit (run by StartUpNumericCore): sets GradStepSize.
void StartUpOptimization();

}  // namespace orb
