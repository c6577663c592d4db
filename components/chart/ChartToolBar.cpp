/*
 * Builds a row of tool buttons that drive one chart. Two checkable buttons in one button group
 * choose the chart's mouse mode; the others undo zoom, open the chart editor, print, copy and
 * save. The chart sits in the QPointer chart_, set through SetChart, which checks the mode button
 * matching the chart and enables or disables every button by whether a chart is set. Pressing any
 * button shows its hint in the label at the end of the row.
 */
#include "components/chart/ChartToolBar.h"

#include <QButtonGroup>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

#include "components/ModalDialogs.h"
#include "components/chart/Chart.h"
#include "components/chart/ChartEditor.h"

namespace orb {

TChart* TChartToolBar::Chart() const { return chart_; }

TChartToolBar::TChartToolBar(QWidget* parent, TChart* chart) : QWidget(parent) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->setSpacing(2);
  // Add appends to the layout, so the order of these calls is the order on screen; the label added
  // after them takes the spare width through its stretch of 1.
  normal_ = Add(tr("Zoom"), tr("Drag a rectangle to zoom, up and left to undo"), "ButtonNormal");
  move_ = Add(tr("Move"), tr("Drag to scroll the chart"), "ButtonMove");
  undo_ = Add(tr("Undo zoom"), tr("Back to the whole chart"), "ButtonUndoZoom");
  edit_ = Add(tr("Edit..."), tr("Edit the chart"), "ButtonEdit");
  print_ = Add(tr("Print..."), tr("Print the chart"), "ButtonPrint");
  copy_ = Add(tr("Copy"), tr("Copy the chart to the clipboard"), "ButtonCopy");
  save_ = Add(tr("Save..."), tr("Save the chart as PNG or PDF"), "ButtonSave");
  normal_->setCheckable(true);
  move_->setCheckable(true);
  // A QButtonGroup is exclusive by default, so checking one mode button unchecks the other; only
  // the handler of the button turned on acts, so each switch sets the mouse mode once.
  auto* mode = new QButtonGroup(this);
  mode->addButton(normal_);
  mode->addButton(move_);
  normal_->setChecked(true);
  label_ = new QLabel(this);
  layout->addWidget(label_, 1);

  connect(normal_, &QToolButton::toggled, this, [this](bool on) {
    if (on && chart_) chart_->SetMouseMode(cmZoom);
  });
  connect(move_, &QToolButton::toggled, this, [this](bool on) {
    if (on && chart_) chart_->SetMouseMode(cmMove);
  });
  connect(undo_, &QToolButton::clicked, this, [this] {
    if (chart_) chart_->UndoZoom();
  });
  connect(edit_, &QToolButton::clicked, this, [this] { EditChart(window(), chart_); });
  connect(print_, &QToolButton::clicked, this, [this] {
    if (chart_) chart_->Print(window());
  });
  connect(copy_, &QToolButton::clicked, this, [this] {
    if (chart_) chart_->CopyToClipboard();
  });
  connect(save_, &QToolButton::clicked, this, &TChartToolBar::Save);
  // Called last, once every button and handler exists, because SetChart checks a mode button and
  // enables or disables all seven.
  SetChart(chart);
}

QToolButton* TChartToolBar::Add(const QString& caption, const QString& hint, const char* name) {
  auto* b = new QToolButton(this);
  b->setObjectName(name);
  b->setText(caption);
  b->setToolTip(hint);
  b->setAutoRaise(true);
  // layout() is the QHBoxLayout made in the constructor, so Add may only run after it.
  layout()->addWidget(b);
  connect(b, &QToolButton::pressed, this, [this, hint] { label_->setText(hint); });
  return b;
}

void TChartToolBar::SetChart(TChart* chart) {
  chart_ = chart;
  // Checking the matching button fires its toggled handler, which sets the same mode back on the
  // chart; a null chart leaves the mode buttons as they were.
  if (chart_) (chart_->MouseMode() == cmMove ? move_ : normal_)->setChecked(true);
  UpdateButtons();
}

void TChartToolBar::UpdateButtons() {
  // Button states follow chart_ only when this runs, which here is only from SetChart.
  for (QToolButton* b : {normal_, move_, undo_, edit_, print_, copy_, save_})
    b->setEnabled(!chart_.isNull());
}

void TChartToolBar::Save() {
  if (!chart_) return;
  TFileDialogRequest request;
  request.Title = tr("Save chart");
  request.Filters = {tr("PNG images (*.png)"), tr("PDF files (*.pdf)")};
  // The extension is added below; the question comes for the final name.
  request.ConfirmOverwrite = false;
  if (!ModalDialogs().SaveFileName(window(), request)) return;
  QString file = request.FileName;
  // PDF when the second filter was chosen or the name already ends in .pdf, PNG otherwise: "plot"
  // with filter 2 becomes "plot.pdf", "plot.PDF" with filter 1 stays as it is and is written as
  // PDF.
  const bool pdf = request.FilterIndex == 2 || file.endsWith(".pdf", Qt::CaseInsensitive);
  if (!file.endsWith(pdf ? ".pdf" : ".png", Qt::CaseInsensitive)) file += pdf ? ".pdf" : ".png";
  if (!ConfirmReplace(window(), file)) return;
  QString error;
  const bool ok =
      pdf ? chart_->SaveToPdf(file, 0, 0, &error) : chart_->SaveToPng(file, 0, 0, &error);
  // The text the save call put in error follows the file name on a second line.
  if (!ok) ModalDialogs().ShowError(window(), tr("Could not write %1").arg(file) + "\n" + error);
}

}  // namespace orb
