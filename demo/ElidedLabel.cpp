/*
 * Paints a label's text cut to the label's width with a trailing ellipsis; ShownText does the
 * cutting, and paintEvent draws its result with the style's usual alignment and colours.
 */
#include "demo/ElidedLabel.h"

#include <QPainter>
#include <QStyle>

namespace orb {

TElidedLabel::TElidedLabel(QWidget* parent) : QLabel(parent) {
  setTextFormat(Qt::PlainText);
  // The Ignored horizontal policy lets layouts shrink the label below its text width, so that
  // elision takes over.
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

QString TElidedLabel::ShownText() const {
  return fontMetrics().elidedText(text(), Qt::ElideRight, contentsRect().width());
}

QSize TElidedLabel::minimumSizeHint() const {
  // The narrowest the label gets is one ellipsis wide.
  return {fontMetrics().horizontalAdvance(QStringLiteral("...")),
          QLabel::minimumSizeHint().height()};
}

void TElidedLabel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  style()->drawItemText(&painter, contentsRect(),
                        QStyle::visualAlignment(layoutDirection(), alignment()), palette(),
                        isEnabled(), ShownText(), foregroundRole());
}

}  // namespace orb
