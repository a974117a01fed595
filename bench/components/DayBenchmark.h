#pragma once

#include "ProcessedDay.h"

// The day every component benchmark draws: ZAZUDI_DAY_CARD names its card (as for the beat
// benchmarks), otherwise the shared records are joined into one; the card is taken once through the
// workstation's road, before any timing (the program's main does it).
namespace zazudi::bench {

tools::ProcessedStudy& processedDay();

} // namespace zazudi::bench
