// The NIST non-linear regression page: its built-in problems against the
// NIST StRD files (tests/data/nist/nls), the texts it shows and reports, its
// settings, and the fits it runs from NIST's first starting values.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QRegularExpression>
#include <cmath>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "PageTestSupport.h"
#include "demo/NLin_Tests.h"
#include "numeric/NumberText.h"
#include "statcomponents/StatTools.h"
#include "tests/statistics/NistRegress.h"

namespace orb {
namespace {

using Lines = std::vector<std::string>;

// The gradient step is global: the page sets it, so every test puts back
// what it found.
class NLinPage : public ::testing::Test {
 protected:
  // SetUp saves GradStepSize before each test because creating a page overwrites it (see
  // CreationSetsTheGradientStepAndTheTolerances, which sets 0.25 and finds 1e-5). TearDown puts
  // the saved value back, so no test's starting step depends on which tests ran before it.
  void SetUp() override { step_ = GradStepSize; }
  void TearDown() override { GradStepSize = step_; }

 private:
  // Holds the step saved in SetUp until TearDown restores it; the 0 only stands until SetUp runs.
  double step_ = 0;
};

// Returns the i-th NIST file, listed in the same order as NonLinProblems(), so index i names the
// same problem on both sides; files.at throws std::out_of_range for any i of 9 or more.
const nist::NlsProblem& File(std::size_t i) {
  // A function-local static initialised by the lambda, so the nine files are found and parsed
  // once, on the first call, and every later call reuses them.
  static const std::vector<nist::NlsProblem> files = [] {
    std::vector<nist::NlsProblem> f;
    for (const char* name : {"Eckerle4", "Thurber", "Rat42", "Misra1c", "MGH09", "Chwirut2",
                             "MGH10", "Roszman1", "Rat43"})
      f.push_back(nist::ReadNls(nist::FindNls(name)));
    return f;
  }();
  return files.at(i);
}

// Converts the certified values from the text the page holds, with '.' as the decimal separator,
// so the comparisons below check the printed digits rather than a separate table of constants.
std::vector<double> Certified(const TNonLinProblem& p) {
  std::vector<double> b;
  for (std::string_view s : p.Certified) b.push_back(StrToFloat(s, '.'));
  return b;
}

QStringList MemoLines(const QPlainTextEdit* memo) { return memo->toPlainText().split('\n'); }

TEST_F(NLinPage, BuiltInDataAreThoseOfTheNistFiles) {
  const std::vector<TNonLinProblem>& problems = NonLinProblems();
  // The sizes are asserted before indexing, so a problem with a different observation count stops
  // the loop instead of reading past either vector.
  ASSERT_EQ(9u, problems.size());
  for (std::size_t i = 0; i < problems.size(); ++i) {
    const TNonLinProblem& p = problems[i];
    const nist::NlsProblem& f = File(i);
    ASSERT_EQ(f.y.size(), p.Y.size()) << f.name;
    ASSERT_EQ(f.y.size(), p.X.size()) << f.name;
    for (std::size_t k = 0; k < p.Y.size(); ++k) {
      // The doubles are compared exactly: the built-in data must be bit-identical to what the
      // parser reads from the file, not merely close.
      EXPECT_EQ(f.y[k], p.Y[k]) << f.name << " y " << k;
      // The page has one predictor per observation, so only column 0 of the file's x row is
      // compared.
      EXPECT_EQ(f.x[k][0], p.X[k]) << f.name << " x " << k;
    }
    // start1 is NIST's first set of starting values, the one the page fits from.
    EXPECT_EQ(f.start1, p.Start) << f.name;
    EXPECT_EQ(f.b, Certified(p)) << f.name;
  }
}

// Independent of any minimizer: the model as the page computes it, at the
// certified values as the page prints them, gives NIST's residual sum of
// squares (from the files: e.g. Eckerle4 1.4635887487E-03, MGH09
// 3.0750560385E-04, Rat43 8.7864049080E+03).
TEST_F(NLinPage, ModelsAtTheCertifiedValuesGiveTheCertifiedResidualSum) {
  const std::vector<TNonLinProblem>& problems = NonLinProblems();
  for (std::size_t i = 0; i < problems.size(); ++i) {
    const TNonLinProblem& p = problems[i];
    const std::vector<double> b = Certified(p);
    double rss = 0;
    for (std::size_t k = 0; k < p.Y.size(); ++k) {
      // Residual of observation k: the measured y minus the page's model evaluated at the
      // certified b and that x.
      const double r = p.Y[k] - p.Model(b, p.X[k]);
      rss += r * r;
    }
    // The tolerance is relative, 1e-9 of the certified sum; for Eckerle4's 1.4635887487E-03 the
    // allowed gap is about 1.46e-12.
    EXPECT_NEAR(File(i).rss, rss, 1e-9 * File(i).rss) << p.Name;
  }
}

TEST_F(NLinPage, ReportLines) {
  const TNonLinProblem& eckerle4 = NonLinProblems()[0];
  // The values are chosen to exercise rounding to ten decimals: 4.08883217540001 prints as
  // 4.0888321754, and -451.541218440049 prints as -451.5412184400.
  const double b[] = {1.5543827178, 4.08883217540001, -451.541218440049};
  // A three-coefficient report has nine lines: problem, method, time, stop reason, a header, one
  // line per b, and 27 '+' signs. An elapsed 0.0035 s prints rounded to three decimals as 0.004.
  EXPECT_EQ((Lines{"Problem : Eckerle4", "Method : Marquardt - 12 iterations",
                   "Elapsed time : 0.004 s", "Stop reason : Converged within given tolerance",
                   "Calculated values:", "               b[0] = 1.5543827178",
                   "               b[1] = 4.0888321754", "               b[2] = -451.5412184400",
                   "+++++++++++++++++++++++++++"}),
            NonLinReportLines(eckerle4, optMarquardt, 12, 0.0035, srConverged, b));
  // The Simplex label carries two blanks before the dash, and 12.3456 s prints as 12.346.
  const Lines simplex = NonLinReportLines(eckerle4, optSimplex, 0, 12.3456, srMaxIterations, b);
  EXPECT_EQ("Method : Simplex  - 0 iterations", simplex[1]);
  EXPECT_EQ("Elapsed time : 12.346 s", simplex[2]);
  EXPECT_EQ("Stop reason : Iterations > Max. iterations", simplex[3]);
  // methods[m] is indexed by the enum value, so this table assumes optSimplex is 0 and that the
  // methods run in this order up to optConjGradPR.
  const char* const methods[] = {"Simplex  - ",
                                 "Marquardt - ",
                                 "Quasi-Newton (BFGS) - ",
                                 "Quasi-Newton (DFP) - ",
                                 "Conjugate Gradient (Fletcher) - ",
                                 "Conjugate Gradient (Polak) - "};
  for (int m = optSimplex; m <= optConjGradPR; ++m)
    EXPECT_EQ(std::string("Method : ") + methods[m] + "3 iterations",
              NonLinReportLines(eckerle4, TOptMethod(m), 3, 0, srConverged, b)[1]);
  // Indexed by TOptStopReason in the same way, which assumes srFailedToConverge is 0 and
  // srConverged is the last reason.
  const char* const reasons[] = {"Failed to converge",
                                 "Too small gradient",
                                 "Singular Hessian matrix",
                                 "Too small x step",
                                 "Zero x step",
                                 "Marquardt : Big lambda",
                                 "Iterations > Max. iterations",
                                 "Converged within given tolerance"};
  for (int r = srFailedToConverge; r <= srConverged; ++r)
    EXPECT_EQ(std::string("Stop reason : ") + reasons[r],
              NonLinReportLines(eckerle4, optMarquardt, 3, 0, TOptStopReason(r), b)[3]);
  // Thurber's seven coefficients.
  const double seven[] = {1, 2, 3, 4, 5, 6, 7};
  // Seven coefficients give 13 lines (5 fixed lines before them plus 1 after), and b[6] sits at
  // index 5 + 6 = 11.
  const Lines thurber = NonLinReportLines(NonLinProblems()[1], optBFGS, 1, 0, srConverged, seven);
  ASSERT_EQ(13u, thurber.size());
  EXPECT_EQ("Problem : Thurber", thurber[0]);
  EXPECT_EQ("               b[6] = 7.0000000000", thurber[11]);
  EXPECT_EQ("Problem : Chiwrut2",
            NonLinReportLines(NonLinProblems()[5], optBFGS, 1, 0, srConverged, seven)[0]);
}

// A problem's description as the page gives it: the sentence, then its data,
// model and certified lines (each indented by 15 blanks). The citation of
// Rat42 and Rat43 is NIST's (StRD Rat42.dat, Rat43.dat).
struct TDescription {
  // The paragraph printed under "Description :", before the data lines.
  const char* Sentence;
  // The lines listed under "Data :", "Model:" and "Certified values :", each written without the
  // 15-blank indent that DescriptionTable adds.
  std::vector<const char*> Data, Model, Certified;
};

// One entry per problem, in the order of NonLinProblems(); the test asserts that the two counts
// match before pairing them by index.
const TDescription kDescriptions[] = {
    // Eckerle4
    {"These data are the result of a NIST study involving circular interference transmittance.  "
     "The response variable is transmittance, and the predictor variable is wavelength.",
     {"1 Response Variable  (y = transmittance)", "1 Predictor Variable (x = wavelength)",
      "35 Observations", "Higher Level of Difficulty"},
     {"Exponential Class", "3 Parameters (b[0] to b[2])",
      "Y = B[0]/B[1] * Exp(-0.5*Sqr((X-B[2])/B[1]))"},
     {"1.5543827178", "4.0888321754", "451.54121844"}},
    // Thurber
    {"These data are the result of a NIST study involving semiconductor electron mobility.  The "
     "response variable is a measure of electron mobility, and the predictor variable is the "
     "natural log of the density.",
     {"1 Response Variable  (y = electron mobility)", "1 Predictor Variable (x = ln[density])",
      "37 Observations", "Higher Level of Difficulty"},
     {"Rational Class (cubic/cubic)", "7 Parameters (b[0] to b[6])",
      "Y = (B[0] + B[1]*X + B[2]*Sqr(X) + B[3]*IntPower(X,3)) / ",
      "    (1.0 + B[4]*X + B[5]*Sqr(X) + B[6]*IntPower(X,3))"},
     {"1288.1396800", "1491.0792535", "583.23836877", "75.416644291", "0.96629502864",
      "0.39797285797", "0.049727297349"}},
    // Rat42
    {"This model and data are an example of fitting sigmoidal growth curves taken from Ratkowsky "
     "(1983).The response variable is pasture yield, and the predictor variable is growing time.",
     {"1 Response Variable  (y = pasture yield)", "1 Predictor Variable (x = growing time)",
      "9 Observations", "Higher Level of Difficulty"},
     {"Exponential Class", "3 Parameters (b[0] to b[2])", "Y = B[0] / (1.0 + Exp(B[1]-B[2]*X))"},
     {"72.462237576", "2.6180768402", "0.067359200066"}},
    // Misra1c
    {"These data are the result of a NIST study regarding dental research in monomolecular "
     "adsorption. The response variable is volume, and the predictor variable is pressure",
     {"1 Response Variable  (y = volume)", "1 Predictor Variable (x = pressure)", "14 Observations",
      "Average Level of Difficulty"},
     {"Miscellaneous Class", "2 Parameters (b[0] and b[1])", "Y = B[0]*(1-Power(1+2*B[1]*X,-0.5))"},
     {"636.42725809", "0.00020813627256"}},
    // MGH09
    {"This problem was found to be difficult for some very good algorithms. There is a local "
     "minimum at (+inf,-14.07..., -inf, -inf) with final sum of squares 0.00102734....",
     {"1 Response Variable  (y)", "1 Predictor Variable (x)", "11 Observations", "Generated data",
      "Higher Level of Difficulty"},
     {"Rational Class (linear/quadratic)", "4 Parameters (b[0] to b[3])",
      "Y = B[0]*(Sqr(X) + X*B[1]) / (Sqr(X) + X*B[2]+B[3])"},
     {"0.19280693458", "0.19128232873", "0.12305650693", "0.13606233068"}},
    // Chwirut2
    {"These data are the result of a NIST study involving ultrasonic calibration. The response "
     "variable is ultrasonic response, and the predictor variable is metal distance.",
     {"1 Response Variable  (y = ultrasonic response)", "1 Predictor Variable (x = metal distance)",
      "54 Observations", "Observed Data", "Lower Level of Difficulty"},
     {"Exponential Class", "3 Parameters (b[0] to b[2])", "Y = Exp(-B[0]*X)/(B[1]) + X*B[2])"},
     {"0.16657666537", "0.0051653291286", "0.012150007096"}},
    // MGH10
    {"This problem was found to be difficult for some very good algorithms.",
     {"1 Response Variable  (y)", "1 Predictor Variable (x)", "16 Observations", "Generated Data",
      "Higher Level of Difficulty"},
     {"Exponential Class", "3 Parameters (b[0] to b[2])", "Y = B[0]*Exp(B[1]/(B[2]+X))"},
     {"0.0056096364710", "6181.3463463", "345.22363462"}},
    // Roszman1
    {"These data are the result of a NIST study involving quantum defects in iodine atoms.  The "
     "responsevariable is the number of quantum defects, and thepredictor variable is the excited "
     "energy state. The argument to the ArcTan function is in radians.",
     {"1 Response  (y = quantum defect)", "1 Predictor (x = excited state energy)",
      "25 Observations", "Observed Data", "Average Level of Difficulty"},
     {"Miscellaneous Class", "4 Parameters (b[0] to b[3])",
      "Y =  B[0]-B[1]*X - ArcTan(B[2]/(X-B[3]))/PI"},
     {"0.20196866396", "-6.1953516256E-06", "1204.4556708", "-181.34269537"}},
    // Rat43
    {"This model and data are an example of fitting sigmoidal growth curves taken from Ratkowsky "
     "(1983). The response variable is the dry weight of onion bulbs and tops, and the predictor "
     "variable is growing time.",
     {"1 Response  (y = onion bulb dry weight)", "1 Predictor (x = growing time)",
      "15 Observations", "Observed Data", "Higher Level of Difficulty"},
     {"Exponential Class", "4 Parameters (b[0] to b[3])",
      "Y =  B[0] / Power((1.0 + Exp(B[1]-B[2]*X)),1/B[3])"},
     {"699.6415127", "5.2771253025", "0.75962938329", "1.2792483859"}},
};

// Builds the expected layout: heading, sentence, blank, "Data :" and its lines, "Model:" and its
// lines, blank, "Certified values :" and one "b[i] = value" per certified text. For Misra1c this
// gives "               b[1] = 0.00020813627256".
std::vector<testing::TPageLine> DescriptionTable(const TDescription& d) {
  const QString indent(15, ' ');
  std::vector<testing::TPageLine> t = {"Description :", d.Sentence, "", "Data :"};
  for (const char* l : d.Data) t.push_back(indent + l);
  t.push_back("Model:");
  for (const char* l : d.Model) t.push_back(indent + l);
  t.push_back("");
  t.push_back("Certified values :");
  for (std::size_t i = 0; i < d.Certified.size(); ++i)
    t.push_back(indent + QString("b[%1] = %2").arg(i).arg(d.Certified[i]));
  return t;
}

// Joins the page's lines with '\n' so PageTextIs gets the same form as a memo's plain text.
QString Joined(const Lines& lines) {
  QStringList l;
  for (const std::string& s : lines) l << QString::fromStdString(s);
  return l.join('\n');
}

TEST_F(NLinPage, DescriptionsAreTheNistTexts) {
  ASSERT_EQ(std::size(kDescriptions), NonLinProblems().size());
  for (std::size_t i = 0; i < std::size(kDescriptions); ++i) {
    const TNonLinProblem& p = NonLinProblems()[i];
    EXPECT_TRUE(
        testing::PageTextIs(Joined(NonLinDescriptionLines(p)), DescriptionTable(kDescriptions[i])))
        << p.Name;
  }
}

TEST_F(NLinPage, ExplanationIntroducesTheProblems) {
  // The expected text of Memo1, line by line, with an empty line between paragraphs.
  const std::vector<testing::TPageLine> explanation = {
      "NIST non-linear regression tests : ",
      "",
      "",
      "Eckerle4 : These data are the result of a NIST study involving circular interference "
      "transmittance.  The response variable is transmittance, and the predictor variable is "
      "wavelength. (Higher level of difficulty)",
      "",
      "Thurber : These data are the result of a NIST study involving semiconductor electron "
      "mobility.  The response variable is a measure of electron mobility, and the predictor "
      "variable is the natural log of the density (Higher level of diffuculty).",
      "",
      "Rat42 : This model and data are an example of fitting sigmoidal growth curves taken from "
      "Ratkowsky (1983). The response variable is pasture yield, and the predictor variable is "
      "growing time (Average level of difficulty).",
      "",
      "Misra1C : These data are the result of a NIST study regarding dental research in "
      "monomolecular adsorption. The response variable is volume, and the predictor variable is "
      "pressure (Average level of difficulty).",
      "",
      "MHG09 : This problem was found to be difficult for some very good algorithms. There is a "
      "local minimum at (+inf,-14.07..., -inf, -inf) with final sum of squares 0.00102734... "
      "(Higher level of difficulty).",
      "",
      "Chiwrut2: These data are the result of a NIST study involving ultrasonic calibration. The "
      "response variable is ultrasonic response, and the predictor variable is metal distance.",
      "",
      "MHG10: This problem was found to be difficult for some very good algorithms.",
      "",
      "Roszman1: These data are the result of a NIST study involving quantum defects in iodine "
      "atoms.  The responsevariable is the number of quantum defects, and thepredictor variable is "
      "the excited energy state. ",
  };
  // Constructing the page, without showing it, is enough to fill Memo1.
  TfrmNonLinTest page;
  EXPECT_TRUE(testing::PageTextIs(page.Memo1->toPlainText(), explanation));
}

TEST_F(NLinPage, SettingsAcceptOnlyFinitePositiveNumbers) {
  struct Case {
    const char* text;
    bool accepted;
    double value;
  };
  // Leading and trailing blanks are accepted. Zero in any spelling, negatives, 1e-400 (underflows
  // to zero), 1e400 (overflows), INF, NAN, letters, the empty text and a comma decimal are all
  // refused.
  const Case cases[] = {{"1.00e-05", true, 1e-5}, {"2", true, 2},      {" 3e-7 ", true, 3e-7},
                        {"0", false, 0},          {"-1e-5", false, 0}, {"0.00e+00", false, 0},
                        {"1e-400", false, 0},     {"1e400", false, 0}, {"INF", false, 0},
                        {"NAN", false, 0},        {"abc", false, 0},   {"", false, 0},
                        {"1,5", false, 0}};
  for (const Case& c : cases) {
    // v is preset to -7 to prove that a refused text leaves the output untouched.
    double v = -7;
    EXPECT_EQ(c.accepted, PositiveSetting(c.text, v)) << c.text;
    EXPECT_EQ(c.accepted ? c.value : -7, v) << c.text;
  }
  EXPECT_EQ(20000, IterationSetting("20000"));
  EXPECT_EQ(100, IterationSetting(" 100"));
  // Empty, fractional and out-of-range texts all fall back to 500, while a leading blank is
  // accepted.
  EXPECT_EQ(500, IterationSetting(""));
  EXPECT_EQ(500, IterationSetting("1.5"));
  EXPECT_EQ(500, IterationSetting("99999999999"));
}

TEST_F(NLinPage, CreationSetsTheGradientStepAndTheTolerances) {
  // A value different from the default, so the check below can only pass if the constructor sets
  // 1e-5.
  GradStepSize = 0.25;
  TfrmNonLinTest page;
  EXPECT_EQ(1e-5, GradStepSize);
  // Settings are shown in exponent form with two decimals.
  EXPECT_EQ("1.00e-05", page.Edit2->text());
  EXPECT_EQ("1.49e-08", page.Edit3->text());
  EXPECT_EQ("1.00e-06", page.Edit4->text());
  EXPECT_EQ(1.49e-8, page.NonLinReg().GradTolerance());
  EXPECT_EQ(1e-6, page.NonLinReg().Tolerance());
  EXPECT_EQ("20000", page.Edit1->text());
  EXPECT_TRUE(page.CheckBox1->isChecked());
  // Six optimization methods and nine problems; the problem entries carry a difficulty label.
  EXPECT_EQ(6, page.ComboBox1->count());
  EXPECT_EQ(9, page.ComboBox2->count());
  EXPECT_EQ("Roszman1(average difficulty)", page.ComboBox2->itemText(7));
  EXPECT_EQ("NIST non-linear regression tests : ", MemoLines(page.Memo1)[0]);
}

// A step or tolerance that is no number is ignored; one of 0, below 0 or
// infinite is reported with the field and its range. Either way the value
// before stays, on the page, in its edit and for the program.
TEST_F(NLinPage, BadSettingsAreIgnoredOrReported) {
  // Collects the messages the page reports for as long as it lives; the list is cleared before
  // each text so every check sees only that text's messages.
  testing::TReported reported;
  TfrmNonLinTest page;
  testing::ShowPage(page);
  struct Field {
    QLineEdit* edit;
    std::function<double()> value;
    double inForce;
    const char* message;
  };
  // Each field pairs an edit with a reader of the value in force, the value that must stay, and
  // the message for a numeric but out-of-range text.
  const Field fields[] = {
      {page.Edit2, [] { return GradStepSize; }, 1e-5,
       "Numerical grad step size must be greater than 0."},
      {page.Edit3, [&] { return page.NonLinReg().GradTolerance(); }, 1.49e-8,
       "||Grad||C Tolerance must be greater than 0."},
      {page.Edit4, [&] { return page.NonLinReg().Tolerance(); }, 1e-6,
       "Convergence Tolerance must be greater than 0."},
  };
  for (const Field& f : fields) {
    const QString before = f.edit->text();
    // "0", "-1e-5" and "1e999" are numbers out of range and must produce the message; "x" and ""
    // are not numbers and must be ignored silently.
    for (const char* text : {"0", "-1e-5", "1e999", "x", ""}) {
      reported.Messages.clear();
      f.edit->setText(text);
      // Emitting editingFinished runs the same handling as leaving the edit, which is when the
      // text is checked.
      emit f.edit->editingFinished();
      EXPECT_EQ(f.inForce, f.value()) << text;
      EXPECT_EQ(before, f.edit->text()) << text;
      const bool number = std::string_view(text) != "x" && *text != 0;
      EXPECT_EQ(number ? QStringList{f.message} : QStringList(), reported.Messages) << text;
    }
  }
  // Type finishes editing by default, so the valid step is in force at once.
  testing::Type(page.Edit2, "2e-6");
  EXPECT_EQ(2e-6, GradStepSize);
  reported.Messages.clear();
  page.Edit1->setText("");
  // The empty text falls back to 500, as IterationSetting does, and the edit is rewritten to show
  // it.
  emit page.UpDown1->editingFinished();
  EXPECT_EQ(500, page.NonLinReg().MaxIteration());
  EXPECT_EQ("500", page.Edit1->text());
  page.Edit1->setText("300");
  emit page.UpDown1->editingFinished();
  EXPECT_EQ(300, page.NonLinReg().MaxIteration());
  // Below the up-down's least value: reported when the box is left, and the
  // box shows 300 again.
  page.Edit1->setText("0");
  // The focus-out is what reports an up-down value below 1; the value in force stays 300 and the
  // edit shows it again.
  QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
  QApplication::sendEvent(page.UpDown1, &out);
  EXPECT_EQ(300, page.NonLinReg().MaxIteration());
  EXPECT_EQ("300", page.Edit1->text());
  EXPECT_EQ(QStringList{"Max. number of iterations must be from 1 to 20000."}, reported.Messages);
}

// A setting typed but not finished still applies before the fit, which
// then reports it; a text that cannot apply stops the fit with its message.
TEST_F(NLinPage, RecalculateAppliesTheSettingsBeingTyped) {
  testing::TReported reported;
  TfrmNonLinTest page;
  testing::ShowPage(page);
  // Passing false enters the text without finishing the edit, so only the Recalculate click can
  // apply it.
  testing::Type(page.Edit4, "1e-3", false);
  page.Edit1->setText("0");
  // With 0 iterations the click reports the range and fits nothing: the log stays empty, the
  // button stays enabled, and the edit returns to the value in force, 20000.
  page.SpeedButton1->click();
  EXPECT_EQ(QStringList{"Max. number of iterations must be from 1 to 20000."}, reported.Messages);
  EXPECT_TRUE(page.frmLogForm->Memo1->toPlainText().isEmpty());
  EXPECT_TRUE(page.SpeedButton1->isEnabled());
  EXPECT_EQ("20000", page.Edit1->text());
  reported.Messages.clear();
  // By this second click the typed tolerance of 1e-3 is in force, and the fit runs and writes its
  // report.
  page.SpeedButton1->click();
  EXPECT_TRUE(reported.Messages.isEmpty());
  EXPECT_EQ(1e-3, page.NonLinReg().Tolerance());
  EXPECT_FALSE(page.frmLogForm->Memo1->toPlainText().isEmpty());
}

// Recalculate is disabled while the report shows the current settings: after
// a fit, until any setting changes.
TEST_F(NLinPage, RecalculateShowsWhetherTheReportIsCurrent) {
  TfrmNonLinTest page;
  testing::ShowPage(page);
  // Each entry pairs a label with an action that changes one setting; the last three type without
  // finishing the edit.
  const std::vector<std::pair<const char*, std::function<void()>>> changes = {
      {"method",
       [&] {
         page.ComboBox1->setCurrentIndex(optBFGS);
         // The change handler is called directly after the index is set.
         page.ComboBox1Change();
       }},
      {"problem",
       [&] {
         page.ComboBox2->setCurrentIndex(2);
         page.ComboBox2Change();
       }},
      {"iterations", [&] { testing::Type(page.Edit1, "300", false); }},
      {"gradient tolerance", [&] { testing::Type(page.Edit3, "1e-9", false); }},
      {"tolerance", [&] { testing::Type(page.Edit4, "1e-7", false); }},
      {"gradient step", [&] { testing::Type(page.Edit2, "1e-6", false); }},
  };
  // Each round fits first, which disables the button, and then makes one change, which must enable
  // it again.
  for (const auto& [what, change] : changes) {
    page.SpeedButton1->click();
    EXPECT_FALSE(page.SpeedButton1->isEnabled()) << what;
    change();
    EXPECT_TRUE(page.SpeedButton1->isEnabled()) << what;
  }
}

TEST_F(NLinPage, ShowSelectsMarquardtAndEckerle4WithoutFitting) {
  TfrmNonLinTest page;
  testing::ShowPage(page);
  EXPECT_EQ("Marquardt", page.ComboBox1->currentText());
  EXPECT_EQ(0, page.ComboBox2->currentIndex());
  EXPECT_EQ(optMarquardt, page.NonLinReg().OptMethod());
  const QStringList memo2 = MemoLines(page.Memo2);
  EXPECT_EQ("Description :", memo2[0]);
  // The description ends with the certified b[2], as in the description table.
  EXPECT_EQ("               b[2] = 451.54121844", memo2.back());
  // Series1 holds Eckerle4's 35 observations; Series2, the fitted curve, stays empty until a fit
  // runs.
  EXPECT_EQ(35, page.Series1->Count());
  EXPECT_EQ(0, page.Series2->Count());
  EXPECT_EQ(35, page.NonLinReg().X().Length());
  EXPECT_TRUE(page.frmLogForm->Memo1->toPlainText().isEmpty());
  EXPECT_TRUE(page.SpeedButton1->isEnabled());
}

TEST_F(NLinPage, RecalculateReportsAndDrawsTheFit) {
  testing::TReported reported;
  TfrmNonLinTest page;
  testing::ShowPage(page);
  page.SpeedButton1->click();
  const QStringList log = MemoLines(page.frmLogForm->Memo1);
  // Nine lines for three coefficients: 5 before the values, 3 values and 1 separator.
  ASSERT_EQ(9, log.size()) << log.join('\n').toStdString();
  EXPECT_EQ("Problem : Eckerle4", log[0]);
  // The iteration count and elapsed time vary from run to run, so only their patterns are checked.
  EXPECT_TRUE(QRegularExpression("^Method : Marquardt - \\d+ iterations$").match(log[1]).hasMatch())
      << log[1].toStdString();
  EXPECT_TRUE(QRegularExpression("^Elapsed time : \\d+\\.\\d{3} s$").match(log[2]).hasMatch())
      << log[2].toStdString();
  EXPECT_TRUE(log[3].startsWith("Stop reason : "));
  EXPECT_EQ("Calculated values:", log[4]);
  // 31 characters are the 15 blanks, "b[0] = " (7 characters) and 9 characters of the value, so
  // only the leading digits of the fitted value are pinned.
  EXPECT_EQ("               b[0] = 1.5543827", log[5].left(31).toStdString());
  EXPECT_EQ("               b[2] = 451.54121", log[7].left(31).toStdString());
  EXPECT_EQ(QString(27, '+'), log[8]);
  EXPECT_EQ(35, page.Series2->Count());
  EXPECT_TRUE(page.frmLogForm->isVisible());
  EXPECT_FALSE(page.SpeedButton1->isEnabled());
  EXPECT_TRUE(reported.Messages.isEmpty());
  testing::SnapshotPage(*page.frmLogForm, "NLinLog");
  // The next fit starts from the start values again and appends.
  page.ComboBox1Change();  // a setting chosen again makes the report stale
  page.SpeedButton1->click();
  const QStringList twice = MemoLines(page.frmLogForm->Memo1);
  ASSERT_EQ(18, twice.size());
  EXPECT_EQ(log[5], twice[14]);
  // Button1 clears the collected reports.
  page.frmLogForm->Button1->click();
  EXPECT_TRUE(page.frmLogForm->Memo1->toPlainText().isEmpty());
}

TEST_F(NLinPage, HiddenReportWindowStillCollectsTheReports) {
  TfrmNonLinTest page;
  testing::ShowPage(page);
  // Unchecking hides the report window, and while it stays unchecked the fit keeps it hidden.
  page.CheckBox1->setChecked(false);
  EXPECT_FALSE(page.frmLogForm->isVisible());
  page.ComboBox2->setCurrentIndex(1);  // Thurber
  page.ComboBox2Change();
  page.ComboBox1->setCurrentIndex(optSimplex);
  page.ComboBox1Change();
  // A cap of 100 iterations makes Simplex on Thurber stop with "Iterations > Max. iterations".
  page.UpDown1->setValue(100);
  page.SpeedButton1->click();
  EXPECT_FALSE(page.frmLogForm->isVisible());
  page.CheckBox1->setChecked(true);
  EXPECT_TRUE(page.frmLogForm->isVisible());
  const QStringList log = MemoLines(page.frmLogForm->Memo1);
  // Thurber's report is 5 lines, 7 values and 1 separator, 13 in all.
  ASSERT_EQ(13, log.size());
  EXPECT_EQ("Problem : Thurber", log[0]);
  EXPECT_TRUE(log[1].startsWith("Method : Simplex  - "));
  EXPECT_EQ("Stop reason : Iterations > Max. iterations", log[3]);
  EXPECT_TRUE(log[11].startsWith("               b[6] = "));
}

// A fit that raises writes nothing, leaves "Recalculate" enabled, still
// applies the report window's visibility and reaches the program's handler.
TEST_F(NLinPage, AFitThatRaisesWritesNoLines) {
  testing::TReported reported;
  TfrmNonLinTest page;
  testing::ShowPage(page);
  page.frmLogForm->hide();
  // The replaced model raises on every evaluation, so the fit fails inside its first model call.
  page.NonLinReg().SetRegressFunction(
      [](std::span<const double>, double) -> double { ERaise("model out of order"); });
  page.SpeedButton1->click();
  EXPECT_TRUE(page.frmLogForm->Memo1->toPlainText().isEmpty());
  EXPECT_TRUE(page.SpeedButton1->isEnabled());
  // The window was hidden before the click, yet shows afterwards, because CheckBox1 is checked by
  // default.
  EXPECT_TRUE(page.frmLogForm->isVisible());
  ASSERT_EQ(1, reported.Messages.size());
  EXPECT_TRUE(reported.Messages[0].contains("model out of order"));
  // No override cursor is left in place after the failed fit.
  EXPECT_EQ(nullptr, QApplication::overrideCursor());
}

// Marquardt from NIST's first starting values with the page's settings
// reaches at least 4 correct digits of every certified parameter.
TEST_F(NLinPage, MarquardtReachesFourDigitsOnEveryProblem) {
  TfrmNonLinTest page;
  testing::ShowPage(page);
  // The combo box indices follow the same order as File(), so index i compares problem i with file
  // i.
  for (int i = 0; i < 9; ++i) {
    page.ComboBox2->setCurrentIndex(i);
    page.ComboBox2Change();
    page.SpeedButton1->click();
    const TQrmNonLinReg& c = page.NonLinReg();
    const nist::NlsProblem& f = File(static_cast<std::size_t>(i));
    // Starts at 11, the cap passed to LogRelError, so lre ends as the least value over all
    // parameters and never exceeds 11.
    double lre = 11;
    for (std::size_t k = 0; k < f.b.size(); ++k)
      lre = std::fmin(lre, testing::LogRelError(c.B().Values()[k], f.b[k], 11));
    EXPECT_GE(lre, 4) << f.name << " " << nist::StopReasonName(c.StopReason()) << " after "
                      << c.Iterations();
    // Marquardt may end either converged or with a big lambda; both are accepted as long as the
    // digits above are reached.
    EXPECT_TRUE(c.StopReason() == srConverged || c.StopReason() == srBigLambda)
        << f.name << " " << nist::StopReasonName(c.StopReason());
  }
  testing::SnapshotPage(page, "NLinTests");
}

}  // namespace
}  // namespace orb
