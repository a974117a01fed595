/*
 * Checks how a typed event start and duration are judged against a recording of known start and
 * length. Each row holds the two texts and the expected faulty field, message and corrected start.
 * The start is judged first, so a bad duration is reported only once the start is good. Date texts
 * depend on process-wide format settings, which the fixture sets to Spanish around each table row.
 */
#include <gtest/gtest.h>
#include <QLocale>
#include <optional>
#include <string>

#include "components/LocaleFormats.h"
#include "platform/FormatSettings.h"
#include "platform/TDateTime.h"
#include "views/EventEntryRules.h"

namespace zazudi::views {
namespace {

using Field = EventEntryCheck::Field;

// Counted from kStart at 21:15:00, the recording ends at 23:25:00.
constexpr int kLength = 7800;  // 2 h 10 min
const double kStart = platform::encodeDateTime(2026, 12, 14, 21, 15, 0, 0);

const std::string kBadStart =
    "La fecha/hora de inicio no es válida.\nDebe ingresar una fecha/hora en formato << d/m/yyyy hh:nn:ss >>";
const std::string kEarly = "La fecha/hora de inicio del evento debe ser posterior al inicio de la grabación.";
const std::string kLate = "La fecha/hora de inicio del evento debe ser anterior al final de la grabación.";
const std::string kBadDuration = "La duración del evento debe ser una cantidad entera y positiva en segundos.";
std::string pastTheEnd(const char* secondsLeft) {
    return std::string("La duración del evento pasa del final de la grabación: desde el inicio indicado quedan ") +
           secondsLeft + " segundos.";
}
// The rows hold pointers to the messages, so these need to be named objects; a pointer to the
// temporary that pastTheEnd returns would dangle.
const std::string kPastTheEndAtTheEnd = pastTheEnd("0");
const std::string kPastTheEndOfTheLastSecond = pastTheEnd("1");
// A start at 21:20:00 lies 300 s into the recording, and 7800 - 300 = 7500.
const std::string kPastTheEndOfTwoHours = pastTheEnd("7500");

struct EntryCase {
    const char* name;
    const char* start;
    const char* duration;
    Field faulty;
    const std::string* message;    // null when accepted
    const char* startText;         // the start put back, or null
};

class EventEntryRulesTest : public testing::TestWithParam<EntryCase> {
protected:
    void SetUp() override {
        previous_ = platform::formatSettings();
        // Fixes the order day, month, year whatever the machine's locale, so "12/14/2026" is no
        // date.
        platform::setFormatSettings(components::formatSettingsOf(QLocale(QLocale::Spanish, QLocale::Spain)));
    }
    // GoogleTest also calls this after a failed assertion, so the Spanish settings don't leak into
    // other tests.
    void TearDown() override { platform::setFormatSettings(previous_); }
    platform::FormatSettings previous_;
};

TEST_P(EventEntryRulesTest, ChecksStartThenDuration) {
    const EntryCase& row = GetParam();
    const EventEntryCheck check = checkEventEntry(row.start, row.duration, kStart, kLength);
    EXPECT_EQ(check.faulty, row.faulty);
    EXPECT_EQ(check.message, row.message ? *row.message : std::string());
    EXPECT_EQ(check.startText, row.startText ? std::optional<std::string>(row.startText) : std::nullopt);
    // The guard is needed: std::stoi throws on a text such as "abc", which a refused row may hold.
    if (check.accepted()) {
        EXPECT_EQ(check.duration, std::stoi(row.duration));
    }
}

// A start that is too early is put back to the first second, 21:15:00, and one that is too late to
// 23:24:59, one second before the end. Exactly 23:25:00 still passes as a start, but 0 s are left,
// so the duration is at fault. A date without a time means midnight, 9900 s after the start and
// thus too late. From 21:20:00 a duration of 7500 fits and 7501 doesn't.
INSTANTIATE_TEST_SUITE_P(
    Entries, EventEntryRulesTest,
    testing::Values(
        EntryCase{"SecondBeforeStart", "14/12/2026 21:14:59", "10", Field::Start, &kEarly, "14/12/2026 21:15:00"},
        EntryCase{"AtStart", "14/12/2026 21:15:00", "10", Field::None, nullptr, nullptr},
        EntryCase{"SecondAfterStart", "14/12/2026 21:15:01", "10", Field::None, nullptr, nullptr},
        EntryCase{"SecondBeforeEndForItsLastSecond", "14/12/2026 23:24:59", "1", Field::None, nullptr, nullptr},
        EntryCase{"SecondBeforeEndForLonger", "14/12/2026 23:24:59", "10", Field::Duration,
                  &kPastTheEndOfTheLastSecond, nullptr},
        EntryCase{"AtEndNothingIsLeft", "14/12/2026 23:25:00", "1", Field::Duration, &kPastTheEndAtTheEnd, nullptr},
        EntryCase{"DurationToTheEnd", "14/12/2026 21:20:00", "7500", Field::None, nullptr, nullptr},
        EntryCase{"DurationASecondPastTheEnd", "14/12/2026 21:20:00", "7501", Field::Duration, &kPastTheEndOfTwoHours,
                  nullptr},
        EntryCase{"DurationOfMoreThanADay", "14/12/2026 21:20:00", "100000", Field::Duration, &kPastTheEndOfTwoHours,
                  nullptr},
        EntryCase{"SecondAfterEnd", "14/12/2026 23:25:01", "10", Field::Start, &kLate, "14/12/2026 23:24:59"},
        EntryCase{"NextDayWithoutTime", "15/12/2026", "10", Field::Start, &kLate, "14/12/2026 23:24:59"},
        EntryCase{"EmptyStart", "", "10", Field::Start, &kBadStart, nullptr},
        EntryCase{"NoDate", "31/02/2026 21:20:00", "10", Field::Start, &kBadStart, nullptr},
        EntryCase{"MonthFirstIsNotSpanish", "12/14/2026 21:20:00", "10", Field::Start, &kBadStart, nullptr},
        EntryCase{"StartCheckedBeforeDuration", "14/12/2026 21:14:59", "abc", Field::Start, &kEarly,
                  "14/12/2026 21:15:00"},
        EntryCase{"DurationZero", "14/12/2026 21:20:00", "0", Field::Duration, &kBadDuration, nullptr},
        EntryCase{"DurationNegative", "14/12/2026 21:20:00", "-1", Field::Duration, &kBadDuration, nullptr},
        EntryCase{"DurationText", "14/12/2026 21:20:00", "abc", Field::Duration, &kBadDuration, nullptr},
        EntryCase{"DurationFraction", "14/12/2026 21:20:00", "1.5", Field::Duration, &kBadDuration, nullptr},
        EntryCase{"DurationTen", "14/12/2026 21:20:00", "10", Field::None, nullptr, nullptr}),
    [](const testing::TestParamInfo<EntryCase>& info) { return std::string(info.param.name); });

// Runs outside the fixture, in whatever format is in force: the text just has to read back under
// the settings that wrote it.
TEST(EventEntryRules, TheShownStartReadsBackToTheSameSecond) {
    const double start = platform::encodeDateTime(2026, 12, 15, 4, 5, 6, 0);
    // 04:05:06 the next day is 24606 s after kStart, beyond kLength, so this check uses a
    // recording of a full day.
    const EventEntryCheck check = checkEventEntry(eventStartText(start), "10", kStart, 86400);
    ASSERT_TRUE(check.accepted()) << check.message;
    EXPECT_DOUBLE_EQ(check.startTime, start);
}

} // namespace
} // namespace zazudi::views
