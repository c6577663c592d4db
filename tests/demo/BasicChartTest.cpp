/*
 * Tests the chart demo page TfrmBasicChart. At a fixed size it checks where the memo, Panel2 and
 * Chart1 sit, the chart's title, colour and gradient settings, and that both gradient ends keep
 * the title readable. It also checks that a derived page's controls land in Panel2 below the
 * button, and that Edit Chart opens a modal editor on Chart1.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTimer>

#include "components/chart/ChartEditor.h"
#include "demo/Basic_Chart.h"
#include "demo/ChartStyle.h"

namespace orb {
namespace {

TEST(BasicChartTest, LayoutAndChartSettings) {
  TfrmBasicChart page;
  page.resize(631, 504);
  page.show();
  // Processing events lets the layout run before any geometry is read.
  QApplication::processEvents();
  EXPECT_EQ(page.Memo1->height(), 119);
  // At 631x504 with a 119-pixel memo, Panel2 is 233 wide and 504-119 = 385 high. Chart1 takes the
  // remaining width, 631-233 = 398.
  EXPECT_EQ(page.Panel2->geometry(), QRect(0, 0, 233, 504 - 119));
  EXPECT_EQ(page.Chart1->geometry(), QRect(233, 0, 631 - 233, 504 - 119));
  EXPECT_EQ(page.Button1->text(), "Edit Chart");
  EXPECT_EQ(page.Button1->geometry(), QRect(10, 20, 92, 30));
  TChart& c = *page.Chart1;
  EXPECT_EQ(c.Title().Text(), QStringList{"TChart"});
  EXPECT_TRUE(c.Title().Font().Bold());
  EXPECT_EQ(c.Color(), QColor(Qt::white));
  EXPECT_TRUE(c.Gradient().Visible());
  EXPECT_EQ(c.Gradient().EndColor(), QColor(0x80, 0x80, 0xFF));  // stored 0xFF8080
  // The title reads on the whole pale gradient (text contrast 4.5 or more).
  EXPECT_GE(ContrastRatio(c.Title().Font().Color(), c.Gradient().StartColor()), 4.5);
  EXPECT_GE(ContrastRatio(c.Title().Font().Color(), c.Gradient().EndColor()), 4.5);
  // A look at the page, when ORB_CHART_SNAPSHOTS names a folder.
  if (const QByteArray dir = qgetenv("ORB_CHART_SNAPSHOTS"); !dir.isEmpty())
    page.grab().save(QString::fromUtf8(dir) + "/basic_chart.png");
}

TEST(BasicChartTest, ControlsOfADerivedPageGoBelowTheButton) {
  struct Page : TfrmBasicChart {
    Page() {
      label = new QLabel("Model : ");
      AddToPanel2(label);
    }
    QLabel* label;
  } page;
  page.resize(631, 504);
  page.show();
  QApplication::processEvents();
  EXPECT_EQ(page.label->parentWidget(), page.Panel2);
  EXPECT_GT(page.label->y(), page.Button1->geometry().bottom());
}

TEST(BasicChartTest, EditChartOpensTheEditorOnChart1) {
  TfrmBasicChart page;
  page.show();
  TChart* edited = nullptr;
  bool modal = false;
  // The zero-delay timer runs the next time an event loop turns, which is inside the editor's loop
  // if click() blocks on it. That lets the test read the editor's chart and close it. With no
  // modal widget active the lambda does nothing, and the expectations below fail.
  QTimer::singleShot(0, [&] {
    auto* editor = qobject_cast<TChartEditor*>(QApplication::activeModalWidget());
    if (!editor) return;
    modal = editor->isModal();
    edited = editor->Chart();
    editor->close();
  });
  page.Button1->click();
  EXPECT_TRUE(modal);
  EXPECT_EQ(edited, page.Chart1);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);  // freed when it closed
}

}  // namespace
}  // namespace orb
