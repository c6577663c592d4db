/*
 * Builds the layout shared by the probability pages: the button bar and the chart with its series
 * and axis-label tool. "Generate data" asks for a size and two parameters, checks them against the
 * page's rules, and hands them to the page's Regenerate. The page builds a sample and passes a
 * plot routine to ShowPlot. ShowPlot swaps in the new points and reference line only after the
 * routine returns, and then draws the series.
 */
#include "demo/Basic_Prob.h"

#include <QHBoxLayout>
#include <utility>

#include "components/Colors.h"
#include "components/ModalDialogs.h"
#include "components/OrbanumTee.h"
#include "components/WaitCursor.h"
#include "components/chart/ChartEditor.h"
#include "demo/Application.h"
#include "demo/ChartPageRules.h"
#include "demo/ChartStyle.h"
#include "numeric/NumberText.h"
#include "numeric/Orbanum.h"

namespace orb {

namespace {

// These defaults serve both as the boxes' starting text and as the fallback when a reply is no
// number.
constexpr double kDefaultFirst = 3.5;
constexpr double kDefaultSecond = 0.1;

}  // namespace

TfrmBasicProb::TfrmBasicProb(const TProbPageLayout& layout, QWidget* parent)
    : TfrmBasic(parent),
      firstCaption_(layout.FirstCaption),
      firstPrompt_(layout.FirstPrompt),
      secondCaption_(layout.SecondCaption),
      secondPrompt_(layout.SecondPrompt),
      firstRule_(layout.FirstRule),
      secondRule_(layout.SecondRule),
      XPlot_(std::make_unique<TVec>()),
      YPlot_(std::make_unique<TVec>()) {
  Panel2 = new QWidget(Panel1);
  Panel2->setObjectName("Panel2");
  Panel2->setFixedHeight(60);
  generate_ = new QPushButton("Generate data", Panel2);
  edit_ = new QPushButton("&Edit", Panel2);
  ButtonPen1 = new TButtonPen(layout.PenCaption, Panel2);
  ButtonPen1->setObjectName("ButtonPen1");
  // Button1 and Button2 name the buttons by position, so on the Q-Q page Button1 is "&Edit".
  Button1 = layout.EditFirst ? edit_ : generate_;
  Button2 = layout.EditFirst ? generate_ : edit_;
  Button1->setObjectName("Button1");
  Button2->setObjectName("Button2");
  auto* buttons = new QHBoxLayout(Panel2);
  buttons->setContentsMargins(10, 15, 10, 15);
  buttons->setSpacing(10);
  if (layout.EditFirst) {
    buttons->addWidget(edit_);
    buttons->addWidget(ButtonPen1);
    buttons->addWidget(generate_);
  } else {
    buttons->addWidget(generate_);
    buttons->addWidget(edit_);
    buttons->addWidget(ButtonPen1);
  }
  buttons->addStretch(1);
  // The cast gives the list a single element type, QPushButton*.
  for (QPushButton* b : {generate_, edit_, static_cast<QPushButton*>(ButtonPen1)})
    b->setMinimumSize(92, 30);

  Chart1 = new TChart(Panel1);
  Chart1->setObjectName("Chart1");
  SetSampleChartLook(*Chart1, layout.Title);
  Chart1->Title().SetShadowColor(ColorFromBGR(clGray));
  Chart1->Title().SetShadowSize(1);
  Chart1->BottomAxis().Title().SetCaption(layout.BottomTitle);
  Chart1->LeftAxis().Title().SetCaption(layout.LeftTitle);
  Chart1->LeftAxis().Labels().SetSize(30);
  Series1 = new TStatProbSeries(Chart1);
  Series1->setObjectName("Series1");
  Series1->SetSeriesColor(ColorFromBGR(clRed));
  Series1->Pointer().SetStyle(psRectangle);
  Series1->SlopePen().SetColor(ColorFromBGR(clRed));
  Series1->SlopePen().SetStyle(Qt::DotLine);
  Chart1->AddSeries(Series1);
  ChartTool1 = new TStatAxisLabelTool(Chart1);
  ChartTool1->setObjectName("ChartTool1");
  ChartTool1->SetProbSeriesType(layout.AxisType);
  Chart1->AddTool(ChartTool1);
  ChartTool1->SetAxisIndex(akLeft);
  // The pen button then edits the same pen the series draws its reference line with.
  ButtonPen1->LinkPen(&Series1->SlopePen());

  auto* page = new QVBoxLayout(Panel1);
  page->setContentsMargins(0, 0, 0, 0);
  page->setSpacing(0);
  page->addWidget(Panel2);
  page->addWidget(Chart1, 1);

  connect(generate_, &QPushButton::clicked, this, Guarded([this] { GenerateDataClick(); }));
  connect(edit_, &QPushButton::clicked, this, Guarded([this] { EditClick(); }));
}

TfrmBasicProb::~TfrmBasicProb() = default;

void TfrmBasicProb::GenerateDataClick() {
  // The boxes start from the same texts every time; a cancelled box answers
  // with the text it started from.
  QString size = "100";
  QString first = QString::fromStdString(FormatFloat("0.00", kDefaultFirst));
  QString second = QString::fromStdString(FormatFloat("0.00", kDefaultSecond));
  TModalDialogs& dialogs = ModalDialogs();
  // The replies are not checked, so a cancelled box simply keeps the text it started with, as said
  // above.
  dialogs.InputQuery(this, "Data size", "Number of points to be generated : ", size);
  dialogs.InputQuery(this, firstCaption_, firstPrompt_, first);
  dialogs.InputQuery(this, secondCaption_, secondPrompt_, second);
  // A reply such as "abc" becomes 3.5 for the first parameter, and that value is then checked
  // against the page's rule.
  const double a = CheckSetting(firstRule_, NumberOrDefault(first, kDefaultFirst));
  const double b = CheckSetting(secondRule_, NumberOrDefault(second, kDefaultSecond));
  // The wait cursor lasts until the function returns, which covers the whole of Regenerate.
  const TWaitCursor wait;
  Regenerate(PlotSampleSize(size), a, b);
}

void TfrmBasicProb::EditClick() { EditSeries(window(), Series1); }

void TfrmBasicProb::ShowPlot(const TPlotRoutine& Plot) {
  auto x = std::make_unique<TVec>();
  auto y = std::make_unique<TVec>();
  double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
  // The routine fills new vectors. If it throws, the members below are untouched, and so is the
  // series.
  Plot(*x, *y, x0, x1, y0, y1);
  XPlot_ = std::move(x);
  YPlot_ = std::move(y);
  X0_ = x0, X1_ = x1, Y0_ = y0, Y1_ = y1;
  // The slope is set before the values are drawn, so the redrawn series already has its new
  // reference line.
  Series1->SetSlope(X0_, Y0_, X1_, Y1_);
  DrawValues(*XPlot_, *YPlot_, *Series1, false);
}

}  // namespace orb
