// An axis of a chart. A chart's axis list is addressed by index: bottom 0,
// top 1, left 2, right 3, depth 4, then the custom axes in the order they
// were added. The depth axis exists for that numbering only and is never
// drawn: these charts are two-dimensional.
#pragma once

#include <QString>
#include <QVector>
#include <cmath>
#include <limits>
#include <string>

#include "components/chart/ChartBase.h"
#include "numeric/MathCore.h"

namespace orb {

class TChart;
namespace detail {
struct AxisBinding;
struct ChartImpl;
}  // namespace detail

enum TChartAxisKind : int { akBottom, akTop, akLeft, akRight, akDepth, akCustom };

// Value-to-pixel mapping of an axis as it was last laid out; cheap enough to
// call once per point in the drawing loops.
struct TAxisMapper {
  bool valid = false;
  bool log = false;
  double a = 0;  // pixel = a + b * v   (v replaced by ln v on a logarithmic axis)
  double b = 0;
  double Map(double v) const {
    if (log) {
      if (!(v > 0)) return NaN;
      v = std::log(v);
    }
    return a + b * v;
  }
};

// The value bars stand on: their base, or the axis minimum where the base
// has no place on the scale (zero or below on a logarithmic axis), so that
// bars rise from the bottom of the plot instead of vanishing.
inline double BarFootValue(double base, bool logarithmic, double axisMinimum) {
  return logarithmic && !(base > 0) ? axisMinimum : base;
}

// Pixels that the automatic range of a logarithmic axis leaves below the
// smallest bar when the bars stand on the axis minimum, so that this bar
// keeps a visible height.
inline constexpr int kLogBarFootRoom = 16;

// Pixels the automatic ranges leave between a point marker's edge and the
// plot border, so that no extreme point sits on the border.
inline constexpr int kPointerRoom = 6;
// The offsets a chart gives its automatic ranges where its curves and bars
// should keep clear of the border (peaks, extreme points).
inline constexpr int kValueRoom = 16;

class TChartAxisTitle : public TChartPersistent {
  Q_OBJECT
 public:
  explicit TChartAxisTitle(QObject* parent, int angle);

  QString Caption() const { return caption_; }
  void SetCaption(const QString& c) { Update(caption_, c); }
  // Vertical axes read upwards at 90 and downwards at 270; horizontal axes
  // ignore the angle.
  int Angle() const { return angle_; }
  void SetAngle(int a) { Update(angle_, a); }
  TChartFont& Font() { return *font_; }
  const TChartFont& Font() const { return *font_; }
  bool Visible() const { return visible_; }
  void SetVisible(bool v) { Update(visible_, v); }

 private:
  QString caption_;
  int angle_;
  TChartFont* font_;
  bool visible_ = true;
};

class TChartAxisLabels : public TChartPersistent {
  Q_OBJECT
 public:
  explicit TChartAxisLabels(QObject* parent);

  bool Visible() const { return visible_; }
  void SetVisible(bool v) { Update(visible_, v); }
  TChartFont& Font() { return *font_; }
  const TChartFont& Font() const { return *font_; }
  // The number format of the tick labels ("#,##0.###" by default).
  std::string ValueFormat() const { return valueFormat_; }
  void SetValueFormat(const std::string& f) { Update(valueFormat_, f); }
  // The labels read value × ValueScale, and the ticks fall on round values
  // of that product (Increment too is counted in it): an axis of counts
  // then reads as percentages of a total. 1 by default; a scale that is no
  // positive finite number counts as 1.
  double ValueScale() const { return valueScale_; }
  void SetValueScale(double k) { Update(valueScale_, k > 0 && std::isfinite(k) ? k : 1.0); }
  // Minimum room for the tick labels in pixels across the axis (0: as needed),
  // so that the plots of several charts line up.
  int Size() const { return size_; }
  void SetSize(int s) { Update(size_, s < 0 ? 0 : s); }

 private:
  bool visible_ = true;
  TChartFont* font_;
  std::string valueFormat_ = "#,##0.###";
  double valueScale_ = 1;
  int size_ = 0;
};

class TChartAxis : public TChartPersistent {
  Q_OBJECT
 public:
  ~TChartAxis() override;

  TChart* Chart() const { return chart_; }
  TChartAxisKind Kind() const { return kind_; }
  bool Horizontal() const { return horizontal_; }
  bool Vertical() const { return !horizontal_ && kind_ != akDepth; }
  bool IsCustom() const { return kind_ == akCustom; }
  bool IsDepth() const { return kind_ == akDepth; }
  // Position in the chart's axis list.
  int Index() const;

  bool Visible() const { return visible_; }
  void SetVisible(bool v) { Update(visible_, v); }
  // Draw a horizontal axis at the top instead of the bottom (a vertical one
  // at the right instead of the left).
  bool OtherSide() const { return otherSide_; }
  void SetOtherSide(bool b);

  // Automatic ends follow the extents of the series on this axis.
  bool Automatic() const { return autoMin_ && autoMax_; }
  void SetAutomatic(bool b);
  bool AutomaticMinimum() const { return autoMin_; }
  void SetAutomaticMinimum(bool b);
  bool AutomaticMaximum() const { return autoMax_; }
  void SetAutomaticMaximum(bool b);
  // The ends in effect since the last layout (an automatic end writes its
  // computed value here, so switching it off keeps the view). Setting one
  // gives the value used while that end is not automatic.
  double Minimum() const { return effMin_; }
  void SetMinimum(double v);
  double Maximum() const { return effMax_; }
  void SetMaximum(double v);
  // Both ends fixed at once; switches both automatic flags off.
  void SetMinMax(double lo, double hi);

  // Pixels that an automatic end leaves at least between the data and the
  // end of the axis (the series may ask for more, marks or markers).
  int MinimumOffset() const { return minOffset_; }
  void SetMinimumOffset(int px) { Update(minOffset_, px < 0 ? 0 : px); }
  int MaximumOffset() const { return maxOffset_; }
  void SetMaximumOffset(int px) { Update(maxOffset_, px < 0 ? 0 : px); }

  // Minimum distance of two ticks in axis units; 0 chooses it from the room.
  // A larger multiple is used where labels would otherwise overlap.
  double Increment() const { return increment_; }
  void SetIncrement(double inc);
  bool Logarithmic() const { return log_; }
  void SetLogarithmic(bool b);
  bool Inverted() const { return inverted_; }
  void SetInverted(bool b) { Update(inverted_, b); }
  int MinorTickCount() const { return minorTicks_; }
  void SetMinorTickCount(int n) { Update(minorTicks_, n < 0 ? 0 : n); }

  TChartAxisTitle& Title() { return *title_; }
  const TChartAxisTitle& Title() const { return *title_; }
  TChartAxisLabels& Labels() { return *labels_; }
  const TChartAxisLabels& Labels() const { return *labels_; }
  TChartPen& Grid() { return *grid_; }
  TChartPen& AxisPen() { return *axisPen_; }

  // Geometry of the last layout. CalcPosValue gives the pixel (in chart
  // widget coordinates) of an axis value, CalcPosPoint the value at a pixel;
  // both give NaN before the chart was first laid out.
  double CalcPosValue(double value) const;
  double CalcPosPoint(double pixel) const;
  TAxisMapper Mapper() const;
  // Pixel range along the axis: left to right, or top to bottom.
  int IStartPos() const;
  int IEndPos() const;
  // Whether the axis was drawn at the last layout.
  bool Shown() const;

  // The ticks and their label texts of the last layout, after the chart's
  // label hook.
  QVector<double> TickValues() const;
  QVector<QString> TickLabels() const;

 private:
  friend class TChart;
  friend struct detail::AxisBinding;
  friend struct detail::ChartImpl;
  TChartAxis(TChart* chart, TChartAxisKind kind, bool horizontal);
  // An explicit change of an end cancels a zoom or scroll of this axis.
  void EndsChanged();

  TChart* chart_;
  TChartAxisKind kind_;
  bool horizontal_;
  bool visible_ = true;
  bool otherSide_ = false;
  bool autoMin_ = true;
  bool autoMax_ = true;
  double min_ = 0;  // used while the end is not automatic
  double max_ = 0;
  double effMin_ = 0;  // in effect, zoom included
  double effMax_ = 0;
  double increment_ = 0;
  int minOffset_ = 0;
  int maxOffset_ = 0;
  bool log_ = false;
  bool inverted_ = false;
  int minorTicks_ = 3;
  TChartAxisTitle* title_;
  TChartAxisLabels* labels_;
  TChartPen* grid_;
  TChartPen* axisPen_;
  detail::AxisBinding* binding_ = nullptr;  // owned by the chart's implementation
};

}  // namespace orb
