#pragma once

#include "views/TimePickingFrame.h"

namespace zazudi::views {

// The trends and histograms of the study's results; a time picked on a trend is shown on the ECG
// strip.
class TFrameGraphics : public TimePickingFrame {
    Q_OBJECT

public:
    explicit TFrameGraphics(QWidget* parent = nullptr);
};

} // namespace zazudi::views
