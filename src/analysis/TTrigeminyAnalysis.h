#pragma once

#include "analysis/TPatternAnalysis.h"

namespace zazudi::analysis {

// "TRIGEMINY": N N V N N V N ... Results "TRIGEMINY_COUNT", "TRIGEMINY_COUNT_PER_HOUR",
// "TRIGEMINY_EVENTS". The start is the first ventricular beat's time minus twice its duration; the
// end the time of the beat after the first normal beat that follows a ventricular one.
class TTrigeminyAnalysis : public TPatternAnalysis {
public:
    TTrigeminyAnalysis();
};

} // namespace zazudi::analysis
