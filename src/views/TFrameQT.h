#pragma once

#include "views/TimePickingFrame.h"

namespace zazudi::views {

// The QT interval view; a time picked on one of its trends is shown on the ECG strip.
class TFrameQT : public TimePickingFrame {
    Q_OBJECT

public:
    explicit TFrameQT(QWidget* parent = nullptr);
};

} // namespace zazudi::views
