#include "views/TimePickingFrame.h"

namespace zazudi::views {

void TimePickingFrame::pickTime(double dateTime) {
    selectedTime_ = dateTime;
    emit selectTime();
}

} // namespace zazudi::views
