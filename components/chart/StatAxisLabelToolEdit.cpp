/*
 * Editor page of a probability-label tool: a combo box of vertical axes whose items carry axis
 * indices, and three radio buttons whose ids are the TProbSeriesType ordinals. Fill rebuilds both
 * from the edited tool; the two signal handlers write the user's choice back to the tool, but only
 * when Filling() is false.
 */
#include "components/chart/StatAxisLabelToolEdit.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

#include "components/chart/StatAxisLabelTool.h"

namespace orb {

std::vector<int> VerticalAxisChoices(const TChart& Chart) {
  // Left and right axes are indices 2 and 3, and custom axis k is index 5 + k; with custom axis 0
  // horizontal and custom axis 1 vertical the result is {2, 3, 6}.
  std::vector<int> axes = {2, 3};
  for (int k = 0; k < Chart.CustomAxisCount(); ++k)
    if (Chart.CustomAxis(k)->Vertical()) axes.push_back(5 + k);
  return axes;
}

TStatAxisEditor::TStatAxisEditor(QWidget* parent) : TChartEditorPage(parent) {
  setObjectName("TStatAxisEditor");
  setWindowTitle(tr("StatAxisEditor"));
  resize(201, 185);
  CBVertAxes = new QComboBox(this);
  CBVertAxes->setObjectName("CBVertAxes");
  RGType = new QGroupBox(tr("Series type : "), this);
  RGType->setObjectName("RGType");
  RGTypeButtons = new QButtonGroup(RGType);
  auto* types = new QVBoxLayout(RGType);
  const char* items[] = {"Normal Series", "Weibull Series", "QQ Series"};
  // The button order matches the enum, so id 0 is the normal, 1 the Weibull and 2 the QQ type.
  for (int i = 0; i < 3; ++i) {
    auto* b = new QRadioButton(tr(items[i]), RGType);
    RGTypeButtons->addButton(b, i);
    types->addWidget(b);
  }
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(CBVertAxes);
  layout->addWidget(RGType);
  layout->addStretch();

  connect(CBVertAxes, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int item) {
    TStatAxisLabelTool* t = Tool();
    if (!t || Filling()) return;
    // Index -1 (an emptied combo) clears the tool's axis; otherwise the stored axis index is used,
    // not the row number.
    t->SetAxisIndex(item < 0 ? -1 : CBVertAxes->itemData(item).toInt());
  });
  connect(RGTypeButtons, &QButtonGroup::idClicked, this, [this](int id) {
    if (TStatAxisLabelTool* t = Tool(); t && !Filling())
      t->SetProbSeriesType(static_cast<TProbSeriesType>(id));
  });
}

TStatAxisLabelTool* TStatAxisEditor::Tool() const {
  return qobject_cast<TStatAxisLabelTool*>(EditedObject());
}

void TStatAxisEditor::Fill() {
  TStatAxisLabelTool* t = Tool();
  const TChart* chart = t ? t->ParentChart() : nullptr;
  // Clearing and refilling emit currentIndexChanged; the handler ignores those only while
  // Filling() is true.
  CBVertAxes->clear();
  if (chart) {
    for (int index : VerticalAxisChoices(*chart))
      CBVertAxes->addItem(AxisName(*chart, index), index);
  } else {
    // Without a chart only the left and right axes can be offered, with their fixed indices.
    CBVertAxes->addItem(tr("Left Axis"), 2);
    CBVertAxes->addItem(tr("Right Axis"), 3);
  }
  // findData gives -1 when the tool's axis is not among the items, leaving nothing selected.
  CBVertAxes->setCurrentIndex(t ? CBVertAxes->findData(t->AxisIndex()) : -1);
  // Without a tool the normal type is shown checked.
  if (QAbstractButton* b = RGTypeButtons->button(t ? t->ProbSeriesType() : stNormalSeries))
    b->setChecked(true);
}

}  // namespace orb
