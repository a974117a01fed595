/*
 * Checks the texts of the arrhythmia list: the rows for single events, the minutes format they
 * use, and the tree of captions with its groups. Row and minutes cases are tables of inputs and
 * exact texts; the tree tests build a study, register analyses with it and read the nodes back. A
 * category is found by its code, which links a tree node to the analysis and events key its rows
 * come from.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "ScopedFormatSettings.h"
#include "analysis/AnalysisNames.h"
#include "analysis/TArrhythmiaAnalysis.h"
#include "analysis/TEventList.h"
#include "analysis/TPauseAnalysis.h"
#include "study/TZazudiStudy.h"
#include "views/ArrhythmiaCategories.h"

namespace zazudi::views {
namespace {

// 2026-12-14 21:15:00 in days since 1899-12-30.
constexpr double kRecordingStart = 46370.0 + 21.25 / 24.0;

struct RowCase {
    const char* name;
    // Selects the category and with it the detail behind the clock time; value is read as beats
    // for a run and as a rate for bradycardia and tachycardia.
    int code;
    double timeS;
    double durationS;
    double value;
    const char* expected;
};

class ArrhythmiaRowTest : public testing::TestWithParam<RowCase> {};

TEST_P(ArrhythmiaRowTest, ReadsClockTimeThenTheCategoryDetail) {
    const RowCase& c = GetParam();
    analysis::TEvento event;
    event.set(c.timeS, c.durationS, c.value);
    // The code must be one of 0 to 10, since find gives null for others and the result is
    // dereferenced here.
    EXPECT_EQ(ArrhythmiaCategories::rowText(*ArrhythmiaCategories::find(c.code), event, kRecordingStart), c.expected);
}

// The clock is the recording's start plus the event's time: 10625 s are 2:57:05, and 21:15:00 plus
// that is 24:12:05, shown as 00:12:05. Durations change form at a minute, so 59.9 stays in seconds
// while 60.0 becomes 1:00, and minutes are not carried into hours: 3725 s are 62 times 60 plus 5,
// shown as 62:05.
INSTANTIATE_TEST_SUITE_P(
    Rows, ArrhythmiaRowTest,
    testing::Values(RowCase{"PairClockAlone", 0, 600.0, 1.3, 2.0, "21:25:00"},
                    RowCase{"SupraventricularTripletClockAlone", 6, 5.4, 2.0, 3.0, "21:15:05"},
                    RowCase{"RunBeats", 2, 0.0, 3.0, 7.0, "21:15:00  (7 latidos)"},
                    RowCase{"BigeminyJustUnderAMinute", 3, 30.0, 59.9, 0.0, "21:15:30  (59.9 seg.)"},
                    RowCase{"BigeminyOfAMinute", 3, 0.0, 60.0, 0.0, "21:15:00  (1:00 min.)"},
                    RowCase{"TrigeminyPastAnHourCountsEveryMinute", 4, 0.0, 3725.0, 0.0, "21:15:00  (62:05 min.)"},
                    RowCase{"PauseSeconds", 8, 0.0, 2.63, 2.63, "21:15:00  (2.6 seg.)"},
                    RowCase{"BradycardiaRateAndMinutes", 9, 0.0, 125.0, 48.0, "21:15:00  (48 bpm / 2:05 min.)"},
                    RowCase{"TachycardiaRateAndSeconds", 10, 0.0, 42.3, 131.4, "21:15:00  (131 bpm / 42.3 seg.)"},
                    RowCase{"AfterMidnightNextDaysClock", 0, 10625.0, 1.0, 2.0, "00:12:05"}),
    [](const testing::TestParamInfo<RowCase>& info) { return std::string(info.param.name); });

struct MinutesCase {
    const char* name;
    const char* pattern;
    double seconds;
    const char* expected;
};

class ArrhythmiaMinutesTest : public testing::TestWithParam<MinutesCase> {};

TEST_P(ArrhythmiaMinutesTest, WholeMinutesThenTwoDigitSeconds) {
    const MinutesCase& c = GetParam();
    EXPECT_EQ(ArrhythmiaCategories::minutesText(c.pattern, c.seconds), c.expected);
}

// Fractions are cut off, not rounded: 119.99 gives 1:59, where rounding would give 2:00. Letters
// in single quotes are copied as text, so the n and s of 'ns' are not replaced by numbers.
INSTANTIATE_TEST_SUITE_P(
    Minutes, ArrhythmiaMinutesTest,
    testing::Values(MinutesCase{"SecondsTruncated", "n:ss", 119.99, "1:59"},
                    MinutesCase{"BeyondAnHour", "n:ss", 7322.0, "122:02"},
                    MinutesCase{"QuotedWordsCopiedWithoutQuotes", "  (n:ss 'min.')", 61.0, "  (1:01 min.)"},
                    MinutesCase{"QuotedLettersAreNoPlaces", "n:ss 'ns'", 61.0, "1:01 ns"}),
    [](const testing::TestParamInfo<MinutesCase>& info) { return std::string(info.param.name); });

// A study with only the pauses (2.5 s, 14 events) and the rate limits (50 and 120 bpm) registered.
TEST(ArrhythmiaCategories, CaptionsShowTheAnalysesParametersAndCountsAndMissingAnalysesReadAsNoEvents) {
    study::TZazudiStudy study;
    analysis::TPauseAnalysis pauses(2.5);
    analysis::TArrhythmiaAnalysis rates(50, 120);
    // The study gets the addresses of these local objects, so they have to outlive the reading of
    // the tree.
    study.addAnalysis(analysis::analysisNames::pause, &pauses);
    study.addAnalysis(analysis::analysisNames::arrhythmia, &rates);
    // Filled after registration, and still the caption says 14: the tree reads the registered
    // analysis itself and takes the number from the length of the event list. The events' contents
    // do not matter here.
    pauses.findResult<analysis::TEventList>("PAUSE_EVENTS")->events.resize(14);

    const auto tree = ArrhythmiaCategories::tree(study);
    std::vector<std::string> captions;
    std::vector<int> parents;
    std::vector<int> codes;
    for (const ArrhythmiaNode& node : tree) {
        captions.push_back(node.caption);
        parents.push_back(node.parent);
        codes.push_back(node.code);
    }
    EXPECT_EQ(captions[0], "Eventos ventriculares");
    EXPECT_EQ(captions[1], "Pares ventriculares  (no se registraron eventos)");
    EXPECT_EQ(captions[6], "Eventos supra-ventriculares");
    EXPECT_EQ(captions[10], "Pausas RR > 2.5 seg.  (14 eventos)");
    EXPECT_EQ(captions[11], "Bradicardia < 50 bpm  (no se registraron eventos)");
    EXPECT_EQ(captions[12], "Taquicardia > 120 bpm  (no se registraron eventos)");
    // Parents are positions in this same list, with -1 for the top level: nodes 1 to 5 belong to
    // the group at 0 and nodes 7 to 9 to the group at 6. Pauses, bradycardia and tachycardia stand
    // alone at the top.
    EXPECT_EQ(parents, (std::vector<int>{-1, 0, 0, 0, 0, 0, -1, 6, 6, 6, -1, -1, -1}));
    // The two groups carry -1 and have no rows of their own, so from the first group on a
    // category's code is not its position: code 8 is at 10.
    EXPECT_EQ(codes, (std::vector<int>{-1, 0, 1, 2, 3, 4, -1, 5, 6, 7, 8, 9, 10}));
}

// The pause limit in the caption is written as the user writes numbers, as the rows below it are:
// "Pausas RR > 2.5 seg." stood over "(2,6 seg.)" under a decimal comma.
TEST(ArrhythmiaCategories, ThePauseLimitFollowsTheUsersDecimalSeparator) {
    study::TZazudiStudy study;
    analysis::TPauseAnalysis pauses(2.5);
    study.addAnalysis(analysis::analysisNames::pause, &pauses);
    // Must be in force before the tree is made, because the number is written into the caption at
    // that moment.
    const ScopedFormatSettings comma(commaSettings());
    EXPECT_EQ(ArrhythmiaCategories::tree(study)[10].caption, "Pausas RR > 2,5 seg.  (no se registraron eventos)");
}

TEST(ArrhythmiaCategories, OnlyCodesZeroToTenAreCategories) {
    EXPECT_EQ(ArrhythmiaCategories::find(ArrhythmiaCategories::kGroupCode), nullptr);
    EXPECT_EQ(ArrhythmiaCategories::find(11), nullptr);
    // The key alone does not name a category's events; the analysis it is looked up in belongs to
    // it.
    EXPECT_STREQ(ArrhythmiaCategories::find(5)->eventsKey, "PAIR_EVENTS");
    EXPECT_STREQ(ArrhythmiaCategories::find(5)->analysis, "PSVC");
}

} // namespace
} // namespace zazudi::views
