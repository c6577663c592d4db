/*
 * Editor page of a control-chart series: fields for the centre value and the two control limits, a
 * check box for the limit texts, and pen buttons for the line, the centre line and the limits.
 * Fill writes the series' values with two decimals and links the pen buttons to the series' own
 * pens. Each field's editingFinished goes through Apply with the setter it belongs to; the check
 * box writes ShowText directly. SetEditedObject also asks the host editor for a marker page of the
 * series.
 */
#include "components/chart/StatQCSeriesEdit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "components/ModalDialogs.h"
#include "components/chart/ChartButtons.h"
#include "components/chart/StatSeries.h"
#include "numeric/NumberText.h"

namespace orb {

namespace {

// Two decimals, as the series writes them at its lines: 10 becomes "10.00".
QString Formatted(double v) { return QString::fromStdString(FormatFloat("0.00", v)); }

}  // namespace

TQCSeriesEditor::TQCSeriesEditor(QWidget* parent) : TChartEditorPage(parent) {
  setObjectName("TQCSeriesEditor");
  setWindowTitle(tr("Quality Control Chart Editor"));
  resize(368, 223);
  auto* group = new QGroupBox(this);
  auto* grid = new QGridLayout(group);
  const char* captions[] = {"Center value :  ", "Upper control limit : ", "Lower control limit : "};
  // Pointers to the member fields let the loop store each new edit into its named member.
  QLineEdit** edits[] = {&EditAverage, &EditUCL, &EditLCL};
  const char* names[] = {"EditAverage", "EditUCL", "EditLCL"};
  for (int i = 0; i < 3; ++i) {
    auto* label = new QLabel(tr(captions[i]), group);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* edit = new QLineEdit(group);
    edit->setObjectName(names[i]);
    edit->setFixedWidth(60);
    label->setBuddy(edit);
    grid->addWidget(label, i, 0);
    grid->addWidget(edit, i, 1);
    *edits[i] = edit;
  }
  CheckBox1 = new QCheckBox(tr("Show lines text"), group);
  CheckBox1->setObjectName("CheckBox1");
  // The check box spans both columns under the three rows; column 2 takes the spare width so the
  // pen buttons in column 3 stay to the right.
  grid->addWidget(CheckBox1, 3, 0, 1, 2);
  grid->setColumnStretch(2, 1);

  ButtonPenLine = new TButtonPen(tr("Line"), group);
  ButtonPenLine->setObjectName("ButtonPenLine");
  ButtonPenAvg = new TButtonPen(tr("Average"), group);
  ButtonPenAvg->setObjectName("ButtonPenAvg");
  ButtonPenCtrl = new TButtonPen(tr("C. limits"), group);
  ButtonPenCtrl->setObjectName("ButtonPenCtrl");
  auto* pens = new QVBoxLayout;
  for (TButtonPen* b : {ButtonPenLine, ButtonPenAvg, ButtonPenCtrl}) pens->addWidget(b);
  pens->addStretch();
  // The pen buttons form one column spanning rows 0 to 3.
  grid->addLayout(pens, 0, 3, 4, 1);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(group);
  layout->addStretch();

  // The centre value field feeds SetCL.
  connect(EditAverage, &QLineEdit::editingFinished, this,
          [this] { Apply(EditAverage, &TQCSeries::SetCL); });
  connect(EditUCL, &QLineEdit::editingFinished, this,
          [this] { Apply(EditUCL, &TQCSeries::SetUCL); });
  connect(EditLCL, &QLineEdit::editingFinished, this,
          [this] { Apply(EditLCL, &TQCSeries::SetLCL); });
  connect(CheckBox1, &QCheckBox::toggled, this, [this](bool b) {
    // The Filling() check keeps Fill's setChecked from writing back into the series.
    if (TQCSeries* s = Series(); s && !Filling()) s->SetShowText(b);
  });
}

TQCSeries* TQCSeriesEditor::Series() const { return qobject_cast<TQCSeries*>(EditedObject()); }

void TQCSeriesEditor::SetEditedObject(QObject* edited) {
  TChartEditorPage::SetEditedObject(edited);
  // The marker page is requested only when the page edits a series and sits in a host editor.
  if (TQCSeries* s = Series(); s && Host()) Host()->AddPointerPage(s->Pointer(), tr("Pointer"));
}

void TQCSeriesEditor::Fill() {
  TQCSeries* s = Series();
  // With no series every field is emptied, the box unchecked and the pen buttons unlinked.
  EditAverage->setText(s ? Formatted(s->CL()) : QString());
  EditUCL->setText(s ? Formatted(s->UCL()) : QString());
  EditLCL->setText(s ? Formatted(s->LCL()) : QString());
  CheckBox1->setChecked(s && s->ShowText());
  ButtonPenAvg->LinkPen(s ? &s->CLPen() : nullptr);
  ButtonPenLine->LinkPen(s ? &s->LinePen() : nullptr);
  ButtonPenCtrl->LinkPen(s ? &s->ControlLimitPen() : nullptr);
}

void TQCSeriesEditor::Apply(QLineEdit* edit, void (TQCSeries::*set)(double)) {
  TQCSeries* s = Series();
  // An emptied field applies nothing, so the series keeps its value.
  if (!s || Filling() || edit->text().isEmpty()) return;
  try {
    (s->*set)(StrToFloat(edit->text().toStdString()));
  } catch (const std::exception& e) {
    // The exception's message is shown and the setter was never reached, so the series keeps its
    // old value.
    ModalDialogs().ShowError(this, QString::fromUtf8(e.what()));
  }
}

}  // namespace orb
