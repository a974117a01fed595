/*
 * Checks that edits of a study keep its beats, RR values and classes consistent. Each test builds
 * an EditedStudy from made-up beats, puts some of them into classes, calls an edit on its study
 * member, and reads back the stored beats, the class sizes and types, the number of notifications
 * and the resultsValid flag. An edit reaches past its own beat: averages of later beats are
 * recomputed, and unclassified beats nearby are put into classes. Class id 0 means unclassified
 * and -1 deleted; makeClass hands out ids from 1.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "EditedStudy.h"
#include "beats/TBeatClass.h"
#include "beats/TBeatClassification.h"
#include "platform/ZazudiError.h"

using namespace zazudi;
using beats::TBeat;
using test::SpikeBeat;
using test::EditedStudy;

namespace {

// Basic type codes as getBasicType returns them. Labels map onto them without regard to case: "v"
// gives kV.
constexpr int kN = 0, kV = 1, kP = 4, kU = 5;

// These helpers fetch the beat anew on each call, so a check sees the values stored after the
// edit.
double rr(EditedStudy& s, int i) { return s.beat(i).getValue(TBeat::RR); }
double averageRR(EditedStudy& s, int i) { return s.beat(i).getValue(TBeat::AverageRR); }
double heartRate(EditedStudy& s, int i) { return s.beat(i).getValue(TBeat::HeartRate); }

// Eight beats whose RR values are the usable ones of the median example, shuffled, then the
// edited beat and two more.
std::vector<SpikeBeat> medianExample(std::vector<double> rrBefore) {
    // The three added beats are timed from index 8, so rrBefore has to hold eight values. Times
    // advance by 0.7 s whatever the RR says: the RR is given data here, not derived from the
    // times.
    std::vector<SpikeBeat> beats;
    for (std::size_t k = 0; k < rrBefore.size(); ++k) beats.push_back({1.0 + 0.7 * k, rrBefore[k]});
    for (int k = 0; k < 3; ++k) beats.push_back({1.0 + 0.7 * (8 + k), 0.7});
    return beats;
}

struct EditCase {
    const char* name;
    // A function rather than a finished study, so that the study is built when its test runs and
    // not when the table is initialised.
    std::function<std::unique_ptr<EditedStudy>()> arrange;
    std::function<void(EditedStudy&)> edit;
    std::function<void(EditedStudy&)> check;
};

void PrintTo(const EditCase& row, std::ostream* out) { *out << row.name; }

class TZazudiStudyEdits : public ::testing::TestWithParam<EditCase> {};

TEST_P(TZazudiStudyEdits, KeepTheStudyConsistentAroundTheEditedBeat) {
    const EditCase& row = GetParam();
    std::unique_ptr<EditedStudy> s = row.arrange();
    row.edit(*s);
    row.check(*s);
}

const EditCase kEditCases[] = {
    {"AverageRRIsTheUpperMedianOfTheUsableRRBefore",
     [] { return std::make_unique<EditedStudy>(medianExample({0.86, 0.60, 0.84, 0.62, 0.82, 0.64, 0.80, 0.66})); },
     [](EditedStudy& s) { s.study.deleteRR(8, true); },
     [](EditedStudy& s) {
         // Sorted, the eight values are 0.60, 0.62, 0.64, 0.66, 0.80, 0.82, 0.84 and 0.86; the
         // upper median is the fifth, 0.80, which gives 60 / 0.80 = 75 beats per minute. For beat
         // 10 the oldest value, 0.86, drops out and beat 9's 0.70 comes in, so the fifth becomes
         // 0.70.
         EXPECT_NEAR(averageRR(s, 9), 0.80, 1e-9);
         EXPECT_NEAR(heartRate(s, 9), 75.0, 1e-4);
         // Seven of the values and the first following beat's 0.70; the edited beat is no slot.
         EXPECT_NEAR(averageRR(s, 10), 0.70, 1e-9);
         EXPECT_NEAR(averageRR(s, 8), 0.70, 1e-9) << "the edited beat's own average is not recomputed";
         EXPECT_EQ(rr(s, 8), 0.0);
     }},
    {"RROfTwoSecondsOrMoreOrNotAboveZeroCountsInNoAverage",
     [] { return std::make_unique<EditedStudy>(medianExample({2.0, 2.5, 0.0, 2.0, 3.0, 0.0, 2.0, 2.2})); },
     [](EditedStudy& s) { s.study.deleteRR(8, false); },
     [](EditedStudy& s) {
         // The limits are exclusive: neither 0.0 nor exactly 2.0 is usable. With no value left,
         // the average and the heart rate are both 0, and nothing is divided by zero.
         EXPECT_EQ(averageRR(s, 9), 0.0);
         EXPECT_EQ(heartRate(s, 9), 0.0);
         // Results are invalidated even when the caller asks for no notification.
         EXPECT_FALSE(s.study.resultsValid);
         EXPECT_EQ(s.observer.changed, 0) << "deleteRR without notify tells nobody";
     }},
    {"ABeatEightSecondsAfterIsRevisitedOneMillisecondLaterIsNot",
     // 9.7 - 1.7 is 8.000000000000002 in doubles: the limit must hold for times from milliseconds.
     [] {
         return std::make_unique<EditedStudy>(std::vector<SpikeBeat>{
             {0.9, 0.8}, {1.7, 0.8}, {5.7, 0.8, 1, 1.5}, {9.7, 0.8, 1, 1.5}, {9.701, 0.8, 1, 1.5}, {9.9, 0.8, 1, 1.5}});
     },
     [](EditedStudy& s) { s.study.deleteRR(1, true); },
     [](EditedStudy& s) {
         // The stored average of 1.5 acts as a marker. Beat 3 lies exactly 8 s after the edited
         // beat and is recomputed to 0.8 from the RR values before it; beat 4, at 8.001 s, keeps
         // its 1.5.
         EXPECT_NEAR(averageRR(s, 2), 0.8, 1e-9);
         EXPECT_NEAR(averageRR(s, 3), 0.8, 1e-9);
         EXPECT_NEAR(averageRR(s, 4), 1.5, 1e-9);
         EXPECT_NEAR(averageRR(s, 5), 1.5, 1e-9);
         EXPECT_GT(s.beat(3).classId, 0) << "reviewed: left the unclassified beats";
         EXPECT_EQ(s.beat(4).classId, 0);
         EXPECT_EQ(s.beat(5).classId, 0);
     }},
    {"RRIsTheSmallestChannelDifferenceAZeroGivingWayToTheNext",
     [] {
         auto s = std::make_unique<EditedStudy>(std::vector<SpikeBeat>{{1.0, 0.8}, {2.0, 0.0}}, 3);
         // The beats are built afresh so that they carry just the measures set below. A channel
         // whose RTime is not set counts as having no R wave, and its fiducial points are used
         // instead.
         TBeat earlier(0, s->signal.get());
         TBeat later(1, s->signal.get());
         earlier.time = 0.9;
         later.time = 1.9;
         // Channel 0: both R waves, 0.80 apart (fiducial points 1.50 apart); channel 1: no R
         // waves, fiducial points equal; channel 2: one R wave only, fiducial points 0.90 apart.
         const double earlierFiducial[] = {1.0, 1.0, 1.0}, laterFiducial[] = {2.5, 1.0, 1.9};
         for (int c = 0; c < 3; ++c) {
             earlier.setMeasure(c, TBeat::Fiducial, earlierFiducial[c]);
             later.setMeasure(c, TBeat::Fiducial, laterFiducial[c]);
         }
         earlier.setMeasure(0, TBeat::RTime, 1.0);
         later.setMeasure(0, TBeat::RTime, 1.8);
         earlier.setMeasure(2, TBeat::RTime, 1.0);
         later.setValue(TBeat::RR, 0.0);
         s->rewrite(earlier);
         s->rewrite(later);
         return s;
     },
     [](EditedStudy& s) { s.study.restoreRR(1); },
     [](EditedStudy& s) {
         // The channels give 0.80, 0 and 0.90 in that order. The zero is smaller than 0.80 and
         // replaces it, then gives way to the next channel's value, so the result is 0.90 and not
         // the smallest nonzero difference.
         EXPECT_NEAR(rr(s, 1), 0.90, 1e-9);
         EXPECT_EQ(s.observer.changed, 1);
     }},
    {"DeletingTheFirstValidBeatLeavesTheNextWithoutRRInItsClass",
     [] {
         auto s = std::make_unique<EditedStudy>(test::regularBeats(10));
         s->makeClass({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, kN);
         return s;
     },
     [](EditedStudy& s) { s.study.deleteBeat(0, true); },
     [](EditedStudy& s) {
         EXPECT_EQ(s.beat(0).classId, -1);
         EXPECT_FALSE(s.beat(0).valid);
         EXPECT_EQ(s.classification->getDeletedClass()->getBeatCount(), 1);
         // No valid beat is left before beat 1 to measure from, so its RR becomes 0. Unlike after
         // deleteRR, it still keeps its class.
         EXPECT_EQ(rr(s, 1), 0.0);
         EXPECT_EQ(s.beat(1).classId, 1);
         EXPECT_EQ(averageRR(s, 1), 0.0) << "no usable RR before it";
         EXPECT_EQ(s.observer.changed, 1);
     }},
    {"DeletingTheLastBeatChangesNoRR",
     [] {
         auto s = std::make_unique<EditedStudy>(test::regularBeats(6));
         s->makeClass({0, 1, 2, 3, 4, 5}, kN);
         return s;
     },
     [](EditedStudy& s) { s.study.deleteBeat(5, true); },
     [](EditedStudy& s) {
         // The RR belongs to the later beat of a pair, and here no later beat exists to be
         // changed.
         for (int i = 0; i < 5; ++i) EXPECT_NEAR(rr(s, i), 0.8, 1e-9);
         EXPECT_EQ(s.beat(5).classId, -1);
         EXPECT_EQ(s.classification->getClass(1)->getBeatCount(), 5);
     }},
    {"BatchDeleteOfAWholeClassGivenItsOwnMemberList",
     [] {
         std::vector<SpikeBeat> beats = test::regularBeats(12);
         beats[3].polarity = beats[7].polarity = -1;
         auto s = std::make_unique<EditedStudy>(beats);
         s->makeClass({0, 1, 2, 4, 5, 6, 8, 9, 10, 11}, kN);
         s->makeClass({3, 7}, kU);
         return s;
     },
     // The span is the class's own member list, which the batch empties and then frees.
     [](EditedStudy& s) { s.study.deleteBeats(s.classification->getClass(2)->getBeatIds()); },
     [](EditedStudy& s) {
         EXPECT_EQ(s.classification->getClass(2), nullptr);
         EXPECT_EQ(s.beat(3).classId, -1);
         EXPECT_EQ(s.beat(7).classId, -1);
         EXPECT_EQ(s.classification->getDeletedClass()->getBeatCount(), 2);
         // Beat 4 is now measured from beat 2, across the deleted beat 3: 0.8 + 0.8 = 1.6. The
         // same holds for beat 8.
         EXPECT_NEAR(rr(s, 4), 1.6, 1e-9);
         EXPECT_NEAR(rr(s, 8), 1.6, 1e-9);
         EXPECT_EQ(s.observer.changed, 1) << "a batch tells the observers once";
         EXPECT_FALSE(s.study.resultsValid);
     }},
    {"NextBeatWithoutRRKeepsItWhenTheBeatBeforeIsDeleted",
     [] {
         std::vector<SpikeBeat> beats = test::regularBeats(6);
         // An RR of 0 marks a beat without RR. Deleting the beat before it must not give it one,
         // although a difference could be measured.
         beats[3].rrS = 0.0;
         return std::make_unique<EditedStudy>(beats);
     },
     [](EditedStudy& s) { s.study.deleteBeat(2, true); },
     [](EditedStudy& s) {
         EXPECT_EQ(rr(s, 3), 0.0);
         EXPECT_EQ(s.beat(3).classId, 0);
     }},
    {"RestoredBeatGetsAFreshRRAndAClassOfItsOwn",
     [] {
         auto s = std::make_unique<EditedStudy>(test::regularBeats(10));
         s->makeClass({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, kN);
         // Deleted without notification, so that the count checked later comes from the restore
         // alone. Meanwhile beat 5 has an RR of 1.6, which the restore has to bring back to 0.8.
         s->study.deleteBeat(4, false);
         return s;
     },
     [](EditedStudy& s) { s.study.restoreBeat(4, true); },
     [](EditedStudy& s) {
         EXPECT_NEAR(rr(s, 4), 0.8, 1e-9);
         EXPECT_NEAR(rr(s, 5), 0.8, 1e-9);
         // The beat does not rejoin class 1, even though it matches it: it gets a new class with a
         // higher id and takes just the basic type.
         EXPECT_GT(s.beat(4).classId, 1);
         EXPECT_EQ(s.classification->getClass(s.beat(4).classId)->getBeatCount(), 1);
         EXPECT_EQ(s.classification->getClass(s.beat(4).classId)->getBasicType(), kN) << "matches the big class";
         EXPECT_EQ(s.classification->getDeletedClass()->getBeatCount(), 0);
         EXPECT_EQ(s.observer.changed, 1);
     }},
    {"RestoringTheFirstBeatLeavesItUnclassifiedWithoutRR",
     [] {
         auto s = std::make_unique<EditedStudy>(test::regularBeats(6));
         s->study.deleteBeat(0, false);
         return s;
     },
     [](EditedStudy& s) { s.study.restoreBeat(0, true); },
     [](EditedStudy& s) {
         // With no valid beat before it, no RR can be measured, and a beat without RR stays
         // unclassified.
         EXPECT_EQ(rr(s, 0), 0.0);
         EXPECT_EQ(s.beat(0).classId, 0);
         EXPECT_TRUE(s.beat(0).valid);
     }},
    {"DeleteRRMakesAClassifiedBeatUnclassifiedAndItsClassForgetsItsRR",
     [] {
         std::vector<SpikeBeat> beats = test::regularBeats(8);
         // This outlier makes the class average tell: with it the mean is (7 × 0.8 + 1.0) / 8 =
         // 0.825, without it 0.8.
         beats[5].rrS = 1.0;
         auto s = std::make_unique<EditedStudy>(beats);
         s->makeClass({0, 1, 2, 3, 4, 5, 6, 7}, kP);
         return s;
     },
     [](EditedStudy& s) { s.study.deleteRR(5, true); },
     [](EditedStudy& s) {
         EXPECT_EQ(rr(s, 5), 0.0);
         EXPECT_EQ(s.beat(5).classId, 0);
         EXPECT_EQ(s.classification->getDefaultClass()->getBeatCount(), 1);
         EXPECT_EQ(s.classification->getClass(1)->getBeatCount(), 7);
         EXPECT_NEAR(s.classification->getClass(1)->getAverageRR(), 0.8, 1e-9);
         EXPECT_EQ(s.observer.changed, 1);
     }},
    {"RestoreRRPutsAnUnclassifiedBeatIntoAClassOfItsOwn",
     [] {
         auto s = std::make_unique<EditedStudy>(test::regularBeats(8));
         s->makeClass({0, 1, 2, 3, 4, 5, 6, 7}, kN);
         s->study.deleteRR(4, false);
         return s;
     },
     [](EditedStudy& s) { s.study.restoreRR(4); },
     [](EditedStudy& s) {
         // The RR is measured again from the beat before, and having one makes the beat eligible
         // for a class.
         EXPECT_NEAR(rr(s, 4), 0.8, 1e-9);
         EXPECT_GT(s.beat(4).classId, 1);
         EXPECT_EQ(s.classification->getClass(s.beat(4).classId)->getBasicType(), kN);
     }},
};

INSTANTIATE_TEST_SUITE_P(Rows, TZazudiStudyEdits, ::testing::ValuesIn(kEditCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A rhythm with premature inverted beats and their compensatory pauses, and noise: false beats
// 0.3 s after some normal ones, inverted, in one class.
std::vector<SpikeBeat> noisyRhythm(std::vector<std::int32_t>& normal, std::vector<std::int32_t>& premature,
                                  std::vector<std::int32_t>& noise) {
    std::vector<SpikeBeat> beats;
    double t = 1.0;
    for (int k = 0; k < 60; ++k) {
        const bool early = k % 7 == 3;
        // One cycle of seven holds an early beat (0.5 s), a pause (1.1 s) and five beats between
        // 0.80 and 0.84 s.
        const double rrS = early ? 0.5 : k % 7 == 4 ? 1.1 : 0.8 + 0.02 * (k % 3);
        t += rrS;
        (early ? premature : normal).push_back(static_cast<std::int32_t>(beats.size()));
        beats.push_back({t, rrS, early ? -1 : 1});
        if (k % 5 == 1) {
            // The size before the push is the new beat's index. The false beat does not advance t,
            // so the true rhythm runs on underneath it; the first one, after k = 1, gets index 2.
            noise.push_back(static_cast<std::int32_t>(beats.size()));
            beats.push_back({t + 0.3, 0.3, -1});
        }
    }
    // The beat after a false one has the rest of the interval as its RR.
    for (const std::int32_t n : noise) {
        // After the false beat at index 2, beat 3 follows 0.84 s after beat 1, so its RR is 0.84 -
        // 0.3 = 0.54. Reading n + 1 is within range because the last false beat comes at k = 56,
        // with true beats after it.
        beats[n + 1].rrS = beats[n + 1].timeS - beats[n].timeS;
        beats[n + 1].averageRRS = 0.8;
    }
    return beats;
}

// What a deletion leaves: every beat's class, RR and average RR, and every class's size and type.
std::string snapshot(EditedStudy& s) {
    std::string text;
    for (std::int32_t i = 0; i < s.beatList->getCount(); ++i) {
        const TBeat beat = s.beat(i);
        // to_string prints six decimals, so differences below that do not show in a comparison.
        text += std::to_string(beat.classId) + " " + std::to_string(beat.getValue(TBeat::RR)) + " " +
                std::to_string(beat.getValue(TBeat::AverageRR)) + "\n";
    }
    // The classification itself holds the position of this walk, as getNextClass takes no
    // argument; do not start another walk inside the loop.
    for (beats::TBeatClass* c = s.classification->getFirstClass(); c != nullptr; c = s.classification->getNextClass()) {
        text += "class " + std::to_string(c->getId()) + " " + std::to_string(c->getBeatCount()) + " " +
                std::to_string(c->getBasicType()) + "\n";
    }
    return text;
}

struct TypedClass {
    std::vector<std::int32_t> members;
    int basicType;
};

// A batch keeps its match candidates from one deletion to the next; it must end exactly where
// the same deletions one by one end.
void expectBatchEqualsSingles(const std::vector<SpikeBeat>& beats, const std::vector<TypedClass>& classes,
                              const std::vector<std::int32_t>& toDelete) {
    // Both studies start from the same beats and classes, so class ids must agree as well: the
    // snapshots contain them.
    EditedStudy batch(beats), single(beats);
    for (EditedStudy* s : {&batch, &single}) {
        for (const TypedClass& c : classes) s->makeClass(c.members, c.basicType);
    }
    const std::string before = snapshot(batch);
    batch.study.deleteBeats(toDelete);
    for (const std::int32_t index : toDelete) single.study.deleteBeat(index, false);
    const std::string after = snapshot(batch);
    EXPECT_EQ(after, snapshot(single));
    // Guards against an empty success: two studies that both ignored the deletions would also be
    // equal.
    EXPECT_NE(after, before);
    // classCount leaves out the unclassified and the deleted beats. A count above the starting
    // number can therefore come just from classes made during the deletions.
    EXPECT_GT(batch.classCount(), static_cast<int>(classes.size())) << "the deletions re-assigned beats";
}

TEST(TZazudiStudyReclassification, ABatchDeletesAsSingleDeletionsDo) {
    std::vector<std::int32_t> normal, premature, noise;
    const std::vector<SpikeBeat> beats = noisyRhythm(normal, premature, noise);
    expectBatchEqualsSingles(beats, {{normal, kN}, {premature, kV}, {noise, kU}}, noise);
}

// Two classes that both fit the unclassified beats: deleting members of the larger (S) makes the
// other (N) the first candidate, which the later passes of the batch must see.
TEST(TZazudiStudyReclassification, ABatchFollowsTheChangingOrderOfItsCandidates) {
    // As beats 7, 9 and 11 go, the second class shrinks from 8 members to 5, below the 6 of the
    // first. Beat 30 is deleted last, so its pass meets the changed order.
    expectBatchEqualsSingles(test::regularBeats(40),
                             {{{0, 1, 2, 3, 4, 5}, kN}, {{7, 9, 11, 13, 15, 17, 19, 21}, 3}}, {7, 9, 11, 30});
}

// The reclassification of an unclassified beat that matches no class: N only when it and both
// its neighbours are regular and its narrowest polar QRS is below 0.14 s (or none is measured).
struct RhythmCase {
    const char* name;
    double qrsS;           // on every channel; negative: not measured
    double previousRRS;    // of the beat before the reviewed one
    int expectedType;
};

void PrintTo(const RhythmCase& row, std::ostream* out) { *out << row.name; }

class TZazudiStudyRhythmRule : public ::testing::TestWithParam<RhythmCase> {};

TEST_P(TZazudiStudyRhythmRule, LabelsABeatThatMatchesNoClass) {
    const RhythmCase& row = GetParam();
    std::vector<SpikeBeat> beats = test::regularBeats(6);
    // Beat 3 is the one under test and beat 2 its neighbour before. Giving beat 2 an average of
    // 0.8 makes its RR the one thing that can look irregular.
    beats[2].rrS = row.previousRRS;
    beats[2].averageRRS = 0.8;
    EditedStudy s(beats);
    // Both sides come from the same constant, so comparing doubles exactly is sound. Other rows
    // need a rewritten beat: its time, values and three measures are copied from the stored one,
    // while QrsDuration is set just when the row gives a width, so a negative width leaves it
    // unmeasured.
    if (row.qrsS != EditedStudy::kQrsS) {
        TBeat reviewed(3, s.signal.get());
        const TBeat stored = s.beat(3);
        reviewed.time = stored.time;
        for (int v = 0; v < TBeat::valueCount; ++v) reviewed.setValue(v, stored.getValue(v));
        for (int c = 0; c < 2; ++c) {
            for (const int m : {TBeat::Fiducial, TBeat::RTime, TBeat::QrsPolarity}) {
                reviewed.setMeasure(c, m, stored.getMeasure(c, m));
            }
            if (row.qrsS >= 0.0) reviewed.setMeasure(c, TBeat::QrsDuration, row.qrsS);
        }
        s.rewrite(reviewed);
    }
    // No class exists beforehand, and each one made here holds a single beat, which is never a
    // match target. That leaves the rhythm rule to decide the type.
    s.study.deleteRR(0, true);  // reviews beats 1 to 5, each unclassified
    const beats::TBeatClass* own = s.classOf(3);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->getBeatCount(), 1);
    EXPECT_EQ(own->getBasicType(), row.expectedType);
    EXPECT_TRUE(own->getSubtype().empty());
}

const RhythmCase kRhythmCases[] = {
    {"RegularAndNarrow", EditedStudy::kQrsS, 0.8, kN},
    {"RegularWithoutMeasuredWidth", -1.0, 0.8, kN},
    {"RegularButWide", 0.14, 0.8, kU},
    {"PreviousBeatPremature", EditedStudy::kQrsS, 0.45, kU},
    {"PreviousBeatTooSlow", EditedStudy::kQrsS, 2.1, kU},
};

INSTANTIATE_TEST_SUITE_P(Rows, TZazudiStudyRhythmRule, ::testing::ValuesIn(kRhythmCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TZazudiStudyReclassification, ABeatAloneInItsClassMovesUnlessTheClassIsP) {
    std::vector<SpikeBeat> beats = test::regularBeats(10);
    EditedStudy s(beats);
    s.makeClass({0, 1, 2, 4, 5, 6, 8, 9}, kN);
    const std::int32_t alone = s.makeClass({3}, kV);
    const std::int32_t paced = s.makeClass({7}, kP);
    // The edit of beat 2 is just the trigger: beats 3 to 9 follow within 8 s and are reviewed,
    // among them the two that are alone in their classes.
    s.study.deleteRR(2, true);
    EXPECT_EQ(s.classification->getClass(alone), nullptr) << "left empty, deleted";
    const beats::TBeatClass* moved = s.classOf(3);
    ASSERT_NE(moved, nullptr);
    EXPECT_GT(moved->getId(), paced) << "ids are never reused";
    EXPECT_EQ(moved->getBasicType(), kN) << "takes the type of the class it matches";
    EXPECT_EQ(s.beat(7).classId, paced);
}

// An unclassified inverted beat in a regular rhythm: a class of two inverted beats takes it as V,
// a class of one is never tried, and the rhythm makes it N.
TEST(TZazudiStudyReclassification, ClassesWithOneBeatAreNeverMatchTargets) {
    for (const bool pair : {true, false}) {
        std::vector<SpikeBeat> beats = test::regularBeats(10);
        beats[5].polarity = beats[8].polarity = beats[9].polarity = -1;
        EditedStudy s(beats);
        // Without the pair, beat 9 goes into the large class although it is inverted, so that the
        // kV class is left with beat 8 alone.
        s.makeClass(pair ? std::vector<std::int32_t>{0, 1, 2, 3, 4, 6, 7} : std::vector<std::int32_t>{0, 1, 2, 3, 4, 6, 7, 9},
                    kN);
        s.makeClass(pair ? std::vector<std::int32_t>{8, 9} : std::vector<std::int32_t>{8}, kV);
        s.study.deleteRR(2, true);
        const beats::TBeatClass* own = s.classOf(5);
        ASSERT_NE(own, nullptr);
        // Matching passes on the type and not the membership: even in the pair case the beat gets
        // a class to itself.
        EXPECT_EQ(own->getBeatCount(), 1);
        EXPECT_EQ(own->getBasicType(), pair ? kV : kN) << (pair ? "pair" : "single");
    }
}

class TZazudiStudyRefusedLabel : public ::testing::TestWithParam<std::pair<const char*, const char*>> {};

// A refused label must leave the beat in its class and no empty class behind.
TEST_P(TZazudiStudyRefusedLabel, LeavesEveryBeatAndClassAsItWas) {
    const auto [label, error] = GetParam();
    EditedStudy s(test::regularBeats(6));
    s.makeClass({0, 1, 2, 3, 4}, kN);
    const std::int32_t single = s.makeClass({5}, kV);
    // Beat 5 is alone in its class, so moving it before the label is checked would empty and
    // delete that class; beat 1 comes from a class that would survive.
    const std::vector<std::int32_t> batch = {1, 5};
    EXPECT_EQ(test::errorOf([&] { s.study.moveBeatToNewClass(5, label, true); }), error);
    EXPECT_EQ(test::errorOf([&] { s.study.moveBeatsToNewClass(batch, label); }), error);
    EXPECT_EQ(s.beat(5).classId, single);
    EXPECT_EQ(s.beat(1).classId, 1);
    EXPECT_EQ(s.classCount(), 2);
    EXPECT_EQ(s.classification->getClass(1)->getBeatCount(), 5);
    // A refused label counts as no edit: results stay valid and nobody is notified.
    EXPECT_TRUE(s.study.resultsValid);
    EXPECT_EQ(s.observer.changed, 0);
}

// The test names follow the position of a row, so a new or reordered row needs the lambda changed
// too. The labels themselves cannot serve as names, being empty or holding a slash.
INSTANTIATE_TEST_SUITE_P(
    Labels, TZazudiStudyRefusedLabel,
    ::testing::Values(std::pair{"", "TBeatClassification::labelClass : la etiqueta no puede ser vacía"},
                      std::pair{"X", "TBeatClassification::labelClass : etiqueta inválida (tipo inválido)"},
                      std::pair{"V/inexistente", "TBeatClassification::labelClass : etiqueta inválida (subtipo inexistente)"}),
    [](const auto& info) { return std::string(info.index == 0 ? "Empty" : info.index == 1 ? "NoBasicType" : "NoSuchSubtype"); });

TEST(TZazudiStudyMoves, ABatchMovesEveryMovableBeatIntoOneNewClass) {
    std::vector<SpikeBeat> beats = test::regularBeats(8);
    beats[4].rrS = 0.0;
    EditedStudy s(beats);
    s.makeClass({0, 1, 2, 3, 4, 5, 6}, kN);
    const std::int32_t single = s.makeClass({7}, kN);
    s.study.deleteBeat(2, false);
    s.classification->addSubtypeLabel(kV, "bigeminado");
    // Beat 2 is deleted, beat 4 has no RR, and 99 and -1 lie outside the study; these are skipped
    // without an error. The others keep the order given here, 1, 7, 3, and are not sorted. Taking
    // beat 7 empties its class, which is then deleted.
    const std::vector<std::int32_t> batch = {1, 2, 4, 99, 7, -1, 3};
    s.study.moveBeatsToNewClass(batch, "v/BIGEMINADO");
    const beats::TBeatClass* moved = s.classOf(1);
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->getBeatIds(), (std::vector<std::int32_t>{1, 7, 3}));
    EXPECT_EQ(moved->getLabel(), "V/BIGEMINADO") << "as given: the list compares without regard to case";
    EXPECT_EQ(s.classification->getClass(single), nullptr);
    EXPECT_EQ(s.beat(2).classId, -1);
    EXPECT_EQ(s.beat(4).classId, 1) << "no usable RR: stays";
    EXPECT_NEAR(rr(s, 2), 0.8, 1e-9) << "the neighbours' RR values are not touched";
    EXPECT_EQ(s.observer.changed, 1);
    EXPECT_FALSE(s.study.resultsValid);

    // Set back by hand so that the checks below can tell whether the edits that move nothing
    // invalidate the results.
    s.study.resultsValid = true;
    const std::vector<std::int32_t> unmovable = {2, 4};
    s.study.moveBeatsToNewClass(unmovable, "V");
    s.study.moveBeatToNewClass(4, "V", true);
    EXPECT_EQ(s.observer.changed, 1);
    EXPECT_TRUE(s.study.resultsValid);
}

TEST(TZazudiStudyMoves, LabellingClassesAlwaysInvalidates) {
    EditedStudy s(test::regularBeats(4));
    const std::int32_t a = s.makeClass({0, 1}, kN);
    const std::int32_t b = s.makeClass({2, 3}, kN);
    // Labelling is reported even with an empty list or an unknown class id, unlike moves and
    // deletions, which stay silent when nothing applies.
    s.study.labelClasses({}, "V");
    EXPECT_EQ(s.observer.changed, 1);
    s.study.labelClass(99, "V");
    EXPECT_EQ(s.observer.changed, 2);
    const std::vector<std::int32_t> both = {a, b};
    s.study.labelClasses(both, "v");
    EXPECT_EQ(s.classification->getClass(a)->getBasicType(), kV);
    // Giving two classes the same label does not merge them; each keeps its members.
    EXPECT_EQ(s.classification->getClass(b)->getBeatIds(), (std::vector<std::int32_t>{2, 3}));
    EXPECT_EQ(s.observer.changed, 3);
    EXPECT_FALSE(s.study.resultsValid);
}

TEST(TZazudiStudyMoves, EditsThatDoNotApplyChangeNothing) {
    EditedStudy s(test::regularBeats(4));
    s.makeClass({0, 1, 2, 3}, kN);
    // Done without notification, which for deleteBeat also leaves resultsValid true; the check at
    // the end relies on that. deleteRR without notification does clear the flag.
    s.study.deleteBeat(1, false);
    const int classes = s.classCount();
    // The nearest indexes outside a study of four beats, one on each side.
    const std::vector<std::int32_t> outside = {-1, 4};
    for (const std::int32_t index : outside) {
        s.study.deleteBeat(index, true);
        s.study.restoreBeat(index, true);
        s.study.moveBeatToNewClass(index, "V", true);
        s.study.deleteRR(index, true);
        s.study.restoreRR(index);
    }
    // A batch in which no index applies must stay silent as well, rather than send its one
    // notification.
    s.study.deleteBeats(outside);
    s.study.moveBeatsToNewClass(outside, "V");
    s.study.restoreBeat(2, true);  // not deleted
    s.study.restoreRR(0);          // no valid beat before it
    s.study.deleteBeat(1, true);   // deleted already
    s.study.moveBeatToNewClass(1, "V", true);
    EXPECT_EQ(s.observer.changed, 0);
    EXPECT_TRUE(s.study.resultsValid);
    EXPECT_EQ(s.classCount(), classes);
    // Still one: deleting beat 1 a second time does not enter it twice.
    EXPECT_EQ(s.classification->getDeletedClass()->getBeatCount(), 1);
}

} // namespace
