/*
 * Builds the page that fits the NIST non-linear problems, and the texts it shows: free functions
 * turn a problem, or a finished fit, into lines that the page puts in its memos and its report
 * window. The constructor builds the controls, creates the regression component, wires the
 * controls and then applies the default settings; the defaults go last because they are read
 * through setting editors made during wiring and are stored in the component. Typing a setting
 * re-enables Recalculate, whose disabled state means the report matches the settings. A fit
 * applies every pending setting, starts from the problem's start values, times Recalc, appends the
 * report and draws the fitted curve.
 */
#include "demo/NLin_Tests.h"

#include <QHBoxLayout>
#include <QScopeGuard>
#include <QVBoxLayout>
#include <chrono>
#include <cmath>

#include "components/OrbanumTee.h"
#include "components/WaitCursor.h"
#include "demo/Application.h"
#include "demo/ChartPageRules.h"
#include "demo/ChartStyle.h"
#include "demo/FormStyle.h"
#include "numeric/NumberText.h"
#include "statcomponents/StatTools.h"

namespace orb {

// ---------------------------------------------------------------------------
// Texts and settings

namespace {

// The indent of every data, model and certified line of the description, and of every coefficient
// line of the report.
constexpr std::string_view kIndent = "               ";  // 15 blanks
// Thurber's second model line continues the first one.
constexpr std::string_view kContinuation = "                   ";  // 19 blanks

QString Q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<int>(s.size())); }

}  // namespace

std::vector<std::string> NonLinExplanationLines() {
  // Built apart because it joins the shared citation at run time, which the braced list of
  // literals below cannot do.
  const std::string rat42 =
      "Rat42 : This model and data are an example of fitting sigmoidal growth curves taken from " +
      std::string(kRatkowskyCitation) +
      ". The response variable is pasture yield, and the predictor variable is growing time "
      "(Average level of difficulty).";
  const std::vector<std::string> intro = {
      "Eckerle4 : These data are the result of a NIST study involving circular interference "
      "transmittance.  The response variable is transmittance, and the predictor variable is "
      "wavelength. (Higher level of difficulty)",
      "Thurber : These data are the result of a NIST study involving semiconductor electron "
      "mobility.  The response variable is a measure of electron mobility, and the predictor "
      "variable is the natural log of the density (Higher level of diffuculty).",
      rat42,
      "Misra1C : These data are the result of a NIST study regarding dental research in "
      "monomolecular adsorption. The response variable is volume, and the predictor variable is "
      "pressure (Average level of difficulty).",
      "MHG09 : This problem was found to be difficult for some very good algorithms. There is a "
      "local minimum at (+inf,-14.07..., -inf, -inf) with final sum of squares 0.00102734... "
      "(Higher level of difficulty).",
      "Chiwrut2: These data are the result of a NIST study involving ultrasonic calibration. The "
      "response variable is ultrasonic response, and the predictor variable is metal distance.",
      "MHG10: This problem was found to be difficult for some very good algorithms.",
      "Roszman1: These data are the result of a NIST study involving quantum defects in iodine "
      "atoms.  The responsevariable is the number of quantum defects, and thepredictor variable "
      "is the excited energy state. ",
  };
  // A heading and two empty lines; the loop then adds each entry with one empty line between
  // neighbours and none after the last, so eight entries give 3 + 8 + 7 = 18 lines.
  std::vector<std::string> lines = {"NIST non-linear regression tests : ", "", ""};
  for (std::size_t i = 0; i < intro.size(); ++i) {
    lines.push_back(intro[i]);
    if (i + 1 < intro.size()) lines.emplace_back();
  }
  return lines;
}

std::vector<std::string> NonLinDescriptionLines(const TNonLinProblem& Problem) {
  // "Model:" follows the data lines directly, while a blank line separates the model from the
  // certified values.
  std::vector<std::string> lines = {"Description :", Problem.Sentence, "", "Data :"};
  const auto indented = [&](std::string_view indent, std::string_view line) {
    lines.push_back(std::string(indent) + std::string(line));
  };
  for (std::string_view line : Problem.DataLines) indented(kIndent, line);
  lines.emplace_back("Model:");
  // Index 3 is Thurber's denominator line, which takes the wider 19-blank indent so it reads as
  // the continuation of the line above; every other model line takes kIndent.
  for (std::size_t i = 0; i < Problem.ModelLines.size(); ++i)
    indented(Problem.Name == "Thurber" && i == 3 ? kContinuation : kIndent, Problem.ModelLines[i]);
  lines.emplace_back();
  lines.emplace_back("Certified values :");
  // Certified values are numbered from 0, e.g. Misra1c gives "b[0] = 636.42725809" and "b[1] =
  // 0.00020813627256" under the indent.
  for (std::size_t i = 0; i < Problem.Certified.size(); ++i)
    indented(kIndent, "b[" + std::to_string(i) + "] = " + std::string(Problem.Certified[i]));
  return lines;
}

std::vector<std::string> NonLinReportLines(const TNonLinProblem& Problem, TOptMethod Method,
                                           int Iterations, double ElapsedSeconds,
                                           TOptStopReason StopReason, std::span<const double> B) {
  // Looks an enum value up in a text table; a value outside the table gives an empty string
  // instead of reading past its end.
  const auto text = [](const auto& table, int i) {
    return i >= 0 && static_cast<std::size_t>(i) < table.size() ? std::string(table[i])
                                                                : std::string();
  };
  // Each method text ends in " - ", so the count follows it directly, e.g. Marquardt with 42
  // iterations gives "Method : Marquardt - 42 iterations".
  std::vector<std::string> lines = {
      "Problem : " + std::string(Problem.Name),
      "Method : " + text(kNonLinMethodTexts, Method) + std::to_string(Iterations) + " iterations",
      "Elapsed time : " + FormatFloat("0.000", ElapsedSeconds) + " s",
      "Stop reason : " + text(kStopReasonTexts, StopReason),
      "Calculated values:",
  };
  for (std::size_t i = 0; i < B.size(); ++i)
    lines.push_back(std::string(kIndent) + "b[" + std::to_string(i) +
                    "] = " + FormatFloat("0.0000000000", B[i]));
  // 27 '+' characters close the report of one fit, so successive fits in the report window are
  // told apart.
  lines.emplace_back(27, '+');
  return lines;
}

bool PositiveSetting(std::string_view Text, double& Value) {
  // Uses the convergence rule, which kToleranceRule copies; Value is left untouched when the text
  // does not parse or falls outside the rule's range.
  const std::optional<double> v = ParseSetting(kToleranceRule, Text);
  if (!v || !SettingInRange(kToleranceRule, *v)) return false;
  Value = *v;
  return true;
}

int IterationSetting(std::string_view Text) {
  // A text that ParseSetting cannot read gives the rule's default; the result is not checked
  // against the 1 to 20000 range here.
  return static_cast<int>(ParseSetting(kIterationRule, Text).value_or(kIterationRule.Default));
}

// ---------------------------------------------------------------------------
// The page

TfrmNonLinTest::TfrmNonLinTest(QWidget* parent) : TfrmBasic(parent) {
  setObjectName("frmNonLinTest");
  resize(646, 572);
  Memo1->setFixedHeight(121);

  CreateSettingsPanel();
  CreateDescriptionAndChart();
  ArrangePanels();

  // The component must exist before ApplyDefaultSettings, whose Edit3Change and Edit4Change store
  // the tolerances in it.
  nonLinReg_ = std::make_unique<TQrmNonLinReg>();
  // The report window is created once, parented to the page, and shown or hidden by
  // CheckBox1Click.
  frmLogForm = new TfrmLogForm(this);

  ShowExplanation();
  ConnectControls();
  // Last, because it reads the edits through the setting editors that ConnectControls creates.
  ApplyDefaultSettings();
}

// The method, the iteration limit, the problem and the tolerances on the
// left, with the button that fits and the switch of the report window.
void TfrmNonLinTest::CreateSettingsPanel() {
  Panel2 = new QWidget(Panel1);
  Panel2->setObjectName("Panel2");
  Label1 = new QLabel("Optimization method : ", Panel2);
  ComboBox1 = new QComboBox(Panel2);
  ComboBox1->setObjectName("ComboBox1");
  // Items follow TOptMethod order, so ComboBox1Change can turn the current index straight into a
  // TOptMethod.
  for (std::string_view item : kNonLinMethodItems) ComboBox1->addItem(Q(item));
  Label2 = new QLabel("Max. number of iterations : ", Panel2);
  UpDown1 = new QSpinBox(Panel2);
  UpDown1->setObjectName("UpDown1");
  UpDown1->setRange(1, 20000);
  UpDown1->setSingleStep(100);
  UpDown1->setGroupSeparatorShown(false);
  UpDown1->setValue(20000);
  Edit1 = UpDown1->findChild<QLineEdit*>();
  Edit1->setObjectName("Edit1");
  Label3 = new QLabel("Regression test : ", Panel2);
  ComboBox2 = new QComboBox(Panel2);
  ComboBox2->setObjectName("ComboBox2");
  // Items follow NonLinProblems order, so Problem() indexes that vector with the current index.
  for (const TNonLinProblem& p : NonLinProblems()) ComboBox2->addItem(Q(p.Item));
  Label5 = new QLabel("||Grad||C Tolerance", Panel2);
  Edit3 = new QLineEdit(Panel2);
  Edit3->setObjectName("Edit3");
  Label6 = new QLabel("Convergence Tolerance", Panel2);
  Edit4 = new QLineEdit(Panel2);
  Edit4->setObjectName("Edit4");
  Label4 = new QLabel("Numerical grad step size", Panel2);
  Edit2 = new QLineEdit(Panel2);
  Edit2->setObjectName("Edit2");
  SpeedButton1 = new QToolButton(Panel2);
  SpeedButton1->setObjectName("SpeedButton1");
  SpeedButton1->setText("Recalculate");
  SpeedButton1->setToolButtonStyle(Qt::ToolButtonTextOnly);
  SpeedButton1->setMinimumSize(92, 25);
  CheckBox1 = new QCheckBox("Coefficients", Panel2);
  CheckBox1->setObjectName("CheckBox1");
  CheckBox1->setChecked(true);

  Panel2->setFixedWidth(241);
  auto* settings = new QVBoxLayout(Panel2);
  settings->setContentsMargins(10, 10, 10, 10);
  settings->setSpacing(3);
  const auto row = [&](QLabel* label, QWidget* control) {
    settings->addWidget(label);
    settings->addWidget(control);
    settings->addSpacing(6);
  };
  row(Label1, ComboBox1);
  row(Label2, UpDown1);
  row(Label3, ComboBox2);
  row(Label5, Edit3);
  row(Label6, Edit4);
  row(Label4, Edit2);
  settings->addSpacing(6);
  settings->addWidget(SpeedButton1, 0, Qt::AlignLeft);
  settings->addSpacing(6);
  settings->addWidget(CheckBox1);
  settings->addStretch(1);
}

// The chosen problem's description above the chart of its data and fit.
void TfrmNonLinTest::CreateDescriptionAndChart() {
  Panel3 = new QWidget(Panel1);
  Panel3->setObjectName("Panel3");
  Memo2 = new QPlainTextEdit(Panel3);
  Memo2->setObjectName("Memo2");
  Memo2->setFixedHeight(193);
  Memo2->setReadOnly(true);
  Memo2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  KeepReadableWidth(Memo2, 40);
  Chart1 = new TChart(Panel3);
  Chart1->setObjectName("Chart1");
  Chart1->SetColor(ColorFromBGR(clSilver));
  Chart1->Title().SetVisible(false);
  Chart1->Legend().SetAlignment(laTop);
  Series1 = new TPointSeries(this);
  Series1->setObjectName("Series1");
  Series1->SetTitle("Data");
  Series1->SetSeriesColor(ColorFromBGR(0xA00000));
  Series1->Pointer().SetStyle(psDiagCross);
  Series1->Pointer().SetSize(2);
  Series1->Pointer().Pen().SetWidth(2);
  Series1->SetParentChart(Chart1);
  Series2 = new TLineSeries(this);
  Series2->setObjectName("Series2");
  Series2->SetTitle("Fitted values");
  Series2->SetSeriesColor(ColorFromBGR(clRed));
  Series2->LinePen().SetStyle(Qt::DotLine);
  Series2->Pointer().SetVisible(false);
  Series2->SetParentChart(Chart1);
  // The peak of the data and of the fitted curve stay below the border.
  KeepClearOfBorder(Chart1->LeftAxis());
  KeepClearOfBorder(Chart1->BottomAxis());
  auto* right = new QVBoxLayout(Panel3);
  right->setContentsMargins(0, 0, 0, 0);
  right->setSpacing(0);
  right->addWidget(Memo2);
  right->addWidget(Chart1, 1);
}

void TfrmNonLinTest::ArrangePanels() {
  auto* layout = new QHBoxLayout(Panel1);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(Panel2);
  layout->addWidget(Panel3, 1);
}

void TfrmNonLinTest::ShowExplanation() {
  for (const std::string& line : NonLinExplanationLines())
    Memo1->appendPlainText(QString::fromStdString(line));
  Memo1->moveCursor(QTextCursor::Start);
}

void TfrmNonLinTest::ConnectControls() {
  // activated fires only for a user's choice, not for setCurrentIndex, which is why FormShow calls
  // ComboBox2Change itself.
  connect(ComboBox1, &QComboBox::activated, this, Guarded([this] { ComboBox1Change(); }));
  connect(ComboBox2, &QComboBox::activated, this, Guarded([this] { ComboBox2Change(); }));
  // A setting being typed already makes the report stale; it applies when
  // editing finishes, and at the latest when the fit starts.
  const auto stale = [this] { SpeedButton1->setEnabled(true); };
  // textChanged fires on each keystroke and arrow step, enabling Recalculate before the value is
  // applied.
  connect(UpDown1, &QSpinBox::textChanged, this, stale);
  for (QLineEdit* edit : {Edit2, Edit3, Edit4}) connect(edit, &QLineEdit::textChanged, this, stale);
  CheckSpinBoxOnExit(*UpDown1, kIterationRule);
  // Each editor pairs an edit with its rule; the Change handlers apply a setting only when Read
  // yields a value.
  gradStepSetting_ = std::make_unique<TSettingEdit>(Edit2, kGradStepRule);
  gradTolSetting_ = std::make_unique<TSettingEdit>(Edit3, kGradToleranceRule);
  tolSetting_ = std::make_unique<TSettingEdit>(Edit4, kConvergenceRule);
  connect(UpDown1, &QSpinBox::editingFinished, this, Guarded([this] { Edit1Change(); }));
  connect(Edit2, &QLineEdit::editingFinished, this, Guarded([this] { Edit2Change(); }));
  connect(Edit3, &QLineEdit::editingFinished, this, Guarded([this] { Edit3Change(); }));
  connect(Edit4, &QLineEdit::editingFinished, this, Guarded([this] { Edit4Change(); }));
  connect(CheckBox1, &QCheckBox::toggled, this, Guarded([this] { CheckBox1Click(); }));
  // Not wrapped in Guarded: SpeedButton1Click catches its own exceptions so it can re-enable the
  // button before HandleException.
  connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
}

void TfrmNonLinTest::ApplyDefaultSettings() {
  // The texts apply as written: the gradient step becomes 1e-5 for the
  // program as soon as the page exists, and the component takes the
  // tolerances as the texts show them.
  Edit2->setText(QString::fromStdString(FormatFloat("0.00e+00", 1e-5)));
  // std::ldexp(1.0, -26) is 2 to the power -26, about 1.49e-8.
  Edit3->setText(QString::fromStdString(FormatFloat("0.00e+00", std::ldexp(1.0, -26))));
  Edit4->setText(QString::fromStdString(FormatFloat("0.00e+00", 1e-6)));
  // Applied by hand because setText does not emit editingFinished.
  Edit2Change();
  Edit3Change();
  Edit4Change();
}

TfrmNonLinTest::~TfrmNonLinTest() = default;

const TNonLinProblem& TfrmNonLinTest::Problem() const {
  const int i = ComboBox2->currentIndex();
  const std::vector<TNonLinProblem>& problems = NonLinProblems();
  // A currentIndex of -1 (nothing chosen) or one past the list falls back to the first problem;
  // the list holds nine problems, so index 0 is always valid.
  return problems[i >= 0 && static_cast<std::size_t>(i) < problems.size()
                      ? static_cast<std::size_t>(i)
                      : 0];
}

void TfrmNonLinTest::FormShow() {
  // Resets to Marquardt and to the first problem; ComboBox2Change is then called directly because
  // setCurrentIndex does not emit activated.
  ComboBox1->setCurrentIndex(optMarquardt);
  ComboBox2->setCurrentIndex(0);
  ComboBox2Change();
}

void TfrmNonLinTest::ComboBox1Change() {
  // The cast holds because the list items follow TOptMethod order, which the header's
  // static_assert ties to the enum's size.
  nonLinReg_->SetOptMethod(TOptMethod(ComboBox1->currentIndex()));
  SpeedButton1->setEnabled(true);
}

void TfrmNonLinTest::ComboBox2Change() {
  const TNonLinProblem& p = Problem();
  // Model, description, data and chart change together, so all of them name the chosen problem;
  // the start values are set only at the next fit.
  nonLinReg_->SetRegressFunction(p.Model);
  SpeedButton1->setEnabled(true);
  Memo2->clear();
  for (const std::string& line : NonLinDescriptionLines(p))
    Memo2->appendPlainText(QString::fromStdString(line));
  Memo2->moveCursor(QTextCursor::Start);
  TVec x, y;
  x.SetIt(false, p.X);
  y.SetIt(false, p.Y);
  nonLinReg_->SetX(x);
  nonLinReg_->SetY(y);
  // Both series are cleared, so the previous problem's fitted curve disappears until the next fit;
  // the data are drawn from the component's copy of X and Y.
  Series1->Clear();
  Series2->Clear();
  DrawValues(nonLinReg_->X(), nonLinReg_->Y(), *Series1, false);
}

void TfrmNonLinTest::Edit1Change() {
  nonLinReg_->SetMaxIteration(SpinBoxSetting(*UpDown1, kIterationRule));
}

void TfrmNonLinTest::Edit2Change() {
  // Only a text the rule accepts changes GradStepSize; otherwise the step in force stays.
  if (const std::optional<double> v = gradStepSetting_->Read()) GradStepSize = *v;
}

void TfrmNonLinTest::Edit3Change() {
  if (const std::optional<double> v = gradTolSetting_->Read()) nonLinReg_->SetGradTolerance(*v);
}

void TfrmNonLinTest::Edit4Change() {
  if (const std::optional<double> v = tolSetting_->Read()) nonLinReg_->SetTolerance(*v);
}

void TfrmNonLinTest::CheckBox1Click() { frmLogForm->setVisible(CheckBox1->isChecked()); }

void TfrmNonLinTest::SpeedButton1Click() {
  // A disabled button says that the report shows the current settings: it
  // stays disabled after a fit until a setting changes. A fit that raised
  // reported nothing, so the button stays enabled for another try.
  SpeedButton1->setEnabled(false);
  try {
    // The log window follows its check box after a fit, also one that
    // raised, before the error is shown.
    const auto showLog = qScopeGuard([this] { CheckBox1Click(); });
    TWaitCursor wait;
    Recalculate();
    // Disabled again after a successful fit, so the button ends disabled even if something during
    // the fit enabled it.
    SpeedButton1->setEnabled(false);
  } catch (...) {
    // Reached after the scope guard has run CheckBox1Click during unwinding, so the log window's
    // visibility is settled before the error is reported.
    SpeedButton1->setEnabled(true);
    HandleException();
  }
}

void TfrmNonLinTest::Recalculate() {
  // Settings still being typed apply first (a button click does not end
  // the editing), so that the report names what was fitted.
  Edit1Change();
  Edit2Change();
  Edit3Change();
  Edit4Change();
  // Every fit starts again from the problem's start values, not from the previous fit's
  // coefficients, so repeated fits with the same settings start alike.
  const TNonLinProblem& p = Problem();
  TVec b;
  b.SetIt(false, p.Start);
  nonLinReg_->SetB(b);
  // Only Recalc is timed; building the report and drawing lie outside the measured interval.
  const auto t0 = std::chrono::steady_clock::now();
  nonLinReg_->Recalc();
  const auto t1 = std::chrono::steady_clock::now();
  const double seconds = std::chrono::duration<double>(t1 - t0).count();
  frmLogForm->AddLines(NonLinReportLines(p, nonLinReg_->OptMethod(), nonLinReg_->Iterations(),
                                         seconds, nonLinReg_->StopReason(),
                                         nonLinReg_->B().Values()));
  TVec x, fitted;
  // The component's x values need not ascend (Chwirut2's repeat and jump back), so x and the
  // fitted values go through CurveInXOrder before the line series draws them.
  CurveInXOrder(nonLinReg_->X(), nonLinReg_->YCalc(), x, fitted);
  DrawValues(x, fitted, *Series2, false);
}

}  // namespace orb
