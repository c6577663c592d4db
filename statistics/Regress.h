// Analysis of variance and regression: the face of the unit; each concern has
// its own header.
#pragma once

#include "statistics/Anova.h"
#include "statistics/LinRegress.h"
#include "statistics/LogisticRegress.h"
#include "statistics/NLinRegress.h"
