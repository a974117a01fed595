#include <gtest/gtest.h>

#include "AnalysisTestSupport.h"
#include "analysis/HrvFigures.h"
#include "analysis/THRVAnalysis.h"
#include "analysis/TValue.h"

using namespace zazudi;
using namespace zazudi::analysis;

namespace {

constexpr double kStudyS = 1800.0;

// The awake period's bounds, in seconds from the start of a half-hour study of normal beats whose
// intervals alternate 0.78 and 0.82 s: differences of 40 ms, so that its pNN50 is a measured 0.
// The asleep period is the whole study.
struct FigureCase {
    const char* name;
    double awakeStart;
    double awakeEnd;
    const char* key;
    bool measured;
};

class HrvFigureMeasured : public ::testing::TestWithParam<FigureCase> {};

TEST_P(HrvFigureMeasured, TellsAPeriodWithoutDataFromAMeasure) {
    const FigureCase& c = GetParam();
    test::BeatStudy study;
    double t = 1.0;
    study.add('N', t);
    for (int i = 0; t < kStudyS - 1.0; ++i) study.add('N', t += i % 2 == 0 ? 0.78 : 0.82);
    THRVAnalysis hrv(c.awakeStart, c.awakeEnd, 0.0, 21600.0);
    hrv.setHourCount(1);
    study.run({&hrv});
    ASSERT_EQ(hrv.findResult<TValue>("PNN50")->value, 0.0);
    EXPECT_EQ(hrvFigureMeasured(hrv, c.key), c.measured);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(HalfHourStudy, HrvFigureMeasured, ::testing::Values(
    FigureCase{"AwakeAfterTheStudy", 43200.0, 64800.0, "SDNN_AWAKE", false},
    FigureCase{"AwakeRatioAfterTheStudy", 43200.0, 64800.0, "LF_HF_RATIO_AWAKE", false},
    FigureCase{"AsleepOverTheStudy", 43200.0, 64800.0, "RMSSD_ASLEEP", true},
    FigureCase{"AsleepRatioOverTheStudy", 43200.0, 64800.0, "LF_HF_RATIO_ASLEEP", true},
    FigureCase{"WholeZeroPnn50", 43200.0, 64800.0, "PNN50", true},
    FigureCase{"WholeIndex", 43200.0, 64800.0, "HRV_INDEX", true},
    FigureCase{"LastMinuteTimeDomain", kStudyS - 60.0, 43200.0, "SDNN_AWAKE", true},
    FigureCase{"LastMinuteHoldsNoSpectrum", kStudyS - 60.0, 43200.0, "LF_POWER_AWAKE", false},
    FigureCase{"UnknownFigure", 43200.0, 64800.0, "SDNN_EVENING", false}),
    [](const ::testing::TestParamInfo<FigureCase>& info) { return std::string(info.param.name); });
// clang-format on

} // namespace
