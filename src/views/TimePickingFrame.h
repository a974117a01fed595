#pragma once

#include "views/StudyFrame.h"

namespace zazudi::components {
class TTrendGraphic;
}

namespace zazudi::views {

// A frame in which the user picks a time on a trend or a table row (graphics, tables, HRV, QT,
// PR): it keeps the time and then reports the pick.
class TimePickingFrame : public StudyFrame {
    Q_OBJECT

public:
    // Days since 1899-12-30, as the study's dates; 0 until a time has been picked.
    double selectedTime() const noexcept { return selectedTime_; }
    // The user picked the time: stored, then reported.
    void pickTime(double dateTime);

signals:
    void selectTime();

protected:
    using StudyFrame::StudyFrame;

    // A trend chart of this frame: a double click brings that chart alone back to its limits, and a
    // sample it selects becomes this frame's pick.
    void followTrend(components::TTrendGraphic& trend);

private:
    double selectedTime_ = 0.0;
};

} // namespace zazudi::views
