// Beat classification on real ECG: the kept excerpt of an MIT-BIH record detected and classified as the
// processing does, its ventricular beats scored against the reference annotations (EC57 rules,
// from 5:00 on), over an excerpt short enough for every CI run.
#include <gtest/gtest.h>

#include <string>

#include "RealRecord.h"

namespace zazudi::beats {
namespace {

class RealRecordClassification : public testing::TestWithParam<test::RecordCase> {};

TEST_P(RealRecordClassification, VentricularBeatsReachTheirFloorOnAnExcerpt) {
    const test::RecordScore score = test::scoreExcerpt(GetParam(), true);
    if (HasFatalFailure()) return;
    test::expectFloors(score.ventricular, GetParam(), "V");
}

// 119: ventricular bigeminy and trigeminy against a steady sinus rhythm; ten scored minutes (115
// of 116 ventricular beats, no false one, when written).
INSTANTIATE_TEST_SUITE_P(Records, RealRecordClassification, testing::Values(test::RecordCase{"119", 900.0, 98.0, 99.0}),
                         [](const auto& info) { return std::string("Record") + info.param.record; });

} // namespace
} // namespace zazudi::beats
