#pragma once

#include <optional>
#include <string>
#include <vector>

namespace zazudi::beats {
class TBeat;
class TBeatClassification;
} // namespace zazudi::beats

namespace zazudi::views {

// What the beat data pane shows of one beat, as a tree of translated texts: the beat, its type,
// RR, average RR and heart rate, then one node per channel of the beat's signal with the waves
// found and the measures the beat has. Nothing is computed but units and the corrected QT
// (Bazett, QT / sqrt(RR) with the beat's own RR, only when that RR is above 0).
struct BeatInformation {
    std::string text;
    std::vector<BeatInformation> children;

    // The tree of a beat as the beat list gave it; the classification names its class (null: every
    // beat reads as unclassified).
    static BeatInformation of(const beats::TBeat& beat, beats::TBeatClassification* classification);
};

} // namespace zazudi::views
