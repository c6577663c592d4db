// What the three probability-plot pages share: a button bar on top with
// "Generate data", "&Edit" (the series editor) and the pen button of the
// reference line, and the chart with the probability-plot series and the
// tool that labels its left axis with probabilities.
//
// A new sample is made and plotted before it replaces the one shown, so a
// sample that the generator or the plot refuses leaves the page as it was.
#pragma once

#include <QPushButton>
#include <QString>
#include <functional>
#include <memory>

#include "components/SettingRules.h"
#include "components/chart/Chart.h"
#include "components/chart/ChartButtons.h"
#include "components/chart/StatAxisLabelTool.h"
#include "components/chart/StatSeries.h"
#include "demo/Basic_Form.h"

namespace orb {

class TVec;

// How a page differs from the others.
struct TProbPageLayout {
  QString Title, BottomTitle, LeftTitle;
  TProbSeriesType AxisType = stNormalSeries;
  // The Q-Q page has "&Edit" first and "Generate data" last.
  bool EditFirst = false;
  QString PenCaption;
  // Caption and prompt of the input boxes of the two parameters.
  QString FirstCaption, FirstPrompt, SecondCaption, SecondPrompt;
  // What the two parameters can mean; where the generator checks a
  // parameter itself, only that it is finite.
  TSettingRule FirstRule{"", -INF, INF}, SecondRule{"", -INF, INF};
};

class TfrmBasicProb : public TfrmBasic {
  Q_OBJECT

 public:
  ~TfrmBasicProb() override;

  QWidget* Panel2 = nullptr;
  QPushButton* Button1 = nullptr;
  QPushButton* Button2 = nullptr;
  TButtonPen* ButtonPen1 = nullptr;
  TChart* Chart1 = nullptr;
  TStatProbSeries* Series1 = nullptr;
  TStatAxisLabelTool* ChartTool1 = nullptr;
  // The buttons by what they do.
  QPushButton* GenerateButton() const { return generate_; }
  QPushButton* EditButton() const { return edit_; }

  // The plotted points and the reference line from (X0, Y0) to (X1, Y1).
  const TVec& XPlot() const { return *XPlot_; }
  const TVec& YPlot() const { return *YPlot_; }
  double X0() const { return X0_; }
  double Y0() const { return Y0_; }
  double X1() const { return X1_; }
  double Y1() const { return Y1_; }

  // "Generate data": asks for the size and the two parameters (each box
  // starting from its default text, which is also the reply when it is
  // cancelled) and plots a new sample.
  void GenerateDataClick();
  // "&Edit": the series editor on Series1, modal.
  void EditClick();
  // Plots the sample shown.
  virtual void UpdatePlot() = 0;

 protected:
  TfrmBasicProb(const TProbPageLayout& layout, QWidget* parent);

  // Makes a sample of N points with the two parameters and plots it; the
  // page keeps its sample when this raises.
  virtual void Regenerate(int N, double First, double Second) = 0;

  using TPlotRoutine =
      std::function<void(TVec& XDraw, TVec& YDraw, double& X0, double& X1, double& Y0, double& Y1)>;
  // Runs the plot routine into new vectors; only when it succeeds do they
  // become the plot, and the series shows them with their reference line.
  void ShowPlot(const TPlotRoutine& Plot);

 private:
  QPushButton* generate_ = nullptr;
  QPushButton* edit_ = nullptr;
  QString firstCaption_, firstPrompt_, secondCaption_, secondPrompt_;
  TSettingRule firstRule_, secondRule_;
  std::unique_ptr<TVec> XPlot_, YPlot_;
  double X0_ = 0, Y0_ = 0, X1_ = 0, Y1_ = 0;
};

}  // namespace orb
