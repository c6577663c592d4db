/*
 * Sets up the logistic-regression page. LoadRemissionSample copies a built-in 27-row table into
 * the component's Y and A. Button1 and Button2 show those values, and Button3 refits and writes
 * the report that LogRegReportLines builds into Memo2. The report reads the standard errors of
 * Theta and B from the single BStdDev vector, with Theta's first.
 */
#include "demo/LogReg_Demo.h"

#include <cmath>

#include "components/OrbanumEdit.h"
#include "demo/Application.h"
#include "demo/FormStyle.h"
#include "numeric/NumberText.h"
#include "numeric/Orbanum.h"
#include "statcomponents/StatTools.h"

namespace orb {

namespace {

constexpr int kSampleRows = 27;
// Y, then the three columns of A, row by row.
constexpr double kRemission[kSampleRows][4] = {
    {1, 0.8, 1.9, 0.996},  {1, 0.9, 1.4, 0.992},  {0, 0.8, 0.8, 0.982},  {0, 1.0, 0.7, 0.986},
    {1, 0.9, 1.3, 0.98},   {0, 1.0, 0.6, 0.982},  {1, 0.95, 1.0, 0.992}, {0, 0.95, 1.9, 1.02},
    {0, 1.0, 0.8, 0.999},  {0, 0.95, 0.5, 1.038}, {0, 0.85, 0.7, 0.988}, {0, 0.7, 1.2, 0.982},
    {0, 0.8, 0.4, 1.006},  {0, 0.2, 0.8, 0.99},   {0, 1.0, 1.1, 0.99},   {1, 1.0, 1.9, 1.02},
    {0, 0.65, 0.5, 1.014}, {0, 1.0, 1.0, 1.004},  {0, 0.5, 0.6, 0.99},   {1, 1.0, 1.1, 0.986},
    {0, 1.0, 0.4, 1.01},   {0, 0.9, 0.6, 1.02},   {1, 1.0, 1.0, 1.002},  {0, 0.95, 1.6, 0.988},
    {1, 1.0, 1.7, 0.99},   {1, 1.0, 0.9, 0.986},  {0, 1.0, 0.7, 0.986}};

// Writes every number of the report with five decimals, through the library's FormatFloat pattern.
QString Fixed5(double x) { return QString::fromStdString(FormatFloat("0.00000", x)); }

}  // namespace

void LoadRemissionSample(TQrmLogistReg& Reg) {
  TQrm& a = Reg.A();
  TVec& y = Reg.Y();
  // Both are sized to the table's rows, and the loop then writes every element. A takes entries 1
  // to 3 of each row, because j + 1 skips Y.
  a.Size(kSampleRows, 3, false);
  y.Size(kSampleRows, false);
  for (int i = 0; i < kSampleRows; ++i) {
    y[i] = kRemission[i][0];
    for (int j = 0; j < 3; ++j) a(i, j) = kRemission[i][j + 1];
  }
  // Flags the data as changed after the direct writes through A() and Y().
  Reg.SetDirty(true);
}

QStringList LogRegReportLines(const TQrmLogistReg& Reg) {
  // A line of 80 dashes separates the report's parts.
  const QString rule(80, '-');
  const TVec& theta = Reg.Theta();
  const TVec& b = Reg.B();
  const TVec& sd = Reg.BStdDev();
  // A result whose deviations are missing (a failed inversion) shows NaN.
  auto deviation = [&sd](int i) { return i < sd.Length() ? sd[i] : NAN; };
  QStringList lines{"Logistic regression report",
                    "Number of independent variables : " + QString::number(Reg.A().Cols()),
                    "",
                    rule,
                    "Regression coefficients - Theta (constant term):",
                    "Theta\t\tTheta Std.Err"};
  for (int i = 0; i < theta.Length(); ++i)
    lines << Fixed5(theta[i]) + "\t\t" + Fixed5(deviation(i));
  lines << "Regression coefficients - B:"
        << "B\t\tB Std.Err";
  // B's deviations follow Theta's in the same vector. With two Theta values, B[0]'s deviation is
  // sd[2].
  for (int i = 0; i < b.Length(); ++i)
    lines << Fixed5(b[i]) + "\t\t" + Fixed5(deviation(theta.Length() + i));
  lines << rule << "Additional parameters returned: "
        << "Log-likehood function, evaluated at minimum : " + Fixed5(Reg.FMin())
        << "Number of iterations needed to converge : " + QString::number(Reg.Iterations());
  return lines;
}

TfrmLogReg::TfrmLogReg(QWidget* parent) : TfrmBasic(parent) {
  setObjectName("frmLogReg");
  QrmLogReg = new TQrmLogistReg(this);
  QrmLogReg->setObjectName("QrmLogReg");
  QrmLogReg->SetTolerance(1.4901161194e-8);

  Panel2 = new QWidget(Panel1);
  Panel2->setObjectName("Panel2");
  Button1 = new QPushButton("Dependent variable (Y)", Panel2);
  Button1->setObjectName("Button1");
  Button2 = new QPushButton("Independent variables (A)", Panel2);
  Button2->setObjectName("Button2");
  Button3 = new QPushButton("&Recalculate", Panel2);
  Button3->setObjectName("Button3");

  Memo2 = new QPlainTextEdit(Panel1);
  Memo2->setObjectName("Memo2");
  Memo2->setReadOnly(true);
  Memo2->setLineWrapMode(QPlainTextEdit::NoWrap);
  Memo2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Two tabs take a value of "-000.00000" or a heading to the same column.
  Memo2->setTabStopDistance(Memo2->fontMetrics().horizontalAdvance("-000.00000") + 8);

  // The layout returned here takes the three buttons, each 30 pixels high. The stretch added after
  // them keeps the buttons at the top.
  QVBoxLayout* buttons = SettingsBeside(Panel1, Panel2, 201, Memo2);
  for (QPushButton* b : {Button1, Button2, Button3}) {
    b->setFixedHeight(30);
    buttons->addWidget(b);
  }
  buttons->addStretch(1);

  SetExplanation(
      {"Logistic regression is much like multiple linear regression, except that the dependent "
       "variable Y is an integer: binary (0 or 1), but not necessarily. The library supports "
       "ordinary (binary) and ordinal logistic regression. The example is taken from the SAS/STAT "
       "User's Guide (the LOGISTIC procedure).",
       "",
       "The sample is made of the first rows of a published leukaemia data set (Lee, 1974). The "
       "response, whether remission occurred, is passed to TQrmLogistReg.Y. Of the independent "
       "variables only cellularity of the marrow clot section, the labelling index of the "
       "bone-marrow leukaemia cells and the highest temperature before treatment are used, each "
       "a column of TQrmLogistReg.A."});
  // The sample is loaded here but not fitted, so Memo2 stays empty until Recalculate is pressed.
  LoadRemissionSample(*QrmLogReg);

  // Every handler is wrapped in Guarded, so an exception from a click goes to the program's
  // handler instead of leaving the slot.
  connect(Button1, &QPushButton::clicked, this, Guarded([this] { Button1Click(); }));
  connect(Button2, &QPushButton::clicked, this, Guarded([this] { Button2Click(); }));
  connect(Button3, &QPushButton::clicked, this, Guarded([this] { Button3Click(); }));
}

void TfrmLogReg::Button1Click() { ViewValues(QrmLogReg->Y(), "Grouping variable", true, false); }

void TfrmLogReg::Button2Click() {
  ViewValues(QrmLogReg->A(), "Independent variables", true, false);
}

void TfrmLogReg::Button3Click() {
  // If Recalc throws, WriteReport is skipped because it follows in the same handler, and Memo2
  // keeps its old text.
  QrmLogReg->Recalc();
  WriteReport();
}

// Replaces the whole text with the lines joined by newlines; nothing is appended.
void TfrmLogReg::WriteReport() { Memo2->setPlainText(LogRegReportLines(*QrmLogReg).join('\n')); }

}  // namespace orb
