// The vector kernels, reductions, order statistics and distributions beside
// their peers in one process: numpy and SciPy through an embedded Python
// interpreter (Debian's python3-numpy and python3-scipy, working on the very
// buffers that our side reads), std::nth_element and std::sort.
//
// Every pair is named Ours/<operation>/<n> and Peer/<operation>/<n>; the peer
// is named in the label. The repetitions of all of them run in random order
// (the default of every program here, BenchMain.h), so that the two sides
// alternate and the medians compare.
// numpy's calls write into a preallocated out= array, as ours do; the time of
// a Python call (about a microsecond) is part of the peer, as it is for its
// users.
#include <Python.h>
#include <lapack.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "BenchMain.h"
#include "numeric/ByteStream.h"
#include "numeric/Orbanum.h"
#include "numeric/Probabilities.h"
#include "numeric/Qrm.h"
#include "numeric/kernels/ElementKernels.h"
#include "numeric/kernels/VectorMath.h"
#include "statistics/ControlCharts.h"
#include "statistics/Descriptive.h"
#include "statistics/PCA.h"
#include "statistics/Random.h"
#include "statistics/Regress.h"

namespace {

using orb::TVec;

// ------------------------------------------------------------------ Python

// The interpreter with numpy and scipy.special imported into __main__.
PyObject* Globals() {
  static PyObject* globals = [] {
    Py_InitializeEx(0);
    PyObject* main = PyImport_AddModule("__main__");
    PyObject* g = PyModule_GetDict(main);
    PyObject* r = PyRun_String(
        "import numpy as np\n"
        "import scipy.special as sc\n"
        "import scipy.signal as sg\n"
        "def arr(m): return np.frombuffer(m, dtype=np.float64)\n",
        Py_file_input, g, g);
    if (!r) {
      PyErr_Print();
      std::abort();
    }
    Py_DECREF(r);
    return g;
  }();
  return globals;
}

// A numpy array over n doubles at p (no copy).
PyObject* NumpyView(double* p, std::size_t n) {
  PyObject* arr = PyDict_GetItemString(Globals(), "arr");
  PyObject* mem = PyMemoryView_FromMemory(reinterpret_cast<char*>(p),
                                          static_cast<Py_ssize_t>(n * sizeof(double)), PyBUF_WRITE);
  PyObject* a = PyObject_CallOneArg(arr, mem);
  Py_DECREF(mem);
  if (!a) {
    PyErr_Print();
    std::abort();
  }
  return a;
}

// A callable of no arguments made from a lambda expression over x and r.
PyObject* Callable(const std::string& lambda, PyObject* x, PyObject* r) {
  PyObject* g = Globals();
  PyDict_SetItemString(g, "x", x);
  PyDict_SetItemString(g, "r", r);
  PyObject* f = PyRun_String(("(lambda x=x, r=r: " + lambda + ")").c_str(), Py_eval_input, g, g);
  if (!f) {
    PyErr_Print();
    std::abort();
  }
  return f;
}

// R, or the end of the program with Python's message when it is null.
PyObject* Checked(PyObject* R) {
  if (!R) {
    PyErr_Print();
    std::abort();
  }
  return R;
}

// Runs Python statements in __main__.
void RunPython(const std::string& Code) {
  Py_DECREF(Checked(PyRun_String(Code.c_str(), Py_file_input, Globals(), Globals())));
}

// Runs Body once untimed, then as the timed loop. The benchmark library
// (1.7) keeps the iteration count of a benchmark's first repetition: a first
// call that faults in fresh memory or fills a cache and runs past the minimum
// time would leave every repetition timing that one call. Both sides warm up
// alike.
template <class Body>
void Timed(benchmark::State& state, Body&& body) {
  body();
  for (auto _ : state) body();
}

// Times calls of the callable F (no arguments); takes F's reference.
void TimeCalls(benchmark::State& state, PyObject* F) {
  Timed(state, [&] { Py_DECREF(Checked(PyObject_CallNoArgs(F))); });
  Py_DECREF(F);
}

// ------------------------------------------------------------------ data

std::vector<double> Uniform(std::size_t n, double lo, double hi, unsigned seed = 20261216) {
  std::mt19937_64 rng(seed);
  std::uniform_real_distribution<double> u(lo, hi);
  std::vector<double> v(n);
  for (double& x : v) x = u(rng);
  return v;
}

void Finish(benchmark::State& state, std::size_t n, const char* peer = nullptr) {
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * n));
  if (peer) state.SetLabel(peer);
}

// Times the Python expression over x (filled from data) and r (n doubles).
void RunPeer(benchmark::State& state, const std::vector<double>& data, const std::string& lambda,
             const char* peer) {
  const std::size_t n = data.size();
  std::vector<double> x = data, r(n);
  PyObject* px = NumpyView(x.data(), n);
  PyObject* pr = NumpyView(r.data(), n);
  PyObject* f = Callable(lambda, px, pr);
  Timed(state, [&] {
    PyObject* out = PyObject_CallNoArgs(f);
    if (!out) {
      PyErr_Print();
      std::abort();
    }
    Py_DECREF(out);
  });
  Py_DECREF(f);
  Py_DECREF(pr);
  Py_DECREF(px);
  Finish(state, n, peer);
}

std::size_t N(const benchmark::State& state) { return static_cast<std::size_t>(state.range(0)); }

// ------------------------------------------------------------------ element-wise

template <void (*F)(const double*, double*, orb::kernels::Index)>
void OursUnary(benchmark::State& state, double lo, double hi) {
  const std::size_t n = N(state);
  std::vector<double> x = Uniform(n, lo, hi), r(n);
  Timed(state, [&] {
    F(x.data(), r.data(), static_cast<orb::kernels::Index>(n));
    benchmark::ClobberMemory();
  });
  Finish(state, n);
}

void Ours_Exp(benchmark::State& s) { OursUnary<orb::kernels::Exp>(s, -20, 20); }
void Peer_Exp(benchmark::State& s) {
  RunPeer(s, Uniform(N(s), -20, 20), "np.exp(x, out=r)", "numpy");
}
void Ours_Ln(benchmark::State& s) { OursUnary<orb::kernels::Ln>(s, 1e-3, 1e3); }
void Peer_Ln(benchmark::State& s) {
  RunPeer(s, Uniform(N(s), 1e-3, 1e3), "np.log(x, out=r)", "numpy");
}
void Ours_Sqrt(benchmark::State& s) { OursUnary<orb::kernels::Sqrt>(s, 0, 1e3); }
void Peer_Sqrt(benchmark::State& s) {
  RunPeer(s, Uniform(N(s), 0, 1e3), "np.sqrt(x, out=r)", "numpy");
}

// The vector-class methods a user calls (in place, on a copy of the data),
// beside numpy doing the same into its kept out= array.
template <TVec& (TVec::*Method)()>
void OursMethod(benchmark::State& state, double lo, double hi) {
  const std::size_t n = N(state);
  TVec x, r;
  x.SetIt(false, Uniform(n, lo, hi));
  r.Size(static_cast<int>(n), false);
  Timed(state, [&] {
    r.Copy(x);
    (r.*Method)();
    benchmark::ClobberMemory();
  });
  Finish(state, n);
}
void Ours_ExpVec(benchmark::State& s) { OursMethod<&TVec::Exp>(s, -20, 20); }
void Peer_ExpVec(benchmark::State& s) {
  RunPeer(s, Uniform(N(s), -20, 20), "(np.copyto(r, x), np.exp(r, out=r))",
          "numpy copyto, exp in place");
}
void Ours_SqrtVec(benchmark::State& s) { OursMethod<&TVec::Sqrt>(s, 0, 1e3); }
void Peer_SqrtVec(benchmark::State& s) {
  RunPeer(s, Uniform(N(s), 0, 1e3), "(np.copyto(r, x), np.sqrt(r, out=r))",
          "numpy copyto, sqrt in place");
}

// x / x: one buffer on both sides, so that both read the same bytes.
void Ours_Div(benchmark::State& state) {
  const std::size_t n = N(state);
  std::vector<double> x = Uniform(n, 1, 2), r(n);
  Timed(state, [&] {
    orb::kernels::Div(x.data(), x.data(), r.data(), static_cast<orb::kernels::Index>(n));
    benchmark::ClobberMemory();
  });
  Finish(state, n);
}
void Peer_Div(benchmark::State& s) {
  RunPeer(s, Uniform(N(s), 1, 2), "np.divide(x, x, out=r)", "numpy");
}
// Sine and cosine of each element (numpy: two calls).
void Ours_SinCos(benchmark::State& state) {
  const std::size_t n = N(state);
  std::vector<double> x = Uniform(n, -10, 10), s(n), c(n);
  Timed(state, [&] {
    orb::kernels::SinCos(x.data(), s.data(), c.data(), static_cast<orb::kernels::Index>(n));
    benchmark::ClobberMemory();
  });
  Finish(state, n);
}
void Peer_SinCos(benchmark::State& s) {
  RunPeer(s, Uniform(N(s), -10, 10), "(np.sin(x, out=r), np.cos(x, out=r))", "numpy");
}
// e^z of n/2 complex numbers stored as n doubles.
void Ours_CplxExp(benchmark::State& state) {
  const std::size_t n = N(state);
  std::vector<double> x = Uniform(n, -5, 5), r(n);
  const auto* z = reinterpret_cast<const orb::TCplx*>(x.data());
  auto* w = reinterpret_cast<orb::TCplx*>(r.data());
  Timed(state, [&] {
    orb::kernels::Exp(z, w, static_cast<orb::kernels::Index>(n / 2));
    benchmark::ClobberMemory();
  });
  Finish(state, n / 2);
}
void Peer_CplxExp(benchmark::State& s) {
  std::vector<double> x = Uniform(N(s), -5, 5);
  RunPeer(s, x, "np.exp(x.view(np.complex128), out=r.view(np.complex128))", "numpy");
  s.SetItemsProcessed(static_cast<std::int64_t>(s.iterations() * (N(s) / 2)));
}

// ------------------------------------------------------------------ reductions

// Times stat(v) on n values uniform on [lo, hi).
template <class Stat>
void OursStat(benchmark::State& state, double lo, double hi, Stat stat) {
  const std::size_t n = N(state);
  TVec v;
  v.SetIt(false, Uniform(n, lo, hi));
  Timed(state, [&] { benchmark::DoNotOptimize(stat(v)); });
  Finish(state, n);
}

void Ours_Sum(benchmark::State& s) {
  OursStat(s, 1, 2, [](const TVec& v) { return v.Sum(); });
}
void Peer_Sum(benchmark::State& s) { RunPeer(s, Uniform(N(s), 1, 2), "x.sum()", "numpy"); }

void Ours_Mean(benchmark::State& s) {
  OursStat(s, 1, 2, [](const TVec& v) { return v.Mean(); });
}
void Peer_Mean(benchmark::State& s) { RunPeer(s, Uniform(N(s), 1, 2), "x.mean()", "numpy"); }

void Ours_Max(benchmark::State& s) {
  OursStat(s, -1, 1, [](const TVec& v) { return v.Max(); });
}
void Peer_Max(benchmark::State& s) { RunPeer(s, Uniform(N(s), -1, 1), "x.max()", "numpy"); }

void Ours_Min(benchmark::State& s) {
  OursStat(s, -1, 1, [](const TVec& v) { return v.Min(); });
}
void Peer_Min(benchmark::State& s) { RunPeer(s, Uniform(N(s), -1, 1), "x.min()", "numpy"); }

// The largest value with its first position (numpy's argmax keeps the first
// as well, and the first NaN, as ours does).
void Ours_MaxIdx(benchmark::State& s) {
  OursStat(s, -1, 1, [](const TVec& v) {
    double m;
    int at;
    v.Max(m, at, 0, v.Length());
    return at;
  });
}
void Peer_MaxIdx(benchmark::State& s) {
  RunPeer(s, Uniform(N(s), -1, 1), "x.argmax()", "numpy argmax");
}

// ------------------------------------------------------------------ control charts

// n values as n/5 subgroups of five (rows of a matrix); the peers see the
// same buffer as an (n/5, 5) array and write the row statistics into r.
constexpr int kSubgroup = 5;

template <class Chart>
void OursChart(benchmark::State& state, Chart chart) {
  const std::size_t n = N(state);
  orb::TQrm data;
  data.Size(static_cast<int>(n / kSubgroup), kSubgroup, false);
  const std::vector<double> v = Uniform(n, 70, 80);
  std::copy(v.begin(), v.end(), data.Values().begin());
  TVec draw;
  double cl, ucl, lcl;
  Timed(state, [&] {
    chart(data, draw, cl, ucl, lcl);
    benchmark::DoNotOptimize(ucl);
  });
  Finish(state, n);
}

// The row means and standard deviations, and their means (CL and the mean
// deviation that scales the limits).
void Ours_XChart(benchmark::State& s) {
  OursChart(s, [](const orb::TQrm& d, TVec& v, double& cl, double& u, double& l) {
    orb::XChart(d, v, cl, u, l, 0.9973);
  });
}
void Peer_XChart(benchmark::State& s) {
  RunPeer(s, Uniform(N(s), 70, 80),
          "(a := x.reshape(-1, 5), m := x.size // 5,"
          " np.mean(a, axis=1, out=r[:m]).mean(),"
          " np.std(a, axis=1, ddof=1, out=r[m:2 * m]).mean())",
          "numpy mean, std axis=1");
}

void Ours_SChart(benchmark::State& s) {
  OursChart(s, [](const orb::TQrm& d, TVec& v, double& cl, double& u, double& l) {
    orb::SChart(d, v, cl, u, l, 0.9973);
  });
}
void Peer_SChart(benchmark::State& s) {
  RunPeer(s, Uniform(N(s), 70, 80),
          "np.std(x.reshape(-1, 5), axis=1, ddof=1, out=r[:x.size // 5]).mean()",
          "numpy std axis=1");
}

// The peer filters the row means from z_(-1) = their mean, as we do, but
// computes no deviations (our limits need them).
void Ours_EWMAChart(benchmark::State& s) {
  OursChart(s, [](const orb::TQrm& d, TVec& v, double& cl, double& u, double& l) {
    orb::EWMAChart(d, v, cl, u, l, 0.2, 0.9973);
  });
}
void Peer_EWMAChart(benchmark::State& s) {
  RunPeer(s, Uniform(N(s), 70, 80),
          "(xb := np.mean(x.reshape(-1, 5), axis=1, out=r[:x.size // 5]),"
          " sg.lfilter([0.2], [1.0, -0.8], xb, zi=[0.8 * xb.mean()]))",
          "numpy mean axis=1, scipy lfilter");
}

// ------------------------------------------------------------------ order statistics

void Ours_Percentile(benchmark::State& s) {
  OursStat(s, -1e6, 1e6, [](const TVec& v) { return orb::Percentile(v, 0.3); });
}
// Our order statistics select in scratch kept warm from call to call; numpy's
// percentile would copy its input into fresh memory on every call. It gets
// the same here: a copy into the kept buffer r, selected in place there
// (overwrite_input).
void Peer_Percentile(benchmark::State& s) {
  RunPeer(s, Uniform(N(s), -1e6, 1e6),
          "(np.copyto(r, x), np.percentile(r, 30, overwrite_input=True))[1]", "numpy, kept buffer");
}
// The same selection with std::nth_element on a copy (the copy timed too).
void Nth_Percentile(benchmark::State& state) {
  const std::size_t n = N(state);
  const std::vector<double> x = Uniform(n, -1e6, 1e6);
  std::vector<double> c(n);
  Timed(state, [&] {
    std::copy(x.begin(), x.end(), c.begin());
    const std::size_t k = static_cast<std::size_t>(0.3 * static_cast<double>(n - 1));
    std::nth_element(c.begin(), c.begin() + static_cast<std::ptrdiff_t>(k), c.end());
    benchmark::DoNotOptimize(c[k]);
  });
  Finish(state, n, "std::nth_element");
}

void Ours_InterQuartile(benchmark::State& s) {
  OursStat(s, -1e6, 1e6, [](const TVec& v) { return orb::InterQuartile(v); });
}
void Peer_InterQuartile(benchmark::State& s) {
  RunPeer(s, Uniform(N(s), -1e6, 1e6),
          "(np.copyto(r, x), np.subtract(*np.percentile(r, [75, 25], overwrite_input=True)))[1]",
          "numpy, kept buffer");
}

void Ours_MeanT(benchmark::State& s) {
  OursStat(s, -1e6, 1e6, [](const TVec& v) { return orb::MeanT(v, 0.2); });
}
void Peer_MeanT(benchmark::State& s) {
  RunPeer(s, Uniform(N(s), -1e6, 1e6),
          "(np.copyto(r, x), (lambda lo, hi: x[(x >= lo) & (x <= hi)].mean())"
          "(*np.percentile(r, [10, 90], overwrite_input=True)))[1]",
          "numpy, kept buffer");
}

// ------------------------------------------------------------------ sort

// Distinct inputs of n values, taken in turn: sorted over and over, one and
// the same input of a few thousand values lets the branch predictor learn
// its comparisons, which favours branchy code in a way no user's data does.
std::vector<std::vector<double>> SortInputs(std::size_t n) {
  const std::size_t count = std::clamp<std::size_t>((std::size_t(1) << 21) / n, 1, 64);
  std::vector<std::vector<double>> inputs;
  for (std::size_t k = 0; k < count; ++k)
    inputs.push_back(Uniform(n, -1e6, 1e6, 20261216 + static_cast<unsigned>(k)));
  return inputs;
}

void Ours_Sort(benchmark::State& state) {
  const std::size_t n = N(state);
  const std::vector<std::vector<double>> inputs = SortInputs(n);
  TVec v;
  std::size_t next = 0;
  for (auto _ : state) {
    state.PauseTiming();
    v.SetIt(false, inputs[next++ % inputs.size()]);
    state.ResumeTiming();
    v.SortAscend();
    benchmark::ClobberMemory();
  }
  Finish(state, n);
}
void Peer_Sort(benchmark::State& state) {
  const std::size_t n = N(state);
  const std::vector<std::vector<double>> inputs = SortInputs(n);
  std::vector<double> v(n);
  std::size_t next = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const std::vector<double>& x = inputs[next++ % inputs.size()];
    std::copy(x.begin(), x.end(), v.begin());
    state.ResumeTiming();
    std::sort(v.begin(), v.end());
    benchmark::ClobberMemory();
  }
  Finish(state, n, "std::sort");
}

// ------------------------------------------------------------------ distributions

template <class F>
void OursVector(benchmark::State& state, double lo, double hi, F f) {
  const std::size_t n = N(state);
  TVec x, r;
  x.SetIt(false, Uniform(n, lo, hi));
  r.Size(static_cast<int>(n), false);
  Timed(state, [&] {
    f(x, r);
    benchmark::ClobberMemory();
  });
  Finish(state, n);
}

void Ours_NormalCDF(benchmark::State& s) {
  OursVector(s, -9, 9, [](const TVec& x, TVec& r) { orb::NormalCDF(x, 0, 1, r); });
}
void Peer_NormalCDF(benchmark::State& s) {
  RunPeer(s, Uniform(N(s), -9, 9), "sc.ndtr(x, out=r)", "scipy ndtr");
}
void Ours_NormalCDFInv(benchmark::State& s) {
  OursVector(s, 0, 1, [](const TVec& x, TVec& r) { orb::NormalCDFInv(x, 0, 1, r); });
}
void Peer_NormalCDFInv(benchmark::State& s) {
  RunPeer(s, Uniform(N(s), 0, 1), "sc.ndtri(x, out=r)", "scipy ndtri");
}
void Ours_StudentCDF(benchmark::State& s) {
  OursVector(s, -9, 9, [](const TVec& x, TVec& r) { orb::StudentCDF(x, 5, r); });
}
void Peer_StudentCDF(benchmark::State& s) {
  RunPeer(s, Uniform(N(s), -9, 9), "sc.stdtr(5.0, x, out=r)", "scipy stdtr");
}
// Fractional degrees of freedom take the incomplete beta function.
void Ours_StudentCDFNu2_5(benchmark::State& s) {
  OursVector(s, -9, 9, [](const TVec& x, TVec& r) { orb::StudentCDF(x, 2.5, r); });
}
void Peer_StudentCDFNu2_5(benchmark::State& s) {
  RunPeer(s, Uniform(N(s), -9, 9), "sc.stdtr(2.5, x, out=r)", "scipy stdtr");
}
// Larger degrees of freedom, whole and fractional.
template <int TenNu>
void OursStudentNu(benchmark::State& s) {
  OursVector(s, -9, 9, [](const TVec& x, TVec& r) { orb::StudentCDF(x, TenNu / 10.0, r); });
}
template <int TenNu>
void PeerStudentNu(benchmark::State& s) {
  RunPeer(s, Uniform(N(s), -9, 9), "sc.stdtr(" + std::to_string(TenNu / 10.0) + ", x, out=r)",
          "scipy stdtr");
}
#define ORB_STUDENT_NU(Name, TenNu)                                  \
  void Ours_##Name(benchmark::State& s) { OursStudentNu<TenNu>(s); } \
  void Peer_##Name(benchmark::State& s) { PeerStudentNu<TenNu>(s); }
ORB_STUDENT_NU(StudentCDFNu50, 500)
ORB_STUDENT_NU(StudentCDFNu137_5, 1375)
ORB_STUDENT_NU(StudentCDFNu1000, 10000)
ORB_STUDENT_NU(StudentCDFNu1e5, 1000000)

// ------------------------------------------------------------------ file loads

// A .vec file of n doubles and a .qrm file of the same values as 1000 rows,
// written once and read once before any timing, so that they are in the page
// cache; removed at exit.
struct TLoadFiles {
  std::string Vec, Qrm;
  std::size_t N = 0;
  ~TLoadFiles() {
    if (!Vec.empty()) std::remove(Vec.c_str());
    if (!Qrm.empty()) std::remove(Qrm.c_str());
  }
};

// Where the values start in the files written here (no caption): after the
// header and the caption's length.
constexpr long kVecDataOffset = 44 + 4, kQrmDataOffset = 104 + 4;

void ReadAll(const std::string& name) {
  std::vector<char> sink(1 << 20);
  std::FILE* f = std::fopen(name.c_str(), "rb");
  while (std::fread(sink.data(), 1, sink.size(), f) == sink.size()) {
  }
  std::fclose(f);
}

// One pair of files per size: the sizes' repetitions interleave.
const TLoadFiles& LoadFiles(std::size_t n) {
  static std::map<std::size_t, TLoadFiles> all;
  TLoadFiles& files = all[n];
  if (files.N != n) {
    const std::string stem =
        "/tmp/orb_peers_load_" + std::to_string(getpid()) + "_" + std::to_string(n);
    files.Vec = stem + ".vec";
    files.Qrm = stem + ".qrm";
    files.N = n;
    TVec v;
    v.SetIt(false, Uniform(n, -1, 1));
    v.SaveToFile(files.Vec);
    orb::TQrm q;
    q.Size(1000, static_cast<int>(n / 1000), false);
    std::copy(v.Values().begin(), v.Values().end(), q.Values().begin());
    q.SaveToFile(files.Qrm);
    ReadAll(files.Vec);
    ReadAll(files.Qrm);
  }
  return files;
}

// The values of a file into Dst by one fread after the header, as a raw
// reader without checks would.
void FreadValues(const std::string& name, long offset, double* Dst, std::size_t n) {
  std::FILE* f = std::fopen(name.c_str(), "rb");
  std::fseek(f, offset, SEEK_SET);
  const std::size_t got = std::fread(Dst, sizeof(double), n, f);
  std::fclose(f);
  if (got != n) std::abort();
}

// Ours loads into an object that holds a load already: the new storage is
// taken, the old given back, so that a failed load would keep the old one.
void Ours_LoadVec(benchmark::State& state) {
  const TLoadFiles& files = LoadFiles(N(state));
  TVec v;
  v.LoadFromFile(files.Vec);
  Timed(state, [&] {
    v.LoadFromFile(files.Vec);
    benchmark::ClobberMemory();
  });
  Finish(state, N(state));
}
void Ours_LoadQrm(benchmark::State& state) {
  const TLoadFiles& files = LoadFiles(N(state));
  orb::TQrm q;
  q.LoadFromFile(files.Qrm);
  Timed(state, [&] {
    q.LoadFromFile(files.Qrm);
    benchmark::ClobberMemory();
  });
  Finish(state, N(state));
}

// Memory for n doubles in whole 2 MB pages, asked for in huge pages as our
// storage of that size is (and numpy's is, from 4 MB on): with 4 KB pages
// the first touch of each page would be most of a peer's time. std::free
// gives it back.
double* HugePageDoubles(std::size_t n) {
  constexpr std::size_t kHuge = std::size_t(1) << 21;
  const std::size_t bytes = (n * sizeof(double) + kHuge - 1) / kHuge * kHuge;
  void* p = std::aligned_alloc(kHuge, bytes);
  (void)madvise(p, bytes, MADV_HUGEPAGE);
  return static_cast<double*>(p);
}

// fread into memory allocated for the read. Like ours, it keeps the last
// values until the new ones are read.
template <long Offset, std::string TLoadFiles::*File>
void FreadFresh(benchmark::State& state) {
  const std::size_t n = N(state);
  const TLoadFiles& files = LoadFiles(n);
  double* last = nullptr;
  Timed(state, [&] {
    double* buffer = HugePageDoubles(n);
    FreadValues(files.*File, Offset, buffer, n);
    benchmark::DoNotOptimize(buffer);
    std::free(last);
    last = buffer;
  });
  std::free(last);
  Finish(state, n, "fread, new huge-page memory");
}
// fread into the same memory every time, read into once before the timing:
// no first touch of new pages.
template <long Offset, std::string TLoadFiles::*File>
void FreadReused(benchmark::State& state) {
  const std::size_t n = N(state);
  const TLoadFiles& files = LoadFiles(n);
  double* buffer = HugePageDoubles(n);
  Timed(state, [&] {
    FreadValues(files.*File, Offset, buffer, n);
    benchmark::DoNotOptimize(buffer);
  });
  std::free(buffer);
  Finish(state, n, "fread, reused memory");
}
void Peer2_LoadVec(benchmark::State& s) { FreadFresh<kVecDataOffset, &TLoadFiles::Vec>(s); }
void Peer3_LoadVec(benchmark::State& s) { FreadReused<kVecDataOffset, &TLoadFiles::Vec>(s); }
void Peer2_LoadQrm(benchmark::State& s) { FreadFresh<kQrmDataOffset, &TLoadFiles::Qrm>(s); }
void Peer3_LoadQrm(benchmark::State& s) { FreadReused<kQrmDataOffset, &TLoadFiles::Qrm>(s); }

// numpy reads the same bytes into a new array: np.fromfile after the header
// of our file (Peer), np.load of the same values saved as .npy (Peer4). The
// call stands for x = np.fromfile(...): the last array is kept until the new
// one is read, as our object keeps its values.
void NumpyLoad(benchmark::State& state, const std::string& File, long Offset, bool Npy,
               const char* Label) {
  const std::size_t n = N(state);
  PyObject* g = Globals();
  PyObject* name = PyUnicode_FromString(File.c_str());
  PyDict_SetItemString(g, "name", name);
  Py_DECREF(name);
  std::string expr = "np.fromfile(name, dtype=np.float64, count=" + std::to_string(n) +
                     ", offset=" + std::to_string(Offset) + ")";
  const std::string npy = File + ".npy";
  if (Npy) {
    RunPython("np.save('" + npy + "', " + expr + ")\n");
    expr = "np.load('" + npy + "')";
  }
  TimeCalls(state, Checked(PyRun_String(
                       ("(lambda name=name, x=[None]: x.__setitem__(0, " + expr + "))").c_str(),
                       Py_eval_input, g, g)));
  if (Npy) std::remove(npy.c_str());
  Finish(state, n, Label);
}
void Peer_LoadVec(benchmark::State& s) {
  NumpyLoad(s, LoadFiles(N(s)).Vec, kVecDataOffset, false, "numpy fromfile");
}
void Peer4_LoadVec(benchmark::State& s) {
  NumpyLoad(s, LoadFiles(N(s)).Vec, kVecDataOffset, true, "numpy load .npy");
}
void Peer_LoadQrm(benchmark::State& s) {
  NumpyLoad(s, LoadFiles(N(s)).Qrm, kQrmDataOffset, false, "numpy fromfile");
}
void Peer4_LoadQrm(benchmark::State& s) {
  NumpyLoad(s, LoadFiles(N(s)).Qrm, kQrmDataOffset, true, "numpy load .npy");
}

// ------------------------------------------------------------------ file saves

// n doubles written as one file over and over. Without the final fsync ours
// streams into a plain file stream (closed, not synced) and numpy's np.save
// writes into an open file; with it ours is SaveToFile (a temporary beside
// the file, fsync, rename over it) and numpy's np.save is followed by flush,
// os.fsync and os.replace over the target. Both sides save once before the
// timing, so that every timed save replaces a file of the same size in the
// same folder and reads values that the kernel has read before (on a virtual
// machine the first kernel access to a page of a process can cost more than
// the copy).
std::string SaveName(const char* Kind) {
  return "/tmp/orb_peers_save_" + std::to_string(getpid()) + Kind;
}

template <class Obj>
void OursSave(benchmark::State& state, Obj& o, const std::string& Name, bool Sync) {
  const auto save = [&] {
    if (Sync) {
      o.SaveToFile(Name);
    } else {
      orb::TFileStream f(Name, orb::fmCreate);
      o.SaveToStream(f, 0, 0);
    }
  };
  Timed(state, save);
  std::remove(Name.c_str());
  Finish(state, N(state));
}
void OursSaveVec(benchmark::State& state, bool Sync) {
  TVec v;
  v.SetIt(false, Uniform(N(state), -1, 1));
  OursSave(state, v, SaveName(".vec"), Sync);
}
void OursSaveQrm(benchmark::State& state, bool Sync) {
  const std::size_t n = N(state);
  orb::TQrm q;
  q.Size(1000, static_cast<int>(n / 1000), false);
  const std::vector<double> v = Uniform(n, -1, 1);
  std::copy(v.begin(), v.end(), q.Values().begin());
  OursSave(state, q, SaveName(".qrm"), Sync);
}
// numpy saves an array of its own memory, as its users do (huge pages from 4
// MB on, as our storage of that size has), not a view of ours.
void PeerSave(benchmark::State& state, bool Sync, bool Matrix) {
  const std::size_t n = N(state);
  std::vector<double> x = Uniform(n, -1, 1);
  PyObject* g = Globals();
  PyObject* view = NumpyView(x.data(), n);
  PyObject* own = Checked(PyObject_CallMethod(view, "copy", nullptr));
  PyObject* shaped =
      Matrix ? PyObject_CallMethod(own, "reshape", "nn", Py_ssize_t(1000), Py_ssize_t(n / 1000))
             : (Py_INCREF(own), own);
  PyDict_SetItemString(g, "x", shaped);
  const std::string name = SaveName(".npy");
  PyObject* pyName = PyUnicode_FromString(name.c_str());
  PyDict_SetItemString(g, "name", pyName);
  Py_DECREF(pyName);
  RunPython(
      "def save_plain(x, name):\n"
      "    with open(name, 'wb') as f:\n"
      "        np.save(f, x)\n"
      "def save_synced(x, name):\n"
      "    import os\n"
      "    tmp = name + '.tmp'\n"
      "    with open(tmp, 'wb') as f:\n"
      "        np.save(f, x)\n"
      "        f.flush()\n"
      "        os.fsync(f.fileno())\n"
      "    os.replace(tmp, name)\n");
  PyObject* save = Checked(PyRun_String(Sync ? "(lambda x=x, name=name: save_synced(x, name))"
                                             : "(lambda x=x, name=name: save_plain(x, name))",
                                        Py_eval_input, g, g));
  PyDict_DelItemString(g, "x");  // the callable holds it
  TimeCalls(state, save);
  Py_DECREF(shaped);
  Py_DECREF(own);
  Py_DECREF(view);
  std::remove(name.c_str());
  Finish(state, n, Sync ? "numpy save, fsync, os.replace" : "numpy save");
}
void Ours_SaveVec(benchmark::State& s) { OursSaveVec(s, false); }
void Peer_SaveVec(benchmark::State& s) { PeerSave(s, false, false); }
void Ours_SaveVecSync(benchmark::State& s) { OursSaveVec(s, true); }
void Peer_SaveVecSync(benchmark::State& s) { PeerSave(s, true, false); }
void Ours_SaveQrm(benchmark::State& s) { OursSaveQrm(s, false); }
void Peer_SaveQrm(benchmark::State& s) { PeerSave(s, false, true); }
void Ours_SaveQrmSync(benchmark::State& s) { OursSaveQrm(s, true); }
void Peer_SaveQrmSync(benchmark::State& s) { PeerSave(s, true, true); }

// ------------------------------------------------------------------ model fits

// The fits below time a whole call a user makes: ours through the library,
// the peer through SciPy's and statsmodels' own entry points on numpy views
// of the very buffers ours reads.

// A Python callable of no arguments over the numpy views of the given
// buffers, bound as x, y and a (a as an n x Cols array); Expr uses them.
struct TPyFit {
  PyObject* Fn = nullptr;
  std::vector<PyObject*> Views;
  TPyFit(const std::string& Expr, std::vector<std::pair<double*, std::size_t>> Buffers,
         std::size_t Cols = 1) {
    PyObject* g = Globals();
    const char* names[] = {"x", "y", "a"};
    std::string args;
    for (std::size_t k = 0; k < Buffers.size(); ++k) {
      PyObject* v = NumpyView(Buffers[k].first, Buffers[k].second);
      if (k == 2) {
        PyObject* shaped = PyObject_CallMethod(
            v, "reshape", "nn", Py_ssize_t(Buffers[k].second / Cols), Py_ssize_t(Cols));
        Py_DECREF(v);
        v = shaped;
      }
      Views.push_back(v);
      PyDict_SetItemString(g, names[k], v);
      args += std::string(names[k]) + "=" + names[k] + ", ";
    }
    Fn = PyRun_String(("(lambda " + args + ": " + Expr + ")").c_str(), Py_eval_input, g, g);
    if (!Fn) {
      PyErr_Print();
      std::abort();
    }
  }
  ~TPyFit() {
    Py_XDECREF(Fn);
    for (PyObject* v : Views) Py_DECREF(v);
  }
  void operator()() const {
    PyObject* out = PyObject_CallNoArgs(Fn);
    if (!out) {
      PyErr_Print();
      std::abort();
    }
    Py_DECREF(out);
  }
};

// The fitting helpers on the Python side, defined once.
void DefineFits() {
  static const bool done = [] {
    PyObject* g = Globals();
    PyObject* r = PyRun_String(
        "from scipy.optimize import least_squares\n"
        "from statsmodels.discrete.discrete_model import Logit\n"
        "def decay_fit(x, y, analytic):\n"
        "    def f(b): return b[0] * np.exp(-b[1] * x) + b[2] - y\n"
        "    def jac(b):\n"
        "        e = np.exp(-b[1] * x)\n"
        "        j = np.empty((x.size, 3))\n"
        "        j[:, 0] = e\n"
        "        j[:, 1] = -b[0] * x * e\n"
        "        j[:, 2] = 1.0\n"
        "        return j\n"
        "    return least_squares(f, np.array([1.0, 0.5, 0.0]), jac=jac if analytic else "
        "'2-point',\n"
        "                         method='lm').x\n"
        "def logit_fit(y, a):\n"
        "    res = Logit(y, a).fit(method='newton', disp=0)\n"
        "    return res.params, res.bse\n",
        Py_file_input, g, g);
    if (!r) {
      PyErr_Print();
      std::abort();
    }
    Py_DECREF(r);
    return true;
  }();
  (void)done;
}

// y = 2.5·e^(-1.3·x) + 0.5 on n points evenly over [0, 4] with normal noise
// of 0.02, fitted from (1, 0.5, 0) with Tol = GradTol = 1e-8 (SciPy's default
// tolerances are 1e-8).
struct TDecayData {
  std::vector<double> x, y;
  explicit TDecayData(std::size_t n) : x(n), y(n) {
    std::mt19937_64 rng(20261216);
    std::normal_distribution<double> noise(0.0, 0.02);
    for (std::size_t i = 0; i < n; ++i) {
      x[i] = 4.0 * static_cast<double>(i) / static_cast<double>(n - 1);
      y[i] = 2.5 * std::exp(-1.3 * x[i]) + 0.5 + noise(rng);
    }
  }
};

double DecayModel(std::span<const double> b, double x) { return b[0] * std::exp(-b[1] * x) + b[2]; }
void DecayDerive(const orb::TRegressFunction&, double x, double, std::span<const double> b,
                 TVec& g) {
  const double e = std::exp(-b[1] * x);
  g[0] = e;
  g[1] = -b[0] * x * e;
  g[2] = 1.0;
}

void OursDecay(benchmark::State& state, bool analytic) {
  const std::size_t n = N(state);
  const TDecayData d(n);
  TVec x, y, b;
  x.SetIt(false, d.x);
  y.SetIt(false, d.y);
  const orb::TRegressFunction model = DecayModel;
  const orb::TDeriveProcedure derive = analytic ? orb::TDeriveProcedure(DecayDerive) : nullptr;
  orb::TOptStopReason stop = orb::srFailedToConverge;
  int iterations = 0;
  Timed(state, [&] {
    b.SetIt(false, {1.0, 0.5, 0.0});
    iterations = orb::NLinRegress(x, y, model, derive, b, orb::optMarquardt, stop, nullptr, nullptr,
                                  false, 1000, 1e-8, 1e-8);
    benchmark::DoNotOptimize(b.Values().data());
  });
  state.counters["iters"] = iterations;
  state.counters["stop"] = stop;
  Finish(state, n);
}
void PeerDecay(benchmark::State& state, bool analytic) {
  const std::size_t n = N(state);
  DefineFits();
  TDecayData d(n);
  const TPyFit fit(std::string("decay_fit(x, y, ") + (analytic ? "True" : "False") + ")",
                   {{d.x.data(), n}, {d.y.data(), n}});
  Timed(state, [&] { fit(); });
  Finish(state, n, analytic ? "scipy least_squares lm, jac" : "scipy least_squares lm, 2-point");
}
void Ours_NLinDecayNumeric(benchmark::State& s) { OursDecay(s, false); }
void Peer_NLinDecayNumeric(benchmark::State& s) { PeerDecay(s, false); }
void Ours_NLinDecayAnalytic(benchmark::State& s) { OursDecay(s, true); }
void Peer_NLinDecayAnalytic(benchmark::State& s) { PeerDecay(s, true); }

// Binary responses (one trial each) of a logistic model in a constant and 5
// standard normal covariates; the estimates and their standard errors.
struct TLogitData {
  std::vector<double> y, ones, a;  // a: n x 6, first column the constant
  explicit TLogitData(std::size_t n) : y(n), ones(n, 1.0), a(6 * n) {
    std::mt19937_64 rng(23);
    std::normal_distribution<double> g;
    std::uniform_real_distribution<double> u(0.0, 1.0);
    const double beta[6] = {0.5, 0.4, 0.3, 0.2, 0.1, 0.0};
    for (std::size_t i = 0; i < n; ++i) {
      double eta = 0;
      for (std::size_t j = 0; j < 6; ++j) {
        a[6 * i + j] = j == 0 ? 1.0 : g(rng);
        eta += beta[j] * a[6 * i + j];
      }
      y[i] = u(rng) < 1.0 / (1.0 + std::exp(-eta)) ? 1.0 : 0.0;
    }
  }
};

void Ours_LogitBinary(benchmark::State& state) {
  const std::size_t n = N(state);
  const TLogitData d(n);
  TVec y, nn, b, se;
  y.SetIt(false, d.y);
  nn.SetIt(false, d.ones);
  orb::TQrm a;
  a.Size(static_cast<int>(n), 6, false);
  std::copy(d.a.begin(), d.a.end(), a.Values().begin());
  Timed(state, [&] {
    orb::LogisticRegress(y, nn, b, &a, 0.0, nullptr, &se, 1e-8);
    benchmark::DoNotOptimize(se.Values().data());
  });
  Finish(state, n);
}
void Peer_LogitBinary(benchmark::State& state) {
  const std::size_t n = N(state);
  DefineFits();
  TLogitData d(n);
  const TPyFit fit("logit_fit(y, a)", {{d.y.data(), n}, {d.y.data(), n}, {d.a.data(), 6 * n}}, 6);
  Timed(state, [&] { fit(); });
  Finish(state, n, "statsmodels Logit newton");
}

// y = 1 + A·beta + noise on n x 10 standard normal covariates, with the
// constant term: the coefficients alone. The peer is LAPACK's dgels on the
// same design [1 | A] laid out column-major once beforehand; since dgels
// overwrites its matrix, each call starts with a copy of it (the least any
// caller of it pays), timed in Peer and left out in Peer2.
struct TLinData {
  std::vector<double> y, a, cm;  // a: n x 10 row-major; cm: [1 | A] column-major
  explicit TLinData(std::size_t n) : y(n), a(10 * n), cm(11 * n) {
    std::mt19937_64 rng(17);
    std::normal_distribution<double> g;
    for (std::size_t i = 0; i < n; ++i) {
      double s = 1.0;
      cm[i] = 1.0;
      for (std::size_t j = 0; j < 10; ++j) {
        const double v = g(rng);
        a[10 * i + j] = v;
        cm[(j + 1) * n + i] = v;
        s += (0.5 - 0.1 * static_cast<double>(j)) * v;
      }
      y[i] = s + g(rng);
    }
  }
};

void Ours_MulLinCoefficients(benchmark::State& state) {
  const std::size_t n = N(state);
  const TLinData d(n);
  TVec y, b;
  y.SetIt(false, d.y);
  orb::TQrm a;
  a.Size(static_cast<int>(n), 10, false);
  std::copy(d.a.begin(), d.a.end(), a.Values().begin());
  Timed(state, [&] {
    orb::MulLinRegress(y, a, b, true, nullptr, nullptr);
    benchmark::DoNotOptimize(b.Values().data());
  });
  Finish(state, n);
}
// CopyTimed false: the copies that restore dgels' input are left out of the
// time, which leaves the factorization and the solve alone.
void DgelsCoefficients(benchmark::State& state, bool CopyTimed) {
  const std::size_t n = N(state);
  const TLinData d(n);
  const int m = static_cast<int>(n), k = 11, one = 1;
  std::vector<double> w(d.cm.size()), rhs(n);
  int info = 0, lwork = -1;
  double query = 0;
  LAPACK_dgels("N", &m, &k, &one, w.data(), &m, rhs.data(), &m, &query, &lwork, &info);
  lwork = static_cast<int>(query);
  std::vector<double> work(static_cast<std::size_t>(lwork));
  // Warmed up as Timed would (its body pauses the timer, which only the
  // loop may).
  auto solve = [&] {
    LAPACK_dgels("N", &m, &k, &one, w.data(), &m, rhs.data(), &m, work.data(), &lwork, &info);
    benchmark::DoNotOptimize(rhs.data());
  };
  auto restore = [&] {
    std::copy(d.cm.begin(), d.cm.end(), w.begin());
    std::copy(d.y.begin(), d.y.end(), rhs.begin());
  };
  restore();
  solve();
  for (auto _ : state) {
    if (!CopyTimed) state.PauseTiming();
    restore();
    if (!CopyTimed) state.ResumeTiming();
    solve();
  }
  if (info != 0) std::abort();
  Finish(state, n, CopyTimed ? "LAPACK dgels" : "LAPACK dgels, copy untimed");
}
void Peer_MulLinCoefficients(benchmark::State& s) { DgelsCoefficients(s, true); }
void Peer2_MulLinCoefficients(benchmark::State& s) { DgelsCoefficients(s, false); }

// ------------------------------------------------------------------ PCA, gamma draws

// n observations of 10 correlated variables (each a standard normal plus
// half of the one before); the components of the covariance matrix with the
// scores and percentages. numpy: np.cov, eigh (ascending, so reversed) and
// the centred data times the components.
std::vector<double> PcaData(std::size_t n) {
  std::vector<double> a = Uniform(10 * n, -1, 1, 29);
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = 1; j < 10; ++j) a[10 * i + j] += 0.5 * a[10 * i + j - 1];
  return a;
}
void Ours_PCACov(benchmark::State& state) {
  const std::size_t n = N(state);
  const std::vector<double> d = PcaData(n);
  orb::TQrm a, pc, z;
  a.Size(static_cast<int>(n), 10, false);
  std::copy(d.begin(), d.end(), a.Values().begin());
  TVec eig, pct;
  Timed(state, [&] {
    orb::PCA(a, pc, z, eig, &pct, orb::PCACovMat);
    benchmark::DoNotOptimize(z.Values().data());
  });
  Finish(state, n);
}
void Peer_PCACov(benchmark::State& state) {
  const std::size_t n = N(state);
  std::vector<double> d = PcaData(n);
  RunPython(
      "def pca_cov(a):\n"
      "    w, v = np.linalg.eigh(np.cov(a, rowvar=False))\n"
      "    w, v = w[::-1], v[:, ::-1]\n"
      "    return v, (a - a.mean(axis=0)) @ v, w, w * (100 / w.sum())\n");
  const TPyFit fit("pca_cov(a)", {{d.data(), n}, {d.data(), n}, {d.data(), 10 * n}}, 10);
  Timed(state, [&] { fit(); });
  Finish(state, n, "numpy cov, eigh, scores");
}

// Gamma draws of shape A into a vector of n; numpy's Generator (PCG64) with
// out=.
template <int TenA>
void OursGamma(benchmark::State& state) {
  TVec r;
  r.Size(static_cast<int>(N(state)), false);
  Timed(state, [&] {
    orb::RandomGamma(TenA / 10.0, 1, r);
    benchmark::ClobberMemory();
  });
  Finish(state, N(state));
}
template <int TenA>
void PeerGamma(benchmark::State& s) {
  RunPython("rng = np.random.default_rng(20261216)\n");
  RunPeer(s, Uniform(N(s), 0, 1), "rng.standard_gamma(" + std::to_string(TenA / 10.0) + ", out=r)",
          "numpy Generator standard_gamma");
}
void Ours_Gamma2_5(benchmark::State& s) { OursGamma<25>(s); }
void Peer_Gamma2_5(benchmark::State& s) { PeerGamma<25>(s); }
void Ours_Gamma100(benchmark::State& s) { OursGamma<1000>(s); }
void Peer_Gamma100(benchmark::State& s) { PeerGamma<1000>(s); }

// Both sides of one operation at the sizes given. CPU time is what compares
// on a shared machine: the wall time includes the waits for a core.
#define ORB_PAIR(Op, ...)                               \
  BENCHMARK(Ours_##Op)->Name("Ours/" #Op)->__VA_ARGS__; \
  BENCHMARK(Peer_##Op)->Name("Peer/" #Op)->__VA_ARGS__

ORB_PAIR(Exp, Arg(1000)->Arg(100000)->Arg(10000000));
ORB_PAIR(Ln, Arg(1000)->Arg(100000)->Arg(10000000));
ORB_PAIR(Sqrt, Arg(1000)->Arg(100000)->Arg(10000000));
ORB_PAIR(ExpVec, Arg(1000)->Arg(100000)->Arg(10000000));
ORB_PAIR(SqrtVec, Arg(1000)->Arg(100000)->Arg(10000000));
ORB_PAIR(Div, Arg(1000)->Arg(100000)->Arg(10000000));
ORB_PAIR(SinCos, Arg(1000)->Arg(100000)->Arg(10000000));
ORB_PAIR(CplxExp, Arg(1000)->Arg(100000)->Arg(10000000));
ORB_PAIR(Sum, Arg(1000)->Arg(100000)->Arg(10000000)->Arg(100000000));
ORB_PAIR(Mean, Arg(100000)->Arg(10000000));
ORB_PAIR(Max, Arg(100000)->Arg(10000000));
ORB_PAIR(Min, Arg(100000)->Arg(10000000));
ORB_PAIR(MaxIdx, Arg(100000)->Arg(10000000));
ORB_PAIR(XChart, Arg(10000)->Arg(100000)->Arg(1000000)->Arg(10000000));
ORB_PAIR(SChart, Arg(100000)->Arg(1000000));
ORB_PAIR(EWMAChart, Arg(100000)->Arg(1000000));
ORB_PAIR(Percentile, Arg(100000)->Arg(10000000));
BENCHMARK(Nth_Percentile)->Name("Peer2/Percentile")->Arg(100000)->Arg(10000000);
ORB_PAIR(InterQuartile, Arg(100000)->Arg(10000000));
ORB_PAIR(MeanT, Arg(100000)->Arg(10000000));
ORB_PAIR(Sort, Arg(100)->Arg(1000)->Arg(10000)->Arg(100000)->Arg(1000000));
ORB_PAIR(NormalCDF, Arg(1000)->Arg(100000)->Arg(1000000));
ORB_PAIR(NormalCDFInv, Arg(1000)->Arg(100000)->Arg(1000000));
ORB_PAIR(StudentCDF, Arg(1000)->Arg(100000)->Arg(1000000));
ORB_PAIR(StudentCDFNu2_5, Arg(1000)->Arg(100000)->Arg(1000000));
ORB_PAIR(StudentCDFNu50, Arg(1000)->Arg(100000)->Arg(1000000));
ORB_PAIR(StudentCDFNu137_5, Arg(1000)->Arg(100000)->Arg(1000000));
ORB_PAIR(StudentCDFNu1000, Arg(1000)->Arg(100000)->Arg(1000000));
ORB_PAIR(StudentCDFNu1e5, Arg(1000)->Arg(100000)->Arg(1000000));
// 10^7 doubles: an 80 MB file.
ORB_PAIR(LoadVec, Arg(1000000)->Arg(10000000)->MinTime(0.5));
BENCHMARK(Peer2_LoadVec)->Name("Peer2/LoadVec")->Arg(1000000)->Arg(10000000)->MinTime(0.5);
BENCHMARK(Peer3_LoadVec)->Name("Peer3/LoadVec")->Arg(1000000)->Arg(10000000)->MinTime(0.5);
BENCHMARK(Peer4_LoadVec)->Name("Peer4/LoadVec")->Arg(1000000)->Arg(10000000)->MinTime(0.5);
ORB_PAIR(LoadQrm, Arg(1000000)->Arg(10000000)->MinTime(0.5));
BENCHMARK(Peer2_LoadQrm)->Name("Peer2/LoadQrm")->Arg(1000000)->Arg(10000000)->MinTime(0.5);
BENCHMARK(Peer3_LoadQrm)->Name("Peer3/LoadQrm")->Arg(1000000)->Arg(10000000)->MinTime(0.5);
BENCHMARK(Peer4_LoadQrm)->Name("Peer4/LoadQrm")->Arg(1000000)->Arg(10000000)->MinTime(0.5);
// The saves are the kernel's work, the same on both sides, and scatter most
// from run to run: fifteen repetitions, whatever the command line asks.
ORB_PAIR(SaveVec, Arg(10000000)->MinTime(0.5)->Repetitions(15));
ORB_PAIR(SaveVecSync, Arg(10000000)->MinTime(0.5)->Repetitions(15));
ORB_PAIR(SaveQrm, Arg(10000000)->MinTime(0.5)->Repetitions(15));
ORB_PAIR(SaveQrmSync, Arg(10000000)->MinTime(0.5)->Repetitions(15));
ORB_PAIR(PCACov, Arg(300000)->Arg(1000000));
ORB_PAIR(Gamma2_5, Arg(1000000));
ORB_PAIR(Gamma100, Arg(1000000));
ORB_PAIR(NLinDecayNumeric, Arg(1000)->Arg(10000)->Arg(100000));
ORB_PAIR(NLinDecayAnalytic, Arg(1000)->Arg(10000)->Arg(100000));
ORB_PAIR(LogitBinary, Arg(100000)->Arg(1000000));
ORB_PAIR(MulLinCoefficients, Arg(1000000));
BENCHMARK(Peer2_MulLinCoefficients)->Name("Peer2/MulLinCoefficients")->Arg(1000000);

}  // namespace

ORB_BENCHMARK_MAIN();
