// The page scheme that both statistics wizards share, as a plain state
// machine: the form asks it where a click leads and what to compute or draw
// there, and shows what it says. Pages by index: 0 input data, 1 choice of
// report sections, 2 text report, 3 charts; page 3 shows one chart at a time,
// numbered from 3 up to the wizard's last chart.
#pragma once

#include <string>
#include <string_view>

namespace orb {

enum TWizardPage : int { wpInputData, wpReportConfig, wpTextReport, wpChart };

// What a click asks of the form after the navigator has moved.
enum TWizardAction : int {
  waNone,         // nothing (also: the click was not allowed)
  waBuildReport,  // the text report is to be built (the fit ran before the move)
  waDrawChart     // chart ChartIndex() is to be drawn
};

// The texts and the chart range of one wizard.
struct TWizardTexts {
  std::string Step1Header;   // page 0
  std::string Step2Header;   // page 1
  std::string ReportHeader;  // page 2
  std::string ChartsHeader;  // page 3
  int LastChart = 3;         // the highest chart number; charts start at 3
};

inline constexpr int kFirstWizardChart = 3;

class TWizardNavigator {
 public:
  explicit TWizardNavigator(TWizardTexts Texts) : texts_(std::move(Texts)) { Start(); }

  // The first show: page 0 with the step-1 header.
  void Start();

  // Whether Next must run the component's computation before it moves: true
  // exactly on page 1. The form runs it first, so that a failed computation
  // leaves the wizard where it was.
  bool NextRecalculates() const { return page_ == wpReportConfig; }
  // Moves on when Next is enabled (DataUsable: the input page's data can be
  // computed) and says what the form has to do.
  TWizardAction Next(bool DataUsable);
  // Moves back when Back is enabled. From the first chart it returns to the
  // text report, which is not rebuilt.
  TWizardAction Back();

  int Page() const { return page_; }
  // The chart page 3 shows; meaningful on page 3 only.
  int ChartIndex() const { return chartIndex_; }
  const std::string& Header() const { return header_; }
  const TWizardTexts& Texts() const { return texts_; }

  bool BackEnabled() const { return page_ > wpInputData; }
  bool NextEnabled(bool DataUsable) const;
  // "&Calculate" on page 1, "Next >" (without an accelerator) elsewhere.
  std::string NextCaption() const;

 private:
  void Show(int page, const std::string& header) {
    page_ = page;
    header_ = header;
  }

  TWizardTexts texts_;
  int page_ = wpInputData;
  int chartIndex_ = kFirstWizardChart;
  std::string header_;
};

// The distance between the report's tab stops: the width of "+" followed by
// the number format, plus 10 pixels, and never less than 70.
inline int WizardTabWidth(int FormatTextWidth) {
  return FormatTextWidth + 10 > 70 ? FormatTextWidth + 10 : 70;
}

// The largest matrix an input page makes from typed counts (16777216
// elements, 128 MB of doubles): a count typed by mistake cannot exhaust the
// memory.
inline constexpr long long kMaxWizardElements = 1LL << 24;

// A row or column count typed on an input page: a whole number (StrToInt)
// from 0 whose product with Other, the count of the other dimension, stays
// within kMaxWizardElements. False, with Count untouched, for anything else.
bool ParseWizardCount(std::string_view Text, int Other, int& Count);

}  // namespace orb
