/*
 * Checks how a cluster of beats builds its running averages and unit-norm templates, keeps its
 * member ids, merges with another cluster and decides whether a new beat belongs. The tests make
 * beats from a few measures through the shared fixture, add them to a cluster and read back the
 * resulting state. The results depend on the order of the beats: the first one founds the pattern,
 * and the share of later ones shrinks. The last, parameterized test goes through a cluster group
 * instead, so that each tolerance is checked where a beat is accepted or founds a new cluster.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ClusterTestSupport.h"
#include "beats/TBeatClass.h"
#include "beats/TBeatCluster.h"
#include "beats/TBeatClusterGroup.h"

using namespace zazudi::beats;
using zazudi::test::BeatMeasures;
using zazudi::test::limitShapeS;
using zazudi::test::poorShapeS;

namespace {

class TBeatClusterTest : public ::testing::Test, protected zazudi::test::ClusterFixture {
protected:
    // Clusters made here differ only in their id; they share the fixture's signal and transform,
    // so windows and templates of different clusters are comparable.
    TBeatCluster cluster(std::int32_t id = 1) { return TBeatCluster(id, signal(), transform(), 0.1, 0.2); }
};

} // namespace

TEST_F(TBeatClusterTest, WindowIsScaleSamplesDecimatedByFour) {
    // The cluster stays empty throughout: both the window length and the template length are fixed
    // before any beat is added. Taking samples 0, 4, ..., 72 of 75 gives 19 values.
    TBeatCluster made = cluster();
    const auto window = made.getBeatWaveform(beat(0, {.fiducialS = limitShapeS}), 0);
    ASSERT_EQ(window.getCount(), 19);  // 75 samples, every fourth
    // The window holds raw amplitudes, not unit-norm ones: 4 and 3 have norm 5 and become 0.8 and
    // 0.6 only when normalized.
    EXPECT_EQ(window[0], 4.0);
    EXPECT_EQ(window[1], 3.0);
    EXPECT_EQ(window[2], 0.0);
    EXPECT_EQ(made.getTemplate(0).getCount(), 19);
}

// The windows computed together are each channel's own; a window already given stays as it was.
TEST_F(TBeatClusterTest, WindowsFilledTogetherAreEachChannelsOwn) {
    const TBeatCluster made = cluster();
    const TBeat shaped = beat(0, {.fiducialS = limitShapeS});
    TBeatCluster::ReversedWindows windows;
    const zazudi::signal::VectorPropio given(std::vector<double>{1.0, 2.0});
    // Two values instead of 19, and not unit-norm, so any recomputation of this channel would
    // show.
    windows[1] = given;
    made.fillReversedUnitWaveforms(shaped, windows);
    ASSERT_TRUE(windows[0].has_value());
    EXPECT_EQ(windows[0]->elements(), made.getReversedUnitWaveform(shaped, 0).elements());
    EXPECT_EQ(windows[1]->elements(), given.elements());
}

TEST_F(TBeatClusterTest, FoundingBeatFixesThePatternAndLaterBeatsWeighHalfAsMuch) {
    TBeatCluster made = cluster();
    made.addBeat(beat(0, {.rrS = 1.0, .averageRRS = 1.0, .polarity = {1, 0}, .qrsWidthS = 0.08}));
    // This is the weight the next beat will get; it halves with each added beat.
    EXPECT_EQ(made.getWeight(), 0.5);
    EXPECT_TRUE(made.isChannelUsed(0));
    // A polarity of 0 in the founding beat leaves that channel unused, and later beats do not
    // switch it on.
    EXPECT_FALSE(made.isChannelUsed(1));
    EXPECT_EQ(made.getTemplate(0)[0], 1.0);
    EXPECT_EQ(made.getAverageRR(), 1.0);

    // Another pattern and a pacemaker pulse: the beat counts with weight 0.5 but changes no pattern.
    made.addBeat(beat(1, {.fiducialS = limitShapeS, .rrS = 0.9, .averageRRS = 1.0, .polarity = {-1, 1},
                          .qrsWidthS = 0.06, .paced = true}));
    EXPECT_EQ(made.getWeight(), 0.25);
    EXPECT_EQ(made.getPolarity(0), 1);
    EXPECT_FALSE(made.isChannelUsed(1));
    EXPECT_FALSE(made.isPaced());
    EXPECT_DOUBLE_EQ(made.getAverageRR(), 0.95);
    EXPECT_DOUBLE_EQ(made.getRRRatio(), 0.95);
    EXPECT_DOUBLE_EQ(made.getQRSWidth(0), 0.07);
    EXPECT_DOUBLE_EQ(made.getQRSWidth(1), 0.07);  // unused channels keep their running values too
    // (1, 0) and (0.8, 0.6) half and half: (0.9, 0.3), made unit-norm.
    EXPECT_DOUBLE_EQ(made.getTemplate(0)[0], 0.9 / std::sqrt(0.9));
    EXPECT_DOUBLE_EQ(made.getTemplate(0)[1], 0.3 / std::sqrt(0.9));

    // The third beat enters with weight 0.25, so the average RR becomes 0.75 * 0.95 + 0.25 * 0.55
    // = 0.85.
    made.addBeat(beat(2, {.rrS = 0.55, .averageRRS = 1.0, .polarity = {1, 0}, .qrsWidthS = -1.0}));
    EXPECT_EQ(made.getWeight(), 0.125);
    EXPECT_DOUBLE_EQ(made.getAverageRR(), 0.75 * 0.95 + 0.25 * 0.55);
    EXPECT_DOUBLE_EQ(made.getQRSWidth(0), 0.07);  // a beat without a QRS duration leaves the width
    EXPECT_EQ(made.getBeatCount(), 3);
}

// With a width on one side only, the distance is 9999.9, far beyond the tolerance, so the beat is
// rejected. With none on either side it is 0, so the missing width does not stand in the way. The
// acceptance rows named QRSWidthOn... show the same outcomes through the group.
TEST_F(TBeatClusterTest, QRSWidthDistanceWhenOneSideHasNoWidth) {
    TBeatCluster withWidth = cluster();
    withWidth.addBeat(beat(0, {.qrsWidthS = 0.08}));
    TBeatCluster withoutWidth = cluster();
    withoutWidth.addBeat(beat(0, {.qrsWidthS = -1.0}));
    const TBeat narrow = beat(1, {.qrsWidthS = 0.05});
    const TBeat unmeasured = beat(1, {.qrsWidthS = -1.0});

    EXPECT_DOUBLE_EQ(withWidth.getQRSWidthDistance(narrow, 0), 0.03);
    EXPECT_EQ(withWidth.getQRSWidthDistance(unmeasured, 0), 9999.9);
    EXPECT_EQ(withoutWidth.getQRSWidthDistance(narrow, 0), 9999.9);
    EXPECT_EQ(withoutWidth.getQRSWidthDistance(unmeasured, 0), 0.0);
}

TEST_F(TBeatClusterTest, MergeWeighsByBeatCountAndKeepsTheFoundingPattern) {
    TBeatCluster large = cluster(1);
    for (int id : {0, 2, 4}) large.addBeat(beat(id, {.rrS = 1.0, .averageRRS = 1.0, .qrsWidthS = 0.08}));
    TBeatCluster small = cluster(2);
    small.addBeat(beat(7, {.rrS = 0.6, .averageRRS = 1.0, .polarity = {1, 1}, .qrsWidthS = 0.12, .paced = true}));

    large.merge(small);
    EXPECT_EQ(large.getBeatCount(), 4);
    EXPECT_DOUBLE_EQ(large.getAverageRR(), 0.75 * 1.0 + 0.25 * 0.6);
    EXPECT_DOUBLE_EQ(large.getRRRatio(), 0.75 * 1.0 + 0.25 * 0.6);
    EXPECT_DOUBLE_EQ(large.getQRSWidth(0), 0.75 * 0.08 + 0.25 * 0.12);
    EXPECT_EQ(large.getBeatIds(), (std::vector<std::int32_t>{0, 2, 4, 7}));
    EXPECT_EQ(large.getPolarity(1), -1);
    EXPECT_FALSE(large.isPaced());
    // Still the value left by the three added beats: the merge does not halve the weight again.
    EXPECT_EQ(large.getWeight(), 0.125);
    // The source is only read, and keeps its own beat.
    EXPECT_EQ(small.getBeatCount(), 1);
}

// Members are kept ascending and each once, however the beats come and whatever two merged
// clusters share.
TEST_F(TBeatClusterTest, MembersStayAscendingAndDistinct) {
    struct Case {
        const char* name;
        std::vector<int> added;
        std::vector<int> mergedIn;
        std::vector<std::int32_t> members;
    };
    const std::vector<Case> cases = {
        {"InOrder", {1, 4, 6}, {}, {1, 4, 6}},
        {"OutOfOrderAndTwice", {5, 1, 3, 3, 9, 1}, {}, {1, 3, 5, 9}},
        {"MergedInterleaved", {0, 4, 8}, {2, 6, 10}, {0, 2, 4, 6, 8, 10}},
        {"MergedSharingIds", {1, 3, 5}, {3, 5, 7}, {1, 3, 5, 7}},
        {"MergedIntoEmpty", {}, {2, 1}, {1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TBeatCluster made = cluster(1);
        for (const int id : c.added) made.addBeat(beat(id, {}));
        // An empty list means no merge at all, so those rows test adding alone. In MergedIntoEmpty
        // the target has no beats of its own when it merges.
        if (!c.mergedIn.empty()) {
            TBeatCluster other = cluster(2);
            for (const int id : c.mergedIn) other.addBeat(beat(id, {}));
            made.merge(other);
        }
        EXPECT_EQ(made.getBeatIds(), c.members);
    }
}

// The list must already hold the beats under these ids, because the assignment is also recorded
// there.
TEST_F(TBeatClusterTest, AssignToAddsTheMembersInAscendingIdOrder) {
    zazudi::test::MemoryBeatList beats;
    for (int id = 0; id < 4; ++id) beats.addBeat(beat(id, {}));
    TBeatCluster made = cluster(5);
    for (int id : {3, 0, 2}) made.addBeat(beat(id, {}));
    TBeatClass beatClass(5, signal(), &beats);

    made.assignTo(beatClass);
    EXPECT_EQ(beatClass.getBeatIds(), (std::vector<std::int32_t>{0, 2, 3}));
    // Reading the beat back from the list shows that the class id reached the stored beat, not
    // just the class's own id list.
    TBeat read;
    beats.getBeat(3, read);
    EXPECT_EQ(read.classId, 5);
}

namespace {

// The founder alone makes up cluster 1, and the candidate is then judged against it. Rows vary one
// measure where they can: RR 0.1 and 0.2 with equal averages keep both ratios at 1, so only the RR
// distance decides, while RR 0.04 and 0.08 over 1.0 stay within the RR tolerance and test the
// ratio.
struct AcceptanceCase {
    const char* name;
    BeatMeasures founder;
    BeatMeasures candidate;
    bool accepted;
};

class TBeatClusterAcceptance : public ::testing::TestWithParam<AcceptanceCase>,
                               protected zazudi::test::ClusterFixture {};

// Every tolerance is inclusive: a distance equal to it is accepted. 0.2 - 0.1, 0.08 - 0.04 and
// 0.08 - 0.05 are exactly 0.1, 0.04 and 0.03 in doubles.
const AcceptanceCase acceptanceCases[] = {
    {"RRDistanceAtTheLimit", {.rrS = 0.1, .averageRRS = 0.1}, {.rrS = 0.2, .averageRRS = 0.2}, true},
    {"RRDistanceBeyondTheLimit", {.rrS = 0.1, .averageRRS = 0.1}, {.rrS = 0.2000001, .averageRRS = 0.2000001}, false},
    {"RRRatioDistanceAtTheLimit", {.rrS = 0.04, .averageRRS = 1.0}, {.rrS = 0.08, .averageRRS = 1.0}, true},
    {"RRRatioDistanceBeyondTheLimit", {.rrS = 0.04, .averageRRS = 1.0}, {.rrS = 0.0800001, .averageRRS = 1.0}, false},
    {"QRSWidthDistanceAtTheLimit", {.qrsWidthS = 0.05}, {.qrsWidthS = 0.08}, true},
    {"QRSWidthDistanceBeyondTheLimit", {.qrsWidthS = 0.05}, {.qrsWidthS = 0.0800001}, false},
    {"QRSWidthOnTheClusterOnly", {.qrsWidthS = 0.08}, {.qrsWidthS = -1.0}, false},
    {"QRSWidthOnTheBeatOnly", {.qrsWidthS = -1.0}, {.qrsWidthS = 0.08}, false},
    {"QRSWidthOnNeither", {.qrsWidthS = -1.0}, {.qrsWidthS = -1.0}, true},
    {"CorrelationAtTheLimit", {}, {.fiducialS = limitShapeS}, true},
    {"CorrelationBelowTheLimit", {}, {.fiducialS = poorShapeS}, false},
    {"OtherPolaritySign", {}, {.polarity = {1, 1}}, false},
    {"PolarityOnOtherChannels", {}, {.polarity = {1, 0}}, false},
    {"PacedBeatInUnpacedCluster", {}, {.paced = true}, false},
    {"UnpacedBeatInPacedCluster", {.paced = true}, {}, false},
    {"NoPolarityComparesNoShapeOrWidth", {.polarity = {0, 0}}, {.fiducialS = poorShapeS, .polarity = {0, 0}, .qrsWidthS = -1.0}, true},
    {"NoPolarityRejectsAPolarBeat", {.polarity = {0, 0}}, {}, false},
};

} // namespace

TEST_P(TBeatClusterAcceptance, FindClusterAcceptsWithinEveryTolerance) {
    const AcceptanceCase& row = GetParam();
    TBeatClusterGroup group(signal(), transform(), 1);
    group.classify(beat(0, row.founder));

    // The search has to come before classify: a rejected candidate founds cluster 2 there, and a
    // later search would find that one.
    EXPECT_EQ(group.findCluster(beat(1, row.candidate)) != nullptr, row.accepted);
    EXPECT_EQ(group.classify(beat(1, row.candidate)), row.accepted ? 1 : 2);
}

// The row names become part of the test names, so they must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Cases, TBeatClusterAcceptance, ::testing::ValuesIn(acceptanceCases),
                         [](const auto& info) { return std::string(info.param.name); });
