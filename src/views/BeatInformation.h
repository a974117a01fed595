#pragma once

#include <optional>
#include <string>
#include <vector>

namespace zazudi::beats {
class TBeat;
class TBeatClassification;
} // namespace zazudi::beats
namespace zazudi::signal {
class TSignal;
}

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

    // Trees of made-up beats on that signal (null: no channel nodes) that hold, between them, the
    // longest text every row can take in the interface language: each wave present and absent,
    // each slope word, a false beat, values of as many digits as a beat's measures reach. The pane
    // is sized to them, so that no beat's row is cut.
    static std::vector<BeatInformation> widest(signal::TSignal* signal);
};

} // namespace zazudi::views
