/*
 * Turns dates into strip seconds (half a day gives 43200) and centres moments.
 */
#include "app/StripPositions.h"

namespace zazudi::app {

double stripSecondsOf(double dateTime, double signalStart) {
    return (dateTime - signalStart) * 24 * 60 * 60;
}

double startCentredOn(double seconds, double visibleS) {
    return seconds - 0.5 * visibleS;
}

} // namespace zazudi::app
