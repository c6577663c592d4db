// Accuracy of NLinRegress on the NIST StRD non-linear least-squares problems
// at the settings of the demo's NIST page (MaxIter 20000, Tol 1e-6, GradTol
// 2^-26, numerical gradient with GradStepSize 1e-5): the certified
// parameters to at least the digits asserted, as the minimum log relative
// error over the parameters. The whole table of problems, starts and methods
// is the nist_nls bench; here a cheap sample of it shows that every run ends
// with a reason.
#include <gtest/gtest.h>

#include <string>

#include "statistics/Regress.h"
#include "tests/statistics/NistRegress.h"

namespace orb {
namespace {

struct Case {
  const char* name;
  int start;
  double digits;
};

class NistNonLinear : public ::testing::TestWithParam<Case> {};

std::string CaseName(const ::testing::TestParamInfo<Case>& i) {
  return std::string(i.param.name) + "_Start" + std::to_string(i.param.start);
}

TEST_P(NistNonLinear, MarquardtReachesTheCertifiedValues) {
  const Case c = GetParam();
  const nist::NlsProblem p = nist::ReadNls(nist::FindNls(c.name));
  ASSERT_FALSE(p.y.empty()) << c.name;
  ASSERT_EQ(p.start2.size(), p.b.size());
  const nist::NlsRun r = nist::FitNls(p, c.start, optMarquardt);
  EXPECT_GE(r.minLRE, c.digits) << nist::StopReasonName(r.stop) << " after " << r.iterations;
  EXPECT_NE(r.stop, srFailedToConverge);
  EXPECT_NE(r.stop, srMaxIterations);
}

// The runs that reach 6 digits with a margin; Lanczos3, ENSO and MGH09 from
// Start 2 reach about 6.2, and most Start 1 runs of the higher difficulty end
// elsewhere: see the nist_nls table. Kirby2 and Hahn1, whose smallest
// parameters are of order 1e-5 to 1e-9, need the numerical derivative's
// step relative to the parameter.
INSTANTIATE_TEST_SUITE_P(
    Start2, NistNonLinear,
    ::testing::Values(Case{"Misra1a", 2, 6}, Case{"Misra1b", 2, 6}, Case{"Misra1c", 2, 6},
                      Case{"Misra1d", 2, 6}, Case{"Chwirut1", 2, 6}, Case{"Chwirut2", 2, 6},
                      Case{"DanWood", 2, 6}, Case{"Rat42", 2, 6}, Case{"Rat43", 2, 6},
                      Case{"Lanczos1", 2, 6}, Case{"Lanczos2", 2, 6}, Case{"Gauss1", 2, 6},
                      Case{"Gauss2", 2, 6}, Case{"Gauss3", 2, 6}, Case{"Nelson", 2, 6},
                      Case{"MGH17", 2, 6}, Case{"Thurber", 2, 6}, Case{"BoxBOD", 2, 6},
                      Case{"MGH10", 2, 6}, Case{"Eckerle4", 2, 6}, Case{"Bennett5", 2, 6},
                      Case{"Roszman1", 2, 6}, Case{"Kirby2", 2, 6}, Case{"Hahn1", 2, 6}),
    CaseName);

INSTANTIATE_TEST_SUITE_P(Start1, NistNonLinear,
                         ::testing::Values(Case{"Misra1a", 1, 6}, Case{"Gauss1", 1, 6},
                                           Case{"Thurber", 1, 6}, Case{"BoxBOD", 1, 6},
                                           Case{"Rat42", 1, 6}, Case{"Eckerle4", 1, 6},
                                           Case{"Rat43", 1, 6}, Case{"Bennett5", 1, 6},
                                           Case{"Kirby2", 1, 6}, Case{"Hahn1", 1, 6},
                                           Case{"MGH09", 1, 6}, Case{"MGH10", 1, 6}),
                         CaseName);

// A stall is not convergence. These runs stop after a step that did not end
// the descent along its line, a short distance from where they were: the
// conjugate gradients after steps cut back a hundred thousand times in
// Misra1a's narrow valley, BFGS and DFP after a step cut off at the line
// search's largest step (Roszman1) or expanded with no decrease at all
// (Rat42's plateau). They once reported srConverged with no correct digit;
// they stall, and say so. Simplex from Roszman1's Start 1 once stopped after
// two iterations, when the new vertex matched the best one in every
// coordinate but one while the simplex was as large as at the start; it
// goes on to the certified values. From MGH09's Start 1 the simplex shrank
// onto a point with no correct digit; built afresh around it, it goes on to
// near the certified values. From the first starts of BoxBOD and Rat43 the
// models saturate and every vertex ties on one value while the simplex is
// far from shrunk: it cannot descend. DFP crawls along MGH10's valley from
// Start 2 with steps it has to stretch, each below Tol, and from MGH17's
// Start 1 it ends on such a step too. A run whose quasi-Newton steps settle
// at the solution keeps srConverged, and so does BFGS from Misra1c's Start
// 2, whose last trial step promised a decrease below the rounding of the
// objective right after a step that proved the approximation.
TEST(NistNonLinear, AStallIsNotConvergence) {
  struct Run {
    const char* name;
    int start;
    TOptMethod method;
    TOptStopReason stop;
    double digits;  // at least
  };
  const Run runs[] = {
      {"Misra1a", 1, optConjGradFR, srSmallXStep, 0},
      {"Misra1a", 1, optConjGradPR, srSmallXStep, 0},
      {"Misra1b", 1, optConjGradFR, srSmallXStep, 0},
      {"Roszman1", 1, optBFGS, srSmallXStep, 0},
      {"Roszman1", 1, optDFP, srSmallXStep, 0},
      {"Rat42", 1, optBFGS, srSmallXStep, 0},
      {"Roszman1", 1, optSimplex, srConverged, 6},
      {"MGH09", 1, optSimplex, srConverged, 5},
      {"Chwirut2", 1, optBFGS, srConverged, 6},
      {"BoxBOD", 1, optSimplex, srSmallXStep, 0},
      {"Rat43", 1, optSimplex, srSmallXStep, 0},
      {"MGH10", 2, optDFP, srSmallXStep, 0},
      {"MGH17", 1, optDFP, srSmallXStep, 0},
      {"Misra1c", 2, optBFGS, srConverged, 9},
  };
  for (const Run& run : runs) {
    const nist::NlsProblem p = nist::ReadNls(nist::FindNls(run.name));
    const nist::NlsRun r = nist::FitNls(p, run.start, run.method);
    EXPECT_EQ(r.stop, run.stop) << run.name << " start " << run.start << " method " << run.method
                                << ": " << nist::StopReasonName(r.stop) << " after " << r.iterations
                                << ", " << r.minLRE << " digits";
    EXPECT_GE(r.minLRE, run.digits) << run.name << " method " << run.method;
    if (r.stop == srConverged) {
      EXPECT_GE(r.minLRE, 1) << run.name << " method " << run.method;
    }
  }
}

// Lanczos' exponentials and Gauss' peaks can be listed in any order: the
// certified parameters with two terms exchanged give the same model, and
// they are as correct as the certified order. A parameter off by 1e-4 in
// relative terms still counts as 4 digits, in any order of the terms.
TEST(NistNonLinear, TermsInAnotherOrderAreAsCorrect) {
  struct Case {
    const char* name;
    std::vector<int> order;  // of the parameters
  };
  const Case cases[] = {{"Lanczos1", {0, 1, 4, 5, 2, 3}},
                        {"Lanczos3", {2, 3, 0, 1, 4, 5}},
                        {"Gauss1", {0, 1, 5, 6, 7, 2, 3, 4}},
                        {"ENSO", {0, 1, 2, 6, 7, 8, 3, 4, 5}}};
  for (const Case& c : cases) {
    const nist::NlsProblem p = nist::ReadNls(nist::FindNls(c.name));
    ASSERT_EQ(c.order.size(), p.b.size()) << c.name;
    std::vector<double> b;
    for (const int j : c.order) b.push_back(p.b[std::size_t(j)]);
    double rss = 0;
    for (std::size_t i = 0; i < p.y.size(); ++i) {
      const double r = p.y[i] - p.model(b, p.x[i].data());
      rss += r * r;
    }
    EXPECT_NEAR(rss, p.rss, 1e-9 * p.rss + 1e-20) << c.name;
    EXPECT_EQ(nist::NlsMinLRE(p, b), 11) << c.name;
    b[0] *= 1 + 1e-4;
    EXPECT_NEAR(nist::NlsMinLRE(p, b), 4, 0.01) << c.name;
  }
  // A model without such terms compares parameter with parameter.
  const nist::NlsProblem misra = nist::ReadNls(nist::FindNls("Misra1a"));
  EXPECT_EQ(nist::NlsMinLRE(misra, std::vector<double>{misra.b[1], misra.b[0]}), 0);
}

// The data as read: the model at the certified parameters gives the
// certified residual sum of squares (Lanczos1's 1.4e-25 lies below what
// parameters rounded to 11 digits reproduce), and both starts have a value
// for every parameter.
TEST(NistNonLinear, CertifiedParametersGiveTheCertifiedResidualSum) {
  for (const nist::NlsEntry& e : nist::kNlsProblems) {
    const nist::NlsProblem p = nist::ReadNls(e);
    ASSERT_FALSE(p.y.empty()) << e.name;
    EXPECT_EQ(p.start1.size(), p.b.size()) << e.name;
    EXPECT_EQ(p.start2.size(), p.b.size()) << e.name;
    double rss = 0;
    for (std::size_t i = 0; i < p.y.size(); ++i) {
      const double r = p.y[i] - p.model(p.b, p.x[i].data());
      rss += r * r;
    }
    EXPECT_NEAR(rss, p.rss, 1e-9 * p.rss + 1e-20) << e.name;
  }
}

// Every method from both starts on every problem ends with a reason and
// without raising, also where the start is far off (MGH10, Bennett5) and the
// model overflows or leaves its domain. A small iteration limit keeps it
// cheap; the full runs are the bench's.
TEST(NistNonLinear, EveryRunEndsWithAReason) {
  nist::NlsSettings s;
  s.maxIter = 5;
  for (const nist::NlsEntry& e : nist::kNlsProblems) {
    const nist::NlsProblem p = nist::ReadNls(e);
    ASSERT_FALSE(p.y.empty()) << e.name;
    for (int start = 1; start <= 2; ++start)
      for (int m = optSimplex; m <= optConjGradPR; ++m) {
        nist::NlsRun r;
        ASSERT_NO_THROW(r = nist::FitNls(p, start, TOptMethod(m), s)) << e.name << " " << m;
        EXPECT_NE(r.stop, srFailedToConverge) << e.name << " start " << start << " method " << m;
        EXPECT_GE(r.iterations, 0);
        EXPECT_LE(r.iterations, s.maxIter + 2) << e.name << " start " << start << " method " << m;
        EXPECT_EQ(r.b.size(), p.b.size());
      }
  }
}

}  // namespace
}  // namespace orb
