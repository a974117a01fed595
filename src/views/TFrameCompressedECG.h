#pragma once

#include "views/BeatPickingFrame.h"

namespace zazudi::views {

// The compressed ECG view: the whole recording in many lines per page; a beat picked there is shown
// on the ECG strip.
class TFrameCompressedECG : public BeatPickingFrame {
    Q_OBJECT

public:
    explicit TFrameCompressedECG(QWidget* parent = nullptr);
};

} // namespace zazudi::views
