// The editor form of TQrmHypothesisTest: method, hypothesis type and test
// parameters on one page, the data vectors on another, Alpha and the
// result beside them.
#pragma once

#include "statcomponents/StatEditorSupport.h"
#include "statcomponents/StatTools.h"

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QSplitter;

namespace orb {

class TQrmFloatEdit;
class TStringGrid;

class THypothesisTestEditor : public TStatEditorForm {
  Q_OBJECT

 public:
  explicit THypothesisTestEditor(QWidget* Parent = nullptr);
  ~THypothesisTestEditor() override;

  QWidget* tsSettings;
  QWidget* tsData;
  // right panel
  QLabel* lblAlpha;
  TQrmFloatEdit* EditAlpha;
  QGroupBox* GroupBoxResult;
  QLabel* lblConfInt;
  QLabel* STConfInt;
  QLabel* lblResult;
  QLabel* STHypResult;
  QLabel* lblSignif;
  QLabel* STSignif;
  // "Hypothesis" page
  QLabel* lblMethod;
  QComboBox* ComboBox1;
  QGroupBox* RadioGroupHypType;
  QButtonGroup* HypTypeButtons;  // the radio group's items, ids in THypothesisType order
  QGroupBox* GroupBoxPars;
  QLabel* lblPar0;
  TQrmFloatEdit* EditPar0;
  QLabel* lblPar1;
  TQrmFloatEdit* EditPar1;
  // "Data" page
  QLabel* lblData1;
  QLabel* lblData2;
  QSplitter* Splitter1;
  TStringGrid* StringGridData1;
  TStringGrid* StringGridData2;

  TQrmHypothesisTest* HypTest() const;

  // Both data vectors from their grids.
  void GetValues() override;
  void ButtonDataSizeClick() override;
  void ComboBox1Change();
  void RadioGroupHypTypeClick();
  void EditAlphaChange();
  void EditPar0Change();
  void EditPar1Change();

 protected:
  void DisplayValues() override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  void tsDataResize();
  // A value typed into one of the float edits, into the component.
  template <class Setter>
  void EditChange(TQrmFloatEdit* Edit, Setter Set);

  TShownCells shown1_;
  TShownCells shown2_;
};

// Kept for callers that look for the form by this name; nothing assigns it.
extern THypothesisTestEditor* HypothesisTestEditor;

}  // namespace orb
