// The series of the control-chart and probability-plot pages, and the
// routines that compute what they show (the statistics library's control
// charts and probability plots, included here so that a page needs one
// header).
//
// TStatProbSeries: the points of a probability plot and its reference line.
// TQCSeries: the plotted statistic of a control chart with its centre line
// and control limits across the plot, each labelled with its value.
#pragma once

#include "components/chart/StandardSeries.h"
#include "statistics/ControlCharts.h"
#include "statistics/ProbabilityPlots.h"

namespace orb {

class TStatProbSeries : public TPointSeries {
  Q_OBJECT
 public:
  explicit TStatProbSeries(QObject* owner = nullptr);

  // The pen of the reference line: dotted and visible, in the series colour.
  TChartPen& SlopePen() { return *slopePen_; }
  // Copies Pen's settings into the series' own pen.
  void SetSlopePen(const TChartPen& Pen) { slopePen_->Assign(Pen); }

  // The ends of the reference line in axis values; they widen no axis, and
  // the line is cut off at the plot. Written directly, they show at the next
  // drawing; SetSlope also repaints.
  double X0 = 0, Y0 = 0, X1 = 0, Y1 = 0;
  void SetSlope(double x0, double y0, double x1, double y1);

  void SetSeriesColor(const QColor& c) override;
  // Draws the reference line, then the inherited hook.
  void DoAfterDrawValues(TChartCanvas& canvas) override;
  // Sample points, with the line from (0, smallest Y) to (count, largest Y).
  void AddSampleValues(int NumValues) override;

 private:
  TChartPen* slopePen_;
};

class TQCSeries : public TLineSeries {
  Q_OBJECT
 public:
  explicit TQCSeries(QObject* owner = nullptr);

  // The centre line and the control limits. A setter repaints only for a new
  // value (NaN counting as equal to NaN). A limit that is not finite is kept
  // but neither drawn nor counted in the extents, so the limits of earlier
  // data never stay beside new data and the axes stay finite.
  double CL() const { return cl_; }
  void SetCL(double v) { SetLimit(cl_, v); }
  double UCL() const { return ucl_; }
  void SetUCL(double v) { SetLimit(ucl_, v); }
  double LCL() const { return lcl_; }
  void SetLCL(double v) { SetLimit(lcl_, v); }
  // Write "UCL = ", "LCL = " and "CL = " with the values at the lines.
  bool ShowText() const { return showText_; }
  void SetShowText(bool b);

  // The UCL and LCL lines (dotted) and the centre line (solid); the setters
  // copy the given pen's settings.
  TChartPen& ControlLimitPen() { return *controlLimitPen_; }
  void SetControlLimitPen(const TChartPen& Pen) { controlLimitPen_->Assign(Pen); }
  TChartPen& CLPen() { return *clPen_; }
  void SetCLPen(const TChartPen& Pen) { clPen_->Assign(Pen); }

  // The texts drawn at the lines: "UCL = 10.00" and so on.
  static QString LimitText(const char* name, double value);

  std::string EditorClassName() const override { return "TQCSeriesEditor"; }
  void SetSeriesColor(const QColor& c) override;
  // The inherited hook first, then the lines and their labels.
  void DoAfterDrawValues(TChartCanvas& canvas) override;
  bool SameClass(const TChartSeries& other) const override;
  double MaxYValue() const override;
  double MinYValue() const override;
  // A few pixels at both ends of the vertical range, so that limits at the
  // extremes are drawn inside the plot, clear of its frame and axes.
  void ExtentMargins(bool horizontal, int& low, int& high) const override;
  void Assign(const TChartSeries& Source) override;

 private:
  void SetLimit(double& field, double v);
  void DrawLimit(TChartCanvas& canvas, const TChartPen& pen, const char* name, double value,
                 bool labelAbove, int textHeight);

  double cl_ = 0, ucl_ = 0, lcl_ = 0;
  bool showText_ = true;
  TChartPen* controlLimitPen_;
  TChartPen* clPen_;
};

// Registers "Probability" and "Quality Control" on the series gallery's page
// "Corvanta", the tool "Probability label" and the editor pages
// "TQCSeriesEditor" and "TStatAxisEditor"; repeated calls change nothing.
void RegisterStatSeriesClasses();
// Takes the two series and the tool out of the galleries again.
void UnregisterStatSeriesClasses();

}  // namespace orb
