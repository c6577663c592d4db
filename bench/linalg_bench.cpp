// The linear-algebra layer beside direct OpenBLAS / LAPACK calls on the same
// data in the same run. The direct call gets the data in the layout it wants
// (column-major for LAPACK) prepared once, and copies what LAPACK overwrites
// inside the loop, as any caller must.
//
// Each benchmark runs the two in turn, the one that goes first changing from
// one iteration to the next (the second finds the caches as the first left
// them), and reports the median run of each (ours_ms, direct_ms) and
// overhead_% = ours / direct - 1 of the medians: taking turns exposes both to
// the same load of a shared machine. The solve and the decomposition run
// with one and with eight OpenBLAS threads (the last argument), the others
// with the OPENBLAS_NUM_THREADS of the run; with threads the variation of
// the threaded kernels dominates.
#include <complex>

#define lapack_complex_float std::complex<float>
#define lapack_complex_double std::complex<double>
#include <cblas.h>
#include <lapack.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <ctime>
#include <functional>
#include <random>
#include <vector>

#include "BenchMain.h"
#include "numeric/Orbanum.h"

namespace {

void Random(orb::TQrm& q, int rows, int cols, unsigned seed) {
  std::mt19937_64 g(seed);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  q.Size(rows, cols, false);
  for (double& v : q.Values()) v = u(g);
}

void Random(orb::TVec& v, int n, unsigned seed) {
  std::mt19937_64 g(seed);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  v.Size(n, false);
  for (double& x : v.Values()) x = u(g);
}

// Column-major copy of row-major storage.
std::vector<double> ColumnMajor(const orb::TQrm& q) {
  const int m = q.Rows(), n = q.Cols();
  std::vector<double> a(std::size_t(m) * n);
  for (int i = 0; i < m; ++i)
    for (int j = 0; j < n; ++j) a[std::size_t(i) + std::size_t(j) * m] = q(i, j);
  return a;
}

// OpenBLAS's thread count for one benchmark, restored after it.
class TThreads {
 public:
  explicit TThreads(int n) : before_(openblas_get_num_threads()) { openblas_set_num_threads(n); }
  ~TThreads() { openblas_set_num_threads(before_); }
  TThreads(const TThreads&) = delete;
  TThreads& operator=(const TThreads&) = delete;

 private:
  int before_;
};

double Median(std::vector<double> v) {
  const std::size_t h = v.size() / 2;
  std::nth_element(v.begin(), v.begin() + h, v.end());
  if (v.size() % 2) return v[h];
  return 0.5 * (v[h] + *std::max_element(v.begin(), v.begin() + h));
}

double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return 1e3 * double(t.tv_sec) + 1e-6 * double(t.tv_nsec);
}

// Ours and Direct in turns, each timed on its own: wall time, and the CPU
// time of the calling thread (cpu_*), which on a shared machine leaves out
// the waits for a core; it counts all the work only where OpenBLAS runs one
// thread.
void Pair(benchmark::State& state, const std::function<void()>& ours,
          const std::function<void()>& direct) {
  struct TTimes {
    std::vector<double> Wall, Cpu;
    void Run(const std::function<void()>& f) {
      const auto t0 = std::chrono::steady_clock::now();
      const double c0 = ThreadCpuMs();
      f();
      Cpu.push_back(ThreadCpuMs() - c0);
      Wall.push_back(
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
  };
  TTimes o, d;
  bool oursFirst = true;
  for (auto _ : state) {
    if (oursFirst) {
      o.Run(ours);
      d.Run(direct);
    } else {
      d.Run(direct);
      o.Run(ours);
    }
    oursFirst = !oursFirst;
  }
  if (o.Wall.empty()) return;
  const double ow = Median(o.Wall), dw = Median(d.Wall);
  const double oc = Median(o.Cpu), dc = Median(d.Cpu);
  state.counters["ours_ms"] = ow;
  state.counters["direct_ms"] = dw;
  state.counters["overhead_%"] = 100.0 * (ow / dw - 1.0);
  state.counters["cpu_ours_ms"] = oc;
  state.counters["cpu_direct_ms"] = dc;
  state.counters["cpu_overhead_%"] = 100.0 * (oc / dc - 1.0);
}

// ---- Mul: GEMM ----

void BM_Mul(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  orb::TQrm a, b, c;
  Random(a, n, n, 1);
  Random(b, n, n, 2);
  std::vector<double> d(std::size_t(n) * n);
  Pair(
      state,
      [&] {
        c.Mul(a, b);
        benchmark::DoNotOptimize(c.Values().data());
      },
      [&] {
        cblas_dgemm(CblasRowMajor, CblasNoTrans, CblasNoTrans, n, n, n, 1.0, a.Values().data(), n,
                    b.Values().data(), n, 0.0, d.data(), n);
        benchmark::DoNotOptimize(d.data());
      });
}
BENCHMARK(BM_Mul)->Arg(64)->Arg(512)->Arg(2048)->Unit(benchmark::kMillisecond);

// ---- LUSolve 500: factor, solve, refine (first argument 1), condition ----
// ---- number (third argument: 0 none, 1 in the one norm, 2 in the infinity norm) ----

void BM_LUSolve(benchmark::State& state) {
  const int n = 500, one = 1;
  const bool refine = state.range(0) != 0;
  const TThreads threads(static_cast<int>(state.range(1)));
  const auto cond = static_cast<orb::TConditionNumber>(state.range(2));
  const char* norm = cond == orb::cnNormInf ? "I" : "1";
  orb::TQrm q;
  orb::TVec bv, xv;
  Random(q, n, n, 3);
  Random(bv, n, 4);
  q.SetRefineSolution(refine);
  q.SetConditionNumber(cond);
  const std::vector<double> a = ColumnMajor(q);
  const std::vector<double> b(bv.Values().begin(), bv.Values().end());
  std::vector<double> af(a.size()), x(n), work(4 * n);
  std::vector<int> ipiv(n), iwork(n);
  double ferr, berr, rcond = 0.0;
  Pair(
      state,
      [&] {
        q.LUSolve(bv, xv, orb::mtGeneral);
        benchmark::DoNotOptimize(xv.Values().data());
      },
      [&] {
        int info = 0;
        std::copy(a.begin(), a.end(), af.begin());
        std::copy(b.begin(), b.end(), x.begin());
        const double anorm =
            cond == orb::cnNone ? 0.0 : LAPACK_dlange(norm, &n, &n, a.data(), &n, work.data());
        LAPACK_dgetrf(&n, &n, af.data(), &n, ipiv.data(), &info);
        LAPACK_dgetrs("N", &n, &one, af.data(), &n, ipiv.data(), x.data(), &n, &info);
        if (refine)
          LAPACK_dgerfs("N", &n, &one, a.data(), &n, af.data(), &n, ipiv.data(), b.data(), &n,
                        x.data(), &n, &ferr, &berr, work.data(), iwork.data(), &info);
        if (cond != orb::cnNone)
          LAPACK_dgecon(norm, &n, af.data(), &n, &anorm, &rcond, work.data(), iwork.data(), &info);
        benchmark::DoNotOptimize(x.data());
        benchmark::DoNotOptimize(rcond);
      });
}
BENCHMARK(BM_LUSolve)
    ->ArgsProduct({{1, 0}, {1, 8}, {orb::cnNorm1, orb::cnNormInf, orb::cnNone}})
    ->ArgNames({"refine", "threads", "cond"})
    ->Unit(benchmark::kMillisecond);

// ---- SVD of 10^4 x 50: singular values and the economy-size vectors ----

void BM_SVD(benchmark::State& state) {
  const int m = 10000, n = 50;
  const TThreads threads(static_cast<int>(state.range(0)));
  orb::TQrm q, uq, vq;
  orb::TVec sv;
  Random(q, m, n, 5);
  const std::vector<double> a = ColumnMajor(q);
  std::vector<double> w(a.size()), s(n), u(std::size_t(m) * n), vt(std::size_t(n) * n);
  std::vector<int> iwork(8 * n);
  int info = 0, lwork = -1;
  double query = 0;
  LAPACK_dgesdd("S", &m, &n, w.data(), &m, s.data(), u.data(), &m, vt.data(), &n, &query, &lwork,
                iwork.data(), &info);
  lwork = static_cast<int>(query);
  std::vector<double> work(lwork);
  Pair(
      state,
      [&] {
        q.SVD(&uq, sv, &vq, true);
        benchmark::DoNotOptimize(uq.Values().data());
      },
      [&] {
        std::copy(a.begin(), a.end(), w.begin());
        LAPACK_dgesdd("S", &m, &n, w.data(), &m, s.data(), u.data(), &m, vt.data(), &n, work.data(),
                      &lwork, iwork.data(), &info);
        benchmark::DoNotOptimize(u.data());
      });
}
BENCHMARK(BM_SVD)->Arg(1)->Arg(8)->ArgName("threads")->Unit(benchmark::kMillisecond);

// ---- QR factor, least squares and singular values only, of tall and
// ---- square matrices (first argument: 0 = 10^4 x 50, 1 = 500 x 500,
// ---- 2 = 10^5 x 10) ----

void Shape(const benchmark::State& state, int& m, int& n) {
  static const int shapes[][2] = {{10000, 50}, {500, 500}, {100000, 10}};
  m = shapes[state.range(0)][0];
  n = shapes[state.range(0)][1];
}

// The direct caller's operands: Self's column-major copy, prepared once, and
// the copy W that LAPACK overwrites, refreshed by Reset in every run.
struct TDirect {
  std::vector<double> A, W;
  explicit TDirect(const orb::TQrm& q) : A(ColumnMajor(q)), W(A.size()) {}
  double* Reset() {
    std::copy(A.begin(), A.end(), W.begin());
    return W.data();
  }
};

// A workspace of the size LAPACK's query returned.
std::vector<double> Workspace(double query, int& lwork) {
  lwork = std::max(lwork, static_cast<int>(query));
  return std::vector<double>(std::size_t(std::max(lwork, 1)));
}

// The economy Q and R; the direct caller keeps R before DORGQR overwrites it.
void BM_LQR(benchmark::State& state) {
  int m, n;
  Shape(state, m, n);
  const int k = std::min(m, n);
  const TThreads threads(static_cast<int>(state.range(1)));
  orb::TQrm q, qq, rr;
  Random(q, m, n, 9);
  TDirect d(q);
  std::vector<double> tau(k), r(std::size_t(k) * n);
  int info = 0, lwork = 0;
  const int ask = -1;
  double qr = 0, gen = 0;
  LAPACK_dgeqrf(&m, &n, d.W.data(), &m, tau.data(), &qr, &ask, &info);
  LAPACK_dorgqr(&m, &k, &k, d.W.data(), &m, tau.data(), &gen, &ask, &info);
  Workspace(qr, lwork);
  std::vector<double> work = Workspace(gen, lwork);
  Pair(
      state,
      [&] {
        q.LQR(&qq, nullptr, &rr, true);
        benchmark::DoNotOptimize(qq.Values().data());
      },
      [&] {
        double* w = d.Reset();
        LAPACK_dgeqrf(&m, &n, w, &m, tau.data(), work.data(), &lwork, &info);
        for (int j = 0; j < n; ++j)
          for (int i = 0; i < k; ++i)
            r[std::size_t(i) + std::size_t(j) * k] =
                i <= j ? w[std::size_t(i) + std::size_t(j) * m] : 0.0;
        LAPACK_dorgqr(&m, &k, &k, w, &m, tau.data(), work.data(), &lwork, &info);
        benchmark::DoNotOptimize(w);
        benchmark::DoNotOptimize(r.data());
      });
}
BENCHMARK(BM_LQR)
    ->ArgsProduct({{0, 1}, {1, 8}})
    ->ArgNames({"shape", "threads"})
    ->Unit(benchmark::kMillisecond);

void BM_LQRSolve(benchmark::State& state) {
  int m, n;
  Shape(state, m, n);
  const int one = 1;
  const TThreads threads(static_cast<int>(state.range(1)));
  orb::TQrm q;
  orb::TVec bv, xv;
  Random(q, m, n, 10);
  Random(bv, m, 11);
  TDirect d(q);
  const std::vector<double> b(bv.Values().begin(), bv.Values().end());
  std::vector<double> x(b.size());
  int info = 0, lwork = -1;
  double query = 0;
  LAPACK_dgels("N", &m, &n, &one, d.W.data(), &m, x.data(), &m, &query, &lwork, &info);
  std::vector<double> work = Workspace(query, lwork);
  Pair(
      state,
      [&] {
        q.LQRSolve(bv, xv, nullptr);
        benchmark::DoNotOptimize(xv.Values().data());
      },
      [&] {
        double* w = d.Reset();
        std::copy(b.begin(), b.end(), x.begin());
        LAPACK_dgels("N", &m, &n, &one, w, &m, x.data(), &m, work.data(), &lwork, &info);
        benchmark::DoNotOptimize(x.data());
      });
}
BENCHMARK(BM_LQRSolve)
    ->ArgsProduct({{0, 1}, {1, 8}})
    ->Args({2, 1})
    ->ArgNames({"shape", "threads"})
    ->Unit(benchmark::kMillisecond);

void BM_SVDValues(benchmark::State& state) {
  int m, n;
  Shape(state, m, n);
  const int one = 1;
  const TThreads threads(static_cast<int>(state.range(1)));
  orb::TQrm q;
  orb::TVec sv;
  Random(q, m, n, 12);
  TDirect d(q);
  std::vector<double> s(std::min(m, n));
  std::vector<int> iwork(8 * std::min(m, n));
  double none = 0, query = 0;
  int info = 0, lwork = -1;
  LAPACK_dgesdd("N", &m, &n, d.W.data(), &m, s.data(), &none, &one, &none, &one, &query, &lwork,
                iwork.data(), &info);
  std::vector<double> work = Workspace(query, lwork);
  Pair(
      state,
      [&] {
        q.SVD(sv);
        benchmark::DoNotOptimize(sv.Values().data());
      },
      [&] {
        LAPACK_dgesdd("N", &m, &n, d.Reset(), &m, s.data(), &none, &one, &none, &one, work.data(),
                      &lwork, iwork.data(), &info);
        benchmark::DoNotOptimize(s.data());
      });
}
BENCHMARK(BM_SVDValues)
    ->ArgsProduct({{0, 1}, {1, 8}})
    ->ArgNames({"shape", "threads"})
    ->Unit(benchmark::kMillisecond);

// ---- Norm1 (argument 1) and NormInf of 500 x 500 beside DLANGE ----

void BM_Norm(benchmark::State& state) {
  const int n = 500;
  const bool one = state.range(0) == 1;
  orb::TQrm q;
  Random(q, n, n, 8);
  const std::vector<double> a = ColumnMajor(q);
  std::vector<double> work(n);
  Pair(
      state,
      [&] {
        const double v = one ? q.Norm1() : q.NormInf();
        benchmark::DoNotOptimize(v);
      },
      [&] {
        const double v = LAPACK_dlange(one ? "1" : "I", &n, &n, a.data(), &n, work.data());
        benchmark::DoNotOptimize(v);
      });
}
BENCHMARK(BM_Norm)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// ---- Transp beside a memcpy of as many bytes (the work copies of a solve) ----

void BM_Transp(benchmark::State& state) {
  const int m = static_cast<int>(state.range(0)), n = static_cast<int>(state.range(1));
  orb::TQrm a, t;
  Random(a, m, n, 9);
  t.Transp(a);
  std::vector<double> c(a.Values().size());
  Pair(
      state,
      [&] {
        t.Transp(a);
        benchmark::DoNotOptimize(t.Values().data());
      },
      [&] {
        std::memcpy(c.data(), a.Values().data(), sizeof(double) * c.size());
        benchmark::DoNotOptimize(c.data());
      });
}
BENCHMARK(BM_Transp)
    ->Args({500, 500})
    ->Args({10000, 50})
    ->Args({50, 10000})
    ->Args({513, 257})
    ->Args({512, 512})
    ->ArgNames({"rows", "cols"})
    ->Unit(benchmark::kMillisecond);

}  // namespace

ORB_BENCHMARK_MAIN();
