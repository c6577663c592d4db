// The statistics routines of the library: descriptive statistics, moments,
// fitting, random generators, hypothesis tests and principal components. The
// face of the unit; each concern has its own header.
#pragma once

#include "statistics/Descriptive.h"
#include "statistics/DistFit.h"
#include "statistics/HypothesisTests.h"
#include "statistics/Moments.h"
#include "statistics/PCA.h"
#include "statistics/Random.h"
#include "statistics/StatError.h"
