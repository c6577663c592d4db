// Every page of the catalogue at the smallest size the main window takes
// for it: no control is laid out below the size at which it works, and the
// catalogue tree beside it stays readable.
#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStyle>
#include <QTextEdit>

#include "PageTestSupport.h"
#include "demo/Application.h"
#include "demo/FitDemoData.h"
#include "demo/Main.h"
#include "demo/PageRegistry.h"
#include "demo/QCDemoData.h"
#include "demo/StatDemoData.h"
#include "support/TempSettings.h"

namespace orb {
namespace {

constexpr int kWrappedTextChars = 20;

// The size at which a control works: a button shows its caption (and its
// box), an edit a line of text, anything else its minimum size hint.
QSize WorkingSize(const QWidget& w) {
  const QFontMetrics fm = w.fontMetrics();
  if (const auto* b = qobject_cast<const QAbstractButton*>(&w)) {
    // An arrow or icon button draws no caption.
    const QString caption = QString(b->text()).remove('&').trimmed();
    if (caption.isEmpty()) return {};
    int width = fm.horizontalAdvance(caption);
    if (qobject_cast<const QCheckBox*>(b) || qobject_cast<const QRadioButton*>(b))
      width += w.style()->pixelMetric(QStyle::PM_IndicatorWidth);
    return {width, fm.height()};
  }
  if (qobject_cast<const QLineEdit*>(&w) != nullptr)
    return {fm.averageCharWidth(), fm.height() + 2};
  // A wrapped text holds a few words on a line, and a line or two.
  const auto* text = qobject_cast<const QTextEdit*>(&w);
  const auto* plain = qobject_cast<const QPlainTextEdit*>(&w);
  if ((text != nullptr && text->lineWrapMode() != QTextEdit::NoWrap) ||
      (plain != nullptr && plain->lineWrapMode() != QPlainTextEdit::NoWrap))
    return {kWrappedTextChars * fm.averageCharWidth(), 2 * fm.height()};
  return w.minimumSizeHint();
}

// Controls that their parent sizes itself: the parts of scroll areas, spin
// boxes and combo boxes.
bool PartOfAControl(const QWidget* w, const QWidget* top) {
  if (w->objectName().startsWith("qt_")) return true;
  for (const QWidget* p = w->parentWidget(); p != nullptr && p != top; p = p->parentWidget())
    if (qobject_cast<const QAbstractScrollArea*>(p) || qobject_cast<const QAbstractSpinBox*>(p) ||
        qobject_cast<const QComboBox*>(p))
      return true;
  return false;
}

// The visible controls of Page that are smaller than the size at which they
// work, as "name (class): size < working size".
QStringList Squeezed(const QWidget& Page) {
  QStringList found;
  for (const QWidget* w : Page.findChildren<QWidget*>()) {
    if (!w->isVisible() || w->isWindow() || PartOfAControl(w, &Page)) continue;
    const QSize need = WorkingSize(*w);
    const QSizePolicy policy = w->sizePolicy();
    const bool shortW =
        policy.horizontalPolicy() != QSizePolicy::Ignored && w->width() < need.width();
    const bool shortH =
        policy.verticalPolicy() != QSizePolicy::Ignored && w->height() < need.height();
    if (shortW || shortH)
      found << QString("%1 (%2): %3x%4 < %5x%6")
                   .arg(w->objectName(), w->metaObject()->className())
                   .arg(w->width())
                   .arg(w->height())
                   .arg(need.width())
                   .arg(need.height());
  }
  return found;
}

TEST(PageFitTest, EveryPageFitsTheWindowAtItsMinimumSize) {
  testing::TCurrentFolder folder;  // the pages' data files, as the program has them
  std::string error;
  ASSERT_TRUE(WriteQCDataFiles(folder.Path().toStdString(), error)) << error;
  ASSERT_TRUE(WriteFitDataFiles(folder.Path().toStdString(), error)) << error;
  ASSERT_TRUE(WriteStatDataFiles(folder.Path().toStdString(), error)) << error;
  testing::TTempSettings settings;
  TPageRegistry pages;
  RegisterDemoPages(pages);
  {
    TfrmMain w(pages);
    w.show();
    QApplication::processEvents();
    for (int i = 0; i < w.NodeCount(); ++i) {
      const TExampleInfo* info = w.ExampleInfo(i);
      if (!info) continue;
      w.SelectIndex(i);
      // A chart learns the room its labels need when it first draws.
      for (int k = 0; k < 4; ++k) QApplication::processEvents();
      w.resize(1, 1);  // the window's minimum for this page
      for (int k = 0; k < 4; ++k) QApplication::processEvents();
      ASSERT_NE(w.CurrentExample(), nullptr);
      if (const QByteArray dir = qgetenv("ORB_CHART_SNAPSHOTS"); !dir.isEmpty())
        w.grab().save(QString("%1/min-%2-%3.png")
                          .arg(QString::fromUtf8(dir))
                          .arg(i)
                          .arg(QString::fromStdString(info->FormClass)));
      // The tree keeps its captions readable beside the page.
      EXPECT_GE(w.TreeView1->width(),
                kTreeReadableChars * w.TreeView1->fontMetrics().averageCharWidth())
          << info->FormClass;
      const QStringList squeezed = Squeezed(*w.CurrentExample());
      EXPECT_TRUE(squeezed.isEmpty())
          << info->FormClass << " at " << w.width() << "x" << w.height() << ":\n"
          << squeezed.join('\n').toStdString();
    }
  }
}

}  // namespace
}  // namespace orb
