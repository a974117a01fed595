/*
 * Lays out a long synthetic recording beat by beat and turns it into a processed study. Rhythm
 * collects the beats and notes which are premature; the constructor passes the beats to
 * EditedStudy, sorts their ids into classes, false beats and leftovers, then attaches an event
 * list and runs the analyses. Positions in the beat vector serve as beat ids, so the layout has to
 * stay in time order and come out the same on each call.
 */
#include "ReviewStudy.h"

#include <algorithm>

#include "beats/FileMode.h"
#include "beats/TBeatClass.h"
#include "beats/TBeatClassification.h"
#include "study/TRawFileZazudiEventList.h"
#include "workflow/StudyAnalyses.h"

namespace zazudi::test {
namespace {

constexpr double kRRS = 0.8;
constexpr double kPrematureRRS = 0.5;

struct Rhythm {
    std::vector<SpikeBeat> beats;
    std::vector<std::size_t> ventricular;  // positions in beats

    double last() const { return beats.empty() ? 0.0 : beats.back().timeS; }
    void add(double timeS, bool premature) {
        const double rr = beats.empty() ? kRRS : timeS - last();
        // The size before the push is the index the new beat will get, so this has to come before
        // push_back.
        if (premature) ventricular.push_back(beats.size());
        beats.push_back({timeS, rr, premature ? -1 : 1, kRRS});
    }
    // Normal beats up to (not past) the time.
    void normalUntil(double timeS, double rrS = kRRS) {
        while (last() + rrS <= timeS) add(last() + rrS, false);
    }
    // count premature beats in a row, then the compensatory pause.
    void ventricularRun(int count) {
        // After a beat at t, a run of two lies at t + 0.5 and t + 1.0, and the normal beat follows
        // at t + 2.1, since 0.5 + 1.1 = 2 * 0.8.
        for (int k = 0; k < count; ++k) add(last() + kPrematureRRS, true);
        add(last() + 2 * kRRS - kPrematureRRS, false);
    }
};

std::vector<SpikeBeat> reviewBeats(std::vector<std::size_t>& ventricular) {
    Rhythm rhythm;
    rhythm.add(1.0, false);
    // normalUntil stops less than one RR short of the time, so the first premature beat lands
    // between 599.7 and 600.5 s.
    rhythm.normalUntil(ReviewStudy::kVPairS);
    rhythm.ventricularRun(2);
    rhythm.normalUntil(ReviewStudy::kVTripletS);
    rhythm.ventricularRun(3);
    rhythm.normalUntil(ReviewStudy::kVRunS);
    rhythm.ventricularRun(5);
    rhythm.normalUntil(ReviewStudy::kBigeminyS);
    // Each pass adds 1.6 s and checks the time only at its start, so the stretch may run slightly
    // over its length.
    while (rhythm.last() < ReviewStudy::kBigeminyS + ReviewStudy::kBigeminyLengthS) {
        rhythm.add(rhythm.last() + kPrematureRRS, true);
        rhythm.add(rhythm.last() + 2 * kRRS - kPrematureRRS, false);
    }
    rhythm.normalUntil(ReviewStudy::kPauseS);
    rhythm.add(rhythm.last() + ReviewStudy::kPauseLengthS, false);
    rhythm.normalUntil(ReviewStudy::kBradycardiaS);
    rhythm.normalUntil(ReviewStudy::kBradycardiaS + ReviewStudy::kBradycardiaLengthS, 1.5);
    rhythm.normalUntil(ReviewStudy::kRecordingS - 1.0);
    ventricular = rhythm.ventricular;
    return rhythm.beats;
}

std::vector<SpikeBeat> reviewBeats() {
    std::vector<std::size_t> ventricular;
    return reviewBeats(ventricular);
}

} // namespace

ReviewStudy::ReviewStudy(const database::TZazudiDatabase& database) : EditedStudy(reviewBeats(), 3) {
    study.recordingDateTime = kRecordingStart;
    std::vector<std::size_t> ventricularAt;
    // The base class is built before this body runs, so the positions are worked out again here.
    reviewBeats(ventricularAt);
    const std::int32_t count = beatList->getCount();
    // Every 500th beat stays unclassified, every 700th (not premature) becomes false, ten normal
    // beats after the first hour make the subtype's class.
    std::vector<std::int32_t> normal;
    std::vector<std::int32_t> subtype;
    std::vector<std::int32_t> ventricular(ventricularAt.begin(), ventricularAt.end());
    const std::int32_t firstSubtype = beatAt(3700.0);
    for (std::int32_t id = 0; id < count; ++id) {
        if (std::binary_search(ventricular.begin(), ventricular.end(), id)) continue;
        // The order of the tests settles ties: 1750 leaves 250 by 500 and 350 by 700, and would
        // stay unclassified.
        if (id % 500 == 250) {
            unclassifiedBeats.push_back(id);
        } else if (id % 700 == 350) {
            falseBeats.push_back(id);
        } else if (id >= firstSubtype && id < firstSubtype + 10) {
            subtype.push_back(id);
        } else {
            normal.push_back(id);
        }
    }
    normalClass = makeClass(normal, 0);
    ventricularClass = makeClass(ventricular, 1);
    classification->addSubtypeLabel(0, "sub");
    subtypeClass = makeClass(subtype, 0);
    classification->getClass(subtypeClass)->setLabel(0, "sub");
    // False beats as the beat files hold them: out of every class, in the deleted one.
    for (const std::int32_t id : falseBeats) {
        classification->getDefaultClass()->removeBeat(id);
        beatList->deleteBeat(id);
        classification->getDeletedClass()->addBeat(id);
    }

    events = std::make_unique<study::TRawFileZazudiEventList>(signal.get(), folder / "00000001.events", beats::CreateNew);
    study.eventList = events.get();
    analyses = std::make_unique<workflow::StudyAnalyses>(study);
    analyses->createAnalyses(database);
    study.updateResults(nullptr);
    observer.changed = observer.updated = 0;
}

ReviewStudy::~ReviewStudy() {
    // The analyses go while the study still stands. The study outlives the events member, so its
    // raw pointer is cleared before that list is destroyed.
    analyses.reset();
    study.eventList = nullptr;
}

// A binary search that relies on ids following time. With beats at 1.0 and 1.8 s, 1.5 gives id 1;
// a time after the last beat gives the count, which is no valid id.
std::int32_t ReviewStudy::beatAt(double timeS) {
    std::int32_t low = 0;
    std::int32_t high = beatList->getCount();
    while (low < high) {
        const std::int32_t middle = low + (high - low) / 2;
        if (beat(middle).getMeasure(0, beats::TBeat::Fiducial) < timeS) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    return low;
}

analysis::TZazudiAnalysis* ReviewStudy::analysis(std::string_view name) const {
    return study.getAnalysis(name);
}

} // namespace zazudi::test
