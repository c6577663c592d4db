/*
 * Lays out the memo above Panel1 and runs a page's FormShow once, on its first show.
 */
#include "demo/Basic_Form.h"

#include <QVBoxLayout>
#include <utility>

#include "demo/Application.h"
#include "demo/FormStyle.h"

namespace orb {

TfrmBasic::TfrmBasic(QWidget* parent) : QWidget(parent) {
  setObjectName("frmBasic");
  resize(497, 439);
  SetPixelFont(this, 14);

  Memo1 = new QPlainTextEdit(this);
  Memo1->setObjectName("Memo1");
  Memo1->setFixedHeight(159);
  Memo1->setFrameShape(QFrame::NoFrame);
  Memo1->setReadOnly(true);
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  SetPixelFont(Memo1, 15);
  SetTextColor(Memo1, clNavy);
  KeepReadableWidth(Memo1, 30);

  Panel1 = new QWidget(this);
  Panel1->setObjectName("Panel1");

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(Memo1);
  layout->addWidget(Panel1, 1);
}

void TfrmBasic::showEvent(QShowEvent* event) {
  // The base handler runs first, so the widget has been shown before FormShow starts.
  QWidget::showEvent(event);
  // exchange returns the old flag, so hiding and showing again never reruns FormShow.
  if (std::exchange(shown_, true)) return;
  try {
    FormShow();
  } catch (...) {
    // showEvent is not inside the application's notify try block for this call, so the handler is
    // called here.
    HandleException();
  }
}

void TfrmBasic::SetExplanation(const QStringList& lines) { Memo1->setPlainText(lines.join('\n')); }

}  // namespace orb
