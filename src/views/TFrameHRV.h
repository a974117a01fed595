#pragma once

#include "views/TimePickingFrame.h"

namespace zazudi::views {

// The heart-rate variability view; a time picked on one of its trends is shown on the ECG strip.
class TFrameHRV : public TimePickingFrame {
    Q_OBJECT

public:
    explicit TFrameHRV(QWidget* parent = nullptr);
};

} // namespace zazudi::views
