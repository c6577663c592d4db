// Buttons of the chart editors: one that picks a colour and one that edits a
// pen shared with a series, so the chart shows each change at once.
#pragma once

#include <QDialog>
#include <QPointer>
#include <QPushButton>
#include <functional>

#include "components/chart/ChartBase.h"

class QCheckBox;
class QComboBox;
class QSpinBox;

namespace orb {

class TButtonColor : public QPushButton {
  Q_OBJECT
 public:
  explicit TButtonColor(const QString& caption = QString(), QWidget* parent = nullptr);

  QColor Color() const { return color_; }
  // Shows the colour on the button; does not emit ColorChanged.
  void SetColor(const QColor& c);

 signals:
  // After the user picked a colour.
  void ColorChanged(const QColor& c);

 private:
  void Pick();
  QColor color_;
};

// Edits the pen it is linked to (visibility, colour, width, style); the
// pen stays its owner's, and the button forgets it when it is destroyed.
class TButtonPen : public QPushButton {
  Q_OBJECT
 public:
  explicit TButtonPen(const QString& caption = QString(), QWidget* parent = nullptr);

  void LinkPen(TChartPen* pen);
  TChartPen* LinkedPen() const { return pen_; }

 private:
  void Edit();
  void ShowPen();
  QPointer<TChartPen> pen_;
  QMetaObject::Connection watch_, gone_;
};

// The pen editor that TButtonPen opens: changes apply as they are made, and
// Cancel puts the pen back as it was.
class TPenDialog : public QDialog {
  Q_OBJECT
 public:
  TPenDialog(TChartPen& pen, QWidget* parent = nullptr);

  QCheckBox* CheckVisible() const { return visible_; }
  TButtonColor* ButtonColor() const { return color_; }
  QSpinBox* EditWidth() const { return width_; }
  QComboBox* ComboStyle() const { return style_; }

  // Cancel: the pen gets back the settings it had when the dialog opened.
  void reject() override;

 private:
  TChartPen& pen_;
  TChartPen original_;
  QCheckBox* visible_;
  TButtonColor* color_;
  QSpinBox* width_;
  QComboBox* style_;
};

}  // namespace orb
