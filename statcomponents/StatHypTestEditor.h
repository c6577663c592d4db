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

struct THypSetting;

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
  // A number typed, within its range, goes into the component at once;
  // typing waits for the rest of a number.
  void EditAlphaChange();
  void EditPar0Change();
  void EditPar1Change();
  // When editing finishes, a text that did not become a number in range is
  // reported, and the edit shows the component's value again.
  void EditAlphaExit();
  void EditPar0Exit();
  void EditPar1Exit();
  void FinishEdits() override;

 protected:
  void DisplayValues() override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  // The constructor builds the form in these steps, in this order.
  void CreateHypothesisPage();
  void CreateHypothesisTypeGroup();
  void CreateParametersGroup();
  void CreateDataPage();
  void CreateResultPanel();
  void ConnectControls();
  void tsDataResize();
  // A value typed into one of the float edits, into the component.
  void EditChange(TQrmFloatEdit* Edit, const THypSetting& Setting);
  void EditFinished(TQrmFloatEdit* Edit, const THypSetting& Setting);
};

// Kept for callers that look for the form by this name; nothing assigns it.
extern THypothesisTestEditor* HypothesisTestEditor;

}  // namespace orb
