#pragma once

#include "views/TimePickingFrame.h"

namespace zazudi::views {

// The hourly tables of the study's results; the hour of a selected row is shown on the ECG strip.
class TFrameTables : public TimePickingFrame {
    Q_OBJECT

public:
    explicit TFrameTables(QWidget* parent = nullptr);
    // A row of one of the tables was selected: its hour, counted from the recording's start.
    void selectHourRow(int row);
};

} // namespace zazudi::views
