#include <gtest/gtest.h>
#include <optional>
#include <string>

#include "platform/TDateTime.h"
#include "views/EcgJumpRule.h"

namespace zazudi::views {
namespace {

const double kStart2115 = platform::encodeDateTime(2026, 12, 14, 21, 15, 0, 0);
constexpr double kShortS = 2 * 3600 + 10 * 60;  // ends before a day on
constexpr double kTwoDaysS = 48 * 3600;

struct JumpCase {
    const char* name;
    const char* text;
    bool edited;
    double stripStartS;
    double recordingS;
    double recordingStart;
    std::optional<double> expected;  // nothing: "La hora ingresada no es válida", strip unchanged
    bool dayStep = false;
};

class EcgJumpRuleTest : public testing::TestWithParam<JumpCase> {};

TEST_P(EcgJumpRuleTest, MovesTheStripOrRefuses) {
    const JumpCase& row = GetParam();
    const std::optional<EcgJump> jump =
        jumpTarget(row.text, row.edited, row.stripStartS, row.recordingS, row.recordingStart);
    ASSERT_EQ(jump.has_value(), row.expected.has_value());
    if (!jump) return;
    EXPECT_DOUBLE_EQ(jump->startS, *row.expected);
    EXPECT_EQ(jump->dayStep, row.dayStep);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EcgJumpRuleTest,
    testing::Values(
        // 08:00 lies before 21:15: the next morning, 10 h 45 min on.
        JumpCase{"MorningAfter", "08:00", true, 0.0, kShortS, kStart2115, 38700.0},
        JumpCase{"LaterSameEvening", "22:15", true, 0.0, kShortS, kStart2115, 3600.0},
        JumpCase{"TheStartItself", "21:15", true, 500.0, kShortS, kStart2115, 0.0},
        // The recording starts at 21:15:07: its first minute is its first second, not the next day's.
        JumpCase{"TheMinuteTheRecordingStartsIn", "21:15", true, 500.0, kShortS, kStart2115 + 7.0 / 86400.0, 0.0},
        JumpCase{"TheMinuteBefore", "21:14", true, 500.0, kShortS, kStart2115 + 7.0 / 86400.0, 86333.0},
        JumpCase{"OneDigitHour", "9 :30", true, 0.0, kShortS, kStart2115, 44100.0},
        // Unedited: one day on while the recording reaches it, else the typed time again.
        JumpCase{"UneditedLongRecording", "08:00", false, 38700.0, kTwoDaysS, kStart2115, 125100.0, true},
        JumpCase{"UneditedShortRecording", "08:00", false, 38700.0, kShortS, kStart2115, 38700.0},
        JumpCase{"UneditedEndsExactlyThere", "08:00", false, 0.0, 86400.0, kStart2115, 38700.0},
        JumpCase{"UntouchedBlankLongRecording", "  :  ", false, 100.0, kTwoDaysS, kStart2115, 86500.0, true},
        JumpCase{"UntouchedBlankShortRecording", "  :  ", false, 100.0, kShortS, kStart2115, std::nullopt},
        JumpCase{"Blank", "  :  ", true, 100.0, kShortS, kStart2115, std::nullopt},
        JumpCase{"Hour25", "25:00", true, 100.0, kShortS, kStart2115, std::nullopt},
        JumpCase{"Minute60", "10:60", true, 100.0, kShortS, kStart2115, std::nullopt},
        JumpCase{"MinutesHalfTyped", "10:5 ", true, 100.0, kShortS, kStart2115, std::nullopt},
        // Without a recording date clock times count from midnight.
        JumpCase{"NoDate", "08:00", true, 0.0, kShortS, 0.0, 28800.0}),
    [](const testing::TestParamInfo<JumpCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace zazudi::views
