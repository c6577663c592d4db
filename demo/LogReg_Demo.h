// Ordinal (here binary) logistic regression with TQrmLogistReg on a built-in
// sample, with a text report of the estimates.
#pragma once

#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>

#include "demo/Basic_Form.h"

namespace orb {

class TQrmLogistReg;

// The report of a fitted component, line by line: the thresholds (Theta)
// and the coefficients (B), each with its standard error, then the
// objective at the minimum and the iteration count.
QStringList LogRegReportLines(const TQrmLogistReg& Reg);

// The 27 observations of the page: Y the remission (1) or none (0); A the
// cellularity of the marrow clot section, the labelling index of the
// leukaemia cells and the highest temperature before treatment (scaled).
void LoadRemissionSample(TQrmLogistReg& Reg);

class TfrmLogReg : public TfrmBasic {
  Q_OBJECT

 public:
  explicit TfrmLogReg(QWidget* parent = nullptr);

  // Owned by the page.
  TQrmLogistReg* QrmLogReg = nullptr;
  QWidget* Panel2 = nullptr;        // the buttons and the report
  QPushButton* Button1 = nullptr;   // "Dependent variable (Y)"
  QPushButton* Button2 = nullptr;   // "Independent variables (A)"
  QPushButton* Button3 = nullptr;   // "&Recalculate"
  QPlainTextEdit* Memo2 = nullptr;  // the report

  void Button1Click();
  void Button2Click();
  // Fits and writes the report; a failed fit reaches the program's handler
  // and leaves the previous report.
  void Button3Click();
  void WriteReport();
};

}  // namespace orb
