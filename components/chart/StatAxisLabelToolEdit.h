// The chart editor's page of a probability-label tool ("TStatAxisEditor"):
// which vertical axis it relabels and the kind of probability plot.
#pragma once

#include <vector>

#include "components/chart/ChartEditor.h"

class QButtonGroup;
class QComboBox;
class QGroupBox;

namespace orb {

class TStatAxisLabelTool;

// The axes a probability-label tool can take, in the order the page lists
// them: the left and the right axis, then every vertical custom axis, as
// indices into Chart's axis list.
std::vector<int> VerticalAxisChoices(const TChart& Chart);

class TStatAxisEditor : public TChartEditorPage {
  Q_OBJECT
 public:
  explicit TStatAxisEditor(QWidget* parent = nullptr);

  TStatAxisLabelTool* Tool() const;

  // "Left Axis", "Right Axis", "Custom k" of the vertical custom axes; each
  // item holds its axis' index, so custom horizontal axes and the depth
  // axis never shift the choice.
  QComboBox* CBVertAxes;
  // "Normal Series", "Weibull Series", "QQ Series" by their ordinals.
  QGroupBox* RGType;
  QButtonGroup* RGTypeButtons;

 protected:
  void Fill() override;
};

}  // namespace orb
