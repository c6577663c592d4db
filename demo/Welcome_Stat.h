// The welcome page: what the product is and what it comes with.
#pragma once

#include <QStringList>
#include <QTextEdit>
#include <QWidget>

namespace orb {

// The page's lines in order.
QStringList WelcomeLines();

class TfrmWelcome : public QWidget {
  Q_OBJECT

 public:
  explicit TfrmWelcome(QWidget* parent = nullptr);

  QTextEdit* RichEdit1 = nullptr;
};

}  // namespace orb
