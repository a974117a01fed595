#pragma once

#include "views/TimePickingFrame.h"

namespace zazudi::views {

// The PR interval view; a time picked on one of its trends is shown on the ECG strip.
class TFramePR : public TimePickingFrame {
    Q_OBJECT

public:
    explicit TFramePR(QWidget* parent = nullptr);
};

} // namespace zazudi::views
