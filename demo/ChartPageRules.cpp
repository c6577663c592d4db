/*
 * Holds the widget-free rules of the chart pages: reading typed settings with their defaults and
 * checks, marking out-of-limit points, keeping dragged tolerance limits apart, and preparing
 * Pareto and curve data and the capability texts. Each function works only on its arguments.
 */
#include "demo/ChartPageRules.h"

#include <cmath>
#include <string>

#include "components/SettingRules.h"
#include "numeric/MathCore.h"
#include "numeric/NumberText.h"
#include "numeric/Orbanum.h"
#include "statistics/Descriptive.h"

namespace orb {

QString QCMarkText(int Index, double Y, double UCL, double LCL) {
  // Comparisons with NaN are false, so a NaN value or limit gives no mark.
  if (Y > UCL || Y < LCL) return QString::number(Index);
  return {};
}

double NumberOrDefault(const QString& Text, double Default) {
  double value = Default;
  // On failure the result is Default itself, whatever value holds by then.
  return TryStrToFloat(Text.toStdString(), value) ? value : Default;
}

int AttributeSampleSize(const QString& Text) {
  static constexpr TSettingRule kSampleSizeRule{"Sample size", 1, INF, false, false, true};
  // StrToInt raises for a text that is no integer before the range is checked.
  const int size = StrToInt(Text.toStdString());
  CheckSetting(kSampleSizeRule, size);
  return size;
}

void CheckFractionSampleSize(int SampleSize, const TVec& Counts) {
  if (Counts.Length() == 0 || Counts.Complex()) return;
  const double largest = Counts.Max();
  // Example: with a largest count of 7, a size of 5 raises and a size of 7 passes, because a size
  // equal to the largest count is accepted.
  if (!(SampleSize < largest)) return;
  ERaise("Sample size must be at least " + FloatToStrGeneral(largest, 15, 0) +
         ", the largest count, for a P or NP chart");
}

double LowerLimitAfterDrag(double Lower, double Upper) {
  // Lower 5 with Upper 5 becomes the largest double below 5, while Lower 4 stays.
  return Lower < Upper ? Lower : std::nextafter(Upper, -INF);
}

double UpperLimitAfterDrag(double Lower, double Upper) {
  return Upper > Lower ? Upper : std::nextafter(Lower, INF);
}

TCapabilityTexts CapabilityTexts(double FractionOut, double Cp, const std::array<double, 2>& CpCI,
                                 double Cpk, const std::array<double, 2>& CpkCI) {
  const auto f = [](double x) { return QString::fromStdString(FormatFloat("0.0000", x)); };
  const auto interval = [&f](const char* name, const std::array<double, 2>& ci) {
    return QString(name) + " CI = [" + f(ci[0]) + " ; " + f(ci[1]) + "]";
  };
  return {"p = " + f(FractionOut), "CP = " + f(Cp), interval("CP", CpCI), "CPK = " + f(Cpk),
          interval("CPK", CpkCI)};
}

void ParetoBars(const TVec& Data, TVec& Bars) {
  Bars.Copy(Data);
  Bars.SortDescend();
}

double ParetoCumulative(const TVec& Bars, TVec& Cumulative) {
  CumulativeSum(Bars, Cumulative);
  return 100.0 / Bars.Sum();
}

QString ParetoPercentMark(double Y, double Scale) {
  return QString::fromStdString(FormatFloat("0.00", Y * Scale));
}

void CurveInXOrder(const TVec& X, const TVec& Y, TVec& SX, TVec& SY) {
  if (X.Length() != Y.Length()) ERaise("X.Length or Y.Length");
  TVec order;
  SX.Copy(X);
  SX.SortAscend(order);
  SY.Size(Y.Length(), false);
  const std::span<const double> y = Y.Values();
  const std::span<const double> at = order.Values();
  // order holds, as doubles, the index in X of each sorted value, and Y is read through it.
  // Example: X = {3, 1, 2} and Y = {30, 10, 20} give SX = {1, 2, 3} and SY = {10, 20, 30}.
  for (int i = 0; i < Y.Length(); ++i) SY.Values()[i] = y[static_cast<std::size_t>(at[i])];
}

int PlotSampleSize(const QString& Reply) {
  constexpr int kDefault = 100;
  int size = kDefault;
  try {
    // A conversion failure yields the default, and the range is checked only afterwards. Example:
    // "-5" and "2000000" give 100, while "0" gives 0.
    size = StrToInt(Reply.toStdString());
  } catch (const Exception&) {
    return kDefault;
  }
  return size >= 0 && size <= kMaxPlotSampleSize ? size : kDefault;
}

}  // namespace orb
