/*
 * The welcome page. WelcomeLines gives the text, and the constructor shows it in a read-only,
 * styled edit that fills the page. The lines are joined with newlines and inserted in one bold
 * yellow format.
 */
#include "demo/Welcome_Stat.h"

#include <QTextCharFormat>
#include <QTextCursor>

#include "demo/FormStyle.h"
#include "demo/Product.h"

namespace orb {

namespace {

// The classic desktop background of the host platform.
constexpr TColor kDesktopColor = 0xA56E3A;

}  // namespace

QStringList WelcomeLines() {
  // The product title is taken once and opens the paragraph that follows the heading and an empty
  // line.
  const QString product = QString::fromStdString(ProductTitle());
  return {
      QString::fromStdString(WelcomeHeading()),
      "",
      product +
          " is an add-on library for Orbanum with many statistical and mathematical routines. "
          "It comes with:",
      "- 16 different distributions random generators",
      "- Hypothesis testing",
      "- Analysis of variance",
      "- Principal component analysis",
      "- Linear and multiple linear regression",
      "- Non-linear regression",
      "- Statistical charts",
      "- Easy-to-use set of components",
      "- and more...",
      "",
      "Statistics package demonstrates how easy, fast and performance efficient it is to build "
      "advanced numerical algorithms with Orbanum. Many of its statistical routines have not "
      "been available to developers of desktop applications before.",
      "",
      "Navigate through the demo application, to learn more about Statistics and experience it's "
      "unmatched  performance and ease of use.",
  };
}

TfrmWelcome::TfrmWelcome(QWidget* parent) : QWidget(parent) {
  setObjectName("frmWelcome");
  RichEdit1 = new QTextEdit(this);
  RichEdit1->setObjectName("RichEdit1");
  RichEdit1->setReadOnly(true);
  RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  SetBackgroundColor(RichEdit1, kDesktopColor);
  SetTextColor(RichEdit1, clWhite);
  SetPixelFont(RichEdit1, 17, true);
  FillWithChild(this, RichEdit1);

  // Default text size 10 points; the text typed at the caret is yellow and
  // five pixels higher than that, and every line below inherits it.
  RichEdit1->clear();
  QFont base = RichEdit1->font();
  base.setPointSize(10);
  RichEdit1->document()->setDefaultFont(base);
  // The pixel height depends on the screen. With, say, 13 pixels for 10 points, the typed text
  // comes out 18 pixels high.
  const int baseHeight = QFontInfo(base).pixelSize();
  QTextCharFormat format;
  format.setForeground(ColorFromBGR(clYellow));
  format.setFontWeight(QFont::Bold);
  QFont typed = base;
  typed.setPixelSize(baseHeight + 5);
  // With FontPropertiesSpecifiedOnly, only the properties set explicitly on typed enter the
  // format.
  format.setFont(typed, QTextCharFormat::FontPropertiesSpecifiedOnly);
  QTextCursor cursor(RichEdit1->document());
  cursor.setCharFormat(format);
  cursor.insertText(WelcomeLines().join('\n'), format);
  // Puts the caret, and so the view, back at the top after the insert left it at the end.
  RichEdit1->moveCursor(QTextCursor::Start);
}

}  // namespace orb
