// The gallery entries and editor pages of the control-chart and
// probability-plot classes.
#include "components/chart/ChartEditorPages.h"
#include "components/chart/ChartGallery.h"
#include "components/chart/StatAxisLabelTool.h"
#include "components/chart/StatAxisLabelToolEdit.h"
#include "components/chart/StatQCSeriesEdit.h"
#include "components/chart/StatSeries.h"

namespace orb {

namespace {
// The gallery page shared by both series.
const char* const kPage = "Corvanta";
const char* const kProbability = "Probability";
const char* const kQualityControl = "Quality Control";
const char* const kProbabilityLabel = "Probability label";
}  // namespace

void RegisterStatSeriesClasses() {
  SeriesGallery().Register<TStatProbSeries>(kPage, kProbability);
  SeriesGallery().Register<TQCSeries>(kPage, kQualityControl);
  ToolGallery().Register<TStatAxisLabelTool>(kProbabilityLabel);
  ChartEditorPages().Register<TQCSeriesEditor>("TQCSeriesEditor");
  ChartEditorPages().Register<TStatAxisEditor>("TStatAxisEditor");
}

// Entries are removed by the same names they were registered under; only the gallery entries go,
// and the two editor pages stay registered.
void UnregisterStatSeriesClasses() {
  SeriesGallery().Unregister(kProbability);
  SeriesGallery().Unregister(kQualityControl);
  ToolGallery().Unregister(kProbabilityLabel);
}

}  // namespace orb
