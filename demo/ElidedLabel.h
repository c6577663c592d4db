// A one-line label that shows as much of its text as its width allows and
// ends a cut text with an ellipsis, so that a status panel never ends
// mid-word.
#pragma once

#include <QLabel>

namespace orb {

class TElidedLabel : public QLabel {
  Q_OBJECT

 public:
  explicit TElidedLabel(QWidget* parent = nullptr);

  // The text as it is drawn at the present width.
  QString ShownText() const;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace orb
