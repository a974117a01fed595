#include "beats/BeatCapacity.h"

#include <algorithm>
#include <cmath>

namespace zazudi::beats {
namespace {

// The detector keeps no beat within 0.2 s of the one before (300 bpm, beyond any sustained human
// rhythm; flutter waves counted as beats stay below it). Half that, 600 bpm, leaves room for a
// held beat handed on after a closer one and for whatever a later detector may allow.
constexpr double kShortestBeatIntervalS = 0.1;
// A recording cut in the middle of a beat's measures, or a list that outlived a shorter
// replacement recording, holds a few beats past the end.
constexpr std::uint64_t kBeatsPastTheEnd = 64;

// Every class but the default and the deleted one begins with a beat (a cluster's first, or one
// the user or the reclassification moves into a class of its own), and a class left empty is
// removed; 1,000 more cover classes left empty by earlier versions.
constexpr std::uint64_t kClassesBeyondTheBeats = 1000;

} // namespace

std::uint64_t mostBeats(double recordingSeconds) {
    const double seconds = std::isfinite(recordingSeconds) ? std::clamp(recordingSeconds, 0.0, 1.0e9) : 0.0;
    return static_cast<std::uint64_t>(seconds / kShortestBeatIntervalS) + kBeatsPastTheEnd;
}

std::uint64_t mostClasses(std::uint64_t beats) {
    return 2 + beats + kClassesBeyondTheBeats;
}

} // namespace zazudi::beats
