#pragma once

#include "views/StudyFrame.h"

namespace zazudi::views {

// A frame in which the user picks a beat (the compressed ECG, the beat grid of the morphologies):
// it keeps the beat's id and then reports the pick.
class BeatPickingFrame : public StudyFrame {
    Q_OBJECT

public:
    // The id of the beat picked last; 0 until one has been picked.
    int selectedBeatId() const noexcept { return selectedBeatId_; }
    // The user picked the beat: stored, then reported.
    void pickBeat(int beatId);

signals:
    void selectBeat();

protected:
    using StudyFrame::StudyFrame;

private:
    int selectedBeatId_ = 0;
};

} // namespace zazudi::views
