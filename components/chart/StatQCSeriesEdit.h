// The chart editor's page of a control-chart series ("TQCSeriesEditor"): the
// centre line and the two limits, whether their values are written, and the
// pens of the line, the centre line and the limits.
#pragma once

#include "components/chart/ChartEditor.h"

class QCheckBox;
class QLineEdit;

namespace orb {

class TButtonPen;
class TQCSeries;

class TQCSeriesEditor : public TChartEditorPage {
  Q_OBJECT
 public:
  explicit TQCSeriesEditor(QWidget* parent = nullptr);

  // Fills the page from the series and, inside the chart editor, asks it for
  // the marker page "Pointer".
  void SetEditedObject(QObject* edited) override;
  TQCSeries* Series() const;

  QLineEdit* EditAverage;
  QLineEdit* EditUCL;
  QLineEdit* EditLCL;
  QCheckBox* CheckBox1;
  TButtonPen* ButtonPenLine;
  TButtonPen* ButtonPenAvg;
  TButtonPen* ButtonPenCtrl;

 protected:
  void Fill() override;

 private:
  // A typed value applies when editing finishes (Return or leaving the
  // field), so the steps of typing "-2" raise nothing on the way; a text
  // that is no number is shown in an error box (ModalDialogs) and the series
  // keeps its value.
  void Apply(QLineEdit* edit, void (TQCSeries::*set)(double));
};

}  // namespace orb
