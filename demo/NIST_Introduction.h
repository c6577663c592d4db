// The introduction to the NIST Statistical Reference Datasets pages.
#pragma once

#include <QPlainTextEdit>
#include <QStringList>
#include <QWidget>

namespace orb {

QStringList NISTIntroLines();

class TfrmNISTIntro : public QWidget {
  Q_OBJECT

 public:
  explicit TfrmNISTIntro(QWidget* parent = nullptr);

  QPlainTextEdit* Memo1 = nullptr;
};

}  // namespace orb
