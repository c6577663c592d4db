/*
 * Builds and measures wizard reports. Lines go to the last block, and flattening walks the blocks
 * in order. Tab stops are either evenly spaced or widened to fit the measured cells.
 */
#include "demo/WizardReport.h"

#include <algorithm>

#include "numeric/NumberText.h"
#include "numeric/Orbanum.h"

namespace orb {

std::vector<int> TReportBlock::TabStops(int TabWidth) const {
  // A fixed stop takes precedence over TabCount.
  if (FixedStop >= 0) return {FixedStop};
  return WizardTabStops(TabCount, TabWidth);
}

TReportBlock& TWizardReport::NewBlock(int TabCount, int FixedStop) {
  Blocks.push_back(TReportBlock{TabCount, FixedStop, {}});
  // The reference points into Blocks and is invalidated by the next NewBlock.
  return Blocks.back();
}

void TWizardReport::Add(TReportLineStyle Style, std::string Text) {
  if (Blocks.empty()) NewBlock();
  Blocks.back().Lines.push_back(TReportLine{Style, std::move(Text)});
}

std::vector<TReportLine> TWizardReport::Lines() const {
  std::vector<TReportLine> all;
  for (const TReportBlock& b : Blocks) all.insert(all.end(), b.Lines.begin(), b.Lines.end());
  return all;
}

std::vector<std::string> TWizardReport::Texts() const {
  std::vector<std::string> all;
  for (const TReportBlock& b : Blocks)
    for (const TReportLine& l : b.Lines) all.push_back(l.Text);
  return all;
}

std::vector<int> WizardTabStops(int TabCount, int TabWidth) {
  std::vector<int> stops;
  // For example, 3 stops at width 70 give 0, 70 and 140.
  for (int i = 0; i < TabCount; ++i) stops.push_back(i * TabWidth);
  return stops;
}

std::vector<int> FittedTabStops(const TReportBlock& Block, int TabWidth,
                                const TReportMeasure& Measure) {
  constexpr int kGap = 10;
  int widest = 0;
  // The cell after a line's last tab is never measured, and lines without a tab add nothing.
  for (const TReportLine& line : Block.Lines) {
    std::string_view rest = line.Text;
    // Cells before a tab; with a fixed stop only the first one.
    for (std::size_t tab; (tab = rest.find('\t')) != std::string_view::npos;
         rest.remove_prefix(tab + 1)) {
      widest = std::max(widest, Measure(line.Style, rest.substr(0, tab)));
      if (Block.FixedStop >= 0) break;
    }
  }
  if (Block.FixedStop >= 0) return {std::max(Block.FixedStop, widest + kGap)};
  // For example, a widest cell of 85 with TabWidth 70 gives a spacing of max(70, 95) = 95. A fixed
  // stop of 120 with a widest cell of 130 becomes 140.
  return WizardTabStops(Block.TabCount, std::max(TabWidth, widest + kGap));
}

void StartWizardReport(TWizardReport& Report, std::string Title) {
  // This always starts a new default block, even when Report already has blocks.
  Report.NewBlock();
  Report.Add(rlTitle, std::move(Title));
  Report.AddEmptyLine();
  Report.AddEmptyLine();
}

std::string DescriptiveLine(std::string_view Label, const TVec& Values, std::string_view Fmt) {
  const double mean = Values.Mean();
  std::string line(Label);
  // The mean is computed once and reused for the standard deviation.
  for (const double x : {mean, Values.StdDev(mean), Values.Min(), Values.Max()}) {
    line += '\t';
    line += FormatFloat(Fmt, x);
  }
  return line;
}

std::string TabLine(std::initializer_list<std::string> Cells) {
  std::string line;
  bool first = true;
  for (const std::string& c : Cells) {
    // No tab goes before the first cell, and an empty list gives an empty string.
    if (!first) line += '\t';
    first = false;
    line += c;
  }
  return line;
}

void AddTextLines(TWizardReport& Report, const std::vector<std::string>& Lines) {
  for (const std::string& l : Lines) Report.Add(rlText, l);
}

}  // namespace orb
