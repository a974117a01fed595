/*
 * Checks the step between the options a study stores as text and the choice the options dialog
 * works with. read() turns stored texts into a choice and fills gaps with defaults based on the
 * recording's start. accept() goes the other way: it either returns a fault and writes nothing, or
 * stores the choice, saves it and copies the default keys into the database. The fixture gives
 * each test its own folder and Spanish number and date formats, on which the typed factor and
 * older range texts depend.
 */
#include <gtest/gtest.h>

#include <QLocale>
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "components/LocaleFormats.h"
#include "database/TRawFileZazudiDatabase.h"
#include "platform/FileIO.h"
#include "platform/FormatDateTime.h"
#include "platform/FormatSettings.h"
#include "platform/TDateTime.h"
#include "platform/TypedNumber.h"
#include "report/ReportOptionsSettings.h"
#include "study/DefaultReportOptions.h"
#include "study/TXmlFileZazudiReportData.h"

namespace zazudi::report {
namespace {

using Field = ReportOptionsSettings::Field;

// The recording started at 08:15 on 14 December 2026.
const double kRecordingStart = platform::encodeDateTime(2026, 12, 14, 8, 15, 0, 0);

// Month and year are fixed to those of kRecordingStart, so at(15, 6, 30, 15) is 06:30:15 on the
// day after the recording began.
double at(int day, int hour, int minute, int second = 0) {
    return platform::encodeDateTime(2026, 12, day, hour, minute, second, 0);
}

// Moments are doubles counted in days. Comparing them as text to the second keeps tiny rounding
// differences out of the checks.
std::string shown(double dateTime) { return platform::formatDateTime("yyyy-mm-dd hh:nn:ss", dateTime); }

// Report data in a scratch folder; the regional settings of a Spanish workstation, as older
// versions wrote the range with them.
class ReportOptionsSettingsTest : public testing::Test {
protected:
    // The old settings are saved in the initialiser, before the body replaces them. The destructor
    // puts them back, so the Spanish formats do not leak into other suites.
    ReportOptionsSettingsTest() : previous_(platform::formatSettings()) {
        platform::setFormatSettings(components::formatSettingsOf(QLocale(QLocale::Spanish, QLocale::Spain)));
    }
    ~ReportOptionsSettingsTest() override { platform::setFormatSettings(previous_); }

    study::TXmlFileZazudiReportData& data() { return data_; }

    platform::FormatSettings previous_;
    // Must stay declared before data_, whose path is built from this folder.
    test::IsolatedFolders folders_;
    study::TXmlFileZazudiReportData data_{folders_.root() / "1.report", true};
};

TEST_F(ReportOptionsSettingsTest, UnsetOptionsShowTheBuiltInDefaults) {
    const ReportOptionsChoice choice = ReportOptionsSettings::read(data(), kRecordingStart);
    for (const bool print : choice.print) EXPECT_TRUE(print);
    EXPECT_FALSE(choice.printCompleteEvent);
    EXPECT_FALSE(choice.printFullDisclosure);
    EXPECT_EQ(choice.channel, (std::array<bool, 3>{false, false, false}));
    EXPECT_EQ(choice.minutesPerPage, 0U);
    EXPECT_EQ(choice.heightFactor, "2,5");
    EXPECT_EQ(choice.rhythmIndex, 0);
    EXPECT_EQ(shown(choice.start), "2026-12-14 08:15:00");
    // With no range stored, the end is one hour after the recording's start: 08:15 gives 09:15.
    EXPECT_EQ(shown(choice.end), "2026-12-14 09:15:00");
}

TEST_F(ReportOptionsSettingsTest, YesNoOptionsIgnoreLetterCase) {
    data().setOption("printSummaryTable", "TRUE");
    data().setOption("printBradyTable", "no");
    data().setOption("printCompleteEvent", "True");
    data().setOption("printFullDisclosure", "tRuE");
    data().setOption("fullDisclosurePrintChannel(1)", "TRUE");
    const ReportOptionsChoice choice = ReportOptionsSettings::read(data(), kRecordingStart);
    EXPECT_TRUE(choice.print[0]);
    EXPECT_FALSE(choice.print[1]);
    EXPECT_TRUE(choice.printCompleteEvent);
    EXPECT_TRUE(choice.printFullDisclosure);
    // The number in the key counts from 0, so "fullDisclosurePrintChannel(1)" sets the middle
    // entry.
    EXPECT_EQ(choice.channel, (std::array<bool, 3>{false, true, false}));
}

struct RangeCase {
    const char* name;
    const char* dateTime;  // the stored date-time option
    const char* clock;     // the older clock time
    bool end;              // which end of the range
    const char* expected;
};

// The base fixture takes no parameter, so the parameter interface is mixed in here.
class RangeReadTest : public ReportOptionsSettingsTest, public testing::WithParamInterface<RangeCase> {};

TEST_P(RangeReadTest, ShowsTheStoredMomentElseTheDefault) {
    const RangeCase& row = GetParam();
    // Both keys are set in each row, even to an empty text, which read() must treat like an option
    // that was not stored.
    data().setOption(row.end ? "fullDisclosureEndDateTime" : "fullDisclosureStartDateTime", row.dateTime);
    data().setOption(row.end ? "fullDisclosureEndTime" : "fullDisclosureStartTime", row.clock);
    const ReportOptionsChoice choice = ReportOptionsSettings::read(data(), kRecordingStart);
    EXPECT_EQ(shown(row.end ? choice.end : choice.start), row.expected);
}

// A clock time alone takes the first such moment from 08:15 on: 22:00 falls on the 14th, 06:30 has
// already passed and falls on the 15th, and 8:15 itself stays on the 14th. The end clock counts
// from the recording's start too. A date-time that is present but unreadable leads straight to the
// default: "mañana" gives 08:15 although a clock of 06:30 is stored beside it.
const RangeCase kRangeCases[] = {
    {"Iso", "2026-12-14T22:30:00", "", false, "2026-12-14 22:30:00"},
    {"IsoWithBlank", "2026-12-15 01:00", "", true, "2026-12-15 01:00:00"},
    {"RegionalText", "14/12/2026 22:30:00", "", false, "2026-12-14 22:30:00"},
    {"RegionalMidnightWithoutTime", "15/12/2026", "", true, "2026-12-15 00:00:00"},
    {"UnreadableStart", "mañana", "06:30", false, "2026-12-14 08:15:00"},
    {"UnreadableEnd", "31/02/2026 10:00", "", true, "2026-12-14 09:15:00"},
    {"ClockLaterThatDay", "", "22:00", false, "2026-12-14 22:00:00"},
    {"ClockNextDay", "", "06:30", false, "2026-12-15 06:30:00"},
    {"ClockEqualToStart", "", "8:15", false, "2026-12-14 08:15:00"},
    {"EndClockFromRecordingStart", "", "06:30", true, "2026-12-15 06:30:00"},
    {"ClockUnreadable", "", "seis", false, "2026-12-14 08:15:00"},
    {"NothingStoredEnd", "", "", true, "2026-12-14 09:15:00"},
};

INSTANTIATE_TEST_SUITE_P(Stored, RangeReadTest, testing::ValuesIn(kRangeCases),
                         [](const testing::TestParamInfo<RangeCase>& info) { return info.param.name; });

struct ListCase {
    const char* minutes;
    // Position in the dialog's list, not a number of minutes.
    std::size_t minutesEntry;
    const char* rhythm;
    int rhythmEntry;
    const char* factor;
    const char* factorShown;
};

class ListReadTest : public ReportOptionsSettingsTest, public testing::WithParamInterface<ListCase> {};

// Each row sets three unrelated options at once; the columns do not influence each other.
TEST_P(ListReadTest, StoredTextsPickTheirEntries) {
    const ListCase& row = GetParam();
    data().setOption("fullDisclosureMinutesPerPage", row.minutes);
    data().setOption("rhythmIndex", row.rhythm);
    data().setOption("fullDisclosureHeightFactor", row.factor);
    const ReportOptionsChoice choice = ReportOptionsSettings::read(data(), kRecordingStart);
    EXPECT_EQ(choice.minutesPerPage, row.minutesEntry);
    EXPECT_EQ(choice.rhythmIndex, row.rhythmEntry);
    EXPECT_EQ(choice.heightFactor, row.factorShown);
}

// The minutes must match an entry exactly: "30" picks entry 1, but "30 " with a blank falls back
// to 0, as does "45". The rhythm is read more loosely: "1x" gives 1, while -1 and 7 lie outside
// the list and give 0. A factor that is not a finite positive number is shown as the default
// "2,5".
INSTANTIATE_TEST_SUITE_P(Stored, ListReadTest,
                         testing::Values(ListCase{"45", 0, "2", 2, "1.75", "1,75"},
                                         ListCase{"60", 2, "0", 0, "2,5", "2,5"},
                                         ListCase{"120", 3, "-1", 0, "abc", "2,5"},
                                         ListCase{"30 ", 0, "", 0, "0", "2,5"},
                                         ListCase{"30", 1, "1x", 1, "-3", "2,5"},
                                         ListCase{"", 0, "7", 0, "inf", "2,5"}));

// A choice that passes every check, full disclosure on.
ReportOptionsChoice acceptable() {
    // The minutes entry, rhythm and factor all differ from the built-in defaults, so a round trip
    // cannot pass just because read() fell back. The 15 seconds in the end time show whether
    // seconds survive.
    ReportOptionsChoice choice;
    choice.print.fill(true);
    choice.printFullDisclosure = true;
    choice.channel = {true, false, true};
    choice.minutesPerPage = 1;
    choice.heightFactor = "1,75";
    choice.start = at(14, 22, 0);
    choice.end = at(15, 6, 30, 15);
    choice.rhythmIndex = 1;
    return choice;
}

struct CheckCase {
    const char* name;
    // A lambda without captures converts to this plain function pointer. It edits the result of
    // acceptable(), so a row states just what it spoils.
    void (*change)(ReportOptionsChoice&);
    const char* message;  // null: accepted
    // Where the dialog should put the cursor. None can go with a refusal too, as in the row
    // without channels.
    Field focus;
    bool reason = false;  // the fault says why the typed number was not read
};

class CheckTest : public ReportOptionsSettingsTest, public testing::WithParamInterface<CheckCase> {};

// A refused entry leaves the report data as it was, in memory and on disk: cancelling afterwards
// keeps the options of before.
TEST_P(CheckTest, RefusedEntryWritesNothing) {
    const CheckCase& row = GetParam();
    // Stored as true while the choice below says false, so any write would show.
    data().setOption("printSummaryTable", "true");
    data().setOption("fullDisclosureHeightFactor", "3.0");
    // Saved first, so that the file has contents to compare byte for byte afterwards.
    data().save();
    const std::string before = platform::readWholeFile(folders_.root() / "1.report");
    database::TRawFileZazudiDatabase database;

    ReportOptionsChoice choice = acceptable();
    choice.print[0] = false;
    // Applied last, so a row can override anything set before it.
    row.change(choice);
    const auto fault = ReportOptionsSettings::accept(choice, data(), database);
    if (row.message == nullptr) {
        EXPECT_FALSE(fault.has_value());
        // The accepted row proves that this option does change on success, which gives the refusal
        // checks below their meaning.
        EXPECT_EQ(data().getOption("printSummaryTable"), "false");
        return;
    }
    ASSERT_TRUE(fault.has_value());
    // Compares the characters; EXPECT_EQ on two C strings would compare pointers.
    EXPECT_STREQ(fault->message, row.message);
    EXPECT_EQ(fault->focus, row.focus);
    // A reason comes with text that could not be read as a number. "0" is read without trouble and
    // refused for its value, so it has none.
    EXPECT_EQ(!fault->reason.empty(), row.reason) << fault->reason;
    EXPECT_EQ(data().getOption("printSummaryTable"), "true");
    EXPECT_EQ(data().getOption("fullDisclosureHeightFactor"), "3.0");
    // acceptable() carries rhythm 1, so an empty text here shows that not even an unchecked option
    // was written.
    EXPECT_EQ(data().getOption("rhythmIndex"), "");
    EXPECT_EQ(platform::readWholeFile(folders_.root() / "1.report"), before);
    // The refused choice said false; the database must still answer with its own default.
    EXPECT_EQ(database.getDefaultReportOption("printSummaryTable"), "true");
}

// The end must be strictly later than the start. Moments count in days, so 1.0 / 1440 is one
// minute and EndBeforeStart ends at 21:59 against a start of 22:00.
const CheckCase kCheckCases[] = {
    {"Accepted", [](ReportOptionsChoice&) {}, nullptr, Field::None},
    {"StartEqualToEnd", [](ReportOptionsChoice& c) { c.end = c.start; }, "La fecha/hora final debe ser posterior a la inicial",
     Field::DateEnd},
    {"EndBeforeStart", [](ReportOptionsChoice& c) { c.end = c.start - 1.0 / 1440; },
     "La fecha/hora final debe ser posterior a la inicial", Field::DateEnd},
    {"NoChannel", [](ReportOptionsChoice& c) { c.channel = {false, false, false}; },
     "Debe seleccionar al menos un canal para imprimir", Field::None},
    {"FactorNotANumber", [](ReportOptionsChoice& c) { c.heightFactor = "abc"; },
     "Debe ingresar un número positivo para el factor de amplitud", Field::HeightFactor, true},
    // A point in a Spanish number separates thousands: "1.5" is neither 1.5 nor 15.
    {"FactorAmbiguous", [](ReportOptionsChoice& c) { c.heightFactor = "1.5"; },
     "Debe ingresar un número positivo para el factor de amplitud", Field::HeightFactor, true},
    {"FactorZero", [](ReportOptionsChoice& c) { c.heightFactor = "0"; },
     "Debe ingresar un número positivo para el factor de amplitud", Field::HeightFactor},
    {"FactorEmpty", [](ReportOptionsChoice& c) { c.heightFactor = ""; },
     "Debe ingresar un número positivo para el factor de amplitud", Field::HeightFactor, true},
    {"NoFullDisclosureNoChecks",
     [](ReportOptionsChoice& c) {
         // With full disclosure off, the three entries below, each refused in a row above, must
         // not stop the dialog from closing.
         c.printFullDisclosure = false;
         c.channel = {false, false, false};
         c.heightFactor = "abc";
         c.end = c.start;
     },
     nullptr, Field::None},
};

INSTANTIATE_TEST_SUITE_P(Entries, CheckTest, testing::ValuesIn(kCheckCases),
                         [](const testing::TestParamInfo<CheckCase>& info) { return info.param.name; });

struct FactorCase {
    const char* typed;
    const char* stored;
    const char* shown;
};

class FactorTest : public ReportOptionsSettingsTest, public testing::WithParamInterface<FactorCase> {};

// Typed in the user's format, kept with a decimal point, shown again as it was typed.
TEST_P(FactorTest, StoredWithADecimalPoint) {
    database::TRawFileZazudiDatabase database;
    ReportOptionsChoice choice = acceptable();
    choice.heightFactor = GetParam().typed;
    // Asserted, because the stored text checked next means nothing if the entry was refused.
    ASSERT_FALSE(ReportOptionsSettings::accept(choice, data(), database).has_value());
    EXPECT_EQ(data().getOption("fullDisclosureHeightFactor"), GetParam().stored);
    EXPECT_EQ(ReportOptionsSettings::read(data(), kRecordingStart).heightFactor, GetParam().shown);
}

// Blanks around the number are dropped: " 0,5 " is kept as "0.5". The number is stored in its
// shortest form, so "3,0" becomes "3" and is shown as "3".
INSTANTIATE_TEST_SUITE_P(Typed, FactorTest,
                         testing::Values(FactorCase{"2,5", "2.5", "2,5"}, FactorCase{"1,75", "1.75", "1,75"},
                                         FactorCase{"3", "3", "3"}, FactorCase{" 0,5 ", "0.5", "0,5"},
                                         FactorCase{"3,0", "3", "3"}));

// The range is written in ISO 8601 whatever the regional settings and the C library's locale are,
// and reads back to the second.
TEST_F(ReportOptionsSettingsTest, RangeRoundTripsInIsoUnderEachLocale) {
    // The application's format settings and the C library's locale are separate, and either could
    // slip into the written text, so both change together.
    for (const auto& [language, country, cLocale] :
         {std::tuple{QLocale::English, QLocale::UnitedStates, "en_US.UTF-8"},
          std::tuple{QLocale::Spanish, QLocale::Spain, "es_ES.UTF-8"}}) {
        const test::GlobalLocale scope(cLocale);
        platform::setFormatSettings(components::formatSettingsOf(QLocale(language, country)));
        database::TRawFileZazudiDatabase database;
        ReportOptionsChoice choice = acceptable();
        // The factor as the dialog shows it in this locale.
        choice.heightFactor = platform::shownNumber("1.75");
        ASSERT_FALSE(ReportOptionsSettings::accept(choice, data(), database).has_value());
        EXPECT_EQ(data().getOption("fullDisclosureHeightFactor"), "1.75");
        EXPECT_EQ(data().getOption("fullDisclosureStartDateTime"), "2026-12-14T22:00:00");
        EXPECT_EQ(data().getOption("fullDisclosureEndDateTime"), "2026-12-15T06:30:15");
        // A second object reads the file from disk, which shows that accept() saved the options
        // and did not just change them in memory.
        study::TXmlFileZazudiReportData stored(folders_.root() / "1.report", false);
        const ReportOptionsChoice back = ReportOptionsSettings::read(stored, kRecordingStart);
        EXPECT_EQ(shown(back.start), "2026-12-14 22:00:00") << cLocale;
        EXPECT_EQ(shown(back.end), "2026-12-15 06:30:15") << cLocale;
        EXPECT_EQ(back.channel, choice.channel);
        EXPECT_EQ(back.minutesPerPage, 1U);
        EXPECT_EQ(back.rhythmIndex, 1);
    }
}

TEST_F(ReportOptionsSettingsTest, WithoutFullDisclosureItsOptionsKeepTheirValues) {
    // In the older regional form on purpose: had accept() written the range, this text would have
    // turned into ISO.
    data().setOption("fullDisclosureStartDateTime", "14/12/2026 10:00:00");
    data().setOption("fullDisclosureMinutesPerPage", "45");
    data().setOption("fullDisclosurePrintChannel(0)", "true");
    database::TRawFileZazudiDatabase database;
    ReportOptionsChoice choice = acceptable();
    choice.printFullDisclosure = false;
    ASSERT_FALSE(ReportOptionsSettings::accept(choice, data(), database).has_value());
    EXPECT_EQ(data().getOption("printFullDisclosure"), "false");
    EXPECT_EQ(data().getOption("fullDisclosureStartDateTime"), "14/12/2026 10:00:00");
    EXPECT_EQ(data().getOption("fullDisclosureMinutesPerPage"), "45");
    EXPECT_EQ(data().getOption("fullDisclosurePrintChannel(0)"), "true");
    // The rhythm does not belong to full disclosure, so it is written even when that is off.
    EXPECT_EQ(data().getOption("rhythmIndex"), "1");
}

// OK copies the study's 24 default-option keys into the database's defaults, those the dialog does
// not show too; the range's dates and the rhythm channel stay the study's own.
TEST_F(ReportOptionsSettingsTest, OkCopiesTheDefaultOptionKeys) {
    data().setOption("fullDisclosureStartTime", "06:30");
    data().setOption("fullDisclosureEndTime", "07:00");
    // The choice has channels 0 to 2 alone. Channel 3 exists just as a stored option and must
    // still reach the defaults.
    data().setOption("fullDisclosurePrintChannel(3)", "true");
    database::TRawFileZazudiDatabase database;
    ReportOptionsChoice choice = acceptable();
    choice.print[2] = false;
    choice.printCompleteEvent = true;
    ASSERT_FALSE(ReportOptionsSettings::accept(choice, data(), database).has_value());
    // Comparing with the study's own values covers both the options accept() wrote and those set
    // directly above.
    for (const std::string_view key : study::defaultReportOptionKeys)
        EXPECT_EQ(database.getDefaultReportOption(key), data().getOption(key)) << key;
    EXPECT_EQ(database.getDefaultReportOption("printSTTable"), "false");
    EXPECT_EQ(database.getDefaultReportOption("fullDisclosurePrintChannel(3)"), "true");
    EXPECT_EQ(database.getDefaultReportOption("fullDisclosureHeightFactor"), "1.75");
    // accept() did store a start date and a rhythm in the study; empty texts here show that they
    // went no further.
    EXPECT_EQ(database.getDefaultReportOption("fullDisclosureStartDateTime"), "");
    EXPECT_EQ(database.getDefaultReportOption("rhythmIndex"), "");
}

} // namespace
} // namespace zazudi::report
