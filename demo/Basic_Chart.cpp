/*
 * Builds the chart page's layout: settings panel, chart and the button that opens the chart
 * editor.
 */
#include "demo/Basic_Chart.h"

#include "components/Colors.h"
#include "components/chart/ChartEditor.h"
#include "demo/FormStyle.h"

namespace orb {

TfrmBasicChart::TfrmBasicChart(QWidget* parent) : TfrmBasic(parent) {
  setObjectName("frmBasicChart");
  resize(631, 504);
  Memo1->setFixedHeight(119);

  Panel2 = new QWidget(Panel1);
  Panel2->setObjectName("Panel2");
  Button1 = new QPushButton("Edit Chart", Panel2);
  Button1->setObjectName("Button1");
  Button1->setFixedSize(92, 30);
  connect(Button1, &QPushButton::clicked, this, &TfrmBasicChart::Button1Click);

  Chart1 = new TChart(Panel1);
  Chart1->setObjectName("Chart1");
  Chart1->SetColor(ColorFromBGR(clWhite));
  Chart1->Gradient().SetVisible(true);
  Chart1->Gradient().SetStartColor(ColorFromBGR(clWhite));
  // The gradient runs from white to a pale colour, which is why the title below is navy.
  Chart1->Gradient().SetEndColor(ColorFromBGR(0xFF8080));
  Chart1->Title().SetCaption("TChart");
  Chart1->Title().Font().SetBold(true);
  // Navy reads on both ends of the pale gradient, where white did not.
  Chart1->Title().Font().SetColor(ColorFromBGR(clNavy));

  // The settings panel is 233 pixels wide, beside the chart. Its layout is kept so AddToPanel2 can
  // add to it later.
  panel2Layout_ = SettingsBeside(Panel1, Panel2, 233, Chart1);
  panel2Layout_->addWidget(Button1, 0, Qt::AlignLeft);
  panel2Layout_->addStretch(1);
}

void TfrmBasicChart::AddToPanel2(QWidget* control) {
  control->setParent(Panel2);
  // Controls go in before the trailing stretch. With Button1 and the stretch, count is 2, so the
  // first control lands at 1, below the button, and the next one below that.
  panel2Layout_->insertWidget(panel2Layout_->count() - 1, control, 0, Qt::AlignLeft);
}

void TfrmBasicChart::Button1Click() { EditChart(window(), Chart1); }

}  // namespace orb
