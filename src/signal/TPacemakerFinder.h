#pragma once

#include "signal/TSignal.h"

namespace zazudi::signal {

// Finds pacemaker marks in a span of a signal. The displays step through a visible span with
// repeated searches from the index after the last one found, until find returns 0.
class TPacemakerFinder {
public:
    // The signal is not owned and must outlive the finder.
    TPacemakerFinder(TSignal* signal, int mark) : signal_(signal), mark_(mark) {}
    virtual ~TPacemakerFinder() = default;

    // The first index j in start .. end - 1 of the lowest channel that holds the mark there (not the
    // earliest across channels); 0 when none has one, so a mark at index 0 is not reported.
    int find(int start, int end) const;

private:
    TSignal* signal_;
    int mark_;
};

} // namespace zazudi::signal
