/*
 * Builds the report window: a Clear button in a 57-pixel strip above a read-only text area that
 * does not wrap lines. AddLines appends each given line at the end, and Button1Click, wired to the
 * button, empties the text.
 */
#include "demo/LogMemo.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "demo/FormStyle.h"

namespace orb {

// Qt::Window makes this a top-level window even though Owner is its parent; WindowStaysOnTopHint
// keeps it above other windows.
TfrmLogForm::TfrmLogForm(QWidget* Owner) : QWidget(Owner, Qt::Window | Qt::WindowStaysOnTopHint) {
  setObjectName("frmLogForm");
  setWindowTitle("Calculated coefficients");
  SetPixelFont(this, 13);
  resize(412, 352);

  Panel1 = new QWidget(this);
  Panel1->setObjectName("Panel1");
  Panel1->setFixedHeight(57);
  Button1 = new QPushButton("Clear", Panel1);
  Button1->setObjectName("Button1");
  auto* top = new QHBoxLayout(Panel1);
  top->setContentsMargins(10, 10, 10, 10);
  top->addWidget(Button1, 0, Qt::AlignLeft | Qt::AlignVCenter);
  connect(Button1, &QPushButton::clicked, this, &TfrmLogForm::Button1Click);

  Memo1 = new QPlainTextEdit(this);
  Memo1->setObjectName("Memo1");
  Memo1->setReadOnly(true);
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Without wrapping, each appended line stays on one row, so tab-separated report columns keep
  // their alignment.
  Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(Panel1);
  layout->addWidget(Memo1, 1);
}

void TfrmLogForm::AddLines(const std::vector<std::string>& Lines) {
  for (const std::string& line : Lines) Memo1->appendPlainText(QString::fromStdString(line));
}

void TfrmLogForm::Button1Click() { Memo1->clear(); }

}  // namespace orb
