// The quick-start page: a multiple linear regression in five steps.
#pragma once

#include <QPlainTextEdit>
#include <QStringList>
#include <QWidget>

namespace orb {

QStringList QuickStartLines();

class TfrmQuickStart : public QWidget {
  Q_OBJECT

 public:
  explicit TfrmQuickStart(QWidget* parent = nullptr);

  QPlainTextEdit* Memo1 = nullptr;
};

}  // namespace orb
