// The detector on real ECG: the kept excerpt of an MIT-BIH record, scored beat by beat against its reference
// annotations as the EC57 rules do (150 ms window, nearest one-to-one, the first 5 minutes not
// scored), over an excerpt short enough for every CI run.
#include <gtest/gtest.h>

#include <string>

#include "RealRecord.h"
#include "TestSupport.h"

namespace zazudi::beats {
namespace {

class RealRecordDetection : public testing::TestWithParam<test::RecordCase> {};

TEST_P(RealRecordDetection, ReachesItsFloorOnAnExcerpt) {
    const test::RecordScore score = test::scoreExcerpt(GetParam(), false);
    if (HasFatalFailure()) return;
    test::expectFloors(score.qrs, GetParam(), "");
}

// 203: noisy multiform ventricular rhythm, the hardest record of the set; three scored minutes
// (97.97 % and 99.66 % when written).
INSTANTIATE_TEST_SUITE_P(Records, RealRecordDetection, testing::Values(test::RecordCase{"203", 480.0, 97.5, 99.0}),
                         [](const auto& info) { return std::string("Record") + info.param.record; });

// 207: the ventricular flutter that ends at 1638.7 s spoils the quality of the blocks after it,
// and the three ventricular escape beats that follow show above the amplitude floor on one
// channel only. They must be found: without them the pause analysis reports a 9.8 s asystole
// where the longest pause is 2.5 s.
TEST(RealRecordDetectionAfterFlutter, FindsTheEscapeBeatsAndLeavesNoFalsePause) {
    ZAZUDI_SKIP_WITHOUT_SHARED_RECORDS();
    const test::TempFolder folder;
    test::convertRecordToCard("207", folder / "card");
    if (HasFatalFailure()) return;
    const test::ProcessedRecord processed = test::processCard(folder / "card", 1660.0, false);
    if (HasFatalFailure()) return;

    const test::RecordScore score = test::scoreRecord(processed, 1639.0, 1650.0);
    EXPECT_EQ(score.qrs.falseNegatives, 0);
    EXPECT_EQ(score.qrs.falsePositives, 0);
    double previous = 0.0;
    for (const test::DetectedBeat& beat : processed.detected) {
        if (beat.timeS > 1641.0 && beat.timeS < 1655.0) {
            EXPECT_LT(beat.timeS - previous, 2.6) << beat.timeS;
        }
        previous = beat.timeS;
    }
}

} // namespace
} // namespace zazudi::beats
