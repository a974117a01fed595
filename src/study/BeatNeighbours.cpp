/*
 * Collects the valid beats on either side of an edited beat by stepping through the beat list one
 * beat at a time; both directions share one loop and differ only in the step they pass to it.
 */
#include "study/BeatNeighbours.h"

#include <cmath>

#include "beats/TBeatList.h"

namespace zazudi::study {

namespace {
constexpr double kTimeToleranceS = 1e-6;

template <typename Step>
std::vector<beats::TBeat> validBeatsFrom(const beats::TBeat& edited, int reach, Step step) {
    std::vector<beats::TBeat> taken;
    beats::TBeat beat;
    std::int32_t last = edited.id;
    // The order of the tests matters: a full result asks for no further beat, and step must fill
    // beat before its time is read. The distance is measured from the edited beat, not from the
    // beat taken last.
    while (static_cast<int>(taken.size()) < reach && step(last, beat) && withinReach(edited.time, beat.time)) {
        last = beat.id;
        taken.push_back(beat);
    }
    return taken;
}
} // namespace

bool withinReach(double editedS, double timeS) { return std::fabs(timeS - editedS) <= kReachS + kTimeToleranceS; }

std::vector<beats::TBeat> validBeatsAfter(beats::TBeatList& beatList, const beats::TBeat& edited, int reach) {
    return validBeatsFrom(edited, reach,
                          [&](std::int32_t i, beats::TBeat& out) { return beatList.getNextValidBeat(i, out); });
}

std::vector<beats::TBeat> validBeatsBefore(beats::TBeatList& beatList, const beats::TBeat& edited, int reach) {
    return validBeatsFrom(edited, reach,
                          [&](std::int32_t i, beats::TBeat& out) { return beatList.getPreviousValidBeat(i, out); });
}

} // namespace zazudi::study
