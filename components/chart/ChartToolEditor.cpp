// The tool editor.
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

using detail::Num;
using detail::ReadNum;

namespace {

// The axis choice of a tool page: every axis of the chart by name.
QComboBox* AxisChooser(TChartAxisTool& tool, QWidget* parent) {
  // Item data holds each axis' index in the chart's list, so skipped depth axes leave gaps: if
  // axis 4 of six is a depth axis, the fifth item holds index 5.
  auto* combo = new QComboBox(parent);
  combo->setObjectName("ComboAxis");
  if (TChart* c = tool.ParentChart())
    for (int i = 0; i < c->AxisCount(); ++i)
      if (!c->Axis(i)->IsDepth()) combo->addItem(AxisName(*c, i), i);
  // findData gives -1 when the tool's axis is not listed, for an index of -1 or a depth axis,
  // leaving no item selected.
  combo->setCurrentIndex(combo->findData(tool.AxisIndex()));
  // The connection is tied to parent's lifetime and reaches the tool through a captured pointer; a
  // selection with no data sets the axis to -1.
  QObject::connect(
      combo, qOverload<int>(&QComboBox::currentIndexChanged), parent, [combo, t = &tool] {
        t->SetAxisIndex(combo->currentData().isValid() ? combo->currentData().toInt() : -1);
      });
  return combo;
}

}  // namespace

TToolEditor::TToolEditor(TChartTool* tool, QWidget* parent)
    : TChartItemEditor(tr("Editing %1").arg(tool ? tool->Description() : QString()), parent),
      tool_(tool) {
  if (!tool) return;
  QTabWidget* tabs = Tabs();

  auto* general = new QWidget(tabs);
  auto* form = new QFormLayout(general);
  auto* active = new QCheckBox(tr("Active"), general);
  active->setObjectName("CheckActive");
  active->setChecked(tool->Active());
  connect(active, &QCheckBox::toggled, this, [this](bool b) {
    if (tool_) tool_->SetActive(b);
  });
  form->addRow(active);
  tabs->addTab(general, tr("Tool"));

  // Standard rows go into the same Tool page form rather than new tabs, and a registered page
  // replaces all of them.
  if (AddRegisteredPage(tool->EditorClassName(), tool)) return;
  if (auto* axisTool = qobject_cast<TChartAxisTool*>(tool))
    form->addRow(tr("Axis:"), AxisChooser(*axisTool, general));
  if (auto* line = qobject_cast<TColorLineTool*>(tool)) {
    auto* value = new QLineEdit(Num(line->Value()), general);
    value->setObjectName("EditValue");
    // Text that ReadNum cannot read leaves the value alone, and SetValue also ignores equal or
    // non-finite values; the tool is cast again from tool_ at each edit instead of keeping the
    // first cast.
    connect(value, &QLineEdit::textChanged, this, [this, value] {
      double v;
      if (auto* l = qobject_cast<TColorLineTool*>(tool_.data()); l && ReadNum(value, v))
        l->SetValue(v);
    });
    auto* pen = new TButtonPen(tr("Pen..."), general);
    // The pen button edits the tool's own pen, whose changes repaint the chart through the tool's
    // Watch.
    pen->LinkPen(&line->Pen());
    auto* drag = new QCheckBox(tr("Allow drag"), general);
    drag->setChecked(line->AllowDrag());
    connect(drag, &QCheckBox::toggled, this, [this](bool b) {
      if (auto* l = qobject_cast<TColorLineTool*>(tool_.data())) l->SetAllowDrag(b);
    });
    auto* unlimited = new QCheckBox(tr("Drag beyond the axis"), general);
    unlimited->setChecked(line->NoLimitDrag());
    connect(unlimited, &QCheckBox::toggled, this, [this](bool b) {
      if (auto* l = qobject_cast<TColorLineTool*>(tool_.data())) l->SetNoLimitDrag(b);
    });
    form->addRow(tr("Value:"), value);
    form->addRow(tr("Pen:"), pen);
    form->addRow(drag);
    form->addRow(unlimited);
  }
}

}  // namespace orb
