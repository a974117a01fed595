/*
 * Checks how a date typed by hand is read, refused and written back. TypedDate::read takes the
 * text and the latest day allowed, and gives a kind with a date that counts only for Kind::date;
 * text() then writes it in the short format while respecting the digits typed. Both follow the
 * global short date format, so the fixtures set it before each row and restore it afterwards.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/FormatSettings.h"
#include "platform/TDateTime.h"
#include "workflow/TypedDate.h"

using namespace zazudi;
using workflow::TypedDate;
using Kind = TypedDate::Kind;

namespace {

double day(int year, int month, int dayOfMonth) { return platform::encodeDateTime(year, month, dayOfMonth, 0, 0, 0, 0); }

// The latest day a date may name in the rows below: a recording of 11 March 2024.
const double kRecording = day(2024, 3, 11);

// One typed text under one format. The date is 0.0 in the rows whose kind is not Kind::date,
// because a refused text must not carry a usable day.
struct TypedDateCase {
    const char* name;
    const char* shortDateFormat;
    const char* text;
    Kind kind;
    double date;
};

// A two-digit year takes the latest century that does not pass the recording: 11/03/24 is 2024,
// but 12/03/24 would be a day too late and becomes 1924. A four-digit year is never moved, so
// 12/03/2024 is refused as tooLate. Digits without separators are split in the format's order and
// only in lengths of six or eight. There is no second try in another order: 12/13/1960 under a
// day-first format is no date. 1900 was not a leap year, while 2000 was.
const TypedDateCase kTypedDates[] = {
    {"EightDigitsDayFirst", "dd/mm/yyyy", "12031960", Kind::date, day(1960, 3, 12)},
    {"EightDigitsMonthFirst", "m/d/yyyy", "03121960", Kind::date, day(1960, 3, 12)},
    {"EightDigitsYearFirst", "yyyy/mm/dd", "19600312", Kind::date, day(1960, 3, 12)},
    {"SixDigits", "dd/mm/yyyy", "250771", Kind::date, day(1971, 7, 25)},
    {"DayMonthYear", "dd/mm/yyyy", "25/07/1971", Kind::date, day(1971, 7, 25)},
    {"OneDigitDayAndMonth", "dd/mm/yyyy", "5/7/1971", Kind::date, day(1971, 7, 5)},
    {"MonthFirstFormat", "m/d/yyyy", "7/25/1971", Kind::date, day(1971, 7, 25)},
    {"DashesDotsAndBlanks", "dd/mm/yyyy", " 25-07 . 1971 ", Kind::date, day(1971, 7, 25)},
    {"TwoDigitYearOfTheLastCentury", "dd/mm/yyyy", "25/07/71", Kind::date, day(1971, 7, 25)},
    {"TwoDigitYearOfThisCentury", "dd/mm/yyyy", "01/02/20", Kind::date, day(2020, 2, 1)},
    {"TwoDigitYearOnTheRecordingsDay", "dd/mm/yyyy", "11/03/24", Kind::date, day(2024, 3, 11)},
    {"TwoDigitYearADayAfterGoesBackACentury", "dd/mm/yyyy", "12/03/24", Kind::date, day(1924, 3, 12)},
    {"LeapDay", "dd/mm/yyyy", "29/02/2000", Kind::date, day(2000, 2, 29)},
    {"Empty", "dd/mm/yyyy", "", Kind::empty, 0.0},
    {"Blanks", "dd/mm/yyyy", "   ", Kind::empty, 0.0},
    {"NoThirtyFirstOfFebruary", "dd/mm/yyyy", "31/02/1990", Kind::notADate, 0.0},
    {"NoLeapDayIn1900", "dd/mm/yyyy", "29/02/1900", Kind::notADate, 0.0},
    {"MonthThirteenDayFirst", "dd/mm/yyyy", "12/13/1960", Kind::notADate, 0.0},
    {"DayZero", "dd/mm/yyyy", "00/03/1960", Kind::notADate, 0.0},
    {"Words", "dd/mm/yyyy", "ayer", Kind::notADate, 0.0},
    {"TrailingLetters", "dd/mm/yyyy", "12/03/1960x", Kind::notADate, 0.0},
    {"TwoSeparatorsInARow", "dd/mm/yyyy", "25//07/1971", Kind::notADate, 0.0},
    {"ThreeDigitYear", "dd/mm/yyyy", "25/07/971", Kind::notADate, 0.0},
    {"ThreeDigitDay", "dd/mm/yyyy", "025/07/1971", Kind::notADate, 0.0},
    {"SevenDigits", "dd/mm/yyyy", "1203196", Kind::notADate, 0.0},
    {"TwoNumbers", "dd/mm/yyyy", "25/07", Kind::notADate, 0.0},
    {"FourNumbers", "dd/mm/yyyy", "25/07/1971/1", Kind::notADate, 0.0},
    {"BeforeNineteenHundred", "dd/mm/yyyy", "31/12/1899", Kind::notADate, 0.0},
    {"TheDayAfterTheRecording", "dd/mm/yyyy", "12/03/2024", Kind::tooLate, 0.0},
};

class TypedDates : public ::testing::TestWithParam<TypedDateCase> {
protected:
    void SetUp() override {
        // Starts from the settings in force and changes only the short date format, so the rest
        // stays as it was.
        platform::FormatSettings formats = previous_;
        formats.shortDateFormat = GetParam().shortDateFormat;
        platform::setFormatSettings(formats);
    }
    // Runs even after a failed assertion, so one bad row cannot pass its format on to the next
    // test.
    void TearDown() override { platform::setFormatSettings(previous_); }

    // Filled when the fixture is constructed, before SetUp() replaces the settings.
    const platform::FormatSettings previous_ = platform::formatSettings();
};

TEST_P(TypedDates, ReadInTheShortFormatsOrderOrRefused) {
    const TypedDate typed = TypedDate::read(GetParam().text, kRecording);
    EXPECT_EQ(typed.kind, GetParam().kind);
    // Exact equality is right here, as both sides are whole days with no time of day.
    EXPECT_EQ(typed.date, GetParam().date);
}

INSTANTIATE_TEST_SUITE_P(Cases, TypedDates, ::testing::ValuesIn(kTypedDates),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TypedDate, IsWrittenInTheShortFormatWithAFourDigitYear) {
    // This form takes a bare day, with no typed digits to follow, so the format alone sets the
    // widths: 2 March becomes 02/03.
    EXPECT_EQ(TypedDate::text(day(1960, 3, 2)), "02/03/1960");
}

// A date typed comes back as typed, in the short formats Qt gives the four languages' locales (years
// widened to four digits): a two-digit day or month stays two digits where the format writes one,
// a one-digit one takes the format's width, and the order and separator are the format's.
struct TypedFormCase {
    const char* name;
    const char* shortDateFormat;
    const char* typed;
    const char* shown;
};

// The format gives the least width and the typing may widen it. Under "d/m/yyyy", 05/7 stays 05/7,
// and eight digits count as two-digit parts, so 05071971 gives 05/07/1971. Under "dd/mm/yyyy", 5/7
// grows to 05/07. The year is written in full, so 25-07-71 becomes 25/07/1971, with the format's
// separator in place of the typed dash.
const TypedFormCase kTypedForms[] = {
    {"SpanishTwoDigits", "d/m/yyyy", "25/07/1971", "25/07/1971"},
    {"SpanishOneDigitMonth", "d/m/yyyy", "25/7/1971", "25/7/1971"},
    {"SpanishTwoDigitDayOneDigitMonth", "d/m/yyyy", "05/7/1971", "05/7/1971"},
    {"SpanishEightDigits", "d/m/yyyy", "05071971", "05/07/1971"},
    {"SpanishTwoDigitYear", "d/m/yyyy", "25-07-71", "25/07/1971"},
    {"EnglishUsTwoDigits", "m/d/yyyy", "07/25/1971", "07/25/1971"},
    {"EnglishUsOneDigit", "m/d/yyyy", "7/5/1971", "7/5/1971"},
    {"EnglishUkTwoDigits", "dd/mm/yyyy", "25/07/1971", "25/07/1971"},
    {"EnglishUkOneDigitIsWidened", "dd/mm/yyyy", "5/7/1971", "05/07/1971"},
    {"ItalianTwoDigits", "dd/mm/yyyy", "25/07/1971", "25/07/1971"},
    {"PortugueseDots", "dd.mm.yyyy", "25/07/1971", "25.07.1971"},
    {"YearFirst", "yyyy-m-d", "1971-07-25", "1971-07-25"},
};

class TypedForms : public ::testing::TestWithParam<TypedFormCase> {
protected:
    void SetUp() override {
        // previous_ is kept unchanged so that TearDown() can put it back; only this copy gets the
        // row's format.
        platform::FormatSettings formats = previous_;
        formats.shortDateFormat = GetParam().shortDateFormat;
        platform::setFormatSettings(formats);
    }
    void TearDown() override { platform::setFormatSettings(previous_); }

    const platform::FormatSettings previous_ = platform::formatSettings();
};

TEST_P(TypedForms, ComeBackAsTyped) {
    const TypedDate typed = TypedDate::read(GetParam().typed, kRecording);
    // Stops the row if the text was refused, because text() would then be empty and the checks
    // below would say nothing useful.
    ASSERT_EQ(typed.kind, Kind::date);
    EXPECT_EQ(typed.text(), GetParam().shown);
    // What is shown reads back as the same day and is shown the same way again.
    const TypedDate again = TypedDate::read(typed.text(), kRecording);
    // Showing and reading again must settle at once. If either changed the result, a date could
    // drift each time its field is left, without the user typing anything.
    EXPECT_EQ(again.date, typed.date);
    EXPECT_EQ(again.text(), typed.text());
}

INSTANTIATE_TEST_SUITE_P(Cases, TypedForms, ::testing::ValuesIn(kTypedForms),
                         [](const auto& info) { return std::string(info.param.name); });

// Covers the three kinds without a date in turn: empty, notADate and tooLate, the last because
// 12/03/2024 is a day after the recording. Code that wants to keep a refused text on show has to
// hold on to it itself.
TEST(TypedDate, OnlyADateHasAText) {
    EXPECT_EQ(TypedDate::read("", kRecording).text(), "");
    EXPECT_EQ(TypedDate::read("31/02/1990", kRecording).text(), "");
    EXPECT_EQ(TypedDate::read("12/03/2024", kRecording).text(), "");
}

} // namespace
