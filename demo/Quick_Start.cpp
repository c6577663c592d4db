/*
 * Shows a fixed text of regression instructions in a read-only plain-text view that fills its
 * page. QuickStartLines supplies the text as separate entries. The constructor sets up and places
 * the view, then joins the entries into its text once, so the page keeps no state besides the
 * view.
 */
#include "demo/Quick_Start.h"

#include "demo/FormStyle.h"

namespace orb {

QStringList QuickStartLines() {
  // Each entry becomes one shown line. A sentence split over two entries therefore shows on two
  // lines. QString(46, '-') is a rule of 46 dashes under the title.
  return {
      "Doing multiple linear regression",
      QString(46, '-'),
      "With Statistics it's not difficult to do complex tasks. Doing multiple ",
      "linear regression is a ",
      "peace of cake:",
      "",
      "1) Add OrbanumEdit, Orbanum to Uses section.",
      "",
      "2) Drop TQrmMulLinReg component and TButton on the form.",
      "",
      "3) Bring up the TQrmMulLinReg design time editor by double clicking ",
      "on QrmMulLinReg1.",
      "",
      "4) Define Y, A and (optionally) Weights. You can do this at design time ",
      "or at runtime (load ",
      "values from file, stream...). Close TQrmMulLinReg editor.",
      "",
      "5) Double click on Button1 and add the following code:",
      "  QrmMulLinReg1->Recalc();",
      "  ViewValues(QrmMulLinReg1->RegressResult()->B(), \"Regression ",
      "             coefficients\", true, false);",
      "",
      "",
      "Other thing to try:",
      "+ Access RegressResult properties (YCalc, Residuals). Draw these ",
      "values by using ",
      "DrawValues method (in this case add OrbanumTee to Uses section).",
      "+ Copy Y and A data from a spreadsheet table, paste them into the editor and repeat the "
      "procedure.",
      "+ Load Y,A data from ASCII file (demonstrated in demo). Repeat ",
      "procedure.",
  };
}

TfrmQuickStart::TfrmQuickStart(QWidget* parent) : QWidget(parent) {
  setObjectName("frmQuickStart");
  Memo1 = new QPlainTextEdit(this);
  Memo1->setObjectName("Memo1");
  Memo1->setReadOnly(true);
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  SetPixelFont(Memo1, 17);
  KeepReadableWidth(Memo1, 30);
  FillWithChild(this, Memo1);
  // Joining with '\n' puts a break after every entry but the last, so an empty entry shows as a
  // blank line.
  Memo1->setPlainText(QuickStartLines().join('\n'));
}

}  // namespace orb
