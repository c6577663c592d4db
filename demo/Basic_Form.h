// The common base of the example pages: an explanation text on top and a
// panel below it that the derived page fills with its own controls.
#pragma once

#include <QPlainTextEdit>
#include <QWidget>

namespace orb {

class TfrmBasic : public QWidget {
  Q_OBJECT

 public:
  explicit TfrmBasic(QWidget* parent = nullptr);

  // Explanation memo; each derived page fills it in its constructor.
  QPlainTextEdit* Memo1 = nullptr;
  // The derived page's own controls go here; it has no layout yet, so a page
  // installs the one that suits it.
  QWidget* Panel1 = nullptr;

 protected:
  // Replaces the memo's text by these lines.
  void SetExplanation(const QStringList& lines);
  // Runs once, when the page is first shown: where a page computes its first
  // result. What it raises goes to the program's exception handler.
  virtual void FormShow() {}
  void showEvent(QShowEvent* event) override;

 private:
  bool shown_ = false;
};

}  // namespace orb
