/*
 * Implements the series gallery's page bookkeeping, the two process-wide galleries, and the
 * registering of the layer's own seven series kinds and its colour-line tool. Each series kind is
 * held twice: once in the class registry that creates it, and once in a name-to-page map that the
 * gallery dialog reads for its tabs. Register and Unregister keep both in step.
 */
#include "components/chart/ChartGallery.h"

#include <algorithm>

#include "components/chart/BoxSeries.h"
#include "components/chart/StandardSeries.h"

namespace orb {

namespace {
const char* const kStandard = "Standard";
const char* const kSeries[] = {"Line",      "Fast Line", "Point",          "Bar",
                               "Histogram", "Box Plot",  "Horiz. Box Plot"};
const char* const kColorLine = "Color Line";
}  // namespace

void TSeriesGallery::Unregister(const std::string& name) {
  classes_.Unregister(name);
  pages_.erase(name);
}

std::vector<std::string> TSeriesGallery::Pages() const {
  std::vector<std::string> pages;
  for (const auto& [name, page] : pages_)
    if (std::find(pages.begin(), pages.end(), page) == pages.end()) pages.push_back(page);
  std::sort(pages.begin(), pages.end(), [](const std::string& a, const std::string& b) {
    // The standard page sorts before every other page and the rest sort alphabetically, so pages
    // B, Standard and A come out as Standard, A, B.
    if ((a == kStandard) != (b == kStandard)) return a == kStandard;
    return a < b;
  });
  return pages;
}

std::vector<std::string> TSeriesGallery::Names(const std::string& page) const {
  std::vector<std::string> names;
  // Names come in alphabetical order, as the map keeps them, and an unknown page gives an empty
  // list.
  for (const auto& [name, p] : pages_)
    if (p == page) names.push_back(name);
  return names;
}

std::string TSeriesGallery::PageOf(const std::string& name) const {
  const auto it = pages_.find(name);
  // An unregistered name gives an empty string.
  return it == pages_.end() ? std::string() : it->second;
}

TSeriesGallery& SeriesGallery() {
  static TSeriesGallery gallery;
  return gallery;
}

TToolGallery& ToolGallery() {
  static TToolGallery gallery;
  return gallery;
}

void RegisterChartClasses() {
  TSeriesGallery& g = SeriesGallery();
  g.Register<TLineSeries>(kStandard, kSeries[0]);
  g.Register<TFastLineSeries>(kStandard, kSeries[1]);
  g.Register<TPointSeries>(kStandard, kSeries[2]);
  g.Register<TBarSeries>(kStandard, kSeries[3]);
  g.Register<THistogramSeries>(kStandard, kSeries[4]);
  g.Register<TBoxSeries>(kStandard, kSeries[5]);
  g.Register<THorizBoxSeries>(kStandard, kSeries[6]);
  ToolGallery().Register<TColorLineTool>(kColorLine);
}

void UnregisterChartClasses() {
  for (const char* name : kSeries) SeriesGallery().Unregister(name);
  ToolGallery().Unregister(kColorLine);
}

}  // namespace orb
