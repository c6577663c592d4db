// The NIST non-linear regression page: nine problems of the NIST StRD
// non-linear least-squares collection fitted by the non-linear regression
// component from NIST's first starting values, with the method, iteration
// limit, tolerances and numerical gradient step set on the page. Every fit
// is timed and reported, with its coefficients, in a stay-on-top window; the
// page shows each problem's description and certified values, and a chart of
// the data and the fitted values.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QToolButton>
#include <array>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "components/SettingRules.h"
#include "components/chart/Chart.h"
#include "components/chart/StandardSeries.h"
#include "demo/Basic_Form.h"
#include "demo/LogMemo.h"
#include "numeric/Optimization.h"
#include "statcomponents/StatTools.h"

namespace orb {

// ---- the problems, without a widget

// A problem as the page holds it: the model as NIST defines it, the data of
// the NIST file and its first starting values, and the texts the page shows.
struct TNonLinProblem {
  std::string_view Item;  // the entry of the problem list
  std::string_view Name;  // the name in the report
  double (*Model)(std::span<const double> B, double X);
  std::vector<double> Start;
  std::vector<double> X, Y;
  // The description: its sentence, then the data, model and certified lines
  // without their leading blanks; the certified values as NIST prints them.
  std::string Sentence;
  std::vector<std::string_view> DataLines, ModelLines, Certified;
};

// The source that the Rat42 and Rat43 texts cite.
inline constexpr std::string_view kRatkowskyCitation = "Ratkowsky (1983)";

// The nine problems in the order of the problem list.
const std::vector<TNonLinProblem>& NonLinProblems();

// The items of the method list, in the order of TOptMethod.
inline constexpr std::array<std::string_view, 6> kNonLinMethodItems = {"Simplex",
                                                                       "Marquardt",
                                                                       "Quasi-Newton (BFGS)",
                                                                       "Quasi-Newton (DFP)",
                                                                       "Conjugate Grad (Fletcher)",
                                                                       "Conjugate Grad (Polak)"};
static_assert(kNonLinMethodItems.size() == optConjGradPR + 1 && !kNonLinMethodItems.back().empty(),
              "kNonLinMethodItems: one entry for every TOptMethod");
// The method as the report names it, in the order of TOptMethod.
inline constexpr std::array<std::string_view, 6> kNonLinMethodTexts = {
    "Simplex  - ",
    "Marquardt - ",
    "Quasi-Newton (BFGS) - ",
    "Quasi-Newton (DFP) - ",
    "Conjugate Gradient (Fletcher) - ",
    "Conjugate Gradient (Polak) - "};
static_assert(kNonLinMethodTexts.size() == optConjGradPR + 1 && !kNonLinMethodTexts.back().empty(),
              "kNonLinMethodTexts: one entry for every TOptMethod");
// The stop reasons as the report names them, in the order of TOptStopReason.
inline constexpr std::array<std::string_view, 8> kStopReasonTexts = {
    "Failed to converge",
    "Too small gradient",
    "Singular Hessian matrix",
    "Too small x step",
    "Zero x step",
    "Marquardt : Big lambda",
    "Iterations > Max. iterations",
    "Converged within given tolerance"};
static_assert(kStopReasonTexts.size() == srConverged + 1 && !kStopReasonTexts.back().empty(),
              "kStopReasonTexts: one entry for every TOptStopReason");

// The explanation above the page.
std::vector<std::string> NonLinExplanationLines();
// The problem's description: sentence, data, model and certified values.
std::vector<std::string> NonLinDescriptionLines(const TNonLinProblem& Problem);
// The report of one fit: problem, method and iterations, elapsed time,
// stop reason, the coefficients and a closing line of '+'.
std::vector<std::string> NonLinReportLines(const TNonLinProblem& Problem, TOptMethod Method,
                                           int Iterations, double ElapsedSeconds,
                                           TOptStopReason StopReason, std::span<const double> B);

// The settings of the page. A step of 0 would divide by zero in the
// numerical gradient, and a negative, infinite or zero tolerance makes no
// sense; a text that is no number is ignored. The iteration limit is that of
// the up-down; a text that is no number gives the component's default.
inline constexpr TSettingRule kGradStepRule{
    "Numerical grad step size", 0, INF, true, false, false, naKeep};
inline constexpr TSettingRule kGradToleranceRule{
    "||Grad||C Tolerance", 0, INF, true, false, false, naKeep};
inline constexpr TSettingRule kConvergenceRule{
    "Convergence Tolerance", 0, INF, true, false, false, naKeep};
inline constexpr TSettingRule kToleranceRule = kConvergenceRule;
inline constexpr TSettingRule kIterationRule{
    "Max. number of iterations",        1, 20000, false, false, true, naDefault,
    TQrmNonLinReg::kDefaultMaxIteration};

// A tolerance or gradient step typed on the page: true with Value set when
// the text is a finite number above 0.
bool PositiveSetting(std::string_view Text, double& Value);
// The iteration limit typed on the page: the text as an integer, the
// component's default when it is none.
int IterationSetting(std::string_view Text);

// ---- the page

class TfrmNonLinTest : public TfrmBasic {
  Q_OBJECT

 public:
  explicit TfrmNonLinTest(QWidget* parent = nullptr);
  ~TfrmNonLinTest() override;

  QWidget* Panel2 = nullptr;
  QLabel* Label1 = nullptr;
  QComboBox* ComboBox1 = nullptr;
  QLabel* Label2 = nullptr;
  // The iteration limit: Edit1 is the edit of the up-down UpDown1.
  QSpinBox* UpDown1 = nullptr;
  QLineEdit* Edit1 = nullptr;
  QLabel* Label3 = nullptr;
  QComboBox* ComboBox2 = nullptr;
  QLabel* Label5 = nullptr;
  QLineEdit* Edit3 = nullptr;
  QLabel* Label6 = nullptr;
  QLineEdit* Edit4 = nullptr;
  QLabel* Label4 = nullptr;
  QLineEdit* Edit2 = nullptr;
  QToolButton* SpeedButton1 = nullptr;
  QCheckBox* CheckBox1 = nullptr;
  QWidget* Panel3 = nullptr;
  QPlainTextEdit* Memo2 = nullptr;
  TChart* Chart1 = nullptr;
  TPointSeries* Series1 = nullptr;
  TLineSeries* Series2 = nullptr;

  // The component the page fits with, and the report window.
  TQrmNonLinReg& NonLinReg() { return *nonLinReg_; }
  TfrmLogForm* frmLogForm = nullptr;

 public slots:
  void ComboBox1Change();
  void ComboBox2Change();
  // The settings, when editing finishes: a value out of range is reported
  // and the one in force stays.
  void Edit1Change();
  void Edit2Change();
  void Edit3Change();
  void Edit4Change();
  void CheckBox1Click();
  // "Recalculate": fits the chosen problem from its start values, times it,
  // reports it and draws the fitted values. Failures reach the program's
  // exception handler.
  void SpeedButton1Click();

 protected:
  void FormShow() override;

 private:
  // The constructor builds the page in these steps, in this order.
  void CreateSettingsPanel();
  void CreateDescriptionAndChart();
  void ArrangePanels();
  void ShowExplanation();
  void ConnectControls();
  void ApplyDefaultSettings();
  // The fit of SpeedButton1Click; raises what the fit raises.
  void Recalculate();
  const TNonLinProblem& Problem() const;

  std::unique_ptr<TQrmNonLinReg> nonLinReg_;
  std::unique_ptr<TSettingEdit> gradStepSetting_, gradTolSetting_, tolSetting_;
};

}  // namespace orb
