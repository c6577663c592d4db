// The series editor.
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

#include "components/chart/ChartButtons.h"
#include "components/chart/ChartEditor.h"
#include "components/chart/detail/ChartEditorControls.h"

namespace orb {

using detail::SeriesName;

// The window title names the series through SeriesName in its parent chart; a null series gives an
// empty name, and the constructor then adds no pages of its own.
TSeriesEditor::TSeriesEditor(TChartSeries* series, QWidget* parent)
    : TChartItemEditor(
          tr("Editing %1").arg(series ? SeriesName(series->ParentChart(), series) : QString()),
          parent),
      series_(series) {
  if (!series) return;
  QTabWidget* tabs = Tabs();
  auto* general = new QWidget(tabs);
  auto* title = new QLineEdit(series->Title(), general);
  title->setObjectName("EditTitle");
  auto* active = new QCheckBox(tr("Visible"), general);
  active->setObjectName("CheckActive");
  active->setChecked(series->Active());
  auto* legend = new QCheckBox(tr("Show in legend"), general);
  legend->setChecked(series->ShowInLegend());
  auto* color = new TButtonColor(tr("Color..."), general);
  color->setObjectName("ButtonColor");
  color->SetColor(series->SeriesColor());
  auto* marks = new QCheckBox(tr("Marks visible"), general);
  marks->setObjectName("CheckMarks");
  marks->setChecked(series->Marks().Visible());
  // Each control writes straight into the series as soon as it changes, so edits show on the chart
  // at once; every handler tests series_ before calling it.
  connect(title, &QLineEdit::textChanged, this, [this](const QString& t) {
    if (series_) series_->SetTitle(t);
  });
  connect(active, &QCheckBox::toggled, this, [this](bool b) {
    if (series_) series_->SetActive(b);
  });
  connect(legend, &QCheckBox::toggled, this, [this](bool b) {
    if (series_) series_->SetShowInLegend(b);
  });
  connect(color, &TButtonColor::ColorChanged, this, [this](const QColor& c) {
    if (series_) series_->SetSeriesColor(c);
  });
  connect(marks, &QCheckBox::toggled, this, [this](bool b) {
    if (series_) series_->Marks().SetVisible(b);
  });
  auto* form = new QFormLayout(general);
  form->addRow(tr("Title:"), title);
  form->addRow(active);
  form->addRow(legend);
  form->addRow(tr("Color:"), color);
  form->addRow(marks);
  tabs->addTab(general, tr("Series"));

  // When AddRegisteredPage returns true for the series' EditorClassName, the constructor stops
  // here, so the Format and Pointer pages below are left out.
  if (AddRegisteredPage(series->EditorClassName(), series)) return;
  // The Format page appears only for kinds that return a line pen; LinkPen makes the button edit
  // that pen in place rather than a copy.
  if (TChartPen* pen = series->EditableLinePen()) {
    auto* format = new QWidget(tabs);
    auto* button = new TButtonPen(tr("Line..."), format);
    button->setObjectName("ButtonLinePen");
    button->LinkPen(pen);
    auto* f = new QFormLayout(format);
    f->addRow(tr("Line:"), button);
    tabs->addTab(format, tr("Format"));
  }
  // The Pointer page likewise appears only when the series returns an editable pointer, and it
  // follows any Format page in the tab order.
  if (TSeriesPointer* p = series->EditablePointer()) AddPointerPage(*p, tr("Pointer"));
}

}  // namespace orb
