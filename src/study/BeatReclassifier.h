#pragma once

#include <cstdint>
#include <vector>

namespace zazudi::beats {
class TBeat;
class TBeatClass;
class TBeatClassification;
class TBeatList;
} // namespace zazudi::beats

namespace zazudi::study {

// Sort order of the match candidates: true when a has more member beats than b.
bool compareClassesByBeatCount(const beats::TBeatClass* a, const beats::TBeatClass* b);

// One reclassification pass after an edit: the edited beat and the valid beats that follow it
// within reach leave a class they no longer fit (or the unclassified beats) for a new class of
// their own, labelled after the first class they match or, failing that, by their rhythm.
//
// The candidate classes are fixed when the pass starts, ordered by decreasing beat count, and
// kept by id: a class that the pass deletes is looked up as missing, never reached through a
// pointer that its deletion freed. Beats of classes labelled P are never moved.
class BeatReclassifier {
public:
    BeatReclassifier(beats::TBeatList& beatList, beats::TBeatClassification& classification, int channelCount);

    void reclassify(std::int32_t index, int reach);

private:
    void collectCandidates();
    void review(const beats::TBeat& beat);
    // Takes the beat out of its class, unless it is in one that keeps it; false when it stays.
    bool leaveClass(const beats::TBeat& beat);
    // The basic type of the first candidate that accepts the beat, or -1.
    int matchingType(const beats::TBeat& beat) const;
    // N when the beat and both its valid neighbours are regular and its QRS is narrow; else U.
    int rhythmType(const beats::TBeat& beat) const;
    bool isNarrow(const beats::TBeat& beat) const;

    beats::TBeatList& beatList_;
    beats::TBeatClassification& classification_;
    int channelCount_;
    std::vector<std::int32_t> candidateIds_;
};

} // namespace zazudi::study
