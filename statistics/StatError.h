// The statistics routines re-raise through the numeric core's one prefixing
// error path.
#pragma once

#include "numeric/Rethrow.h"
