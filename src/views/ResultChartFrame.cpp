/*
 * Moves a chart frame from one study to the next, or to none.
 */
#include "views/ResultChartFrame.h"

namespace zazudi::views {

void ResultChartFrame::setStudy(study::TZazudiStudy* study) {
    releaseCharts();
    TimePickingFrame::setStudy(study);
    if (study) buildCharts(*study);
}

} // namespace zazudi::views
