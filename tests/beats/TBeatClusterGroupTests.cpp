#include <gtest/gtest.h>

#include <array>
#include <utility>
#include <vector>

#include "ClusterTestSupport.h"
#include "beats/IBeatClusterGroupObserver.h"
#include "beats/TBeatCluster.h"
#include "beats/TBeatClusterGroup.h"

using namespace zazudi::beats;
using zazudi::test::BeatMeasures;
using zazudi::test::poorShapeS;

namespace {

class MergeLog : public IBeatClusterGroupObserver {
public:
    void clustersMerged(std::int32_t targetId, std::int32_t sourceId) override { merges.emplace_back(targetId, sourceId); }
    void clusterRemoved(std::int32_t) override {}

    std::vector<std::pair<std::int32_t, std::int32_t>> merges;
};

class TBeatClusterGroupTest : public ::testing::Test, protected zazudi::test::ClusterFixture {
protected:
    // The ids of the group's clusters in vector order.
    static std::vector<std::int32_t> order(TBeatClusterGroup& group) {
        std::vector<std::int32_t> ids;
        for (TBeatCluster* c = group.getFirstCluster(); c != nullptr; c = group.getNextCluster()) ids.push_back(c->getId());
        return ids;
    }

    // A new cluster of the group holding `count` beats with those measures, left where createCluster put it.
    TBeatCluster& fill(TBeatClusterGroup& group, int count, const BeatMeasures& measures) {
        TBeatCluster& made = *group.createCluster();
        for (int i = 0; i < count; ++i) made.addBeat(beat(nextBeat_++, measures));
        return made;
    }

    int nextBeat_ = 0;
};

const BeatMeasures upright = {};
const BeatMeasures inverted = {.polarity = {-1, 1}};

} // namespace

TEST_F(TBeatClusterGroupTest, ClustersAreNumberedFromTheFirstIdAndNewOnesFoundedForStrangers) {
    TBeatClusterGroup group(signal(), transform(), 200001);
    EXPECT_EQ(group.getFirstCluster(), nullptr);
    EXPECT_EQ(group.classify(beat(0, upright)), 200001);
    EXPECT_EQ(group.classify(beat(1, inverted)), 200002);
    EXPECT_EQ(group.classify(beat(2, upright)), 200001);
    EXPECT_EQ(group.getClusterCount(), 2);
    EXPECT_EQ(group.getFirstCluster()->getBeatCount(), 2);
}

// A beat is screened against the clusters of its own paced state and polarities only; as a cluster
// grows past others, of its kind and of another, every cluster is still found by its next beat.
TEST_F(TBeatClusterGroupTest, GrowingClusterPassingOthersLeavesEveryClusterFound) {
    const BeatMeasures slow = {.rrS = 1.2, .averageRRS = 1.2};
    TBeatClusterGroup group(signal(), transform(), 1);
    ASSERT_EQ(group.classify(beat(0, inverted)), 1);
    ASSERT_EQ(group.classify(beat(1, upright)), 2);
    ASSERT_EQ(group.classify(beat(2, slow)), 3);
    // The third cluster passes the second (its kind) and then the first (another kind).
    ASSERT_EQ(group.classify(beat(3, slow)), 3);
    EXPECT_EQ(group.classify(beat(4, upright)), 2);
    EXPECT_EQ(group.classify(beat(5, inverted)), 1);
    EXPECT_EQ(group.classify(beat(6, slow)), 3);
    EXPECT_EQ(group.getClusterCount(), 3);
}

// A cluster that reaches two beats passes every single one in front of it, of several kinds
// interleaved: each passed cluster is still found by its next beat, and the grown one by its third.
TEST_F(TBeatClusterGroupTest, ClusterPassingManyOfSeveralKindsLeavesEveryClusterFound) {
    const std::vector<std::array<int, 2>> kinds = {{1, -1}, {-1, 1}, {1, 1}};
    const std::vector<double> rhythmsS = {0.6, 0.8, 1.0};
    TBeatClusterGroup group(signal(), transform(), 1);
    std::vector<std::pair<BeatMeasures, std::int32_t>> singles;
    std::int32_t id = 0;
    for (const double rrS : rhythmsS) {
        for (const auto& polarity : kinds) {
            const BeatMeasures measures{.rrS = rrS, .averageRRS = rrS, .polarity = polarity};
            singles.emplace_back(measures, group.classify(beat(id++, measures)));
        }
    }
    const BeatMeasures grower{.rrS = 1.2, .averageRRS = 1.2, .polarity = {-1, -1}};
    const std::int32_t grown = group.classify(beat(id++, grower));
    ASSERT_EQ(group.classify(beat(id++, grower)), grown);
    // Walking the clusters would renew the group's bookkeeping: it is looked at last.
    for (const auto& [measures, cluster] : singles) EXPECT_EQ(group.classify(beat(id++, measures)), cluster);
    EXPECT_EQ(group.classify(beat(id++, grower)), grown);
    EXPECT_EQ(group.getClusterCount(), static_cast<int>(singles.size()) + 1);
    EXPECT_EQ(order(group).front(), grown);
}

TEST_F(TBeatClusterGroupTest, ClustersWithEqualCountsKeepTheirOrder) {
    TBeatClusterGroup group(signal(), transform(), 1);
    group.classify(beat(0, upright));
    group.classify(beat(1, inverted));
    EXPECT_EQ(order(group), (std::vector<std::int32_t>{1, 2}));
    group.classify(beat(2, inverted));
    EXPECT_EQ(order(group), (std::vector<std::int32_t>{2, 1}));
    group.classify(beat(3, upright));  // 2 against 2: cluster 1 stays behind
    EXPECT_EQ(order(group), (std::vector<std::int32_t>{2, 1}));
    group.classify(beat(4, upright));
    EXPECT_EQ(order(group), (std::vector<std::int32_t>{1, 2}));
}

TEST_F(TBeatClusterGroupTest, MergeTakesTheLowestScoreAndTheEarlierClusterOnATie) {
    TBeatClusterGroup first(signal(), transform(), 1);
    TBeatClusterGroup second(signal(), transform(), 100001);
    MergeLog log;
    first.addObserver(&log);
    // RR ratios (RR over an average of 1 s) 1, 1.0625, 1.03125 and 1.04: the first two are too far
    // apart to merge; 1.03125 lies exactly between them, 1.04 nearer the second.
    const std::int32_t x = fill(first, 3, {.rrS = 1.0, .averageRRS = 1.0}).getId();
    const std::int32_t y = fill(first, 2, {.rrS = 1.0625, .averageRRS = 1.0}).getId();
    const std::int32_t z = fill(second, 1, {.rrS = 1.03125, .averageRRS = 1.0}).getId();
    const std::int32_t w = fill(second, 1, {.rrS = 1.04, .averageRRS = 1.0}).getId();

    first.merge(second);
    EXPECT_EQ(log.merges, (std::vector<std::pair<std::int32_t, std::int32_t>>{{x, z}, {y, w}}));
    EXPECT_EQ(order(first), (std::vector<std::int32_t>{x, y}));
    EXPECT_EQ(first.getFirstCluster()->getBeatCount(), 4);
    EXPECT_DOUBLE_EQ(first.getFirstCluster()->getAverageRR(), 0.75 * 1.0 + 0.25 * 1.03125);
    EXPECT_EQ(second.getClusterCount(), 0);
}

// Rhythms exactly at the tolerances still merge (0.2 - 0.1 and 0.08 - 0.04 are exactly 0.1 and 0.04
// in doubles), and by a hair beyond them do not.
TEST_F(TBeatClusterGroupTest, MergeTakesRhythmsAtTheTolerances) {
    struct Case {
        BeatMeasures earlier;
        BeatMeasures absorbed;
        bool merged;
    };
    for (const Case& c : {Case{{.rrS = 0.1, .averageRRS = 0.1}, {.rrS = 0.2, .averageRRS = 0.2}, true},
                          Case{{.rrS = 0.1, .averageRRS = 0.1}, {.rrS = 0.2000001, .averageRRS = 0.2000001}, false},
                          Case{{.rrS = 0.04, .averageRRS = 1.0}, {.rrS = 0.08, .averageRRS = 1.0}, true},
                          Case{{.rrS = 0.04, .averageRRS = 1.0}, {.rrS = 0.0800001, .averageRRS = 1.0}, false}}) {
        TBeatClusterGroup first(signal(), transform(), 1);
        TBeatClusterGroup second(signal(), transform(), 100001);
        MergeLog log;
        first.addObserver(&log);
        const std::int32_t earlier = fill(first, 2, c.earlier).getId();
        const std::int32_t absorbed = fill(second, 1, c.absorbed).getId();
        first.merge(second);
        using Merges = std::vector<std::pair<std::int32_t, std::int32_t>>;
        const Merges expected = c.merged ? Merges{{earlier, absorbed}} : Merges{};
        EXPECT_EQ(log.merges, expected) << c.absorbed.rrS;
    }
}

TEST_F(TBeatClusterGroupTest, AbsorbingAnEmptyGroupMergesTheGroupsOwnClustersAndSorts) {
    TBeatClusterGroup group(signal(), transform(), 1);
    TBeatClusterGroup empty(signal(), transform(), 100001);
    MergeLog log;
    group.addObserver(&log);
    group.addObserver(&log);
    fill(group, 1, upright);
    fill(group, 2, upright);
    fill(group, 1, inverted);

    group.merge(empty);
    EXPECT_EQ(log.merges, (std::vector<std::pair<std::int32_t, std::int32_t>>{{2, 1}, {2, 1}}));
    EXPECT_EQ(order(group), (std::vector<std::int32_t>{2, 3}));
    EXPECT_EQ(group.getFirstCluster()->getBeatCount(), 3);

    group.removeObserver(&log);
    group.deleteClusters();
    EXPECT_EQ(group.getClusterCount(), 0);
}

namespace {

struct ScoreCase {
    const char* name;
    BeatMeasures absorbed;
    double score;  // -1: never merged
};

// The candidate target is a cluster of the beat {} (RR 0.8 s, ratio 1, QRS 0.08 s on both channels).
const ScoreCase scoreCases[] = {
    {"EqualClusters", {}, 0.0},
    {"OneTermOfEachKind", {.rrS = 0.85, .averageRRS = 0.85, .qrsWidthS = 0.095}, (0.25 + 0.25) / 2 + 0.25},
    {"OtherPolarity", {.polarity = {-1, -1}}, -1.0},
    {"OtherPacedState", {.paced = true}, -1.0},
    {"NoWidth", {.qrsWidthS = -1.0}, -1.0},
    {"WidthBeyondTolerance", {.qrsWidthS = 0.111}, -1.0},
    {"RRBeyondTolerance", {.rrS = 0.91, .averageRRS = 0.91}, -1.0},
    {"RRRatioBeyondTolerance", {.rrS = 0.85, .averageRRS = 0.8}, -1.0},
    {"TemplateBelowCorrelation", {.fiducialS = poorShapeS}, -1.0},
};

class CompareClusters : public ::testing::TestWithParam<ScoreCase>, protected zazudi::test::ClusterFixture {};

} // namespace

TEST_P(CompareClusters, ScoresAbsorptionFromZeroUpOrForbidsIt) {
    const ScoreCase& row = GetParam();
    TBeatCluster target(1, signal(), transform(), 0.1, 0.2);
    target.addBeat(beat(0, {}));
    TBeatCluster absorbed(2, signal(), transform(), 0.1, 0.2);
    absorbed.addBeat(beat(1, row.absorbed));

    EXPECT_NEAR(compareClusters(target, absorbed), row.score, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Cases, CompareClusters, ::testing::ValuesIn(scoreCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CompareClustersBands, ANarrowAndAWideQRSNeverMergeHoweverClose) {
    zazudi::test::ClusterFixture fixture;
    TBeatCluster narrow(1, fixture.signal(), fixture.transform(), 0.1, 0.2);
    narrow.addBeat(fixture.beat(0, {.qrsWidthS = 0.095}));
    TBeatCluster wide(2, fixture.signal(), fixture.transform(), 0.1, 0.2);
    wide.addBeat(fixture.beat(1, {.qrsWidthS = 0.121}));

    EXPECT_EQ(compareClusters(narrow, wide), -1.0);
    EXPECT_EQ(compareClusters(wide, narrow), -1.0);
}
