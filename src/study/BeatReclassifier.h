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
// The candidate classes are fixed when a pass starts, ordered by decreasing beat count (ties by
// id), and kept by id: a class that the pass deletes is looked up as missing, never reached
// through a pointer that its deletion freed. Beats of classes labelled P are never moved.
//
// The search for a match ends at the first candidate with fewer than two beats, so only the
// classes with two or more count as candidates. One reclassifier serves a whole batch of
// deletions: there no class ever gains a beat (beats leave for the deleted class or for new
// classes of one), so the classes with two or more beats at a later pass are among those of the
// first, and each pass re-sorts that short list instead of walking every class again.
class BeatReclassifier {
public:
    BeatReclassifier(beats::TBeatList& beatList, beats::TBeatClassification& classification, int channelCount);

    // Reviews the edited beat, then the valid beats that follow it within reach (as the reference
    // update just wrote them), in that order.
    void reclassify(const beats::TBeat& edited, const std::vector<beats::TBeat>& following);

private:
    void refreshCandidates();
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
    bool collected_ = false;
};

} // namespace zazudi::study
