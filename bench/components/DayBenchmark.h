#pragma once

#include "ProcessedDay.h"

// The day the display benchmarks draw: ZAZUDI_DAY_CARD names its card (as for the beat
// benchmarks), otherwise the shared records are joined into one; the card is taken once through the
// workstation's road, which leaves its analyses registered. A program takes it in its main, before
// any timing.
namespace zazudi::bench {

tools::ProcessedStudy& processedDay();
// The same day's study with its results computed once (the road leaves its analyses registered,
// not run), for the views that show results.
study::TZazudiStudy& analysedDay();

} // namespace zazudi::bench
