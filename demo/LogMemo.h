// The report window of the non-linear regression page: a stay-on-top window
// whose text grows with every fit until "Clear" is pressed.
#pragma once

#include <QPlainTextEdit>
#include <QPushButton>
#include <QWidget>
#include <string>
#include <vector>

namespace orb {

class TfrmLogForm : public QWidget {
  Q_OBJECT

 public:
  // A window of its own, owned (and freed) by Owner.
  explicit TfrmLogForm(QWidget* Owner);

  QWidget* Panel1 = nullptr;
  QPushButton* Button1 = nullptr;
  QPlainTextEdit* Memo1 = nullptr;

  // Appends the lines at the end of the text.
  void AddLines(const std::vector<std::string>& Lines);

 public slots:
  // "Clear": empties the text.
  void Button1Click();
};

}  // namespace orb
