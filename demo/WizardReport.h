// The text reports of the statistics wizards as plain data: blocks of lines
// that share their tab stops, each line with its role (title, heading,
// column header, value line). The wizards' report builders fill it without
// a widget; the wizard base renders it into its rich-text view.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace orb {

class TVec;

// The complex format of the matrix lines of the reports.
inline constexpr std::string_view kReportCplxFormat = "+0.###i;-0.###i";

enum TReportLineStyle : int {
  rlTitle,    // bold and underlined, 16 points
  rlHeading,  // bold and underlined
  rlColumns,  // the column header line, in blue
  rlText      // plain black
};

struct TReportLine {
  TReportLineStyle Style = rlText;
  std::string Text;
  bool operator==(const TReportLine&) const = default;
};

// Lines with the same tab stops: TabCount stops TabWidth apart from the
// left margin (the wizard's SetTabStops), or one stop at FixedStop pixels.
struct TReportBlock {
  int TabCount = 0;
  int FixedStop = -1;
  std::vector<TReportLine> Lines;

  // The stops in pixels for the wizard's TabWidth.
  std::vector<int> TabStops(int TabWidth) const;
};

struct TWizardReport {
  std::vector<TReportBlock> Blocks;

  // Starts a block; the next lines go into it.
  TReportBlock& NewBlock(int TabCount = 0, int FixedStop = -1);
  // Adds a line to the last block (a first block without tab stops when
  // there is none).
  void Add(TReportLineStyle Style, std::string Text);
  // The line of a single carriage return that ends a section: an empty line.
  void AddEmptyLine() { Add(rlText, std::string()); }

  // Every line in order, for tests and plain-text export.
  std::vector<TReportLine> Lines() const;
  std::vector<std::string> Texts() const;
};

// The tab stops of a paragraph with TabCount stops: 0, w, 2w, ... (none
// for a count below 1).
std::vector<int> WizardTabStops(int TabCount, int TabWidth);

// The tab stops of Block when every cell but the last of a line must end
// 10 pixels before the next stop: the even stops take the larger of
// TabWidth and the widest such cell plus 10, a fixed stop moves right of
// the widest first cell. Measure gives a cell's width in its line's style.
using TReportMeasure = std::function<int(TReportLineStyle Style, std::string_view Cell)>;
std::vector<int> FittedTabStops(const TReportBlock& Block, int TabWidth,
                                const TReportMeasure& Measure);

// Starts a report: the title and two empty lines.
void StartWizardReport(TWizardReport& Report, std::string Title);

// The value lines of the descriptive statistics: Label, then mean, standard
// deviation about that mean, minimum and maximum of Values, each in Fmt,
// separated by tabs.
std::string DescriptiveLine(std::string_view Label, const TVec& Values, std::string_view Fmt);

// The cells joined by tabs.
std::string TabLine(std::initializer_list<std::string> Cells);

// One or more value lines of a matrix (ValuesToStrings with tabs).
void AddTextLines(TWizardReport& Report, const std::vector<std::string>& Lines);

}  // namespace orb
