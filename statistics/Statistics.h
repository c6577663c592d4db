// The statistics routines of the library: descriptive statistics, moments,
// fitting, random generators, hypothesis tests, principal components,
// control charts and probability plots. The face of the unit; each concern
// has its own header.
#pragma once

#include "statistics/ControlCharts.h"
#include "statistics/Descriptive.h"
#include "statistics/DistFit.h"
#include "statistics/HypothesisTests.h"
#include "statistics/Moments.h"
#include "statistics/PCA.h"
#include "statistics/ProbabilityPlots.h"
#include "statistics/Random.h"
#include "statistics/StatError.h"
