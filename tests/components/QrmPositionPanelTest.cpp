/*
 * Tests the position panel, a horizontal slider drawn inside a bevelled panel: its defaults, the
 * clamping its setters do, dragging and jumping with the mouse, and its painting. The fixture
 * sizes the panel 200 by 15, so with the default range 0 to 100 each value unit is 2 pixels. It
 * counts OnChangePosition and OnSetPosition emissions and checks that each comes from the panel.
 * The mouse helpers send synthetic events at height 7 straight to the panel, with the left button
 * held unless told otherwise.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>

#include "components/QrmComCtrls.h"

namespace orb {
namespace {

class PositionPanel : public ::testing::Test {
 protected:
  PositionPanel() {
    panel_.resize(200, 15);
    QObject::connect(&panel_, &TQrmPositionPanel::OnChangePosition, [this](QObject* s) {
      EXPECT_EQ(s, &panel_);
      ++changes_;
    });
    QObject::connect(&panel_, &TQrmPositionPanel::OnSetPosition, [this](QObject* s) {
      EXPECT_EQ(s, &panel_);
      ++sets_;
    });
  }
  void Mouse(QEvent::Type T, double X, Qt::MouseButtons Held = Qt::LeftButton) {
    const QPointF at(X, 7);
    QMouseEvent e(T, at, panel_.mapToGlobal(at),
                  T == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, Held, Qt::NoModifier);
    QApplication::sendEvent(&panel_, &e);
  }
  void Press(double X) { Mouse(QEvent::MouseButtonPress, X); }
  void Move(double X) { Mouse(QEvent::MouseMove, X); }
  void Release(double X) { Mouse(QEvent::MouseButtonRelease, X, Qt::NoButton); }

  TQrmPositionPanel panel_;
  int changes_ = 0;
  int sets_ = 0;
};

TEST_F(PositionPanel, FreshPanelAndTheSpecifiedSetterCases) {
  TQrmPositionPanel fresh;
  EXPECT_EQ(fresh.height(), 15);
  EXPECT_EQ(fresh.SliderMin(), 0);
  EXPECT_EQ(fresh.SliderMax(), 100);
  EXPECT_EQ(fresh.SliderRange(), 100);
  EXPECT_EQ(fresh.SliderPosition(), 0);
  EXPECT_EQ(fresh.SliderSpan(), 100);
  EXPECT_EQ(fresh.SliderColor(), clNavy);
  EXPECT_EQ(fresh.SliderBevelOuter(), bvRaised);
  EXPECT_EQ(fresh.SliderBevelInner(), bvNone);
  EXPECT_EQ(fresh.BevelOuter(), bvLowered);
  EXPECT_TRUE(fresh.Caption().isEmpty());

  panel_.SetSliderPosition(90);
  // The span shrinks to fit: position 90 plus the span may not pass the max of 100, so a span of
  // 100 becomes 10.
  EXPECT_EQ(panel_.SliderSpan(), 10);
  EXPECT_EQ(changes_, 1);
  // The change event fires even though the position stays at 90.
  panel_.SetSliderPosition(90);  // fired also when nothing changes
  EXPECT_EQ(changes_, 2);
  // A max below the min of 0 becomes 0, which pulls position and span down to 0; this fires the
  // third change, and the span setter after it fires none.
  panel_.SetSliderMax(-5);
  EXPECT_EQ(panel_.SliderMax(), 0);
  EXPECT_EQ(panel_.SliderPosition(), 0);
  EXPECT_EQ(panel_.SliderSpan(), 0);
  panel_.SetSliderSpan(3);  // no position event
  EXPECT_EQ(changes_, 3);
}

TEST_F(PositionPanel, APressOnTheSliderDragsItByTheMousesTravel) {
  panel_.SetSliderPosition(20);
  panel_.SetSliderSpan(10);  // pixels 40 to 60 of 200
  changes_ = 0;
  // Pixel 50 is value 25, inside the slider's 20 to 30, so the press starts a drag without moving
  // the slider.
  Press(50);  // value 25, on the slider
  EXPECT_EQ(panel_.SliderPosition(), 20);
  // The slider moves by the mouse's travel: 30 pixels is 15 units, so 20 + 15 = 35; at pixel 30
  // the travel is -20 pixels, so 20 - 10 = 10.
  Move(80);  // 15 further
  EXPECT_EQ(panel_.SliderPosition(), 35);
  Move(30);
  EXPECT_EQ(panel_.SliderPosition(), 10);
  Release(30);
  // The release emits one OnSetPosition; each of the two moves emitted one OnChangePosition.
  EXPECT_EQ(sets_, 1);
  EXPECT_EQ(changes_, 2);
  Move(100);  // no button: no drag
  EXPECT_EQ(panel_.SliderPosition(), 10);
}

TEST_F(PositionPanel, APressBesideTheSliderJumpsAndDoesNotDrag) {
  panel_.SetSliderPosition(20);
  panel_.SetSliderSpan(10);
  // Pixel 150 is value 75, outside the slider, so the position jumps there and the moves that
  // follow do not drag.
  Press(150);  // value 75
  EXPECT_EQ(panel_.SliderPosition(), 75);
  Move(160);
  EXPECT_EQ(panel_.SliderPosition(), 75);
  Release(160);
  EXPECT_EQ(sets_, 1);
}

TEST_F(PositionPanel, DragsWorkBelowZeroToo) {
  panel_.SetSliderMin(-100);
  panel_.SetSliderPosition(-50);
  panel_.SetSliderSpan(20);  // values -50 to -30: pixels 50 to 70
  Press(55);                 // value -45
  Move(65);
  // The range of 200 over 200 pixels gives one unit per pixel, so 10 pixels of travel move -50 to
  // -40.
  EXPECT_DOUBLE_EQ(panel_.SliderPosition(), -40);
  Release(65);
}

TEST_F(PositionPanel, NoRangeOrNoWidthMapsNoMouse) {
  // With min equal to max the range is 0, so no pixel maps to a value; the release still emits
  // OnSetPosition once.
  panel_.SetSliderMin(100);  // Min = Max = 100
  const double before = panel_.SliderPosition();
  Press(50);
  Move(60);
  Release(60);
  EXPECT_EQ(panel_.SliderPosition(), before);
  EXPECT_EQ(sets_, 1);
  EXPECT_FALSE(panel_.grab().isNull());

  TQrmPositionPanel thin;
  // A panel of zero width maps no press to a value either.
  thin.resize(0, 15);
  thin.SetSliderPosition(10);
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(0, 5), QPointF(0, 5), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&thin, &press);
  EXPECT_EQ(thin.SliderPosition(), 10);
}

TEST_F(PositionPanel, CancelMouseIgnoresTheMouse) {
  // With CancelMouse set, neither press nor release moves the slider or emits OnSetPosition.
  panel_.SetCancelMouse(true);
  Press(150);
  Release(150);
  EXPECT_EQ(panel_.SliderPosition(), 0);
  EXPECT_EQ(sets_, 0);
}

TEST_F(PositionPanel, PaintsTheSliderInItsColourOverThePanel) {
  panel_.SetSliderPosition(50);
  panel_.SetSliderSpan(25);  // pixels 100 to 150
  panel_.SetSliderColor(clRed);
  const QImage image = panel_.grab().toImage();
  // Pixel 125 lies inside the slider, which spans pixels 100 to 150; pixels 60 and 170 lie on the
  // panel on either side.
  EXPECT_EQ(image.pixel(125, 7), QColor(255, 0, 0).rgb());
  EXPECT_EQ(image.pixel(60, 7), panel_.palette().color(QPalette::Window).rgb());
  EXPECT_EQ(image.pixel(170, 7), panel_.palette().color(QPalette::Window).rgb());
  // The lowered outer bevel: shadow at the top left, light at the bottom right.
  EXPECT_EQ(image.pixel(20, 0), panel_.palette().color(QPalette::Dark).rgb());
  EXPECT_EQ(image.pixel(20, 14), panel_.palette().color(QPalette::Light).rgb());
  // The raised bevel of the slider the other way round.
  EXPECT_EQ(image.pixel(125, 0), panel_.palette().color(QPalette::Light).rgb());
  EXPECT_EQ(image.pixel(125, 14), panel_.palette().color(QPalette::Dark).rgb());
}

}  // namespace
}  // namespace orb
