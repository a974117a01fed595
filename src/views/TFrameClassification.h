#pragma once

#include "views/BeatPickingFrame.h"

namespace zazudi::views {

// The morphology view: the beat classes and the beats of the chosen class; a beat picked in the beat
// grid is shown on the ECG strip.
class TFrameClassification : public BeatPickingFrame {
    Q_OBJECT

public:
    explicit TFrameClassification(QWidget* parent = nullptr);
    // When the id names a beat of the study, selects its class and the beat; otherwise nothing.
    void showBeat(int beatId);
    // The beat showBeat selected last; 0 before.
    int shownBeatId() const noexcept { return shownBeatId_; }

private:
    int shownBeatId_ = 0;
};

} // namespace zazudi::views
