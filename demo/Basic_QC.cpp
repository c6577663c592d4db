/*
 * Builds the layout of the quality-control pages: a chart with its center and limit lines, a
 * settings panel with the confidence edit, and buttons for the series and data editors. The data
 * matrix and the vector drawn belong to this base. ShowChart sets the three lines and draws the
 * vector, and the data editor and a new confidence each redraw through UpdateChart. The confidence
 * is kept in Confidence_ and is only replaced when the edit reads as a valid value.
 */
#include "demo/Basic_QC.h"

#include "components/Colors.h"
#include "components/OrbanumEdit.h"
#include "components/OrbanumTee.h"
#include "components/chart/ChartEditor.h"
#include "demo/Application.h"
#include "demo/ChartPageRules.h"
#include "demo/ChartStyle.h"
#include "demo/FormStyle.h"
#include "numeric/NumberText.h"
#include "numeric/Orbanum.h"
#include "numeric/Qrm.h"

namespace orb {

namespace {
constexpr double kDefaultConfidence = 99.8;
// Beyond (0, 100) the limits would coincide with the centre line or vanish.
constexpr TSettingRule kConfidenceRule{"Confidence (%)",  0, 100, true, true, false, naDefault,
                                       kDefaultConfidence};
// Two decimals, so the default shows as "99.80".
QString Confidence2(double X) { return QString::fromStdString(FormatFloat("0.00", X)); }
}  // namespace

TfrmBasicQC::TfrmBasicQC(QWidget* parent)
    : TfrmBasic(parent), Data_(std::make_unique<TQrm>()), DrawVec_(std::make_unique<TVec>()) {
  setObjectName("frmBasicQC");
  resize(674, 583);

  Chart1 = new TChart(Panel1);
  Chart1->setObjectName("Chart1");
  Chart1->Title().SetCaption("Quality Control Chart");
  Chart1->Legend().SetVisible(false);
  Chart1->SetColor(ColorFromBGR(clWhite));
  Chart1->SetBorder(true);
  Series1 = new TQCSeries(Chart1);
  Series1->setObjectName("Series1");
  Series1->SetSeriesColor(ColorFromBGR(clBlue));
  Series1->Pointer().SetVisible(true);
  Series1->Pointer().SetStyle(psRectangle);
  Series1->ControlLimitPen().SetColor(ColorFromBGR(clRed));
  Series1->ControlLimitPen().SetStyle(Qt::DotLine);
  Series1->ControlLimitPen().SetWidth(2);
  Series1->CLPen().SetColor(ColorFromBGR(clBlue));
  Series1->CLPen().SetWidth(2);
  Chart1->AddSeries(Series1);
  // Points beyond the limits stay clear of the border.
  KeepClearOfBorder(Chart1->LeftAxis());
  KeepClearOfBorder(Chart1->BottomAxis());

  Panel2 = new QWidget(Panel1);
  Panel2->setObjectName("Panel2");
  Label1 = new QLabel("Confidence (%): ", Panel2);
  Label1->setObjectName("Label1");
  Edit1 = new QLineEdit(Panel2);
  Edit1->setObjectName("Edit1");
  Edit1->setFixedWidth(80);
  Button1 = new QPushButton("Edit Series", Panel2);
  Button1->setObjectName("Button1");
  Button2 = new QPushButton("Edit Data", Panel2);
  Button2->setObjectName("Button2");
  for (QPushButton* b : {Button1, Button2}) b->setFixedSize(92, 30);
  // The settings panel is 185 pixels wide, beside the chart, and its layout is kept for
  // AddToPanel2.
  panel2Layout_ = SettingsBeside(Panel1, Panel2, 185, Chart1);
  panel2Layout_->addWidget(Label1, 0, Qt::AlignLeft);
  panel2Layout_->addWidget(Edit1, 0, Qt::AlignLeft);
  panel2Layout_->addWidget(Button1, 0, Qt::AlignLeft);
  panel2Layout_->addWidget(Button2, 0, Qt::AlignLeft);
  panel2Layout_->addStretch(1);

  // The text and the value are set together, so the edit shows the confidence in force before the
  // user has typed anything.
  Edit1->setText(Confidence2(kDefaultConfidence));
  Confidence_ = kDefaultConfidence;
  // The same two-decimal formatter is used, so a value written back into the edit looks like the
  // default.
  confidenceSetting_ = std::make_unique<TSettingEdit>(Edit1, kConfidenceRule, Confidence2);
  connect(Edit1, &QLineEdit::editingFinished, this, Guarded([this] { Edit1Change(); }));
  connect(Button1, &QPushButton::clicked, this, Guarded([this] { Button1Click(); }));
  connect(Button2, &QPushButton::clicked, this, Guarded([this] { Button2Click(); }));
}

TfrmBasicQC::~TfrmBasicQC() = default;

void TfrmBasicQC::AddToPanel2(QWidget* control) {
  control->setParent(Panel2);
  // Inserted before the trailing stretch, so added controls follow the buttons in the order they
  // are added.
  panel2Layout_->insertWidget(panel2Layout_->count() - 1, control);
}

void TfrmBasicQC::ShowOutOfLimitMarks() {
  TSeriesMarks& marks = Series1->Marks();
  marks.SetVisible(true);
  marks.Font().SetBold(true);
  marks.Arrow().SetVisible(false);
  Series1->SetOnGetMarkText([](TChartSeries* sender, int valueIndex, QString& text) {
    // Labelled by x, the subgroup's index, which stays right also where a
    // point that is no number was left out before it.
    const auto& s = static_cast<const TQCSeries&>(*sender);
    // x is the subgroup's index stored as a double; the cast turns, say, 7.0 into 7 for the label.
    text = QCMarkText(static_cast<int>(s.XValues().Value(valueIndex)),
                      s.YValues().Value(valueIndex), s.UCL(), s.LCL());
  });
}

void TfrmBasicQC::ShowChart(const char* title, double CL, double UCL, double LCL) {
  Chart1->Title().SetLine(0, title);
  Series1->SetCL(CL);
  // The limits are set before the values are drawn, so the redraw uses them.
  Series1->SetLCL(LCL);
  Series1->SetUCL(UCL);
  DrawValues(*DrawVec_, *Series1, false, 0, 1);
}

void TfrmBasicQC::Edit1Change() {
  // The signal can fire while the page is not visible, and then nothing is read or redrawn.
  if (!isVisible()) return;
  if (Edit1->text().isEmpty()) {
    // An empty edit changes nothing; it shows the confidence in force.
    Edit1->setText(confidenceSetting_->Shown());
    return;
  }
  const std::optional<double> confidence = confidenceSetting_->Read();
  // An entry the rule rejects leaves Confidence_ as it was, and no redraw happens.
  if (!confidence) return;
  Confidence_ = *confidence;
  UpdateChart();
}

void TfrmBasicQC::Button1Click() { EditSeries(window(), Series1); }

void TfrmBasicQC::Button2Click() {
  ViewValues(*Data_, Data_->Caption(), true, false);
  // The chart is redrawn once the modal editor returns, so edited data shows at once.
  UpdateChart();
}

}  // namespace orb
