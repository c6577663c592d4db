/*
 * Carries out the wizard navigator's moves. Each click checks whether it is enabled, changes page
 * and header through Show and returns what the form must do. ParseWizardCount checks typed matrix
 * sizes.
 */
#include "demo/WizardNavigation.h"

#include <algorithm>

#include "numeric/NumberText.h"

namespace orb {

void TWizardNavigator::Start() {
  chartIndex_ = kFirstWizardChart;
  Show(wpInputData, texts_.Step1Header);
}

bool TWizardNavigator::NextEnabled(bool DataUsable) const {
  switch (page_) {
    case wpInputData:
      return DataUsable;
    case wpChart:
      // With LastChart 5, Next walks through charts 3, 4 and 5 and is disabled on chart 5.
      return chartIndex_ < texts_.LastChart;
    default:
      return true;
  }
}

std::string TWizardNavigator::NextCaption() const {
  return page_ == wpReportConfig ? "&Calculate" : "Next >";
}

TWizardAction TWizardNavigator::Next(bool DataUsable) {
  if (!NextEnabled(DataUsable)) return waNone;
  switch (page_) {
    case wpInputData:
      Show(wpReportConfig, texts_.Step2Header);
      return waNone;
    case wpReportConfig:
      Show(wpTextReport, texts_.ReportHeader);
      return waBuildReport;
    case wpTextReport:
      chartIndex_ = kFirstWizardChart;
      Show(wpChart, texts_.ChartsHeader);
      return waDrawChart;
    default:
      ++chartIndex_;
      Show(wpChart, texts_.ChartsHeader);
      return waDrawChart;
  }
}

TWizardAction TWizardNavigator::Back() {
  switch (page_) {
    case wpReportConfig:
      Show(wpInputData, texts_.Step1Header);
      return waNone;
    case wpTextReport:
      Show(wpReportConfig, texts_.Step2Header);
      return waNone;
    case wpChart:
      // From chart 4, Back draws chart 3. From chart 3 the decrement gives 2, so the index is
      // reset and the text report is shown again.
      if (--chartIndex_ >= kFirstWizardChart) return waDrawChart;
      chartIndex_ = kFirstWizardChart;
      Show(wpTextReport, texts_.ReportHeader);
      return waNone;
    default:
      return waNone;
  }
}

bool ParseWizardCount(std::string_view Text, int Other, int& Count) {
  int n = 0;
  try {
    n = StrToInt(Text);
  } catch (const std::exception&) {
    return false;
  }
  // Taking the product in long long keeps it from overflowing int, and an Other below 1 counts as
  // 1. For example, 5000 with 4000 gives 20,000,000, which is over 16,777,216, so the call returns
  // false.
  if (n < 0 || static_cast<long long>(n) * std::max(Other, 1) > kMaxWizardElements) return false;
  Count = n;
  return true;
}

}  // namespace orb
