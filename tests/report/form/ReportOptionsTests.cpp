/*
 * Stores option texts in report data, reads them back with readReportOptions against a recording's
 * span, and checks the flags, the full disclosure range, the height factor and the rhythm channel
 * that result. The fixture's read() is the common path: pairs of key and text go in, a
 * ReportOptions comes out, and options left out show their defaults. The helpers for dates, clock
 * times, height factors and page layouts are also called directly. The regional format set by
 * setFormatSettings is shared between tests, so those that set another one put the default back.
 */
#include "report/form/ReportOptions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "TestSupport.h"
#include "platform/FormatSettings.h"
#include "platform/TDateTime.h"
#include "study/TXmlFileZazudiReportData.h"

namespace zazudi::report::form {
namespace {

using Options = std::vector<std::pair<std::string, std::string>>;

// 22:00 on 15 December 2026, two hours of three channels.
const RecordingSpan kRecording{platform::encodeDateTime(2026, 12, 15, 22, 0, 0, 0), 7200.0, 3};

class ReportOptionsTest : public ::testing::Test {
protected:
    // Each call fills a new data object, so a test may call this several times without options
    // from one call showing up in the next.
    ReportOptions read(const Options& options, const RecordingSpan& recording = kRecording) {
        auto data = std::make_unique<study::TXmlFileZazudiReportData>(folders_.root() / "00000001.report", true);
        for (const auto& [key, value] : options) data->setOption(key, value);
        return readReportOptions(*data, recording);
    }

    test::IsolatedFolders folders_;
};

TEST_F(ReportOptionsTest, DefaultsPrintEverythingButWholeEventsAndFullDisclosure) {
    const ReportOptions options = read({});
    // Walks the flags by number, so a flag added within kPrintFlagCount is checked too: it must
    // print by default or be named in the exception below.
    for (int i = 0; i < kPrintFlagCount; ++i) {
        const auto flag = static_cast<PrintFlag>(i);
        const bool off = flag == PrintFlag::CompleteEvent || flag == PrintFlag::FullDisclosure;
        EXPECT_EQ(options.print(flag), !off) << printFlagKey(flag);
    }
    EXPECT_EQ(options.fullDisclosureStart, 0.0);
    EXPECT_EQ(options.fullDisclosureLength, 3600.0);
    EXPECT_EQ(options.fullDisclosureLinesPerPage, 30);
    EXPECT_EQ(options.fullDisclosureSecondsPerLine, 40.0);
    EXPECT_EQ(options.fullDisclosureHeightFactor, 2.5);
    EXPECT_EQ(options.rhythmIndex, 0);
}

struct FlagCase {
    const char* text;
    bool on;
};

// Takes its parameter through WithParamInterface because the fixture already derives from
// testing::Test; TestWithParam would bring in that base a second time.
class ReportOptionFlagText : public ReportOptionsTest, public ::testing::WithParamInterface<FlagCase> {};

TEST_P(ReportOptionFlagText, OnlyTrueInAnyCaseSwitchesOn) {
    // The same text goes to a flag that is off by default and to one that is on. A text such as
    // "1" therefore has to switch the summary table off, not merely leave the default alone.
    const ReportOptions options =
        read({{"printFullDisclosure", GetParam().text}, {"printSummaryTable", GetParam().text},
              {"fullDisclosurePrintChannel(2)", GetParam().text}});
    EXPECT_EQ(options.print(PrintFlag::FullDisclosure), GetParam().on);
    EXPECT_EQ(options.print(PrintFlag::SummaryTable), GetParam().on);
    EXPECT_EQ(options.fullDisclosurePrintChannel[2], GetParam().on);
}

// The blank in "true " is not trimmed, so that text counts as off.
INSTANTIATE_TEST_SUITE_P(Texts, ReportOptionFlagText,
                         ::testing::Values(FlagCase{"true", true}, FlagCase{"TRUE", true}, FlagCase{"True", true},
                                           FlagCase{"1", false}, FlagCase{"yes", false}, FlagCase{"", false},
                                           FlagCase{"true ", false}, FlagCase{"false", false}));

// Channels count from 0, so a recording of three has 0 to 2. The stored flag for channel 3 is
// dropped, yet its entry can still be read and is false.
TEST_F(ReportOptionsTest, ChannelFlagsOnlyForTheRecordingsChannels) {
    const ReportOptions options = read({{"fullDisclosurePrintChannel(0)", "true"},
                                        {"fullDisclosurePrintChannel(3)", "true"}});
    EXPECT_TRUE(options.fullDisclosurePrintChannel[0]);
    EXPECT_FALSE(options.fullDisclosurePrintChannel[3]);  // a three-channel recording
}

// Seconds compared to the millisecond: a day in a double holds about a microsecond.
void expectSeconds(double actual, double expected) { EXPECT_NEAR(actual, expected, 1e-3); }

struct RangeCase {
    const char* name;
    Options options;
    // Seconds from the recording's start, not a time of day.
    double start;
    // Seconds as well; negative when the end lies before the start.
    double length;
};

class ReportOptionRange : public ReportOptionsTest, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(ReportOptionRange, PlacesStartAndLength) {
    // Set here so that the regional cases do not depend on a format left by another test.
    platform::setFormatSettings({});  // dd/mm/yyyy hh:nn:ss
    const ReportOptions options = read(GetParam().options);
    expectSeconds(options.fullDisclosureStart, GetParam().start);
    expectSeconds(options.fullDisclosureLength, GetParam().length);
}

// The recording runs from 22:00 to midnight. In the first case 23:30 is 5400 seconds in; 00:30
// falls on the next day, at 9000, and is cut to 7200, which leaves 1800. An end before the start
// is not raised to zero: 22:30 against 23:00 gives 1800 - 3600 = -1800, so users of the length
// must expect a negative value. In the last case no end is stored, so the default length of 3600
// counts from the start that was read.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReportOptionRange,
    ::testing::Values(
        // 00:30 lies half an hour past the two-hour recording's end.
        RangeCase{"OlderClockTimesOverMidnight",
                  {{"fullDisclosureStartTime", "23:30"}, {"fullDisclosureEndTime", "00:30"}}, 5400, 1800},
        RangeCase{"OlderClockTimeAtTheStartIsTheStart",
                  {{"fullDisclosureStartTime", "22:00"}, {"fullDisclosureEndTime", "22:20"}}, 0, 1200},
        RangeCase{"OlderClockTimeNotATime", {{"fullDisclosureStartTime", "25:00"}}, 0, 3600},
        RangeCase{"Iso", {{"fullDisclosureStartDateTime", "2026-12-15T22:30:00"},
                          {"fullDisclosureEndDateTime", "2026-12-15T23:15:00"}}, 1800, 2700},
        RangeCase{"IsoWithoutSecondsAndWithABlank", {{"fullDisclosureStartDateTime", "2026-12-15 22:30"},
                                                      {"fullDisclosureEndDateTime", "2026-12-15T23:00"}},
                  1800, 1800},
        RangeCase{"RegionalFourDigitYears", {{"fullDisclosureStartDateTime", "15/12/2026 22:10:00"},
                                             {"fullDisclosureEndDateTime", "15/12/2026 23:10"}}, 600, 3600},
        RangeCase{"StartBeforeTheRecordingIsItsStart", {{"fullDisclosureStartDateTime", "2026-12-15T20:00:00"},
                                                         {"fullDisclosureEndDateTime", "2026-12-15T22:40:00"}},
                  0, 2400},
        RangeCase{"EndAfterTheRecordingIsItsEnd", {{"fullDisclosureStartDateTime", "2026-12-15T23:00:00"},
                                                    {"fullDisclosureEndDateTime", "2026-12-16T08:00:00"}},
                  3600, 3600},
        RangeCase{"EndBeforeStartGivesNoLength", {{"fullDisclosureStartDateTime", "2026-12-15T23:00:00"},
                                                   {"fullDisclosureEndDateTime", "2026-12-15T22:30:00"}},
                  3600, -1800},
        RangeCase{"UnreadableDatesKeepTheDefaults", {{"fullDisclosureStartDateTime", "mañana"},
                                                      {"fullDisclosureEndDateTime", "2026-13-40T00:00:00"}},
                  0, 3600},
        RangeCase{"DatesWinOverOlderClockTimes", {{"fullDisclosureStartDateTime", "2026-12-15T22:30:00"},
                                                   {"fullDisclosureStartTime", "23:30"}},
                  1800, 3600}),
    [](const auto& info) { return std::string(info.param.name); });

struct RangeFitCase {
    const char* name;
    const char* start;
    const char* end;
    // Replaces the length in kRecording; 0 means the length is not known.
    double recordedSeconds;
    double printedStart;
    double printedLength;
    RangeFit fit;
};

class ReportOptionRangeFit : public ReportOptionsTest, public ::testing::WithParamInterface<RangeFitCase> {};

// Only what was recorded is printed: a range past the end printed pages with nothing but their
// header and footer.
TEST_P(ReportOptionRangeFit, PrintsOnlyTheRecordedPart) {
    const RangeFitCase& c = GetParam();
    // Works on a copy, since kRecording is the constant default for the other tests.
    RecordingSpan recording = kRecording;
    recording.seconds = c.recordedSeconds;
    const ReportOptions options =
        read({{"fullDisclosureStartDateTime", c.start}, {"fullDisclosureEndDateTime", c.end}}, recording);
    expectSeconds(options.fullDisclosureStart, c.printedStart);
    expectSeconds(options.fullDisclosureLength, c.printedLength);
    EXPECT_EQ(options.fullDisclosureFit, c.fit);
}

// A range counts as clipped while some of it was recorded, and as outside when nothing is left.
// Ending exactly at 7200 is still inside, whereas starting there is outside with length 0. A range
// outside has its start moved to the nearer end of the recording, 0 or 7200. With an unknown
// length there is no end to cut at, so 23:00 to 08:00 keeps its nine hours, 32400 seconds.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReportOptionRangeFit,
    ::testing::Values(
        RangeFitCase{"Inside", "2026-12-15T22:30:00", "2026-12-15T23:15:00", 7200, 1800, 2700, RangeFit::inside},
        RangeFitCase{"EndingAtTheEnd", "2026-12-15T23:00:00", "2026-12-16T00:00:00", 7200, 3600, 3600,
                     RangeFit::inside},
        RangeFitCase{"EndPastTheEnd", "2026-12-15T23:30:00", "2026-12-16T08:00:00", 7200, 5400, 1800,
                     RangeFit::clipped},
        RangeFitCase{"StartBeforeTheStart", "2026-12-15T21:00:00", "2026-12-15T22:20:00", 7200, 0, 1200,
                     RangeFit::clipped},
        RangeFitCase{"AroundTheWholeRecording", "2026-12-15T20:00:00", "2026-12-16T08:00:00", 7200, 0, 7200,
                     RangeFit::clipped},
        RangeFitCase{"AfterTheEnd", "2026-12-16T01:00:00", "2026-12-16T02:00:00", 7200, 7200, 0, RangeFit::outside},
        RangeFitCase{"StartingAtTheEnd", "2026-12-16T00:00:00", "2026-12-16T01:00:00", 7200, 7200, 0,
                     RangeFit::outside},
        RangeFitCase{"BeforeTheStart", "2026-12-15T20:00:00", "2026-12-15T21:00:00", 7200, 0, 0, RangeFit::outside},
        RangeFitCase{"TwentyMinuteRecording", "2026-12-15T22:00:00", "2026-12-15T23:00:00", 1200, 0, 1200,
                     RangeFit::clipped},
        RangeFitCase{"UnknownLengthKeepsTheEnd", "2026-12-15T23:00:00", "2026-12-16T08:00:00", 0, 3600, 32400,
                     RangeFit::inside}),
    [](const auto& info) { return std::string(info.param.name); });

// Pages are counted from the length: a length a microsecond over the hour would add a fourth.
TEST_F(ReportOptionsTest, WholeHourRangeIsExactlyAnHour) {
    const ReportOptions options = read({{"fullDisclosureStartDateTime", "2026-12-15T22:40:00"},
                                        {"fullDisclosureEndDateTime", "2026-12-15T23:40:00"}});
    // Compared exactly, not with expectSeconds, because a millisecond of tolerance would hide the
    // very excess this test is about. The default page holds 30 lines of 40 seconds, 1200 in all,
    // so 3600 seconds fill three pages.
    EXPECT_EQ(options.fullDisclosureStart, 2400.0);
    EXPECT_EQ(options.fullDisclosureLength, 3600.0);
}

TEST(RangeDateTime, IsoRoundTripWhateverTheRegionalFormat) {
    const double dateTime = platform::encodeDateTime(2027, 1, 3, 6, 5, 4, 0);
    // The formats differ in order and separator, yet the text written must be the same for each
    // and must read back under the format it was written in.
    for (const char* dateFormat : {"mm/dd/yyyy", "dd.mm.yyyy", "yyyy-mm-dd"}) {
        platform::FormatSettings settings;
        settings.shortDateFormat = dateFormat;
        platform::setFormatSettings(settings);
        const std::string text = formatRangeDateTime(dateTime);
        EXPECT_EQ(text, "2027-01-03T06:05:04");
        const auto back = readRangeDateTime(text);
        ASSERT_TRUE(back.has_value()) << dateFormat;
        // Times are counted in days, so 1e-8 is a little under a millisecond.
        EXPECT_NEAR(*back, dateTime, 1e-8);
    }
    // Puts the default format back for the tests that follow.
    platform::setFormatSettings({});
}

TEST(RangeDateTime, RegionalTextOfAnotherOrderReadsByTheWorkstationsOrder) {
    platform::FormatSettings us;
    us.shortDateFormat = "mm/dd/yyyy";
    platform::setFormatSettings(us);
    // Only one order can read this text: taken as day before month, it would name a fifteenth
    // month.
    const auto read = readRangeDateTime("12/15/2026 22:30");
    // Restored before the assertion, which returns on failure and would otherwise leave the other
    // format set for later tests.
    platform::setFormatSettings({});
    ASSERT_TRUE(read.has_value());
    EXPECT_NEAR(*read, platform::encodeDateTime(2026, 12, 15, 22, 30, 0, 0), 1e-8);
}

struct ClockCase {
    const char* text;
    int day;  // 0 the recording's first day, 1 the next; -1 not read
    int hour;
    int minute;
};

class ClockTimeFrom : public ::testing::TestWithParam<ClockCase> {};

TEST_P(ClockTimeFrom, FirstMomentAtOrAfterTheStart) {
    // With a start at 8:15, "8:15" stays on the same day, while "8:14" has already passed and so
    // means the next day, 16 December.
    const double start = platform::encodeDateTime(2026, 12, 15, 8, 15, 0, 0);
    const auto read = clockTimeFrom(start, GetParam().text);
    if (GetParam().day < 0) {
        EXPECT_FALSE(read.has_value());
        // Hour and minute mean nothing in a refused case, so the comparison below must not be
        // reached.
        return;
    }
    ASSERT_TRUE(read.has_value());
    EXPECT_NEAR(*read, platform::encodeDateTime(2026, 12, 15 + GetParam().day, GetParam().hour, GetParam().minute, 0, 0),
                1e-8);
}

// A leading blank and text after the minutes are tolerated, as in " 9:05 h". An hour without
// minutes is refused, and so are 24:00 and a negative hour.
INSTANTIATE_TEST_SUITE_P(Texts, ClockTimeFrom,
                         ::testing::Values(ClockCase{"22:00", 0, 22, 0}, ClockCase{"06:30", 1, 6, 30},
                                           ClockCase{"8:15", 0, 8, 15}, ClockCase{"8:14", 1, 8, 14},
                                           ClockCase{" 9:05 h", 0, 9, 5}, ClockCase{"24:00", -1, 0, 0},
                                           ClockCase{"9", -1, 0, 0}, ClockCase{"", -1, 0, 0},
                                           ClockCase{"-1:30", -1, 0, 0}));

struct GainCase {
    const char* text;
    // Zero can serve as the mark for a refusal because a factor of zero is itself refused.
    double factor;  // 0 when the text is refused
};

class HeightFactor : public ::testing::TestWithParam<GainCase> {};

TEST_P(HeightFactor, CommaOrPointIsTheDecimalSeparator) {
    const auto read = readHeightFactor(GetParam().text);
    if (GetParam().factor == 0.0) {
        EXPECT_FALSE(read.has_value());
    } else {
        ASSERT_TRUE(read.has_value());
        EXPECT_DOUBLE_EQ(*read, GetParam().factor);
    }
}

// Text after the number is ignored, so "1.5x" gives 1.5. Infinity needs its own refusal, since it
// would pass a check that only asks for a value above zero.
INSTANTIATE_TEST_SUITE_P(Texts, HeightFactor,
                         ::testing::Values(GainCase{"2.5", 2.5}, GainCase{"2,5", 2.5}, GainCase{"0,5", 0.5},
                                           GainCase{"3", 3.0}, GainCase{"1.5x", 1.5}, GainCase{"0", 0.0},
                                           GainCase{"-1", 0.0}, GainCase{"abc", 0.0}, GainCase{"", 0.0},
                                           GainCase{"inf", 0.0}, GainCase{"nan", 0.0}));

// Reading that stopped at the comma would give 1 instead of 1.5. A stored factor that is refused,
// here -2, leaves the default of 2.5 in place.
TEST_F(ReportOptionsTest, StoredFactorWithACommaIsNotTruncated) {
    EXPECT_EQ(read({{"fullDisclosureHeightFactor", "1,5"}}).fullDisclosureHeightFactor, 1.5);
    EXPECT_EQ(read({{"fullDisclosureHeightFactor", "-2"}}).fullDisclosureHeightFactor, 2.5);
}

struct LayoutCase {
    // The option's text, of which the leading number counts: "60 min" gives the same layout as
    // "60".
    const char* minutes;
    int lines;
    double secondsPerLine;
};

class FullDisclosurePageLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(FullDisclosurePageLayout, ByMinutesPerPage) {
    const FullDisclosureLayout layout = fullDisclosureLayout(GetParam().minutes);
    EXPECT_EQ(layout.linesPerPage, GetParam().lines);
    EXPECT_EQ(layout.secondsPerLine, GetParam().secondsPerLine);
    EXPECT_EQ(layout.linesPerPage * layout.secondsPerLine, GetParam().lines * GetParam().secondsPerLine);
}

// Lines times seconds per line make up the minutes on the page: 30 x 40 = 1200 seconds is 20
// minutes, and 80 x 90 = 7200 is 120. A number without a layout of its own, such as 45, gets the
// 20-minute one and not the nearest.
INSTANTIATE_TEST_SUITE_P(Minutes, FullDisclosurePageLayout,
                         ::testing::Values(LayoutCase{"20", 30, 40}, LayoutCase{"30", 40, 45}, LayoutCase{"60", 60, 60},
                                           LayoutCase{"120", 80, 90}, LayoutCase{"45", 30, 40},
                                           LayoutCase{"60 min", 60, 60}, LayoutCase{"", 30, 40}));

struct RhythmCase {
    const char* stored;
    int channels;
    int rhythmIndex;
};

class RhythmChannel : public ReportOptionsTest, public ::testing::WithParamInterface<RhythmCase> {};

// The index counts from 0 and must stay below the channel count, so a stored 2 holds for three
// channels but not for two.
TEST_P(RhythmChannel, AlwaysAChannelOfTheRecording) {
    RecordingSpan recording = kRecording;
    recording.channelCount = GetParam().channels;
    EXPECT_EQ(read({{"rhythmIndex", GetParam().stored}}, recording).rhythmIndex, GetParam().rhythmIndex);
}

// An index out of range or unreadable falls back to channel 0, not to the last channel: "3" with
// three channels gives 0, not 2.
INSTANTIATE_TEST_SUITE_P(Cases, RhythmChannel,
                         ::testing::Values(RhythmCase{"1", 2, 1}, RhythmCase{"2", 2, 0}, RhythmCase{"2", 3, 2},
                                           RhythmCase{"3", 3, 0}, RhythmCase{"-1", 3, 0}, RhythmCase{"x", 3, 0},
                                           RhythmCase{"1", 1, 0}));

} // namespace
} // namespace zazudi::report::form
