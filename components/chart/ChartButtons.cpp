/*
 * Provides the colour button, the pen button and the pen dialog used by the chart editors.
 * TButtonColor keeps a colour and shows it as a swatch icon. It emits ColorChanged only when the
 * user picks a colour. TButtonPen follows a TChartPen through its Changed and destroyed signals
 * and redraws a line preview. Clicking it opens TPenDialog, which writes every control change
 * straight into the pen and restores a snapshot on Cancel.
 */
#include "components/chart/ChartButtons.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPainter>
#include <QPixmap>
#include <QSpinBox>
#include <QVBoxLayout>

#include "components/ModalDialogs.h"

namespace orb {

namespace {

// Pen styles offered by TPenDialog, with their display names. The combo stores each style as int
// item data, so the row order here does not matter to the pen.
const std::pair<Qt::PenStyle, const char*> kStyles[] = {{Qt::SolidLine, "Solid"},
                                                        {Qt::DashLine, "Dash"},
                                                        {Qt::DotLine, "Dot"},
                                                        {Qt::DashDotLine, "Dash Dot"},
                                                        {Qt::DashDotDotLine, "Dash Dot Dot"}};

// A 16×12 icon with a black outline, filled with the colour. An invalid colour gets only the
// outline because no brush is set. The rectangle is 15×11 because a 1-pixel pen outline covers one
// extra pixel, so the frame fits inside the pixmap.
QIcon Swatch(const QColor& c) {
  QPixmap pm(16, 12);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setPen(Qt::black);
  p.setBrush(c.isValid() ? QBrush(c) : QBrush(Qt::NoBrush));
  p.drawRect(0, 0, 15, 11);
  return QIcon(pm);
}

}  // namespace

// Starting at black means the button always shows a swatch, even before SetColor is called.
TButtonColor::TButtonColor(const QString& caption, QWidget* parent) : QPushButton(caption, parent) {
  connect(this, &QPushButton::clicked, this, &TButtonColor::Pick);
  SetColor(Qt::black);
}

void TButtonColor::SetColor(const QColor& c) {
  color_ = c;
  setIcon(Swatch(c));
}

void TButtonColor::Pick() {
  // The button's caption is the dialog title, or "Color" when the caption is empty; QColorDialog
  // returns an invalid colour when cancelled.
  const QColor c = QColorDialog::getColor(color_, this, text().isEmpty() ? tr("Color") : text());
  if (!c.isValid()) return;
  // The colour is stored before emitting, so a listener that reads Color() sees the new value.
  SetColor(c);
  emit ColorChanged(c);
}

TButtonPen::TButtonPen(const QString& caption, QWidget* parent) : QPushButton(caption, parent) {
  connect(this, &QPushButton::clicked, this, &TButtonPen::Edit);
  ShowPen();
}

// Old connections are dropped first so a previously linked pen can no longer repaint this button.
void TButtonPen::LinkPen(TChartPen* pen) {
  disconnect(watch_);
  disconnect(gone_);
  pen_ = pen;
  if (pen) {
    watch_ = connect(pen, &TChartPersistent::Changed, this, &TButtonPen::ShowPen);
    // When the pen is destroyed, ShowPen runs again so the button can disable itself and clear its
    // icon.
    gone_ = connect(pen, &QObject::destroyed, this, &TButtonPen::ShowPen);
  }
  ShowPen();
}

void TButtonPen::ShowPen() {
  setEnabled(!pen_.isNull());
  if (!pen_) {
    setIcon(QIcon());
    return;
  }
  // The preview draws a line across a 24×12 pixmap, at row 6 from x 1 to 22, with the pen's own
  // QPen, so colour, width and style all show.
  QPixmap pm(24, 12);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setPen(pen_->ToQPen());
  p.drawLine(1, 6, 22, 6);
  setIcon(QIcon(pm));
}

void TButtonPen::Edit() {
  if (!pen_) return;
  // The dialog edits the linked pen in place. The button's icon updates through the Changed
  // connection set up in LinkPen.
  TPenDialog dialog(*pen_, this);
  ModalDialogs().ExecModal(dialog);
}

TPenDialog::TPenDialog(TChartPen& pen, QWidget* parent) : QDialog(parent), pen_(pen) {
  setWindowTitle(tr("Pen"));
  // The snapshot is taken before any control is connected, so reject() can restore exactly the
  // state the pen had when the dialog opened.
  original_.Assign(pen);
  visible_ = new QCheckBox(tr("Visible"), this);
  visible_->setChecked(pen.Visible());
  color_ = new TButtonColor(tr("Color..."), this);
  color_->SetColor(pen.Color());
  width_ = new QSpinBox(this);
  // setValue clamps a pen width outside 0–20 into that range.
  width_->setRange(0, 20);
  width_->setValue(pen.Width());
  style_ = new QComboBox(this);
  for (const auto& [style, name] : kStyles) style_->addItem(tr(name), static_cast<int>(style));
  // A style not listed in kStyles makes findData return -1, so the combo falls back to row 0
  // (Solid).
  style_->setCurrentIndex(std::max(0, style_->findData(static_cast<int>(pen.Style()))));
  // The controls get their initial values before these connections, so loading them does not write
  // back into the pen.
  connect(visible_, &QCheckBox::toggled, this, [this](bool b) { pen_.SetVisible(b); });
  connect(color_, &TButtonColor::ColorChanged, this, [this](const QColor& c) { pen_.SetColor(c); });
  connect(width_, qOverload<int>(&QSpinBox::valueChanged), this,
          [this](int w) { pen_.SetWidth(w); });
  connect(style_, qOverload<int>(&QComboBox::currentIndexChanged), this,
          [this](int) { pen_.SetStyle(static_cast<Qt::PenStyle>(style_->currentData().toInt())); });
  auto* form = new QFormLayout;
  form->addRow(visible_);
  form->addRow(tr("Color:"), color_);
  form->addRow(tr("Width:"), width_);
  form->addRow(tr("Style:"), style_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(buttons);
}

void TPenDialog::reject() {
  // The pen is restored before the dialog closes. Escape and the Cancel button both reach this
  // override, while accept keeps the live edits.
  pen_.Assign(original_);
  QDialog::reject();
}

}  // namespace orb
