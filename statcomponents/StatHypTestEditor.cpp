/*
 * The hypothesis-testing editor: a Hypothesis page (method, tails, parameters), a Data page with
 * two vector grids side by side, and a panel at the right with alpha and the results. The method
 * combo and the type radios write to the TQrmHypothesisTest and redisplay at once. The float edits
 * write each valid value as it is typed and put back the component's value when editing finishes.
 * The grids are read only through GetValues, which Recalculate calls. DisplayValues refreshes
 * every control from the component, including which controls the method shows. The change handlers
 * skip events while Updating, so a refresh does not write back into the component.
 */
#include "statcomponents/StatHypTestEditor.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

#include "components/ExceptionHandler.h"
#include "components/FormStyle.h"
#include "components/QrmComCtrls.h"
#include "components/StringGrid.h"
#include "components/WaitCursor.h"
#include "numeric/NumberText.h"
#include "statcomponents/StatEditorSupport.h"

namespace orb {

THypothesisTestEditor* HypothesisTestEditor = nullptr;

namespace {

// The host's static text: a sunken box holding one line.
QLabel* NewStaticText(QWidget* Parent, const char* Name) {
  auto* label = new QLabel(Parent);
  label->setObjectName(Name);
  label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  // Selectable but not editable, so results can be copied from it.
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  return label;
}

TStringGrid* NewDataGrid(QWidget* Parent, const char* Name) {
  auto* grid = new TStringGrid(Parent);
  grid->setObjectName(Name);
  grid->SetEditing(true);
  // Sizes are given at the 120 ppi design and scaled for the screen.
  grid->SetDefaultColWidth(From120ppi(Parent, 60));
  grid->SetDefaultRowHeight(From120ppi(Parent, 16));
  return grid;
}

}  // namespace

THypothesisTestEditor::THypothesisTestEditor(QWidget* Parent)
    : TStatEditorForm(Parent, "Data size") {
  setObjectName("HypothesisTestEditor");
  setWindowTitle("Hypothesis testing");
  resize(From120ppi(this, 603), From120ppi(this, 420));
  KeepMinimumSize(this, QSize(From120ppi(this, 580), From120ppi(this, 420)));

  // ConnectControls comes last because it connects widgets the Create methods make; the result
  // panel goes beside the page control these pages fill.
  CreateHypothesisPage();
  CreateDataPage();
  CreateResultPanel();
  ConnectControls();
}

void THypothesisTestEditor::CreateHypothesisPage() {
  tsSettings = AddPage("tsSettings", "Hypothesis");
  lblMethod = NewLabel(tsSettings, "lblMethod", "Hypothesis method : ");
  ComboBox1 = new QComboBox(tsSettings);
  ComboBox1->setObjectName("ComboBox1");
  // Items follow THypothesisMethodCaptions in order. The combo index is cast straight to
  // THypothesisMethod and set back from it, so both orders must agree.
  for (std::string_view caption : THypothesisMethodCaptions)
    ComboBox1->addItem(QString::fromUtf8(caption.data(), static_cast<int>(caption.size())));
  CreateHypothesisTypeGroup();
  CreateParametersGroup();
  auto* settings = new QVBoxLayout(tsSettings);
  settings->addWidget(lblMethod);
  settings->addWidget(ComboBox1);
  settings->addWidget(RadioGroupHypType);
  settings->addWidget(GroupBoxPars);
  settings->addStretch(1);
}

void THypothesisTestEditor::CreateHypothesisTypeGroup() {
  RadioGroupHypType = new QGroupBox(" Hypothesis type ", tsSettings);
  RadioGroupHypType->setObjectName("RadioGroupHypType");
  HypTypeButtons = new QButtonGroup(RadioGroupHypType);
  auto* radios = new QVBoxLayout(RadioGroupHypType);
  const char* typeCaptions[] = {"Two tailed (Alt. hyp: data mean is not equal to value)",
                                "Right tailed (Alt. hyp. : data mean is more than value)",
                                "Left tailed (Alt. hyp. : data mean is less than value)"};
  for (int i = 0; i < 3; ++i) {
    auto* radio = new QRadioButton(typeCaptions[i], RadioGroupHypType);
    // Button ids 0 to 2 are cast to THypothesisType, so the caption order must match that enum.
    HypTypeButtons->addButton(radio, i);
    radios->addWidget(radio);
  }
}

void THypothesisTestEditor::CreateParametersGroup() {
  GroupBoxPars = new QGroupBox(" Test hypothesis parameters ", tsSettings);
  GroupBoxPars->setObjectName("GroupBoxPars");
  lblPar0 = NewLabel(GroupBoxPars, "lblPar0", "Mean : ");
  EditPar0 = NewFloatEdit(GroupBoxPars, "EditPar0");
  lblPar1 = NewLabel(GroupBoxPars, "lblPar1", "Variance : ");
  EditPar1 = NewFloatEdit(GroupBoxPars, "EditPar1");
  // The caption is the established one; the value is a standard deviation.
  const QString sigmaTip =
      "Sigma: the standard deviation of the z test, the comparison value of the chi-square test";
  lblPar1->setToolTip(sigmaTip);
  EditPar1->setToolTip(sigmaTip);
  auto* pars = new QGridLayout(GroupBoxPars);
  pars->addWidget(lblPar0, 0, 0);
  pars->addWidget(EditPar0, 0, 1);
  pars->addWidget(lblPar1, 1, 0);
  pars->addWidget(EditPar1, 1, 1);
  // The empty third column takes the spare width, keeping labels and edits at the left.
  pars->setColumnStretch(2, 1);
}

// The two data grids side by side, each under its caption.
void THypothesisTestEditor::CreateDataPage() {
  tsData = AddPage("tsData", "Data");
  auto* top = new QWidget(tsData);
  top->setObjectName("PanelData");
  lblData1 = NewLabel(top, "lblData1", "Data (1) : ");
  lblData2 = NewLabel(top, "lblData2", "Data (2) : ");
  auto* topRow = new QHBoxLayout(top);
  topRow->setContentsMargins(2, 2, 2, 2);
  topRow->addWidget(lblData1, 1);
  topRow->addWidget(lblData2, 1);
  Splitter1 = new QSplitter(Qt::Horizontal, tsData);
  Splitter1->setObjectName("Splitter1");
  // Neither grid can be collapsed; tsDataResize splits the width evenly.
  Splitter1->setChildrenCollapsible(false);
  StringGridData1 = NewDataGrid(Splitter1, "StringGridData1");
  StringGridData2 = NewDataGrid(Splitter1, "StringGridData2");
  Splitter1->addWidget(StringGridData1);
  Splitter1->addWidget(StringGridData2);
  auto* data = new QVBoxLayout(tsData);
  data->setContentsMargins(0, 0, 0, 0);
  data->setSpacing(0);
  data->addWidget(top);
  data->addWidget(Splitter1, 1);
  // The page's resize events reach eventFilter, which keeps the two grids at equal width.
  tsData->installEventFilter(this);
}

// Alpha and the result, right of the pages.
void THypothesisTestEditor::CreateResultPanel() {
  auto* panel = new QWidget(ClientArea);
  panel->setObjectName("PanelRight");
  lblAlpha = NewLabel(panel, "lblAlpha", "Alpha : ");
  EditAlpha = NewAlphaEdit(panel);
  GroupBoxResult = new QGroupBox(" Hypothesis test result : ", panel);
  GroupBoxResult->setObjectName("GroupBoxResult");
  lblConfInt = NewLabel(GroupBoxResult, "lblConfInt", "");
  STConfInt = NewStaticText(GroupBoxResult, "STConfInt");
  lblResult = NewLabel(GroupBoxResult, "lblResult", "Result : ");
  STHypResult = NewStaticText(GroupBoxResult, "STHypResult");
  lblSignif = NewLabel(GroupBoxResult, "lblSignif", "Significance : ");
  STSignif = NewStaticText(GroupBoxResult, "STSignif");
  auto* result = new QVBoxLayout(GroupBoxResult);
  result->setContentsMargins(4, 4, 4, 4);
  result->addWidget(lblConfInt);
  result->addWidget(STConfInt);
  result->addSpacing(6);
  result->addWidget(lblResult);
  result->addWidget(STHypResult);
  result->addSpacing(6);
  result->addWidget(lblSignif);
  result->addWidget(STSignif);
  auto* alphaRow = new QHBoxLayout;
  alphaRow->addWidget(lblAlpha);
  alphaRow->addWidget(EditAlpha, 1);
  auto* right = new QVBoxLayout(panel);
  right->setContentsMargins(4, 4, 4, 4);
  right->addLayout(alphaRow);
  right->addWidget(GroupBoxResult);
  right->addStretch(1);
  // 197 pixels at the 120 ppi design.
  PlaceRightOfPages(*this, panel, 197);
}

void THypothesisTestEditor::ConnectControls() {
  connect(ComboBox1, &QComboBox::currentIndexChanged, this, Guarded([this] { ComboBox1Change(); }));
  connect(HypTypeButtons, &QButtonGroup::idClicked, this,
          Guarded([this] { RadioGroupHypTypeClick(); }));
  connect(EditAlpha, &QLineEdit::textChanged, this, Guarded([this] { EditAlphaChange(); }));
  connect(EditPar0, &QLineEdit::textChanged, this, Guarded([this] { EditPar0Change(); }));
  connect(EditPar1, &QLineEdit::textChanged, this, Guarded([this] { EditPar1Change(); }));
  // editingFinished runs the exit handlers, which check the final text and restore the component's
  // value when it is rejected.
  connect(EditAlpha, &QLineEdit::editingFinished, this, Guarded([this] { EditAlphaExit(); }));
  connect(EditPar0, &QLineEdit::editingFinished, this, Guarded([this] { EditPar0Exit(); }));
  connect(EditPar1, &QLineEdit::editingFinished, this, Guarded([this] { EditPar1Exit(); }));
}

THypothesisTestEditor::~THypothesisTestEditor() = default;

TQrmHypothesisTest* THypothesisTestEditor::HypTest() const {
  return dynamic_cast<TQrmHypothesisTest*>(Component());
}

void THypothesisTestEditor::GetValues() {
  TQrmHypothesisTest* c = HypTest();
  if (c == nullptr) return;
  TVec v1, v2;
  // Both grids are read into temporaries before either vector is set, so a bad cell in Data (2)
  // leaves Data (1) unchanged as well. The second grid is read even when it is hidden.
  ReadGridVector(*StringGridData1, "Data (1)", v1, c->DataVec1());
  ReadGridVector(*StringGridData2, "Data (2)", v2, c->DataVec2());
  c->SetDataVec1(v1);
  c->SetDataVec2(v2);
}

void THypothesisTestEditor::ButtonDataSizeClick() {
  TQrmHypothesisTest* c = HypTest();
  if (c == nullptr) return;
  // The current length offered is that of Data (1). Both vectors get the new length, and they are
  // resized from the component, not from the grids.
  const std::optional<int> n = AskCount("Data vector length", "Length:", c->DataVec1().Length());
  if (!n || !ConfirmShownSize("Data vector length", *n)) return;
  const TWaitCursor wait(this);
  // The values that stay inside the new length are kept; new ones are 0.
  TVec v1, v2;
  v1.Assign(c->DataVec1());
  v1.Resize(*n, true);
  v2.Assign(c->DataVec2());
  v2.Resize(*n, true);
  c->SetDataVec1(v1);
  c->SetDataVec2(v2);
  // The grids are then refilled from the component, replacing cell edits that Recalculate has not
  // yet read.
  if (!Updating()) UpdateDisplay();
}

void THypothesisTestEditor::ComboBox1Change() {
  TQrmHypothesisTest* c = HypTest();
  // An index of -1 (no item) is ignored. UpdateDisplay follows so that the controls shown match
  // the new method.
  if (c == nullptr || Updating() || ComboBox1->currentIndex() < 0) return;
  c->SetHypothesisMethod(static_cast<THypothesisMethod>(ComboBox1->currentIndex()));
  UpdateDisplay();
}

void THypothesisTestEditor::RadioGroupHypTypeClick() {
  TQrmHypothesisTest* c = HypTest();
  // checkedId is -1 while no radio is checked.
  if (c == nullptr || Updating() || HypTypeButtons->checkedId() < 0) return;
  c->SetHypothesisType(static_cast<THypothesisType>(HypTypeButtons->checkedId()));
  UpdateDisplay();
}

// The float edits of the settings: what each value means, and how the
// editor shows it.
struct THypSetting {
  TSettingRule Rule;
  const char* Format;
  double (TQrmHypothesisTest::*Get)() const;
  void (TQrmHypothesisTest::*Set)(double);
};

namespace {

// Alpha is shown with three decimals, so 0.05 displays as "0.050".
const THypSetting kAlphaSetting{kAlphaRule, "0.000", &TQrmHypothesisTest::Alpha,
                                &TQrmHypothesisTest::SetAlpha};
// The caption says variance; the value is the z test's standard deviation or
// the chi-square test's comparison value, above 0 either way.
const THypSetting kMeanSetting{
    {"Mean", -INF, INF}, "0.00", &TQrmHypothesisTest::Mean, &TQrmHypothesisTest::SetMean};
const THypSetting kSigmaSetting{
    {"Variance", 0, INF, true}, "0.00", &TQrmHypothesisTest::Sigma, &TQrmHypothesisTest::SetSigma};

}  // namespace

void THypothesisTestEditor::EditChange(TQrmFloatEdit* Edit, const THypSetting& Setting) {
  double value = 0;
  // Partial or out-of-range text leaves the component as it was; only an accepted value calls the
  // setter.
  if (TQrmHypothesisTest* c = HypTest(); c != nullptr && TypedValue(Edit, Setting.Rule, value))
    (c->*Setting.Set)(value);
}

void THypothesisTestEditor::EditFinished(TQrmFloatEdit* Edit, const THypSetting& Setting) {
  if (const TQrmHypothesisTest* c = HypTest())
    FinishTypedValue(Edit, Setting.Rule, FormatFloat(Setting.Format, (c->*Setting.Get)()));
}

void THypothesisTestEditor::EditAlphaChange() { EditChange(EditAlpha, kAlphaSetting); }
void THypothesisTestEditor::EditPar0Change() { EditChange(EditPar0, kMeanSetting); }
void THypothesisTestEditor::EditPar1Change() { EditChange(EditPar1, kSigmaSetting); }
void THypothesisTestEditor::EditAlphaExit() { EditFinished(EditAlpha, kAlphaSetting); }
void THypothesisTestEditor::EditPar0Exit() { EditFinished(EditPar0, kMeanSetting); }
void THypothesisTestEditor::EditPar1Exit() { EditFinished(EditPar1, kSigmaSetting); }

void THypothesisTestEditor::FinishEdits() {
  const TQrmHypothesisTest* c = HypTest();
  if (c == nullptr) return;
  // Only the parameters of the chosen method apply.
  const THypEditorVisibility use = HypEditorVisibility(c->HypothesisMethod());
  // Hidden parameter edits are skipped, so text left in a field the method does not use is never
  // reported.
  EditAlphaExit();
  if (use.Pars && use.Par0) EditPar0Exit();
  if (use.Pars && use.Par1) EditPar1Exit();
}

void THypothesisTestEditor::DisplayValues() {
  const TQrmHypothesisTest* c = HypTest();
  if (c == nullptr) return;
  // Each grid shows at most ShownGridRows values of its vector.
  ShowVectorInGrid(*StringGridData1, c->DataVec1(), " 0.0000");
  ShowVectorInGrid(*StringGridData2, c->DataVec2(), " 0.0000");

  ShowEditText(EditAlpha, FormatFloat(kAlphaSetting.Format, c->Alpha()));
  // These setters fire the change signals, and the handlers return early because Updating is true.
  ComboBox1->setCurrentIndex(c->HypothesisMethod());
  if (QAbstractButton* radio = HypTypeButtons->button(c->HypothesisType())) radio->setChecked(true);

  const THypEditorVisibility show = HypEditorVisibility(c->HypothesisMethod());
  lblData2->setVisible(show.Data2);
  StringGridData2->setVisible(show.Data2);
  GroupBoxPars->setVisible(show.Pars);
  // Both parameter edits are filled even when hidden, so switching method shows current values.
  ShowEditText(EditPar0, FormatFloat(kMeanSetting.Format, c->Mean()));
  ShowEditText(EditPar1, FormatFloat(kSigmaSetting.Format, c->Sigma()));
  lblPar0->setVisible(show.Par0);
  EditPar0->setVisible(show.Par0);
  lblPar1->setVisible(show.Par1);
  EditPar1->setVisible(show.Par1);

  // Alpha 0.05 gives 95, shown as "95.00 % confidence interval"; ConfPercent returns it.
  confPercent_ = (1 - c->Alpha()) * 100;
  lblConfInt->setText(QString::fromStdString(ConfidenceCaption(confPercent_)));
  // Until a computation has finished there is no result to show, not one
  // of NaNs.
  const bool computed = c->Computed();
  STConfInt->setText(computed ? QString::fromStdString(IntervalText(c->ConfLower(), c->ConfUpper()))
                              : QString());
  STSignif->setText(computed ? QString::fromStdString(FormatFloat("0.0000", c->Significance()))
                             : QString());
  STHypResult->setText(computed ? QString::fromStdString(HypothesisResultText(c->Result()))
                                : QString());
}

bool THypothesisTestEditor::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == tsData && Event->type() == QEvent::Resize) tsDataResize();
  // The base filter still runs, so the event carries on as usual.
  return TParametersEditForm::eventFilter(Watched, Event);
}

void THypothesisTestEditor::tsDataResize() {
  // Each grid gets half of the width left after the handle: a 500 pixel page with a 6 pixel handle
  // gives 247 each.
  const int half = (tsData->width() - Splitter1->handleWidth()) / 2;
  Splitter1->setSizes({half, half});
}

}  // namespace orb
