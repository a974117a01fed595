#pragma once

#include <cstdint>
#include <vector>

#include "beats/TBeat.h"

namespace zazudi::beats {
class TBeatList;
}

// The valid beats around an edited beat that an edit revisits: at most a reach of beats on each
// side, none more than kReachS away from the edited beat's time.
namespace zazudi::study {

constexpr int kEditReach = 8;
constexpr double kReachS = 8.0;

// Whether a beat at timeS is within kReachS of the edited beat at editedS. Beat times come from
// whole milliseconds, so two times exactly 8 s apart may differ from 8.0 by a rounding error:
// a beat up to a microsecond beyond the limit still counts, one a millisecond beyond does not.
bool withinReach(double editedS, double timeS);

// The valid beats after (before) the edited beat, nearest first: each the next (previous) valid
// beat of the one taken last, up to reach of them, ending at the end (start) of the list or at the
// first beat out of reach.
std::vector<beats::TBeat> validBeatsAfter(beats::TBeatList& beatList, const beats::TBeat& edited, int reach);
std::vector<beats::TBeat> validBeatsBefore(beats::TBeatList& beatList, const beats::TBeat& edited, int reach);

} // namespace zazudi::study
