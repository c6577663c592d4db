// The refined general solve (LUSolve with RefineSolution): the solution, the
// forward error bound and the backward error on ill-conditioned systems,
// against LAPACK's own GERFS and against exact solutions; non-finite input.
//
// References: x of op(A)·x = b computed with mpmath 1.3 at 50 digits
// (mp.lu_solve) on the exact values of the doubles below (the Cauchy
// elements as rounded to double, the Vandermonde ones exact dyadic
// rationals), b the exact small integers of Rhs; quoted to 17 digits, three
// right-hand sides one after the other. The reciprocal condition numbers in
// the comments are mpmath's too.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "LinalgTestUtil.h"
#include "numeric/Orbanum.h"
#include "numeric/lapack/Lapack.h"

namespace orb {
namespace {

using testing::C;
using testing::Dense;
using testing::Store;

enum TFixture { kRealHilbert, kRealVander, kCplxHilbert, kCplxVander };

// Cauchy (Hilbert-like, not symmetric): 1/(i + 2j + 1) (complex: imaginary
// part 1/(2i + j + 2)), rounded to double; Vandermonde: t_i^j with t_i = (i + 1)/8 (complex: t_i =
// ((i + 1) + (i mod 3)·i)/8), exact.
Dense Fixture(TFixture f) {
  const bool cplx = f == kCplxHilbert || f == kCplxVander;
  const int n = f == kRealHilbert ? 10 : 8;
  Dense d(n, n, cplx);
  for (int i = 0; i < n; ++i) {
    C p = 1.0;
    const C t(i + 1.0, cplx ? i % 3 : 0.0);
    for (int j = 0; j < n; ++j) {
      switch (f) {
        case kRealHilbert:
          d(i, j) = 1.0 / (i + 2 * j + 1);
          break;
        case kCplxHilbert:
          d(i, j) = C(1.0 / (i + 2 * j + 1), 1.0 / (2 * i + j + 2));
          break;
        default:
          // Gaussian integers below 2^53: every product is exact.
          d(i, j) = C(std::ldexp(p.real(), -3 * j), std::ldexp(p.imag(), -3 * j));
          p = C(p.real() * t.real() - p.imag() * t.imag(),
                p.real() * t.imag() + p.imag() * t.real());
      }
    }
  }
  return d;
}

// Right-hand side c (0, 1, 2), element k.
C Rhs(int k, int c, bool cplx) {
  const double re = (c + 1) + k % (c + 2);
  return cplx ? C(re, k % 2 - c) : C(re);
}

struct TRefCase {
  TFixture Fixture;
  TQrmOperation Op;       // of a real fixture: opTrans stands for opHerm too
  std::vector<double> X;  // 3 solutions of n elements (pairs if complex)
};

const std::vector<TRefCase>& RefCases() {
  static const std::vector<TRefCase> cases = {
      // RealHilbert: 1/cond1 = 1.35e-14
      {kRealHilbert,
       opNone,
       {
           -6.0170761324090321e+5,  2.7427593337434525e+8,   -1.3535573555049838e+10,
           2.1316775021484689e+11,  -1.5117869453923298e+12, 5.6267213878970597e+12,
           -1.1740049417858441e+13, 1.3801706684988614e+13,  -8.5302743709721574e+12,
           2.1539871979321446e+12,  -4.3312085063254449e+5,  1.9621912095657066e+8,
           -9.5852607257088077e+9,  1.4953255188868481e+11,  -1.0519118257849464e+12,
           3.8883570431547493e+12,  -8.0660191706213974e+12, 9.4356430998268823e+12,
           -5.8069933235057704e+12, 1.4609167632438544e+12,  -5.103229710132242e+5,
           2.3462869756487372e+8,   -1.1681039380985881e+10, 1.8532830433516306e+11,
           -1.3223333641828619e+12, 4.9460839856181187e+12,  -1.0362426765979859e+13,
           1.2224226821544922e+13,  -7.5774301204327375e+12, 1.9181914980151115e+12,
       }},
      {kRealHilbert,
       opTrans,
       {
           -2.6817940276680773e+8,  1.2767538028169507e+10,  -1.769937303609272e+11,
           1.1548380131636748e+12,  -4.2175436993524302e+12, 9.2941060269884183e+12,
           -1.2648865110068083e+13, 1.0410114219862833e+13,  -4.752392758781418e+12,
           9.2423978316296074e+11,  -9.4746422292458237e+7,  4.3520692541059337e+9,
           -5.8374741008978663e+10, 3.6946263678126936e+11,  -1.3118366379667501e+12,
           2.8163266658788728e+12,  -3.7408914758445505e+12, 3.0098147360612496e+12,
           -1.3452394517045807e+12, 2.5648125711320835e+11,  -3.1170805117677534e+8,
           1.4967377798381758e+10,  -2.0905152697792052e+11, 1.3730583243289776e+12,
           -5.0440156729607098e+12, 1.1173763326067199e+13,  -1.5278651078246506e+13,
           1.2627877939294959e+13,  -5.7870318315535961e+12, 1.129397614899099e+12,
       }},
      // RealVander: 1/cond1 = 4.16e-7
      {kRealVander,
       opNone,
       {
           -1.26e+2,     2.4710095238095238e+3,
           -1.82784e+4,  6.8585244444444444e+4,
           -1.4336e+5,   1.6893724444444444e+5,
           -1.048576e+5, 2.6630501587301587e+4,
           8.5e+1,       -1.6040571428571429e+3,
           1.1592e+4,    -4.13824e+4,
           8.064e+4,     -8.72448e+4,
           4.9152e+4,    -1.1234742857142857e+4,
           -1.38e+2,     2.8103619047619048e+3,
           -2.1408e+4,   8.2574222222222222e+4,
           -1.76128e+5,  2.1007928888888889e+5,
           -1.31072e+5,  3.3288126984126984e+4,
       }},
      {kRealVander,
       opTrans,
       {
           -5.72e+3,
           3.6036e+4,
           -9.828e+4,
           1.5015e+5,
           -1.386e+5,
           7.722e+4,
           -2.4024e+4,
           3.219e+3,
           -2.6586666666666667e+3,
           2.00264e+4,
           -6.20368e+4,
           1.0399533333333333e+5,
           -1.0283466666666667e+5,
           6.034e+4,
           -1.9529066666666667e+4,
           2.6994666666666667e+3,
           -5.4137142857142857e+3,
           3.2322222222222222e+4,
           -8.3250666666666667e+4,
           1.2021933333333333e+5,
           -1.0533777777777778e+5,
           5.6062666666666667e+4,
           -1.6781333333333333e+4,
           2.1822698412698413e+3,
       }},
      // CplxHilbert: 1/cond1 = 4.74e-11
      {kCplxHilbert,
       opNone,
       {
           -2.7394027880200242e+3, -1.9177219366896483e+5, 8.9228658030614231e+5,
           5.4275502056828324e+6,  -3.3942963385051327e+7, -2.9436592008231524e+7,
           5.5412484065534726e+8,  5.4555891295567155e+7,  -2.6690449667462841e+9,
           -1.0950646716039083e+8, 5.4539712365463955e+9,  3.5426230669209232e+8,
           -5.0316775050362636e+9, -5.0247108752016854e+8, 1.7277536898652843e+9,
           2.2715101111365822e+8,  2.0845271040251524e+4,  -1.8510975609415539e+5,
           -1.2931595892206379e+5, 5.9550898394657015e+6,  -1.6683886207571225e+7,
           -4.6672058100361982e+7, 4.213005672143052e+8,   2.0958752606653849e+8,
           -2.1931908206361217e+9, -6.74602405042945e+8,   4.6130437305958608e+9,
           1.3323044701976484e+9,  -4.319570173264105e+9,  -1.3083831400624908e+9,
           1.4972127536688935e+9,  4.8200854230936595e+8,  2.1467013808109165e+4,
           -1.5539024360140652e+5, 2.376317154540909e+5,   3.9770265444625878e+6,
           -3.2881998880642166e+7, -1.573356837252256e+7,  5.2291869820675019e+8,
           3.2553450644047555e+7,  -2.4328056098056075e+9, -1.9216112152135825e+8,
           4.8458575154453394e+9,  6.4472226123225279e+8,  -4.3845733739003192e+9,
           -8.1360476205602507e+8, 1.48293972309892e+9,    3.4051028844162251e+8,
       }},
      {kCplxHilbert,
       opTrans,
       {
           -2.0333101061861836e+6, -2.4775529929408438e+5, 6.2159064354929191e+7,
           3.7042464752229923e+6,  -5.3684465580368264e+8, -1.2163622215623557e+7,
           2.0933826782354764e+9,  4.1161677830416643e+7,  -4.3099169875522534e+9,
           -1.9131506330885676e+8, 4.8828959927084915e+9,  4.4011669428692246e+8,
           -2.888656799520634e+9,  -4.3635007233810545e+8, 6.9911186856926784e+8,
           1.5524566274373258e+8,  -2.1671206813058423e+6, -9.7493152702053501e+4,
           6.7440003619054677e+7,  -1.7313910853723526e+6, -5.9187756700045607e+8,
           4.2136668751858919e+7,  2.3450853144287778e+9,  -1.9769456064213195e+8,
           -4.9049620616675884e+9, 3.5162922184729582e+8,  5.6421189501340085e+9,
           -2.2652186942826293e+8, -3.385332122609518e+9,  -1.5897522281792215e+7,
           8.2981153947537328e+8,  4.8321169217899977e+7,  -1.3900392891794101e+6,
           -7.8412176204988986e+5, 4.2187927512801815e+7,  2.1759319869506137e+7,
           -3.5916442596762973e+8, -1.7946669492701836e+8, 1.3634264300240146e+9,
           7.204993600473958e+8,   -2.7029120848525711e+9, -1.6143975111998968e+9,
           2.9229610121217558e+9,  2.0511412067893034e+9,  -1.6397393890752552e+9,
           -1.3747922424203775e+9, 3.7465341909184772e+8,  3.7618701499111301e+8,
       }},
      {kCplxHilbert,
       opHerm,
       {
           -2.4801499916016219e+5, -2.0333835877205736e+6, 3.7135468506656727e+6,
           6.2161569824402527e+7,  -1.2258017369144422e+7, -5.3686719754352945e+8,
           4.1595100681154752e+7,  2.0934659334308708e+9,  -1.9236103857197296e+8,
           -4.3100633930825895e+9, 4.4149247844169633e+8,  4.883018764111918e+9,
           -4.3728313236808957e+8, -2.8886969375983829e+9, 1.5550095901673919e+8,
           6.9911245799194384e+8,  -3.8215875568028859e+5, -2.1834595159809167e+6,
           9.0062919597071751e+6,  6.7590412479028528e+7,  -6.7407865459285521e+7,
           -5.9109563509733787e+8, 2.9381441492058862e+8,  2.3319720042480757e+9,
           -7.885984934807603e+8,  -4.852108108505962e+9,  1.2022139914254137e+9,
           5.548404315075756e+9,   -9.3493165356470649e+8, -3.3082565657024608e+9,
           2.8645651561852725e+8,  8.0578224466744583e+8,  3.9458945504567578e+5,
           -1.4966446883013925e+6, -1.623397830162967e+7,  4.4092906618180694e+7,
           1.6518833868017315e+8,  -3.6942041800478653e+8, -6.8732779143804207e+8,
           1.4134279159032043e+9,  1.4122591025408046e+9,  -2.8851818057259892e+9,
           -1.5154453910286386e+9, 3.2694882261068423e+9,  8.0968788186182337e+8,
           -1.9484689236116402e+9, -1.684457190693157e+8,  4.7766169204390219e+8,
       }},
      // CplxVander: 1/cond1 = 1.09e-6
      {kCplxVander,
       opNone,
       {
           3.9340996168582375,     -4.9675862068965517e+1, 8.143797229590333e+1,
           9.1256860595343354e+2,  -1.8259967698202181e+3, -6.1312305570291777e+3,
           1.107632853521957e+4,   1.9867526979074565e+4,  -3.0253058414382552e+4,
           -3.3914710993221338e+4, 4.1773840070733864e+4,  3.0485346159740642e+4,
           -2.845803741821397e+4,  -1.3047709613910993e+4, 7.5962269613910993e+3,
           1.872788258178603e+3,   2.2977597475771918e+1,  5.2988956502141086,
           -4.2136471143010697e+2, -3.2022618193165861e+1, 3.0513877970215496e+3,
           -5.9147572614899187e+2, -1.0036227488427732e+4, 5.2258734709869801e+3,
           1.6353827319221234e+4,  -1.5995980319342591e+4, -1.2765243897990673e+4,
           2.3017689329935334e+4,  3.6501828414902654e+3,  -1.5779540865102894e+4,
           1.4743071999445225e+2,  4.1406035873164474e+3,  -1.0110344827586207e+1,
           -6.9098084291187739e+1, 4.6767797229590333e+2,  1.1696708281756558e+3,
           -5.2289041202475685e+3, -7.1714493604479811e+3, 2.4941004090775125e+4,
           1.9899100312407899e+4,  -5.9080496363100501e+4, -2.582843680518715e+4,
           7.3074281780135573e+4,  1.2264097612732095e+4,  -4.5082896221632773e+4,
           2.7929577365163572e+3,  1.0912236534040672e+4,  -3.0564151606248158e+3,
       }},
      {kCplxVander,
       opTrans,
       {
           -2.0452346630606265e+3,
           3.1308015776425513e+3,
           2.2275096028154852e+4,
           2.0472388134741076e+3,
           6.3081179487179487e+3,
           -2.4057389743589744e+4,
           1.9334601307189542e+4,
           3.809340522875817e+4,
           -7.2995414379084967e+4,
           -2.9227079738562092e+4,
           1.6903922244759973e+4,
           1.1042482082488168e+4,
           8.211408547008547e+3,
           -2.9851760683760684e+3,
           2.008502966314731e+3,
           1.955717848164907e+3,
           -1.3850651250845166e+3,
           1.4308366644128916e+3,
           1.3535910105580694e+4,
           3.2917122171945701e+3,
           6.1236912820512821e+3,
           -1.6113469743589744e+4,
           1.3203721568627451e+4,
           2.4392041830065359e+4,
           -5.1663193725490196e+4,
           -1.9539761568627451e+4,
           1.2748640027045301e+4,
           7.9274451656524679e+3,
           5.7929887179487179e+3,
           -2.7478680341880342e+3,
           1.645307149321267e+3,
           1.3580634690799397e+3,
           -2.6381064232589588e+3,
           3.2705176019833221e+3,
           2.3556787732528909e+4,
           5.2153868275515334e+3,
           1.016292e+4,
           -2.3651773333333333e+4,
           1.2344643137254902e+4,
           4.4833883660130719e+4,
           -6.806786614379085e+4,
           -4.6225224575163399e+4,
           1.4132992697768763e+4,
           1.4816538607167005e+4,
           9.0842276923076923e+3,
           -7.1986735042735043e+2,
           1.4274013071895425e+3,
           2.4585385620915033e+3,
       }},
      {kCplxVander,
       opHerm,
       {
           3.1307922019382466e+3,  -2.0450883479828713e+3, 2.0461576671694319e+3,
           2.227477787833082e+4,   -2.4057662564102564e+4, 6.3065671794871795e+3,
           3.8089900653594771e+4,  1.9336330718954248e+4,  -2.921728522875817e+4,
           -7.2996761307189542e+4, 1.1040481000676133e+4,  1.6906262204192022e+4,
           -2.9873634188034188e+3, 8.208062905982906e+3,   1.9559796882855706e+3,
           2.0098487682252388e+3,  3.7910986792878071e+3,  -3.4496774397115168e+2,
           -6.6944275515334339e+3, 2.1031067471091001e+4,  -2.4243912820512821e+4,
           -1.6386307692307692e+3, 3.1957245751633987e+4,  3.3042928104575163e+4,
           -7.8766169934640523e+3, -8.269522091503268e+4,  6.885537660581474e+3,
           2.0025640162271805e+4,  -5.4113162393162393e+3, 7.9695965811965812e+3,
           1.594391513323278e+3,   2.6085871091000503e+3,  2.5381943204868154e+3,
           -2.1844929907595222e+3, 3.3250507792860734e+3,  1.9108155857214681e+4,
           -2.0206507692307692e+4, 5.8983948717948718e+3,  3.1096392156862745e+4,
           1.2606320261437908e+4,  -2.4272841830065359e+4, -5.6020899346405229e+4,
           8.2702292089249493e+3,  1.3140887762001352e+4,  -2.1256102564102564e+3,
           5.9404376068376068e+3,  1.378093313222725e+3,   1.5091959778783308e+3,
       }},
  };
  return cases;
}

// The raw operand of n x nrhs complex or real numbers, scaled by 2^scale.
std::vector<double> Raw(const std::vector<C>& v, bool cplx, int scale) {
  std::vector<double> out;
  for (const C& z : v) {
    out.push_back(std::ldexp(z.real(), scale));
    if (cplx) out.push_back(std::ldexp(z.imag(), scale));
  }
  return out;
}
std::vector<C> Cooked(const double* raw, std::size_t count, bool cplx) {
  std::vector<C> out(count);
  for (std::size_t k = 0; k < count; ++k) out[k] = cplx ? C(raw[2 * k], raw[2 * k + 1]) : C(raw[k]);
  return out;
}

// ||x - ref||inf / ||x||inf of one right-hand side (moduli), GERFS's FERR.
double RelError(const std::vector<C>& x, const std::vector<C>& ref) {
  double e = 0, m = 0;
  for (std::size_t k = 0; k < x.size(); ++k) {
    e = std::max(e, std::abs(x[k] - ref[k]));
    m = std::max(m, std::abs(x[k]));
  }
  return e / m;
}

template <class T>
const T* As(const std::vector<double>& v) {
  return reinterpret_cast<const T*>(v.data());
}
template <class T>
T* As(std::vector<double>& v) {
  return reinterpret_cast<T*>(v.data());
}

// LAPACK's GERFS and RefineGeneral on the column-major copy of op's
// operand, from the same factors and the same first solution: both bounds
// of the same magnitude, both backward errors at rounding level.
template <class T>
void HoldAgainstGerfs(const Dense& a, TQrmOperation op, const std::vector<double>& b, int nrhs) {
  const int n = a.rows;
  const char trans = op == opNone ? 'N' : op == opTrans || !a.cplx ? 'T' : 'C';
  std::vector<double> col;  // A column-major
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      col.push_back(a(i, j).real());
      if (a.cplx) col.push_back(a(i, j).imag());
    }
  std::vector<double> af = col, x = b;
  std::vector<int> ipiv(n), iwork(n);
  lapack::TSystem<T> s;
  s.N = n;
  s.NRHS = nrhs;
  s.A = As<T>(af);
  s.LDA = n;
  s.Ipiv = ipiv.data();
  s.X = As<T>(x);
  s.LDX = n;
  s.Trans = trans;
  const auto& r = lapack::KindEntry(mtGeneral).Routines<T>();
  ASSERT_EQ(r.Factor(s), 0);
  ASSERT_EQ(r.Solve(s), 0);
  std::vector<double> xl = x, xo = x;
  std::vector<double> fl(nrhs), bl(nrhs), fo(nrhs), bo(nrhs), rwork(2 * n);
  std::vector<double> work(2 * n * (a.cplx ? 2 : 1));
  ASSERT_EQ(lapack::Gerfs<T>(trans, n, nrhs, As<T>(col), n, As<T>(af), n, ipiv.data(), As<T>(b), n,
                             As<T>(xl), n, fl.data(), bl.data()),
            0);
  ASSERT_EQ(lapack::RefineGeneral<T>(trans, n, nrhs, As<T>(col), n, As<T>(af), n, ipiv.data(),
                                     As<T>(b), n, As<T>(xo), n, fo.data(), bo.data(), As<T>(work),
                                     rwork.data(), iwork.data()),
            0);
  for (int c = 0; c < nrhs; ++c) {
    SCOPED_TRACE("column-major, trans " + std::string(1, trans) + ", rhs " + std::to_string(c));
    EXPECT_GT(fo[c], fl[c] / 4);
    EXPECT_LT(fo[c], fl[c] * 4);
    EXPECT_LE(bo[c], 2 * DBL_EPSILON);
    EXPECT_LE(bl[c], 2 * DBL_EPSILON);
  }
  // With the identity as "factors" each correction adds the residual
  // itself: from x = 0 the first backward error is 1 and the second
  // max |b - op(A)·b|_i / (|op(A)|·|b| + |b|)_i, which does not halve, so
  // both stop there and every row's bound enters the result: the two
  // must agree to rounding.
  std::vector<double> eye(col.size(), 0.0);
  for (int i = 0; i < n; ++i) eye[std::size_t(i) * (n + 1) * (a.cplx ? 2 : 1)] = 1.0;
  for (int i = 0; i < n; ++i) ipiv[i] = i + 1;
  std::fill(xl.begin(), xl.end(), 0.0);
  std::fill(xo.begin(), xo.end(), 0.0);
  ASSERT_EQ(lapack::Gerfs<T>(trans, n, nrhs, As<T>(col), n, As<T>(eye), n, ipiv.data(), As<T>(b), n,
                             As<T>(xl), n, fl.data(), bl.data()),
            0);
  ASSERT_EQ(lapack::RefineGeneral<T>(trans, n, nrhs, As<T>(col), n, As<T>(eye), n, ipiv.data(),
                                     As<T>(b), n, As<T>(xo), n, fo.data(), bo.data(), As<T>(work),
                                     rwork.data(), iwork.data()),
            0);
  for (int c = 0; c < nrhs; ++c) {
    SCOPED_TRACE("identity factors, trans " + std::string(1, trans) + ", rhs " + std::to_string(c));
    EXPECT_GT(bl[c], 0.1);
    EXPECT_NEAR(bo[c], bl[c], 1e-13 * bl[c]);
    EXPECT_NEAR(fo[c], fl[c], 1e-13 * fl[c]);
  }
  for (std::size_t k = 0; k < xl.size(); ++k)
    EXPECT_NEAR(xo[k], xl[k], 1e-13 * std::fabs(xl[k]) + 1e-300) << k;
}

// Each fixture, each operation, one and three right-hand sides, at scale 1
// and (the Vandermonde fixtures, whose x fits) with A and b scaled by
// 2^-900, 2^900 and 2^1000, which leaves x as it is. At 2^-1000 the
// factors reach the subnormal range, where the solve loses digits (backward
// error about 1e-9): the bound must still hold.
TEST(QrmRefine, BoundsTheErrorOfIllConditionedSystems) {
  for (const TRefCase& rc : RefCases()) {
    const Dense a = Fixture(rc.Fixture);
    const bool cplx = a.cplx;
    const int n = a.rows;
    const bool vander = rc.Fixture == kRealVander || rc.Fixture == kCplxVander;
    std::vector<TQrmOperation> ops = {rc.Op};
    if (!cplx && rc.Op == opTrans) ops.push_back(opHerm);
    for (TQrmOperation op : ops)
      for (int scale : {0, -900, 900, 1000, -1000}) {
        if (scale != 0 && !vander) continue;
        Dense scaled = a;
        for (C& z : scaled.a) z = C(std::ldexp(z.real(), scale), std::ldexp(z.imag(), scale));
        for (int nrhs : {1, 3}) {
          SCOPED_TRACE("fixture " + std::to_string(rc.Fixture) + " op " + std::to_string(op) +
                       " scale " + std::to_string(scale) + " nrhs " + std::to_string(nrhs));
          std::vector<C> bc;
          for (int c = 0; c < nrhs; ++c)
            for (int k = 0; k < n; ++k) bc.push_back(Rhs(k, c, cplx));
          const std::vector<double> b = Raw(bc, cplx, scale);
          std::vector<double> x(b.size());
          TQrm q;
          Store(scaled, q);
          q.SetRefineSolution(true);
          q.SetConditionNumber(cnNorm1);
          ASSERT_NO_THROW(q.LUSolve(b, x, nrhs, mtGeneral, op)) << q.ErrorText();
          EXPECT_EQ(q.LapackInfo(), 0);
          double worst = 0;
          for (int c = 0; c < nrhs; ++c) {
            const std::size_t m = cplx ? 2 * n : n;
            const std::vector<C> got = Cooked(x.data() + c * m, n, cplx);
            const std::vector<C> ref = Cooked(rc.X.data() + c * m, n, cplx);
            worst = std::max(worst, RelError(got, ref));
          }
          EXPECT_GE(q.ForwardError(), worst);
          if (scale == -1000) {
            EXPECT_LT(q.BackwardError(), 1e-6);
            continue;
          }
          EXPECT_LT(q.ForwardError(), 1e3 * std::max(worst, DBL_EPSILON));
          EXPECT_LE(q.BackwardError(), 2 * DBL_EPSILON);
          if (scale == 0) {
            if (cplx) {
              HoldAgainstGerfs<TCplx>(a, op, b, nrhs);
            } else {
              HoldAgainstGerfs<double>(a, op, b, nrhs);
            }
          }
        }
      }
  }
}

bool SameBits(const std::vector<double>& u, const std::vector<double>& v) {
  if (u.size() != v.size()) return false;
  for (std::size_t k = 0; k < u.size(); ++k)
    if (!(u[k] == v[k] || (std::isnan(u[k]) && std::isnan(v[k])))) return false;
  return true;
}

// NaN or an infinity in A, in B (the first right-hand side) or in both: no
// error, both bounds NaN (no row's NaN residual dropped; the bounds are the
// largest over the right-hand sides, NaN from the first), and X as the
// unrefined solve leaves it (the first residual is NaN, so nothing is
// corrected).
TEST(QrmRefine, NonFiniteInputGivesNaNBounds) {
  const std::vector<double> a = {2, 1, 0, 3, 1, -4, 2, 0, 0, 3, 1, -1, 5, 0, 1, 2};
  for (bool cplx : {false, true})
    for (TQrmOperation op : {opNone, opTrans, opHerm})
      for (double bad : {NaN, INF, -INF})
        for (int where = 0; where < 3; ++where)
          for (int nrhs : {1, 3}) {
            SCOPED_TRACE(std::string(cplx ? "complex" : "real") + " op " + std::to_string(op) +
                         " bad " + std::to_string(bad) + " where " + std::to_string(where) +
                         " nrhs " + std::to_string(nrhs));
            const int k = cplx ? 2 : 1;
            std::vector<double> av, b;
            for (double v : a) {
              av.push_back(v);
              if (cplx) av.push_back(v / 2);
            }
            for (int i = 0; i < 4 * nrhs; ++i) {
              b.push_back(i + 1);
              if (cplx) b.push_back(-i);
            }
            if (where != 1) av[(1 * 4 + 2) * k] = bad;  // A(1, 2)
            if (where != 0) b[2 * k] = bad;
            TQrm q;
            q.SetIt(4, 4, cplx, av);
            q.SetConditionNumber(cnNorm1);
            std::vector<double> plain(b.size()), refined(b.size());
            ASSERT_NO_THROW(q.LUSolve(b, plain, nrhs, mtGeneral, op));
            const double rcond = q.RCond();
            q.SetRefineSolution(true);
            ASSERT_NO_THROW(q.LUSolve(b, refined, nrhs, mtGeneral, op));
            EXPECT_EQ(q.LapackInfo(), 0);
            EXPECT_EQ(q.ErrorText(), "");
            EXPECT_TRUE(std::isnan(q.BackwardError())) << q.BackwardError();
            EXPECT_TRUE(std::isnan(q.ForwardError())) << q.ForwardError();
            // A finite column of B (where = 1, nrhs = 3) is refined as usual.
            if (where == 1) {
              plain.resize(4 * k);
              refined.resize(4 * k);
            }
            EXPECT_TRUE(SameBits(plain, refined));
            EXPECT_TRUE(q.RCond() == rcond || (std::isnan(rcond) && std::isnan(q.RCond())));
          }
}

// The kinds refined by LAPACK itself: an infinity or NaN in the triangle
// the kind reads, or in B, gives NaN bounds (LAPACK's MAX passed over the NaN
// ratios: an upper triangle with INF above the diagonal gave X = INF and a
// backward error of 0). What the kind does not read leaves them finite.
TEST(QrmRefine, NonFiniteInputGivesNaNBoundsForEveryKind) {
  // Symmetric, diagonally dominant (also positive definite).
  const std::vector<double> a = {4, 1, 0.5, 1, 3, 0.2, 0.5, 0.2, 2};
  struct Case {
    TQrmType kind;
    bool cplx;
  };
  const Case kinds[] = {{mtSymPosDef, false}, {mtSymmetric, false}, {mtTriangle, false},
                        {mtSymmetric, true},  {mtHermPosDef, true}, {mtHermitian, true},
                        {mtTriangle, true}};
  for (const Case& c : kinds)
    for (double bad : {NaN, INF, -INF})
      for (int where = 0; where < 5; ++where)
        for (int nrhs : {1, 3}) {
          SCOPED_TRACE("kind " + std::to_string(c.kind) + (c.cplx ? " complex" : " real") +
                       " bad " + std::to_string(bad) + " where " + std::to_string(where) +
                       " nrhs " + std::to_string(nrhs));
          const int k = c.cplx ? 2 : 1;
          std::vector<double> av, b;
          for (double v : a) {
            av.push_back(v);
            if (c.cplx) av.push_back(0);
          }
          for (int i = 0; i < 3 * nrhs; ++i) {
            b.push_back(i + 1);
            if (c.cplx) b.push_back(0);
          }
          // 0: A(0, 1) (and A(1, 0) for the symmetric kinds); 1: B(0) of the
          // first right-hand side, 2: of the last; 3: A(1, 0) of an upper
          // triangle, which it does not read; 4: the diagonal of a unit one.
          bool poisons = true;
          if (where == 0) {
            av[1 * k] = bad;
            if (c.kind != mtTriangle) av[3 * k] = bad;
          } else if (where == 1) {
            b[0] = bad;
          } else if (where == 2) {
            b[(3 * nrhs - 1) * k] = bad;
          } else {
            if (c.kind != mtTriangle) continue;
            av[(where == 3 ? 3 : 4) * k] = bad;
            poisons = false;
          }
          TQrm q;
          q.SetIt(3, 3, c.cplx, av);
          q.SetTriangleForm(tfUpper);
          q.SetTriangleUnit(where == 4);
          q.SetRefineSolution(true);
          std::vector<double> x(b.size());
          try {
            q.LUSolve(b, x, nrhs, c.kind, opNone);
          } catch (const std::exception& e) {
            // A NaN or INF pivot may stop the factorization: an error, no bounds.
            EXPECT_NE(std::string(e.what()).find("LUSolve: "), std::string::npos);
            continue;
          }
          if (poisons) {
            EXPECT_TRUE(std::isnan(q.BackwardError())) << q.BackwardError();
            EXPECT_TRUE(std::isnan(q.ForwardError())) << q.ForwardError();
          } else {
            EXPECT_LE(q.BackwardError(), 2 * DBL_EPSILON);
            EXPECT_TRUE(std::isfinite(q.ForwardError())) << q.ForwardError();
          }
        }
}

// B = 0: x = 0 exactly, and GERFS's guard (dgerfs.f: a row whose
// |op(A)|·|x| + |b| is below SAFE2 counts (|r| + SAFE1)/(... + SAFE1))
// makes every row's ratio 1. X may be B with several right-hand sides.
TEST(QrmRefine, ZeroRightHandSideAndBAsX) {
  for (bool cplx : {false, true}) {
    const Dense a = Fixture(cplx ? kCplxVander : kRealVander);
    TQrm q;
    Store(a, q);
    q.SetRefineSolution(true);
    const std::size_t m = a.rows * (cplx ? 2 : 1);
    std::vector<double> zero(2 * m, 0.0), x(2 * m, 1.0);
    q.LUSolve(zero, x, 2, mtGeneral, opNone);
    for (double v : x) EXPECT_EQ(v, 0.0);
    EXPECT_EQ(q.BackwardError(), 1.0);
    EXPECT_GE(q.ForwardError(), 0.0);
    EXPECT_LT(q.ForwardError(), 1e-300);
    for (TQrmOperation op : {opNone, opTrans, opHerm}) {
      std::vector<C> bc;
      for (int c = 0; c < 3; ++c)
        for (int k = 0; k < a.rows; ++k) bc.push_back(Rhs(k, c, cplx));
      std::vector<double> b = Raw(bc, cplx, 0), apart(b.size());
      q.LUSolve(b, apart, 3, mtGeneral, op);
      const double f = q.ForwardError(), be = q.BackwardError();
      q.LUSolve(b, b, 3, mtGeneral, op);
      EXPECT_TRUE(SameBits(b, apart)) << op;
      EXPECT_EQ(q.ForwardError(), f);
      EXPECT_EQ(q.BackwardError(), be);
    }
  }
}

}  // namespace
}  // namespace orb
