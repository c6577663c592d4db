// The NIST StRD regression problems: readers of the linear (lls) and
// non-linear (nls) files with their certified values, and the models of the
// 27 non-linear problems as their file headers state them. Shared by the
// accuracy tests and the nist_nls bench.
#pragma once

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "numeric/Orbanum.h"
#include "statistics/Regress.h"
#include "tests/statistics/NistAnova.h"
#include "tests/support/TestDataPath.h"

namespace orb::nist {

// A number of the files: Fortran-style exponents ("0.1E-01", "10.07E0"),
// read correctly rounded and independent of the locale. "Infinity" (the F
// statistic of the exact fits) reads as INF.
inline bool ParseNumber(const std::string& s, double& v) {
  if (s == "Infinity") {
    v = INF;
    return true;
  }
  const char* b = s.data();
  const char* e = b + s.size();
  if (b != e && *b == '+') ++b;
  return std::from_chars(b, e, v).ec == std::errc();
}

inline std::vector<std::string> Tokens(const std::string& line) {
  std::istringstream ls(line);
  std::vector<std::string> t;
  for (std::string s; ls >> s;) t.push_back(s);
  return t;
}

// The rows after the data header line ("Data:  y  x ..."; the header of the
// description says "Data: 1 Response ..."), each as its numbers.
inline std::vector<std::vector<double>> DataRows(const std::vector<std::string>& lines) {
  std::vector<std::vector<double>> rows;
  bool data = false;
  for (const std::string& line : lines) {
    const std::vector<std::string> t = Tokens(line);
    if (t.empty()) continue;
    if (!data) {
      data = t[0] == "Data:" && t.size() > 1 && t[1] == "y";
      continue;
    }
    std::vector<double> row;
    for (const std::string& s : t) {
      double v;
      if (ParseNumber(s, v)) row.push_back(v);
    }
    if (row.size() == t.size()) rows.push_back(row);
  }
  return rows;
}

inline std::vector<std::string> ReadLines(const std::string& path) {
  std::ifstream in(testing::TestDataPath(path));
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// =================================================================== linear

struct LlsProblem {
  std::string name;
  std::vector<double> b, sd;  // certified estimates and their deviations
  double residualSD = NaN, r2 = NaN, f = NaN;
  std::vector<std::vector<double>> rows;  // y, x1, x2, ...
};

// path is relative to tests/data.
inline LlsProblem ReadLls(const std::string& name, const std::string& path) {
  LlsProblem p;
  p.name = name;
  const std::vector<std::string> lines = ReadLines(path);
  for (const std::string& line : lines) {
    const std::vector<std::string> t = Tokens(line);
    double v, w;
    if (t.size() == 3 && t[0].size() >= 2 && t[0][0] == 'B' && std::isdigit(t[0][1]) &&
        ParseNumber(t[1], v) && ParseNumber(t[2], w)) {
      p.b.push_back(v);
      p.sd.push_back(w);
    } else if (t.size() == 3 && t[0] == "Standard" && t[1] == "Deviation") {
      ParseNumber(t[2], p.residualSD);
    } else if (t.size() == 2 && t[0] == "R-Squared") {
      ParseNumber(t[1], p.r2);
    } else if (t.size() == 5 && t[0] == "Regression") {
      ParseNumber(t[4], p.f);
    }
  }
  p.rows = DataRows(lines);
  return p;
}

// =================================================================== non-linear

// A model of x (one predictor; Nelson's two predictors are x[0] and x[1]).
using NlsModel = double (*)(std::span<const double> b, const double* x);

// Interchangeable terms of a model that is a sum of like terms: Count terms
// of Size parameters each, from parameter First on. Exchanging two of them
// leaves the model unchanged.
struct NlsTerms {
  int first = 0, size = 0, count = 0;
};

struct NlsProblem {
  std::string name, difficulty;
  int params = 0;
  std::vector<double> start1, start2, b, sd;
  double rss = NaN, residualSD = NaN;
  std::vector<double> y;               // response (Nelson: log y)
  std::vector<std::vector<double>> x;  // predictors of each observation
  NlsModel model = nullptr;
  NlsTerms terms;
};

namespace models {
using B = std::span<const double>;
constexpr double kPi = 3.14159265358979323846;
inline double Exp1(B b, const double* x) { return b[0] * (1 - std::exp(-b[1] * x[0])); }
inline double Misra1b(B b, const double* x) {
  return b[0] * (1 - std::pow(1 + b[1] * x[0] / 2, -2));
}
inline double Misra1c(B b, const double* x) {
  return b[0] * (1 - std::pow(1 + 2 * b[1] * x[0], -0.5));
}
inline double Misra1d(B b, const double* x) { return b[0] * b[1] * x[0] / (1 + b[1] * x[0]); }
inline double Chwirut(B b, const double* x) {
  return std::exp(-b[0] * x[0]) / (b[1] + b[2] * x[0]);
}
inline double Lanczos(B b, const double* x) {
  return b[0] * std::exp(-b[1] * x[0]) + b[2] * std::exp(-b[3] * x[0]) +
         b[4] * std::exp(-b[5] * x[0]);
}
inline double Gauss(B b, const double* x) {
  const double d1 = x[0] - b[3], d2 = x[0] - b[6];
  return b[0] * std::exp(-b[1] * x[0]) + b[2] * std::exp(-d1 * d1 / (b[4] * b[4])) +
         b[5] * std::exp(-d2 * d2 / (b[7] * b[7]));
}
inline double DanWood(B b, const double* x) { return b[0] * std::pow(x[0], b[1]); }
inline double Kirby2(B b, const double* x) {
  const double t = x[0];
  return (b[0] + b[1] * t + b[2] * t * t) / (1 + b[3] * t + b[4] * t * t);
}
inline double Cubic(B b, const double* x) {  // Hahn1 and Thurber
  const double t = x[0];
  return (b[0] + b[1] * t + b[2] * t * t + b[3] * t * t * t) /
         (1 + b[4] * t + b[5] * t * t + b[6] * t * t * t);
}
inline double Nelson(B b, const double* x) { return b[0] - b[1] * x[0] * std::exp(-b[2] * x[1]); }
inline double MGH17(B b, const double* x) {
  return b[0] + b[1] * std::exp(-x[0] * b[3]) + b[2] * std::exp(-x[0] * b[4]);
}
inline double Roszman1(B b, const double* x) {
  return b[0] - b[1] * x[0] - std::atan(b[2] / (x[0] - b[3])) / kPi;
}
inline double ENSO(B b, const double* x) {
  const double t = 2 * kPi * x[0];
  return b[0] + b[1] * std::cos(t / 12) + b[2] * std::sin(t / 12) + b[4] * std::cos(t / b[3]) +
         b[5] * std::sin(t / b[3]) + b[7] * std::cos(t / b[6]) + b[8] * std::sin(t / b[6]);
}
inline double MGH09(B b, const double* x) {
  const double t = x[0];
  return b[0] * (t * t + t * b[1]) / (t * t + t * b[2] + b[3]);
}
inline double MGH10(B b, const double* x) { return b[0] * std::exp(b[1] / (x[0] + b[2])); }
inline double Rat42(B b, const double* x) { return b[0] / (1 + std::exp(b[1] - b[2] * x[0])); }
inline double Rat43(B b, const double* x) {
  return b[0] / std::pow(1 + std::exp(b[1] - b[2] * x[0]), 1 / b[3]);
}
inline double Eckerle4(B b, const double* x) {
  const double d = (x[0] - b[2]) / b[1];
  return (b[0] / b[1]) * std::exp(-0.5 * d * d);
}
inline double Bennett5(B b, const double* x) { return b[0] * std::pow(b[1] + x[0], -1 / b[2]); }
}  // namespace models

struct NlsEntry {
  const char* name;
  NlsModel model;
  NlsTerms terms = {};
};

// Lanczos' three exponentials, Gauss' two peaks, ENSO's two cycles.
inline constexpr NlsTerms kLanczosTerms{0, 2, 3}, kGaussTerms{2, 3, 2}, kEnsoTerms{3, 3, 2};

// All 27 problems in the order of NIST's table (lower, average, higher).
inline const NlsEntry kNlsProblems[] = {
    {"Misra1a", models::Exp1},
    {"Chwirut2", models::Chwirut},
    {"Chwirut1", models::Chwirut},
    {"Lanczos3", models::Lanczos, kLanczosTerms},
    {"Gauss1", models::Gauss, kGaussTerms},
    {"Gauss2", models::Gauss, kGaussTerms},
    {"DanWood", models::DanWood},
    {"Misra1b", models::Misra1b},
    {"Kirby2", models::Kirby2},
    {"Hahn1", models::Cubic},
    {"Nelson", models::Nelson},
    {"MGH17", models::MGH17},
    {"Lanczos1", models::Lanczos, kLanczosTerms},
    {"Lanczos2", models::Lanczos, kLanczosTerms},
    {"Gauss3", models::Gauss, kGaussTerms},
    {"Misra1c", models::Misra1c},
    {"Misra1d", models::Misra1d},
    {"Roszman1", models::Roszman1},
    {"ENSO", models::ENSO, kEnsoTerms},
    {"MGH09", models::MGH09},
    {"Thurber", models::Cubic},
    {"BoxBOD", models::Exp1},
    {"Rat42", models::Rat42},
    {"MGH10", models::MGH10},
    {"Eckerle4", models::Eckerle4},
    {"Rat43", models::Rat43},
    {"Bennett5", models::Bennett5},
};

// The entry of the problem of this name; raises for an unknown name.
inline const NlsEntry& FindNls(std::string_view name) {
  for (const NlsEntry& e : kNlsProblems)
    if (name == e.name) return e;
  ERaise("FindNls: no NIST problem " + std::string(name));
}

inline NlsProblem ReadNls(const NlsEntry& e) {
  NlsProblem p;
  p.name = e.name;
  p.model = e.model;
  p.terms = e.terms;
  const std::vector<std::string> lines = ReadLines(std::string("nist/nls/") + e.name + ".dat");
  for (const std::string& line : lines) {
    const std::vector<std::string> t = Tokens(line);
    double s1, s2, b, sd;
    // "  b1 =   500   250   2.3894212918E+02  2.7070075241E+00"
    if (t.size() == 6 && t[0].size() >= 2 && t[0][0] == 'b' && t[1] == "=" &&
        ParseNumber(t[2], s1) && ParseNumber(t[3], s2) && ParseNumber(t[4], b) &&
        ParseNumber(t[5], sd)) {
      p.start1.push_back(s1);
      p.start2.push_back(s2);
      p.b.push_back(b);
      p.sd.push_back(sd);
    } else if (t.size() == 5 && t[0] == "Residual" && t[1] == "Sum") {
      ParseNumber(t[4], p.rss);
    } else if (t.size() == 4 && t[0] == "Residual" && t[1] == "Standard") {
      ParseNumber(t[3], p.residualSD);
    } else if (t.size() == 4 && t[1] == "Level" && t[2] == "of" && t[3] == "Difficulty") {
      p.difficulty = t[0];
    }
  }
  p.params = static_cast<int>(p.b.size());
  for (const std::vector<double>& row : DataRows(lines)) {
    p.y.push_back(p.name == "Nelson" ? std::log(row[0]) : row[0]);
    p.x.emplace_back(row.begin() + 1, row.end());
  }
  return p;
}

// The settings of the NIST page of the demo.
struct NlsSettings {
  int maxIter = 20000;
  double tol = 1e-6;
  double gradTol = 0x1p-26;
  double gradStepSize = 1e-5;
};

struct NlsRun {
  TOptStopReason stop = srFailedToConverge;
  int iterations = 0;
  double minLRE = 0;  // over the parameters, capped at the 11 certified digits
  std::vector<double> b;
};

// The fewest correct digits of B against the certified parameters, at most
// the 11 certified. A model's interchangeable terms fit as well in any order,
// and the certified values name one: B is compared with the certified terms
// in the order that matches it best.
inline double NlsMinLRE(const NlsProblem& p, std::span<const double> B) {
  std::vector<int> order(static_cast<std::size_t>(p.terms.count));
  for (std::size_t t = 0; t < order.size(); ++t) order[t] = static_cast<int>(t);
  double best = 0;
  do {
    double lre = 11;
    for (std::size_t j = 0; j < p.b.size(); ++j) {
      std::size_t c = j;  // the certified parameter that B[j] stands for
      const int k = static_cast<int>(j) - p.terms.first;
      if (k >= 0 && k < p.terms.size * p.terms.count)
        c = static_cast<std::size_t>(
            p.terms.first + order[std::size_t(k / p.terms.size)] * p.terms.size + k % p.terms.size);
      lre = std::fmin(lre, testing::LogRelError(B[j], p.b[c], 11));
    }
    best = std::fmax(best, lre);
  } while (std::next_permutation(order.begin(), order.end()));
  return best;
}

// Fits problem p from Start 1 or 2 with the numerical gradient. The model is
// called with X = the observation's index, so that one form serves Nelson's
// two predictors too. GradStepSize is set for the run and restored after it.
inline NlsRun FitNls(const NlsProblem& p, int start, TOptMethod method,
                     const NlsSettings& s = NlsSettings()) {
  const int n = static_cast<int>(p.y.size());
  TVec x, y, b;
  x.Size(n, false);
  x.Ramp(0, 1);
  y.SetIt(false, p.y);
  b.SetIt(false, start == 1 ? p.start1 : p.start2);
  const TRegressFunction f = [&p](std::span<const double> B, double X) {
    return p.model(B, p.x[static_cast<std::size_t>(X)].data());
  };
  const double oldStep = GradStepSize;
  GradStepSize = s.gradStepSize;
  NlsRun r;
  try {
    r.iterations = NLinRegress(x, y, f, nullptr, b, method, r.stop, nullptr, nullptr, true,
                               s.maxIter, s.tol, s.gradTol);
  } catch (...) {
    GradStepSize = oldStep;
    throw;
  }
  GradStepSize = oldStep;
  r.b = testing::Doubles(b);
  r.minLRE = NlsMinLRE(p, r.b);
  return r;
}

inline const char* StopReasonName(TOptStopReason r) {
  static const char* const names[] = {"FailedToConverge", "SmallGradient", "SingularHessian",
                                      "SmallXStep",       "ZeroXStep",     "BigLambda",
                                      "MaxIterations",    "Converged"};
  return r >= 0 && r <= srConverged ? names[r] : "?";
}

}  // namespace orb::nist
