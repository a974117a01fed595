/*
 * The id is stored before the signal goes out, so a connected slot already reads the new one.
 */
#include "views/BeatPickingFrame.h"

namespace zazudi::views {

void BeatPickingFrame::pickBeat(int beatId) {
    selectedBeatId_ = beatId;
    emit selectBeat();
}

} // namespace zazudi::views
