/*
 * Builds the one-way ANOVA demo form. A TQrmAnova component sends its results to a string grid,
 * and a chart shows one horizontal box plot per data column, with an Alpha edit and buttons to
 * recalculate, edit the data and edit the chart. The constructor loads the demo data into the
 * component, and FormShow puts Alpha into the edit before recalculating. Each recalculation first
 * takes Alpha from the edit, then recomputes the results and rebuilds every series from the
 * current data.
 */
#include "demo/ANOVA1_Box.h"

#include <QSignalBlocker>
#include <QVBoxLayout>

#include "components/Colors.h"
#include "components/OrbanumEdit.h"
#include "components/OrbanumTee.h"
#include "components/StringGrid.h"
#include "components/chart/BoxSeries.h"
#include "components/chart/Chart.h"
#include "components/chart/ChartEditor.h"
#include "demo/Application.h"
#include "demo/ChartStyle.h"
#include "demo/DemoDataFiles.h"
#include "demo/FormStyle.h"
#include "demo/StatDemoData.h"
#include "numeric/NumberText.h"
#include "numeric/Orbanum.h"
#include "statcomponents/StatTools.h"

namespace orb {

namespace {
constexpr TSettingRule kAnovaAlphaRule{"Alpha", 0, 1, true, true, false, naKeep};
}  // namespace

TfrmANOVA1Box::TfrmANOVA1Box(QWidget* parent) : TfrmBasic(parent) {
  setObjectName("frmANOVA1Box");
  QrmAnova = new TQrmAnova(this);
  QrmAnova->setObjectName("QrmAnova");

  auto* top = new QWidget(Panel1);  // the settings beside the chart
  Panel2 = new QWidget(top);
  Panel2->setObjectName("Panel2");
  Label1 = new QLabel("Alpha : ", Panel2);
  Label1->setObjectName("Label1");
  Edit1 = new QLineEdit(Panel2);
  Edit1->setObjectName("Edit1");
  Edit1->setFixedWidth(80);
  Button2 = new QPushButton("Recalculate", Panel2);
  Button2->setObjectName("Button2");
  Button1 = new QPushButton("&Edit data", Panel2);
  Button1->setObjectName("Button1");
  Button3 = new QPushButton("Edit Chart", Panel2);
  Button3->setObjectName("Button3");

  Chart1 = new TChart(top);
  Chart1->setObjectName("Chart1");
  Chart1->Title().SetCaption("One-way ANOVA (Box plot)");
  Chart1->BottomAxis().Title().SetCaption("Values");
  KeepClearOfBorder(Chart1->BottomAxis());  // whiskers and outliers off the border
  Chart1->LeftAxis().Title().SetCaption("Group");
  Chart1->LeftAxis().SetIncrement(1);  // one tick per group
  Chart1->Legend().SetVisible(false);
  Chart1->Gradient().SetVisible(true);

  StringGrid1 = new TStringGrid(Panel1);
  StringGrid1->setObjectName("StringGrid1");
  StringGrid1->SetColCount(7);
  StringGrid1->SetRowCount(4);
  StringGrid1->SetDefaultColWidth(60);
  StringGrid1->SetDefaultRowHeight(16);
  QrmAnova->SetResultDest(StringGrid1);
  // The row captions, the sums of squares of hundreds and more, and the
  // degrees-of-freedom and mean-square headers are wider than the default.
  StringGrid1->SetColWidths(0, 84);
  for (int col : {1, 2, 3}) StringGrid1->SetColWidths(col, 72);

  QVBoxLayout* settings = SettingsBeside(top, Panel2, 139, Chart1);
  settings->addWidget(Label1);
  settings->addWidget(Edit1);
  for (QPushButton* b : {Button2, Button1, Button3}) {
    b->setFixedSize(92, 30);
    settings->addWidget(b);
  }
  settings->addStretch(1);
  auto* layout = new QVBoxLayout(Panel1);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(top, 1);
  layout->addWidget(StringGrid1);

  SetExplanation(
      {"TQrmANOVA component - Analysis of variance in one step", "",
       "Just drop the TQrmANOVA component on the form, define data, connect it to TStringGrid and "
       ".... that's it",
       "The results of the ANOVA can also be visualised with the chart's series, as the box plots "
       "below show; most chart properties can be edited with the \"Edit Chart\" button (the "
       "chart is the program's own layer over QCustomPlot, https://www.qcustomplot.com)."});
  // Without its file the page shows an empty table and no boxes.
  LoadDemoFile(QrmAnova->Data(), kANOVA1DataFile);

  // The setting owns the rule for Edit1's text; Edit1Change applies only the values it accepts.
  alphaSetting_ = std::make_unique<TSettingEdit>(Edit1, kAnovaAlphaRule);
  // Finishing the edit only sets Alpha; the results change when Button2 recalculates.
  connect(Edit1, &QLineEdit::editingFinished, this, Guarded([this] { Edit1Change(); }));
  connect(Button2, &QPushButton::clicked, this, Guarded([this] { Button2Click(); }));
  connect(Button1, &QPushButton::clicked, this, Guarded([this] { Button1Click(); }));
  connect(Button3, &QPushButton::clicked, this, Guarded([this] { Button3Click(); }));
}

void TfrmANOVA1Box::FormShow() {
  {
    // Only the user's typing sets Alpha: the two-decimal text never rounds it.
    const QSignalBlocker block(Edit1);
    Edit1->setText(QString::fromStdString(FormatFloat("0.00", QrmAnova->Alpha())));
  }
  // Runs after the blocked setText, once the edit shows the component's current Alpha.
  alphaSetting_->TakeShown();
  // Recalculating on show fills the grid and the chart for the loaded data.
  Button2Click();
}

void TfrmANOVA1Box::Button2Click() {
  // Alpha is taken from the edit first, so Recalc uses the typed text even when editingFinished
  // has not fired.
  Edit1Change();
  QrmAnova->Recalc();
  CachedVec column;
  // Freeing every series first makes each click replace the box plots rather than add to them.
  Chart1->FreeAllSeries();
  const TQrm& data = QrmAnova->Data();
  // The Rows() test skips every column of an empty table, so no series is made without values.
  // With 3 columns, series are placed at positions 0, 1 and 2, one per tick of the left axis.
  for (int i = 0; i < data.Cols() && data.Rows() > 0; ++i) {
    auto* s = new THorizBoxSeries(Chart1);
    s->SetParentChart(Chart1);
    // One cached vector is refilled with column i on each pass and sorted ascending before
    // DrawValues draws from it.
    column->GetCol(data, i);
    s->SetPosition(i);
    s->Pointer().Brush().SetColor(ColorFromBGR(0xFFFF));
    s->Pen().SetColor(ColorFromBGR(0xFF));
    s->SetSeriesColor(ColorFromBGR(0xFF));
    s->SetTitle("Column " + QString::number(i));
    column->SortAscend();
    DrawValues(*column, *s, false, 0, 1);
  }
}

void TfrmANOVA1Box::Edit1Change() {
  // Text the rule rejects gives no value and leaves the component's Alpha unchanged.
  if (const std::optional<double> alpha = alphaSetting_->Read()) QrmAnova->SetAlpha(*alpha);
}

void TfrmANOVA1Box::Button1Click() {
  ViewValues(QrmAnova->Data(), "Editing data ...", true, false);
}

void TfrmANOVA1Box::Button3Click() { EditChart(window(), Chart1); }

}  // namespace orb
