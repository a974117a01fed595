#pragma once

#include "analysis/TPatternAnalysis.h"

namespace zazudi::analysis {

// "BIGEMINY": N V N V N ... Results "BIGEMINY_COUNT", "BIGEMINY_COUNT_PER_HOUR", "BIGEMINY_EVENTS".
// The start is the first ventricular beat's time minus its duration; the end the time of the
// latest beat that followed a normal beat after a ventricular one.
class TBigeminyAnalysis : public TPatternAnalysis {
public:
    TBigeminyAnalysis();
};

} // namespace zazudi::analysis
