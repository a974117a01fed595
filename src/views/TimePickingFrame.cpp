/*
 * Funnels picks into one stored time and one signal, whether they come from a followed chart or a
 * direct call to pickTime.
 */
#include "views/TimePickingFrame.h"

#include "components/Guarded.h"
#include "components/TTrendGraphic.h"

namespace zazudi::views {

void TimePickingFrame::pickTime(double dateTime) {
    selectedTime_ = dateTime;
    emit selectTime();
}

void TimePickingFrame::followTrend(components::TTrendGraphic& trend) {
    // Both lambdas hold trend by reference; Qt drops the connections when trend or this frame is
    // destroyed.
    connect(&trend, &components::TTrendGraphic::doubleClicked, this,
            components::guardedSlot([&trend] { trend.control().reset(); }));
    connect(&trend, &components::TTrendGraphic::selectTime, this,
            components::guardedSlot([this, &trend] { pickTime(trend.state().selectedTime); }));
}

} // namespace zazudi::views
