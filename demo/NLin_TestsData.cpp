// The data of the nine problems, typed from the NIST StRD files
// (https://www.itl.nist.gov/div898/strd/nls/nls_main.shtml), their models as
// NIST defines them, and the texts the page shows for them.
#include <cmath>

#include "demo/NLin_Tests.h"
#include "numeric/MathCore.h"

namespace orb {

namespace {

// Eckerle4: 35 observations, y.
constexpr double kEckerle4Y[] = {
    0.0001575E0, 0.0001699E0, 0.0002350E0, 0.0003102E0, 0.0004917E0, 0.0008710E0, 0.0017418E0,
    0.0046400E0, 0.0065895E0, 0.0097302E0, 0.0149002E0, 0.0237310E0, 0.0401683E0, 0.0712559E0,
    0.1264458E0, 0.2073413E0, 0.2902366E0, 0.3445623E0, 0.3698049E0, 0.3668534E0, 0.3106727E0,
    0.2078154E0, 0.1164354E0, 0.0616764E0, 0.0337200E0, 0.0194023E0, 0.0117831E0, 0.0074357E0,
    0.0022732E0, 0.0008800E0, 0.0004579E0, 0.0002345E0, 0.0001586E0, 0.0001143E0, 0.0000710E0,
};
// Thurber: 37 observations, y and x.
constexpr double kThurberY[] = {
    80.574E0,   84.248E0,   87.264E0,   87.195E0,   89.076E0,   89.608E0,   89.868E0,   90.101E0,
    92.405E0,   95.854E0,   100.696E0,  101.060E0,  401.672E0,  390.724E0,  567.534E0,  635.316E0,
    733.054E0,  759.087E0,  894.206E0,  990.785E0,  1090.109E0, 1080.914E0, 1122.643E0, 1178.351E0,
    1260.531E0, 1273.514E0, 1288.339E0, 1327.543E0, 1353.863E0, 1414.509E0, 1425.208E0, 1421.384E0,
    1442.962E0, 1464.350E0, 1468.705E0, 1447.894E0, 1457.628E0,
};
// 37 values in ascending order, paired by index with the 37 values of kThurberY.
constexpr double kThurberX[] = {
    -3.067E0, -2.981E0, -2.921E0, -2.912E0, -2.840E0, -2.797E0, -2.702E0, -2.699E0,
    -2.633E0, -2.481E0, -2.363E0, -2.322E0, -1.501E0, -1.460E0, -1.274E0, -1.212E0,
    -1.100E0, -1.046E0, -0.915E0, -0.714E0, -0.566E0, -0.545E0, -0.400E0, -0.309E0,
    -0.109E0, -0.103E0, 0.010E0,  0.119E0,  0.377E0,  0.790E0,  0.963E0,  1.006E0,
    1.115E0,  1.572E0,  1.841E0,  2.047E0,  2.200E0,
};
// Rat42: 9 observations, y and x.
constexpr double kRat42Y[] = {
    8.930E0, 10.800E0, 18.590E0, 22.330E0, 39.350E0, 56.110E0, 61.730E0, 64.620E0, 67.080E0,
};
// Nine growing times, one per yield in kRat42Y.
constexpr double kRat42X[] = {
    9.000E0, 14.000E0, 21.000E0, 28.000E0, 42.000E0, 57.000E0, 63.000E0, 70.000E0, 79.000E0,
};
// Misra1c: 14 observations, y and x.
constexpr double kMisra1cY[] = {
    10.07E0, 14.73E0, 17.94E0, 23.93E0, 29.61E0, 35.18E0, 40.02E0,
    44.82E0, 50.76E0, 55.05E0, 61.01E0, 66.40E0, 75.47E0, 81.78E0,
};
// 14 pressures in ascending order, one per volume in kMisra1cY.
constexpr double kMisra1cX[] = {
    77.6E0,  114.9E0, 141.1E0, 190.8E0, 239.9E0, 289.0E0, 332.8E0,
    378.4E0, 434.8E0, 477.3E0, 536.8E0, 593.1E0, 689.1E0, 760.0E0,
};
// MGH09: 11 observations, y and x.
constexpr double kMGH09Y[] = {
    1.957000E-01, 1.947000E-01, 1.735000E-01, 1.600000E-01, 8.440000E-02, 6.270000E-02,
    4.560000E-02, 3.420000E-02, 3.230000E-02, 2.350000E-02, 2.460000E-02,
};
// Descending from 4 to 0.0625 and paired by index with kMGH09Y, so the first point has x = 4.
constexpr double kMGH09X[] = {
    4.000000E+00, 2.000000E+00, 1.000000E+00, 5.000000E-01, 2.500000E-01, 1.670000E-01,
    1.250000E-01, 1.000000E-01, 8.330000E-02, 7.140000E-02, 6.250000E-02,
};
// Chwirut2: 54 observations, y and x.
constexpr double kChwirut2Y[] = {
    92.9000E0, 57.1000E0, 31.0500E0, 11.5875E0, 8.0250E0,  63.6000E0, 21.4000E0, 14.2500E0,
    8.4750E0,  63.8000E0, 26.8000E0, 16.4625E0, 7.1250E0,  67.3000E0, 41.0000E0, 21.1500E0,
    8.1750E0,  81.5000E0, 13.1200E0, 59.9000E0, 14.6200E0, 32.9000E0, 5.4400E0,  12.5600E0,
    5.4400E0,  32.0000E0, 13.9500E0, 75.8000E0, 20.0000E0, 10.4200E0, 59.5000E0, 21.6700E0,
    8.5500E0,  62.0000E0, 20.2000E0, 7.7600E0,  3.7500E0,  11.8100E0, 54.7000E0, 23.7000E0,
    11.5500E0, 61.3000E0, 17.7000E0, 8.7400E0,  59.2000E0, 16.3000E0, 8.6200E0,  81.0000E0,
    4.8700E0,  14.6200E0, 81.7000E0, 17.1700E0, 81.3000E0, 28.9000E0,
};
// 54 distances, in six rows of nine, with repeats and in no order, paired by index with
// kChwirut2Y.
constexpr double kChwirut2X[] = {
    0.500E0, 1.000E0, 1.750E0, 3.750E0, 5.750E0, 0.875E0, 2.250E0, 3.250E0, 5.250E0,
    0.750E0, 1.750E0, 2.750E0, 4.750E0, 0.625E0, 1.250E0, 2.250E0, 4.250E0, .500E0,
    3.000E0, .750E0,  3.000E0, 1.500E0, 6.000E0, 3.000E0, 6.000E0, 1.500E0, 3.000E0,
    .500E0,  2.000E0, 4.000E0, .750E0,  2.000E0, 5.000E0, .750E0,  2.250E0, 3.750E0,
    5.750E0, 3.000E0, .750E0,  2.500E0, 4.000E0, .750E0,  2.500E0, 4.000E0, .750E0,
    2.500E0, 4.000E0, .500E0,  6.000E0, 3.000E0, .500E0,  2.750E0, .500E0,  1.750E0,
};
// MGH10: 16 observations, y.
constexpr double kMGH10Y[] = {
    3.478000E+04, 2.861000E+04, 2.365000E+04, 1.963000E+04, 1.637000E+04, 1.372000E+04,
    1.154000E+04, 9.744000E+03, 8.261000E+03, 7.030000E+03, 6.005000E+03, 5.147000E+03,
    4.427000E+03, 3.820000E+03, 3.307000E+03, 2.872000E+03,
};
// Roszman1: 25 observations, y and x.
constexpr double kRoszman1Y[] = {
    0.252429, 0.252141, 0.251809, 0.297989, 0.296257, 0.295319, 0.339603, 0.337731, 0.333820,
    0.389510, 0.386998, 0.438864, 0.434887, 0.427893, 0.471568, 0.461699, 0.461144, 0.513532,
    0.506641, 0.505062, 0.535648, 0.533726, 0.568064, 0.612886, 0.624169,
};
// 25 negative energies in ascending order, one per value in kRoszman1Y.
constexpr double kRoszman1X[] = {
    -4868.68, -4868.09, -4867.41, -3375.19, -3373.14, -3372.03, -2473.74, -2472.35, -2469.45,
    -1894.65, -1893.40, -1497.24, -1495.85, -1493.41, -1208.68, -1206.18, -1206.04, -997.92,
    -996.61,  -996.31,  -834.94,  -834.66,  -710.03,  -530.16,  -464.17,
};
// Rat43: 15 observations, y.
constexpr double kRat43Y[] = {
    16.08E0,  33.83E0,  65.80E0,  97.20E0,  191.55E0, 326.20E0, 386.87E0, 520.53E0,
    590.03E0, 651.92E0, 724.93E0, 699.56E0, 689.96E0, 637.56E0, 717.41E0,
};

// The x values that the files give as ramps.
std::vector<double> Ramp(double First, double Step, int Count) {
  // Each value is computed from its index as First + i * Step rather than by adding Step
  // repeatedly, so no rounding error builds up along the ramp; e.g. Ramp(436.5, 1.5, 20) ends at
  // 436.5 + 19 * 1.5 = 465. A Count of 0 gives an empty vector.
  std::vector<double> x(static_cast<std::size_t>(Count));
  for (int i = 0; i < Count; ++i) x[static_cast<std::size_t>(i)] = First + i * Step;
  return x;
}

std::vector<double> Join(std::vector<double> A, const std::vector<double>& B) {
  // A arrives by value, so nested calls append to the vector that the inner call returned;
  // Join(Join(a, b), c) gives a, b and c in that order.
  A.insert(A.end(), B.begin(), B.end());
  return A;
}

template <std::size_t N>
std::vector<double> Values(const double (&A)[N]) {
  // N is deduced from the array, so the copy takes every element and the arrays' own lengths set
  // the sizes of X and Y.
  return std::vector<double>(A, A + N);
}

// Squares by one multiplication; the models use it where the NIST formulas write Sqr.
double Sqr(double X) { return X * X; }

// ---- the models, b0, b1, ... being B[0], B[1], ...

double Eckerle4(std::span<const double> B, double X) {
  // Each model reads a fixed number of entries of B, which the problem's start values supply:
  // three here, with B[1] dividing twice, so B[1] = 0 divides by zero.
  return B[0] / B[1] * std::exp(-0.5 * Sqr((X - B[2]) / B[1]));
}
double Thurber(std::span<const double> B, double X) {
  // Cubic over cubic with seven coefficients; the denominator's constant term is fixed at 1, so
  // B[4] to B[6] alone shape it.
  return (B[0] + B[1] * X + B[2] * Sqr(X) + B[3] * IntPower(X, 3)) /
         (1.0 + B[4] * X + B[5] * Sqr(X) + B[6] * IntPower(X, 3));
}
double Rat42(std::span<const double> B, double X) {
  // A logistic curve in X: when B[2] * X is large the exponential tends to 0 and the value tends
  // to B[0].
  return B[0] / (1.0 + std::exp(B[1] - B[2] * X));
}
double Misra1c(std::span<const double> B, double X) {
  // Power(..., -0.5) is one over the square root, so the value tends to B[0] as the root grows; 1
  // + 2 * B[1] * X must be positive for a real result.
  return B[0] * (1 - Power(1 + 2 * B[1] * X, -0.5));
}
double MGH09(std::span<const double> B, double X) {
  // Numerator and denominator are both quadratic in X; B[3] is the denominator's constant term.
  return B[0] * (Sqr(X) + X * B[1]) / (Sqr(X) + X * B[2] + B[3]);
}
double Chwirut2(std::span<const double> B, double X) {
  // An exponential decay over a line in X; the denominator B[1] + B[2] * X is zero at X = -B[1] /
  // B[2].
  return std::exp(-B[0] * X) / (B[1] + B[2] * X);
}
// The exponent B[1] / (X + B[2]) is large at the start values {2, 400000, 25000}, e.g. 400000 /
// 25050 ≈ 15.97 at X = 50.
double MGH10(std::span<const double> B, double X) { return B[0] * std::exp(B[1] / (X + B[2])); }
double Roszman1(std::span<const double> B, double X) {
  // std::atan works in radians, as the problem's sentence says, and its result is divided by PI; X
  // equal to B[3] divides by zero.
  return B[0] - B[1] * X - std::atan(B[2] / (X - B[3])) / PI;
}
double Rat43(std::span<const double> B, double X) {
  // The outer exponent is 1 / B[3], so B[3] = 1, as in the start values, reduces the model to
  // Rat42's form.
  return B[0] / Power(1.0 + std::exp(B[1] - B[2] * X), 1 / B[3]);
}

std::vector<TNonLinProblem> MakeProblems() {
  // Fields follow the order of TNonLinProblem: list item, report name, model, start values, X, Y,
  // sentence, data lines, model lines, certified values. The string_view fields point at string
  // literals, which last for the whole program.
  std::vector<TNonLinProblem> p;
  // Eckerle4's 35 x values are three ramps joined: 400 to 435 by 5 (8 values), 436.5 to 465 by 1.5
  // (20) and 470 to 500 by 5 (7), matching the 35 values of kEckerle4Y.
  p.push_back({"Eckerle4 (high difficulty)",
               "Eckerle4",
               Eckerle4,
               {1, 10, 500},
               Join(Join(Ramp(400, 5, 8), Ramp(436.5, 1.5, 20)), Ramp(470, 5, 7)),
               Values(kEckerle4Y),
               "These data are the result of a NIST study involving circular interference "
               "transmittance.  The response variable is transmittance, and the predictor variable "
               "is wavelength.",
               {"1 Response Variable  (y = transmittance)", "1 Predictor Variable (x = wavelength)",
                "35 Observations", "Higher Level of Difficulty"},
               {"Exponential Class", "3 Parameters (b[0] to b[2])",
                "Y = B[0]/B[1] * Exp(-0.5*Sqr((X-B[2])/B[1]))"},
               {"1.5543827178", "4.0888321754", "451.54121844"}});
  // The model text is split over two entries; NonLinDescriptionLines gives the fourth model line,
  // index 3, the continuation indent.
  p.push_back(
      {"Thurber (high difficulty)",
       "Thurber",
       Thurber,
       {1000, 1000, 400, 40, 0.7, 0.3, 0.03},
       Values(kThurberX),
       Values(kThurberY),
       "These data are the result of a NIST study involving semiconductor electron "
       "mobility.  The response variable is a measure of electron mobility, and the "
       "predictor variable is the natural log of the density.",
       {"1 Response Variable  (y = electron mobility)", "1 Predictor Variable (x = ln[density])",
        "37 Observations", "Higher Level of Difficulty"},
       {"Rational Class (cubic/cubic)", "7 Parameters (b[0] to b[6])",
        "Y = (B[0] + B[1]*X + B[2]*Sqr(X) + B[3]*IntPower(X,3)) / ",
        "(1.0 + B[4]*X + B[5]*Sqr(X) + B[6]*IntPower(X,3))"},
       {"1288.1396800", "1491.0792535", "583.23836877", "75.416644291", "0.96629502864",
        "0.39797285797", "0.049727297349"}});
  // The sentence is built at run time from the shared citation, which is why Sentence is a
  // std::string and not a string_view.
  p.push_back(
      {"Rat42 (average difficulty)",
       "Rat42",
       Rat42,
       {100, 1, 0.1},
       Values(kRat42X),
       Values(kRat42Y),
       "This model and data are an example of fitting sigmoidal growth curves taken from " +
           std::string(kRatkowskyCitation) +
           ".The response variable is pasture yield, and the predictor variable is growing "
           "time.",
       {"1 Response Variable  (y = pasture yield)", "1 Predictor Variable (x = growing time)",
        "9 Observations", "Higher Level of Difficulty"},
       {"Exponential Class", "3 Parameters (b[0] to b[2])", "Y = B[0] / (1.0 + Exp(B[1]-B[2]*X))"},
       {"72.462237576", "2.6180768402", "0.067359200066"}});
  // Two start values and two certified values, the fewest coefficients of the nine problems.
  p.push_back({"Misra1c (average difficulty)",
               "Misra1c",
               Misra1c,
               {500, 0.0001},
               Values(kMisra1cX),
               Values(kMisra1cY),
               "These data are the result of a NIST study regarding dental research in "
               "monomolecular adsorption. The response variable is volume, and the predictor "
               "variable is pressure",
               {"1 Response Variable  (y = volume)", "1 Predictor Variable (x = pressure)",
                "14 Observations", "Average Level of Difficulty"},
               {"Miscellaneous Class", "2 Parameters (b[0] and b[1])",
                "Y = B[0]*(1-Power(1+2*B[1]*X,-0.5))"},
               {"636.42725809", "0.00020813627256"}});
  // Four start values and four certified values, matching the four coefficients MGH09 reads.
  p.push_back({"MGH09 (high difficulty)",
               "MGH09",
               MGH09,
               {25, 39, 41.5, 39},
               Values(kMGH09X),
               Values(kMGH09Y),
               "This problem was found to be difficult for some very good algorithms. There is a "
               "local minimum at (+inf,-14.07..., -inf, -inf) with final sum of squares "
               "0.00102734....",
               {"1 Response Variable  (y)", "1 Predictor Variable (x)", "11 Observations",
                "Generated data", "Higher Level of Difficulty"},
               {"Rational Class (linear/quadratic)", "4 Parameters (b[0] to b[3])",
                "Y = B[0]*(Sqr(X) + X*B[1]) / (Sqr(X) + X*B[2]+B[3])"},
               {"0.19280693458", "0.19128232873", "0.12305650693", "0.13606233068"}});
  // The x values come unordered from kChwirut2X, which is why Recalculate passes the fitted curve
  // through CurveInXOrder.
  p.push_back(
      {"Chwirut2 (low difficulty)",
       "Chiwrut2",
       Chwirut2,
       {0.1, 0.01, 0.02},
       Values(kChwirut2X),
       Values(kChwirut2Y),
       "These data are the result of a NIST study involving ultrasonic calibration. The "
       "response variable is ultrasonic response, and the predictor variable is metal "
       "distance.",
       {"1 Response Variable  (y = ultrasonic response)",
        "1 Predictor Variable (x = metal distance)", "54 Observations", "Observed Data",
        "Lower Level of Difficulty"},
       {"Exponential Class", "3 Parameters (b[0] to b[2])", "Y = Exp(-B[0]*X)/(B[1]) + X*B[2])"},
       {"0.16657666537", "0.0051653291286", "0.012150007096"}});
  // x is Ramp(50, 5, 16), the 16 values 50 to 125 by 5, one per value of kMGH10Y.
  p.push_back({"MGH10 (high difficulty)",
               "MGH10",
               MGH10,
               {2, 400000, 25000},
               Ramp(50, 5, 16),
               Values(kMGH10Y),
               "This problem was found to be difficult for some very good algorithms.",
               {"1 Response Variable  (y)", "1 Predictor Variable (x)", "16 Observations",
                "Generated Data", "Higher Level of Difficulty"},
               {"Exponential Class", "3 Parameters (b[0] to b[2])", "Y = B[0]*Exp(B[1]/(B[2]+X))"},
               {"0.0056096364710", "6181.3463463", "345.22363462"}});
  // The start values include negative B[1] and B[3]; the certified B[1] is written in E notation
  // as NIST prints it.
  p.push_back({"Roszman1(average difficulty)",
               "Roszman1",
               Roszman1,
               {0.1, -0.00001, 1000, -100},
               Values(kRoszman1X),
               Values(kRoszman1Y),
               "These data are the result of a NIST study involving quantum defects in iodine "
               "atoms.  The responsevariable is the number of quantum defects, and thepredictor "
               "variable is the excited energy state. The argument to the ArcTan function is in "
               "radians.",
               {"1 Response  (y = quantum defect)", "1 Predictor (x = excited state energy)",
                "25 Observations", "Observed Data", "Average Level of Difficulty"},
               {"Miscellaneous Class", "4 Parameters (b[0] to b[3])",
                "Y =  B[0]-B[1]*X - ArcTan(B[2]/(X-B[3]))/PI"},
               {"0.20196866396", "-6.1953516256E-06", "1204.4556708", "-181.34269537"}});
  // x is Ramp(1, 1, 15), the whole numbers 1 to 15, one per value of kRat43Y; this is the ninth
  // list item.
  p.push_back({"Rat43 (high difficulty)",
               "Rat43",
               Rat43,
               {100, 10, 1, 1},
               Ramp(1, 1, 15),
               Values(kRat43Y),
               "This model and data are an example of fitting sigmoidal growth curves taken from " +
                   std::string(kRatkowskyCitation) +
                   ". The response variable is the dry weight of onion bulbs and tops, and the "
                   "predictor variable is growing time.",
               {"1 Response  (y = onion bulb dry weight)", "1 Predictor (x = growing time)",
                "15 Observations", "Observed Data", "Higher Level of Difficulty"},
               {"Exponential Class", "4 Parameters (b[0] to b[3])",
                "Y =  B[0] / Power((1.0 + Exp(B[1]-B[2]*X)),1/B[3])"},
               {"699.6415127", "5.2771253025", "0.75962938329", "1.2792483859"}});
  // Nine problems, in the order the problem list shows them.
  return p;
}

}  // namespace

const std::vector<TNonLinProblem>& NonLinProblems() {
  // A function-local static, built by MakeProblems on the first call only, with initialisation the
  // language makes thread-safe; every call returns the same vector, so references from Problem()
  // stay valid.
  static const std::vector<TNonLinProblem> problems = MakeProblems();
  return problems;
}

}  // namespace orb
