/*
 * Reviews an edited beat and the beats after it, and moves those that no longer fit their class
 * into new classes of their own. Each pass first refreshes a list of candidate classes, largest
 * first, and then takes the beats in order. A beat that leaves its class gets a label from the
 * first candidate it matches, or else from its rhythm and QRS width. The candidate list outlives
 * the pass and is what the next one starts from.
 */
#include "study/BeatReclassifier.h"

#include <algorithm>
#include <limits>

#include "beats/TBeat.h"
#include "beats/TBeatClass.h"
#include "beats/TBeatClassification.h"
#include "beats/TBeatList.h"

namespace zazudi::study {

namespace {
constexpr int kTypeN = 0;
constexpr int kTypeP = 4;
constexpr int kTypeU = 5;
constexpr int kMinimumClassBeats = 2;  // to keep a matching member, and to be a match target
constexpr int kMaximumRejections = 50;
constexpr double kRegularMinimumRRS = 0.5;
constexpr double kRegularMaximumRRS = 2.0;
constexpr double kRegularMinimumRatio = 0.9;
constexpr double kNarrowQrsS = 0.14;

bool isRegular(const beats::TBeat& beat) {
    const double rr = beat.getValue(beats::TBeat::RR);
    const double averageRR = beat.getValue(beats::TBeat::AverageRR);
    // An average of zero or less gives ratio 0, so the beat counts as irregular. With an average
    // of 1.0 s, an RR of 0.95 s passes and one of 0.8 s fails as too early.
    const double ratio = averageRR > 0.0 ? rr / averageRR : 0.0;
    return rr >= kRegularMinimumRRS && rr <= kRegularMaximumRRS && ratio > kRegularMinimumRatio;
}
} // namespace

bool compareClassesByBeatCount(const beats::TBeatClass* a, const beats::TBeatClass* b) {
    return a->getBeatCount() > b->getBeatCount();
}

BeatReclassifier::BeatReclassifier(beats::TBeatList& beatList, beats::TBeatClassification& classification,
                                   int channelCount)
    : beatList_(beatList), classification_(classification), channelCount_(channelCount) {}

void BeatReclassifier::reclassify(const beats::TBeat& edited, const std::vector<beats::TBeat>& following) {
    refreshCandidates();
    review(edited);
    for (const beats::TBeat& beat : following) review(beat);
}

void BeatReclassifier::refreshCandidates() {
    std::vector<beats::TBeatClass*> classes;
    // Only the first pass scans the whole classification. Later passes start from the previous
    // candidates, so a class that was dropped, or created since, does not join them.
    if (!collected_) {
        for (beats::TBeatClass* c = classification_.getFirstClass(); c != nullptr; c = classification_.getNextClass()) {
            if (c->getBeatCount() >= kMinimumClassBeats) classes.push_back(c);
        }
        collected_ = true;
    } else {
        for (const std::int32_t id : candidateIds_) {
            beats::TBeatClass* c = classification_.getClass(id);
            if (c != nullptr && c->getBeatCount() >= kMinimumClassBeats) classes.push_back(c);
        }
        // The stored ids are in the size order of the previous pass. Classes 3 and 7 with 5 and 9
        // beats were kept as 7, 3; should both hold 9 now, this sort restores 3, 7 before the
        // stable sort by size.
        std::sort(classes.begin(), classes.end(),
                  [](const beats::TBeatClass* a, const beats::TBeatClass* b) { return a->getId() < b->getId(); });
    }
    // Stable over id order, so that classes of equal size come in id order and a pass is the same
    // alone or in a batch.
    std::stable_sort(classes.begin(), classes.end(), compareClassesByBeatCount);
    // Ids are kept rather than pointers because leaveClass may delete a class during the pass;
    // matchingType looks each id up again and skips those that are gone.
    candidateIds_.clear();
    for (const beats::TBeatClass* c : classes) candidateIds_.push_back(c->getId());
}

void BeatReclassifier::review(const beats::TBeat& beat) {
    // Beats without a class or without a positive RR interval stay untouched.
    if (beat.classId < 0 || beat.getValue(beats::TBeat::RR) <= 0.0) return;
    if (!leaveClass(beat)) return;
    beats::TBeatClass* own = classification_.createNewClass();
    own->addBeat(beat.id);
    // The matching class lends only its type: the beat stays alone in its new class and is not
    // added to the match.
    const int matched = matchingType(beat);
    own->setLabel(matched >= 0 ? matched : rhythmType(beat));
}

// Returns false when the beat stays where it is. A beat of class 0 always leaves, one in a class
// of type kTypeP never does, and any other stays only if its class has at least two beats and
// still matches it.
bool BeatReclassifier::leaveClass(const beats::TBeat& beat) {
    if (beat.classId == 0) {
        classification_.getDefaultClass()->removeBeat(beat.id);
        return true;
    }
    beats::TBeatClass* current = classification_.getClass(beat.classId);
    if (current == nullptr || current->getBasicType() == kTypeP) return false;
    if (current->getBeatCount() >= kMinimumClassBeats && current->matches(beat)) return false;
    current->removeBeat(beat.id);
    if (current->getBeatCount() == 0) classification_.deleteClass(beat.classId);
    return true;
}

int BeatReclassifier::matchingType(const beats::TBeat& beat) const {
    int rejections = 0;
    for (const std::int32_t id : candidateIds_) {
        const beats::TBeatClass* candidate = classification_.getClass(id);
        if (candidate == nullptr) continue;
        // Classes with fewer beats at the start of the pass follow the list's end: it ends here too.
        if (candidate->getBeatCount() < kMinimumClassBeats) break;
        const int type = candidate->getBasicType();
        // Skipped classes do not count as rejections; only failed comparisons use up the limit of
        // 50.
        if (type == kTypeU || type == kTypeP) continue;
        if (candidate->matches(beat)) return type;
        if (++rejections == kMaximumRejections) break;
    }
    return -1;
}

int BeatReclassifier::rhythmType(const beats::TBeat& beat) const {
    beats::TBeat previous;
    beats::TBeat next;
    // The first and the last valid beat lack a neighbour, so their rhythm can not be judged.
    if (!beatList_.getPreviousValidBeat(beat.id, previous) || !beatList_.getNextValidBeat(beat.id, next)) return kTypeU;
    if (!isRegular(previous) || !isRegular(beat) || !isRegular(next)) return kTypeU;
    return isNarrow(beat) ? kTypeN : kTypeU;
}

bool BeatReclassifier::isNarrow(const beats::TBeat& beat) const {
    double narrowestS = std::numeric_limits<double>::infinity();
    // The narrowest usable channel decides: widths of 0.16 s and 0.12 s give 0.12 s, which is
    // narrow, while exactly 0.14 s is not. Channels with polarity 0 or no measured duration are
    // passed over.
    for (int c = 0; c < channelCount_; ++c) {
        if (beat.getMeasure(c, beats::TBeat::QrsPolarity) == 0.0 || !beat.hasMeasure(c, beats::TBeat::QrsDuration)) {
            continue;
        }
        narrowestS = std::min(narrowestS, beat.getMeasure(c, beats::TBeat::QrsDuration));
    }
    // No channel with a polar, measured QRS counts as width 0.
    if (narrowestS == std::numeric_limits<double>::infinity()) narrowestS = 0.0;
    // A beat with no usable channel arrives here with width 0 and therefore counts as narrow.
    return narrowestS < kNarrowQrsS;
}

} // namespace zazudi::study
