// The detector on real ECG: the kept excerpt of an MIT-BIH record, scored beat by beat against its reference
// annotations as the EC57 rules do (150 ms window, nearest one-to-one, the first 5 minutes not
// scored), over an excerpt short enough for every CI run.
#include <gtest/gtest.h>

#include <string>

#include "RealRecord.h"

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

} // namespace
} // namespace zazudi::beats
