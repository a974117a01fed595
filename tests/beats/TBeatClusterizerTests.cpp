/*
 * Feeds made-up beats one at a time to a TBeatClusterizer and checks which classes hold them. The
 * beat list and the classification are shared state: start() attaches the classification and a
 * progress log before begin(), detect() lists a beat before handing it over, and finish() merges
 * the clusters of the four groups. With the constructor's flag true the classes already fill
 * during detection; with false they appear only in finish().
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "BeatTestSupport.h"
#include "ClusterTestSupport.h"
#include "beats/FileMode.h"
#include "beats/TBeatClass.h"
#include "beats/TBeatClusterizer.h"
#include "beats/TRawFileBeatClassification.h"

using namespace zazudi::beats;
using zazudi::test::BeatMeasures;

namespace {

using Reports = std::vector<std::pair<std::string, double>>;

const BeatMeasures upright = {};
// Sets the polarity alone, so a split from the upright beats can come from nothing else.
const BeatMeasures inverted = {.polarity = {-1, 1}};

class TBeatClusterizerTest : public ::testing::Test, protected zazudi::test::ClusterFixture {
protected:
    // classification_ takes the beat list and a path in the folder, so beats_ and folder_ must
    // stay declared before it: members are built in declaration order.
    TBeatClusterizerTest() : classification_(signal(), &beats_, folder_ / "s.class", CreateNew) {}

    void start(TBeatClusterizer& clusterizer) {
        clusterizer.setClassification(&classification_);
        clusterizer.addObserver(&progress_);
        clusterizer.begin(&beats_, signal(), nullptr);
    }

    // Appends a beat with those measures to the beat list and hands it to the clusterizer as the detector would.
    void detect(TBeatClusterizer& clusterizer, const BeatMeasures& measures) {
        TBeat made = beat(0, measures);
        // The list assigns the id, and the classes record beats by it, so it must be set before
        // the clusterizer sees the beat. Ids count from 0 in the order of the detect() calls.
        made.id = beats_.addBeat(made);
        clusterizer.beatDetected(nullptr, made);
    }

    std::vector<std::int32_t> members(std::int32_t classId) { return classification_.getClass(classId)->getBeatIds(); }

    zazudi::test::BasicLabels labels_;
    zazudi::test::RRLabels rrLabels_;
    zazudi::test::TempFolder folder_;
    zazudi::test::MemoryBeatList beats_;
    TRawFileBeatClassification classification_;
    zazudi::test::ProgressLog progress_;
};

// Three merges join four groups, and the percentages are cut to whole numbers: 200 / 3 gives 66,
// not 67.
const Reports mergeReports = {{"merge", 33.0}, {"merge", 66.0}, {"merge", 100.0}};

} // namespace

TEST_F(TBeatClusterizerTest, BeatsWithoutRRGoToTheDefaultClassTheOthersTakeTurnsOverFourGroups) {
    TBeatClusterizer clusterizer(transform(), true);
    start(clusterizer);
    detect(clusterizer, {.rrS = -1.0});  // unset
    for (int i = 0; i < 8; ++i) detect(clusterizer, upright);
    // An interval of 0 counts as no interval, just like the unset -1. This is the tenth beat,
    // hence id 9 in the default class.
    detect(clusterizer, {.rrS = 0.0});

    EXPECT_EQ(classification_.getDefaultClass()->getBeatIds(), (std::vector<std::int32_t>{0, 9}));
    EXPECT_EQ(members(1), (std::vector<std::int32_t>{1, 5}));
    EXPECT_EQ(members(100001), (std::vector<std::int32_t>{2, 6}));
    EXPECT_EQ(members(200001), (std::vector<std::int32_t>{3, 7}));
    EXPECT_EQ(members(300001), (std::vector<std::int32_t>{4, 8}));

    // Online, every cluster merge merges the classes: 100001 into 1, 300001 into 200001, then
    // 200001 into 1.
    clusterizer.finish();
    EXPECT_EQ(classification_.getClassCount(), 1);
    // The order shows the merges: a merged class's beats are appended, not sorted in. 200001
    // already holds 3, 7, 4, 8 when it goes into 1. Both have four beats then, and 1 survives the
    // tie.
    EXPECT_EQ(members(1), (std::vector<std::int32_t>{1, 5, 2, 6, 3, 7, 4, 8}));
    EXPECT_EQ(progress_.reports, mergeReports);
    EXPECT_EQ(classification_.getClass(1)->getLabel(), "N");
}

TEST_F(TBeatClusterizerTest, OfflineEveryClusterLeftAfterTheMergeBecomesAClassWithItsId) {
    TBeatClusterizer clusterizer(transform(), false);
    start(clusterizer);
    // Beat i falls to group i mod 4, so the inverted beats 4 and 5 land in groups 0 and 1, next to
    // the upright beats 0 and 1.
    for (const BeatMeasures& measures : {upright, upright, upright, upright, inverted, inverted, upright, upright}) {
        detect(clusterizer, measures);
    }
    EXPECT_EQ(classification_.getClassCount(), 0);

    // Groups 0 and 1 hold an upright and an inverted cluster each, groups 2 and 3 two upright beats:
    // 100001 goes into 1 and 100002 into 2, 300001 into 200001, then 1 into the larger 200001.
    clusterizer.finish();
    EXPECT_EQ(classification_.getClassCount(), 2);
    EXPECT_EQ(members(200001), (std::vector<std::int32_t>{0, 1, 2, 3, 6, 7}));
    EXPECT_EQ(members(2), (std::vector<std::int32_t>{4, 5}));
    Reports expected = mergeReports;
    // Two clusters are left, so storing them as classes reports 50 and 100 percent after the merge
    // reports.
    expected.insert(expected.end(), {{"classes", 50.0}, {"classes", 100.0}});
    EXPECT_EQ(progress_.reports, expected);
    EXPECT_EQ(classification_.getClass(200001)->getLabel(), "N");
}

TEST_F(TBeatClusterizerTest, ARunWithoutClusteredBeatsMakesNoClass) {
    TBeatClusterizer clusterizer(transform(), false);
    start(clusterizer);
    detect(clusterizer, {.rrS = -1.0});
    clusterizer.finish();
    // The class count leaves out the default class, which does hold the one beat.
    EXPECT_EQ(classification_.getClassCount(), 0);
    EXPECT_EQ(classification_.getDefaultClass()->getBeatCount(), 1);
    EXPECT_EQ(progress_.reports, mergeReports);
}
