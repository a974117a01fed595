/*
 * Exercises the rules that carry patient and study texts between stored records, the fields a user
 * edits and the records handed back on OK. A dialog test prepares exchange_, lets show() fill the
 * fields, changes them as typing would, calls the matching "Left" or "Changed" method and then
 * accept(), which writes into exchange_ unless it refuses the birth date. Age, birth date and
 * recording start depend on one another, so the order of those calls matters. Tables drive the age
 * count, the line-break limit and the birth date reading. Format settings and language are shared
 * by the whole process, so the tests that switch them set them again before they end.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "WorkflowTestSupport.h"
#include "platform/FormatSettings.h"
#include "platform/TDateTime.h"
#include "platform/Translator.h"
#include "workflow/StudyDataEntry.h"

using namespace zazudi;
using workflow::StudyDataEntry;

namespace {

// Midnight of the given day, so a result can be compared for exact equality with a date that
// carries no time.
double day(int year, int month, int dayOfMonth) { return platform::encodeDateTime(year, month, dayOfMonth, 0, 0, 0, 0); }

// The study data dialog's rules over a database of their own, with the formats' defaults
// ("dd/mm/yyyy", "hh:nn": the short time shows no seconds).
class StudyDataEntryTest : public ::testing::Test {
protected:
    // entry_ works on this very exchange_: tests change exchange_ before show() and read the
    // outcome from it after accept().
    StudyDataEntryTest() : entry_(store_.database(), exchange_) {}

    database::TRawFileZazudiDatabase& database() { return store_.database(); }

    // A stored study with its patient; returns the study number.
    std::int32_t storeStudy(const char* surname, const char* recordingDateTime) {
        // The texts set below are the ones the tests later expect back, such as the birth date
        // 12/03/1960, which makes the patient 63 on 11 March 2024 and 64 a day later.
        study::TZazudiStudy& study = store_.createStudy(250, 10, [](int, int) { return static_cast<signed char>(0); });
        study.properties["patient/surname"] = surname;
        study.properties["patient/name"] = "Ana";
        study.properties["patient/gender"] = "Femenino";
        study.properties["patient/birthDate"] = "12/03/1960";
        study.properties["patient/personID"] = "20123456";
        study.properties["patient/weight"] = "61";
        study.recordingDateTime = recordingDateTime;
        database().saveStudy(study);
        return study.studyID;
    }

    // The existing-study showing of a stored study.
    void showStored(std::int32_t studyId) {
        exchange_.newStudy = false;
        // Steps through the stored studies until the wanted number is in studyData. Running out of
        // studies fails the assertion and so ends the loop. A failed ASSERT returns from this
        // helper only, not from the test that called it.
        ASSERT_TRUE(database().firstStudy(exchange_.studyData));
        while (exchange_.studyData.id != studyId) ASSERT_TRUE(database().nextStudy(exchange_.studyData));
        entry_.show();
    }

    // Declaration order matters: entry_ is constructed from store_ and exchange_, so both must
    // exist before it and outlive it.
    test::WorkflowDatabase store_;
    workflow::StudyDataExchange exchange_;
    StudyDataEntry entry_;
};

// One birth date and the whole years it must give on 11 March 2024, the recording date the test
// sets.
struct AgeCase {
    const char* name;
    double birthDate;
    int age;
};

// 2024 - 1960 is 64, and one year comes off while the birthday is still ahead. Born on 12 March
// gives 63, born on the 11th already gives 64. The birth date of 1 April shows that the month
// decides before the day: comparing 1 with 11 alone would wrongly count the birthday as past and
// give 64.
const AgeCase kAges[] = {
    {"DayAfterTheRecordingsDay", day(1960, 3, 12), 63},
    {"SameDayAndMonth", day(1960, 3, 11), 64},
    {"EarlierMonth", day(1960, 2, 11), 64},
    {"LaterMonthEarlierDay", day(1960, 4, 1), 63},
    {"BornThatDay", day(2024, 3, 11), 0},
};

// Takes WithParamInterface rather than TestWithParam, because the fixture already derives from
// ::testing::Test and a second Test base would be ambiguous.
class StudyDataAge : public StudyDataEntryTest, public ::testing::WithParamInterface<AgeCase> {};

TEST_P(StudyDataAge, CountsWholeYearsToTheRecordingDate) {
    // No show() is needed here: the age is counted to the date in the picker field, which is set
    // directly.
    entry_.fields.recordingDate = day(2024, 3, 11);
    EXPECT_EQ(entry_.calculateAge(GetParam().birthDate), GetParam().age);
}

// The name field becomes part of the test's name, so it must be unique in its table and hold only
// letters, digits and underscores. The other tables here follow the same rule.
INSTANTIATE_TEST_SUITE_P(Cases, StudyDataAge, ::testing::ValuesIn(kAges),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StudyDataEntryTest, ATypedAgeMovesTheBirthDateToTheFirstOfJanuaryOnlyWhenItDiffers) {
    exchange_.newStudy = true;
    exchange_.recordingStart = platform::encodeDateTime(2024, 3, 11, 9, 0, 0, 0);
    entry_.show();
    entry_.fields.birthDate = "12/03/1960";
    // 63 is what the birth date already gives on 11 March 2024, one day before the birthday.
    // Leaving the field must therefore not replace a precise date with a rough one.
    entry_.fields.patientAge = "63";
    entry_.ageLeft();
    EXPECT_EQ(entry_.fields.birthDate, "12/03/1960");
    // 45 disagrees with the computed 63, so the typed age wins: 2024 - 45 = 1979, with 1 January
    // standing in for the unknown day and month.
    entry_.fields.patientAge = "45";
    entry_.ageLeft();
    EXPECT_EQ(entry_.fields.birthDate, "01/01/1979");
    // An age before the first year names no birth date.
    entry_.fields.patientAge = "99999";
    // 2024 - 99999 is far below year 1, so the date from the step before stays in the field.
    entry_.ageLeft();
    EXPECT_EQ(entry_.fields.birthDate, "01/01/1979");
}

TEST_F(StudyDataEntryTest, WithoutABirthDateATypedAgeStandsAloneAndNoAgeIsMadeUp) {
    exchange_.newStudy = true;
    exchange_.recordingStart = platform::encodeDateTime(2024, 3, 11, 9, 0, 0, 0);
    entry_.show();
    entry_.fields.patientAge = "45";
    entry_.ageLeft();
    EXPECT_EQ(entry_.fields.birthDate, "");
    // Leaving the birth date and moving the recording date are both moments at which the age is
    // worked out again. With no birth date to count from, neither may clear or replace the typed
    // 45.
    entry_.birthDateLeft();
    entry_.fields.recordingDate = day(2024, 3, 12);
    entry_.recordingPickersChanged();
    EXPECT_EQ(entry_.fields.patientAge, "45");
    // An empty birth date is an acceptable answer, so OK goes through and the age is stored
    // without one.
    EXPECT_TRUE(entry_.accept());
    EXPECT_EQ(exchange_.patientData.birthDate, "");
    EXPECT_EQ(exchange_.studyData.patientAge, "45");
}

TEST_F(StudyDataEntryTest, WithoutARecordingStartTheBirthDateGivesNoAge) {
    exchange_.newStudy = true;
    // Zero stands for a start that is not set. No age can be counted to it, so knownAge() is empty
    // and the age field stays blank even though the birth date is valid.
    exchange_.recordingStart = 0.0;
    entry_.show();
    entry_.fields.birthDate = "12/03/1960";
    entry_.birthDateLeft();
    EXPECT_EQ(entry_.knownAge(), std::nullopt);
    EXPECT_EQ(entry_.fields.patientAge, "");
    // Once the pickers set the start, the age follows.
    entry_.fields.recordingDate = day(2024, 3, 11);
    // Changing the pickers recomputes the age from the birth date already typed, without the user
    // visiting that field again.
    entry_.recordingPickersChanged();
    EXPECT_EQ(entry_.fields.patientAge, "63");
}

TEST_F(StudyDataEntryTest, ARefusedBirthDateIsKeptAsTypedAndWritesNothing) {
    const std::int32_t id = storeStudy("García", "20240311093037");
    showStored(id);
    // A copy taken before any edit, against which the refused OKs below are compared.
    const database::PatientData before = exchange_.patientData;
    // This change is fine in itself. It is here to show that a refused birth date holds back every
    // patient field, not just its own.
    entry_.fields.surname = "Otro";
    entry_.fields.birthDate = "31/02/1990";
    // Leaving the field sets the message but keeps the typed text, so the user can correct it
    // instead of typing it anew.
    entry_.birthDateLeft();
    EXPECT_EQ(entry_.fields.birthDate, "31/02/1990");
    EXPECT_EQ(entry_.fields.birthDateMessage,
              "«31/02/1990» no es una fecha válida. Escríbala como 25/07/1971 o deje el campo vacío.");
    EXPECT_FALSE(entry_.accept());
    EXPECT_EQ(exchange_.patientData, before);
    // A real date, but one day after the recording of 11 March 2024, so it is refused with a
    // different message that names the latest day allowed. This time accept() alone finds it,
    // without birthDateLeft().
    entry_.fields.birthDate = "12/03/2024";
    EXPECT_FALSE(entry_.accept());
    EXPECT_EQ(entry_.fields.birthDateMessage, "La fecha de nacimiento no puede ser posterior al 11/03/2024.");
    EXPECT_EQ(exchange_.patientData, before);
    // Emptying the field is the way out of a refusal: the message goes, and the surname held back
    // until now is written together with the empty date.
    entry_.fields.birthDate = "";
    EXPECT_TRUE(entry_.accept());
    EXPECT_EQ(entry_.fields.birthDateMessage, "");
    EXPECT_EQ(exchange_.patientData.surname, "Otro");
    EXPECT_EQ(exchange_.patientData.birthDate, "");
}

TEST_F(StudyDataEntryTest, AStoredBirthDateThatIsNoDateIsShownAndKeptUntilChanged) {
    // Neither text can be read as a date, yet both come from the record and not from the user.
    // They must pass through show, leave and OK without a message, or an old study could not be
    // confirmed until someone altered its birth date.
    for (const char* stored : {"", "hacia 1950"}) {
        study::TZazudiStudy& study = store_.createStudy(250, 10, [](int, int) { return static_cast<signed char>(0); });
        study.properties["patient/surname"] = "Sosa";
        study.properties["patient/birthDate"] = stored;
        // With no readable birth date the age cannot be computed, so the stored 70 has to survive
        // as it is.
        study.properties["patient/age"] = "70";
        study.recordingDateTime = "20240311093037";
        database().saveStudy(study);
        showStored(study.studyID);
        EXPECT_EQ(entry_.fields.birthDate, stored);
        entry_.birthDateLeft();
        EXPECT_EQ(entry_.fields.birthDateMessage, "") << stored;
        EXPECT_TRUE(entry_.accept()) << stored;
        EXPECT_EQ(exchange_.patientData.birthDate, stored);
        EXPECT_EQ(exchange_.studyData.patientAge, "70") << stored;
    }
}

// An input text, the number of line breaks that may stay, and the text expected once the others
// have become blanks.
struct LineBreakCase {
    const char* name;
    const char* text;
    int keep;
    const char* kept;
};

// Breaks are counted from the start. With one to keep, "a\r\nb\r\nc" keeps the first and turns the
// second into a single blank, giving "a\r\nb c". Each surplus break gives its own blank, so three
// breaks in a row leave one break and two blanks. A lone carriage return as the last character
// stays, even when the allowance is used up.
const LineBreakCase kLineBreaks[] = {
    {"Empty", "", 1, ""},
    {"OneLine", "a", 1, "a"},
    {"TwoLinesStay", "a\r\nb", 1, "a\r\nb"},
    {"ThirdLineJoinsTheSecond", "a\r\nb\r\nc", 1, "a\r\nb c"},
    {"FourLines", "a\r\nb\r\nc\r\nd", 1, "a\r\nb c d"},
    {"EmptyLinesJoinToo", "a\r\n\r\n\r\nb", 1, "a\r\n  b"},
    {"KeepNone", "a\r\nb", 0, "a b"},
    {"ABreakAtTheVeryEndIsNotWalked", "a\r\nb\r", 1, "a\r\nb\r"},
    {"KeepTwo", "a\r\nb\r\nc\r\nd", 2, "a\r\nb\r\nc d"},
};

class StudyDataLineBreaks : public ::testing::TestWithParam<LineBreakCase> {};

TEST_P(StudyDataLineBreaks, KeepTheFirstBreaksAndJoinTheRestWithABlank) {
    EXPECT_EQ(StudyDataEntry::limitLineBreaks(GetParam().text, GetParam().keep), GetParam().kept);
}

INSTANTIATE_TEST_SUITE_P(Cases, StudyDataLineBreaks, ::testing::ValuesIn(kLineBreaks),
                         [](const auto& info) { return std::string(info.param.name); });

// A text read under a given short date format. An empty optional means that no date can be made of
// it.
struct BirthDateCase {
    const char* name;
    const char* shortDateFormat;
    const char* text;
    std::optional<double> date;
};

// The format decides first: under "m/d/yyyy", 3/11/1960 is 11 March. Only when that reading fails
// is day first tried, as with 25/12/1960, where 25 cannot be a month. The separator need not match
// the format's, and eight digits without separators are split by position.
const BirthDateCase kBirthDates[] = {
    {"ShortFormat", "dd/mm/yyyy", "11/03/1960", day(1960, 3, 11)},
    {"OtherSeparator", "dd/mm/yyyy", "11.03.1960", day(1960, 3, 11)},
    {"MonthFirst", "m/d/yyyy", "3/11/1960", day(1960, 3, 11)},
    {"DayFirstUnderAMonthFirstFormat", "m/d/yyyy", "25/12/1960", day(1960, 12, 25)},
    {"YearFirst", "yyyy/mm/dd", "1960-03-11", day(1960, 3, 11)},
    {"DigitsAlone", "dd/mm/yyyy", "11031960", day(1960, 3, 11)},
    {"NoRealDay", "dd/mm/yyyy", "31/02/1960", std::nullopt},
    {"Empty", "dd/mm/yyyy", "", std::nullopt},
    {"NotADate", "dd/mm/yyyy", "desconocida", std::nullopt},
};

class StudyDataBirthDates : public ::testing::TestWithParam<BirthDateCase> {};

TEST_P(StudyDataBirthDates, ReadInTheShortFormatThenDayFirstElseNone) {
    // The settings are global, so the old ones are kept and put back at the end. EXPECT_EQ does
    // not leave the test on a failure, so the restoring line still runs.
    const platform::FormatSettings previous = platform::formatSettings();
    platform::FormatSettings formats = previous;
    formats.shortDateFormat = GetParam().shortDateFormat;
    platform::setFormatSettings(formats);
    EXPECT_EQ(StudyDataEntry::parseBirthDate(GetParam().text), GetParam().date);
    platform::setFormatSettings(previous);
}

INSTANTIATE_TEST_SUITE_P(Cases, StudyDataBirthDates, ::testing::ValuesIn(kBirthDates),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StudyDataEntryTest, TheBirthDateIsWrittenWithAFourDigitYear) {
    EXPECT_EQ(StudyDataEntry::birthDateText(day(1960, 3, 11)), "11/03/1960");
}

TEST_F(StudyDataEntryTest, TextsAreCutToTheWidthsTheRecordsKeep) {
    exchange_.newStudy = true;
    entry_.show();
    entry_.fields.name = std::string(60, 'n');
    entry_.fields.personID = "12345678901234567890";
    std::string accents;
    // In UTF-8 each of these letters takes two bytes, so the text is 104 bytes long but only 52
    // characters. The expected 100 bytes are 50 whole letters, which shows that the limit counts
    // characters and does not split one.
    for (int i = 0; i < 52; ++i) accents += "ñ";  // one Windows-1252 byte each
    entry_.fields.hospitalID = accents;
    entry_.fields.socialSecurity = std::string(40, 's');
    entry_.accept();
    // The identity fields keep what their edits take, their records' whole capacity.
    EXPECT_EQ(exchange_.patientData.name, std::string(50, 'n'));
    EXPECT_EQ(exchange_.patientData.personID, "12345678901234567890");
    EXPECT_EQ(exchange_.patientData.hospitalID, accents.substr(0, 100));
    EXPECT_EQ(exchange_.patientData.socialSecurity, std::string(40, 's'));
}

// The card's header keeps the recorder's own words; the dialog shows them in the user's language.
TEST_F(StudyDataEntryTest, TheCardsSourceAndLengthShowInTheInterfaceLanguage) {
    exchange_.newStudy = true;
    exchange_.recordingSource = "Memory card";
    exchange_.recordingLength = "0:30 horas";
    platform::translator().setLanguage("en");
    entry_.show();
    // Copied before the language changes, because the second show() fills the same fields again.
    const std::string englishSource = entry_.fields.recordingSource;
    const std::string englishLength = entry_.fields.recordingLength;
    // Spanish is set before the checks, so a failing expectation cannot leave English behind for
    // later tests.
    platform::translator().setLanguage("es");
    entry_.show();
    EXPECT_EQ(englishSource, "Memory card");
    EXPECT_EQ(englishLength, "0:30 hours");
    EXPECT_EQ(entry_.fields.recordingSource, "Tarjeta de memoria");
    EXPECT_EQ(entry_.fields.recordingLength, "0:30 horas");
}

TEST_F(StudyDataEntryTest, ANewStudyOpensEmptyWithNoBirthDateAndUnknownRecorderTexts) {
    exchange_.newStudy = true;
    exchange_.recordingStart = platform::encodeDateTime(2024, 3, 11, 9, 30, 37, 0);
    exchange_.recordingSource = "";
    exchange_.recordingLength = "";
    exchange_.recordingBattery = "";
    // Leftover text from an earlier showing, which show() must clear for a new study.
    entry_.fields.surname = "de la vez anterior";
    entry_.show();
    EXPECT_EQ(entry_.fields.surname, "");
    EXPECT_EQ(entry_.fields.patientAge, "");
    EXPECT_EQ(entry_.fields.birthDate, "");
    EXPECT_EQ(entry_.fields.gender, "");
    EXPECT_TRUE(entry_.ageFollowsBirthDate());
    EXPECT_EQ(entry_.fields.recordingDate, day(2024, 3, 11));
    // The label has no seconds because the short time format is "hh:nn". The 37 seconds are still
    // held, as the text written on OK below proves.
    EXPECT_EQ(entry_.fields.recordingLabel, "11/03/2024 09:30");
    EXPECT_EQ(entry_.fields.recordingSource, "");
    EXPECT_EQ(entry_.fields.recordingLength, "(desconocida)");
    EXPECT_EQ(entry_.fields.recordingBattery, "(desconocida)");
    entry_.accept();
    EXPECT_EQ(exchange_.studyData.recordingDateTime, "20240311093037");
    EXPECT_EQ(exchange_.patientData.birthDate, "");
    EXPECT_EQ(exchange_.studyData.patientAge, "");
}

TEST_F(StudyDataEntryTest, TheSecondsOfTheStartSurviveOkAndAChangeOfDateInThePickers) {
    const std::int32_t id = storeStudy("García", "20240311093037");
    showStored(id);
    EXPECT_EQ(entry_.fields.recordingLabel, "11/03/2024 09:30");
    // OK without touching the pickers must write the stored start back to the second, although the
    // label shows only 09:30.
    entry_.accept();
    EXPECT_EQ(exchange_.studyData.recordingDateTime, "20240311093037");
    // Only the day moves. The time of day, including its 37 seconds, is joined to the new date.
    entry_.fields.recordingDate = day(2024, 3, 12);
    entry_.recordingPickersChanged();
    EXPECT_EQ(entry_.fields.recordingLabel, "12/03/2024 09:30");
    entry_.accept();
    EXPECT_EQ(exchange_.studyData.recordingDateTime, "20240312093037");
}

TEST_F(StudyDataEntryTest, AnUnsetOrUnreadableStartShowsEmptyAndIsKept) {
    // The first start is all zeros and the second has month 13 and day 99. Both show an empty
    // label, and OK must return the same fourteen digits rather than a start made up from them.
    for (const char* start : {"00000000000000", "20241399999999"}) {
        const std::int32_t id = storeStudy("García", start);
        showStored(id);
        EXPECT_EQ(entry_.fields.recordingLabel, "") << start;
        entry_.accept();
        EXPECT_EQ(exchange_.studyData.recordingDateTime, start);
    }
}

TEST_F(StudyDataEntryTest, AStoredStudyShowsItsPatientAndAFailedLookupShowsNoneOfAnEarlierOne) {
    const std::int32_t id = storeStudy("García", "20240311093037");
    showStored(id);
    EXPECT_EQ(entry_.fields.surname, "García");
    EXPECT_EQ(entry_.fields.gender, "Femenino");
    EXPECT_EQ(entry_.fields.birthDate, "12/03/1960");
    // No patient has this number, so the lookup in show() fails. The fields and the patient record
    // must then be emptied, or the OK below would write García's data under another patient's
    // number.
    exchange_.studyData.patientId = 9999;
    entry_.show();
    EXPECT_EQ(entry_.fields.surname, "");
    EXPECT_EQ(entry_.fields.personID, "");
    EXPECT_EQ(exchange_.patientData, database::PatientData{});
    entry_.accept();
    EXPECT_EQ(exchange_.patientData.surname, "");
    EXPECT_EQ(exchange_.patientData.personID, "");
}

TEST_F(StudyDataEntryTest, AgregarAddsOnlyAPickListEntryAndKeepsTwoLines) {
    database().commentsTable = {"Sin síntomas", "Mareos"};
    exchange_.newStudy = true;
    entry_.show();
    // A text that is not in commentsTable, so adding it changes nothing.
    entry_.fields.commentsPick = "escrito a mano";
    entry_.addToMemo(workflow::Memo::Comments);
    EXPECT_EQ(entry_.fields.comments, "");
    // The second pick starts a second line. The third would start a third line, so it is joined to
    // the second with a blank, the same result that limitLineBreaks gives when one break may stay.
    for (const char* pick : {"Mareos", "Sin síntomas", "Mareos"}) {
        entry_.fields.commentsPick = pick;
        entry_.addToMemo(workflow::Memo::Comments);
    }
    EXPECT_EQ(entry_.fields.comments, "Mareos\r\nSin síntomas Mareos");
}

TEST_F(StudyDataEntryTest, AConfirmedListEditEmptiesAMemosComboButNotAPlansCombo) {
    exchange_.newStudy = true;
    entry_.show();
    entry_.fields.institutionName = "OSDE";
    entry_.fields.commentsPick = "Mareos";
    entry_.fields.comments = "Mareos";
    // pickList() hands out the list itself, so this entry goes straight into it. pickListEdited()
    // then tells the dialog that the edit was confirmed.
    entry_.pickList(workflow::PickList::Plans).push_back("OSDE");
    entry_.pickListEdited(workflow::PickList::Plans);
    entry_.pickListEdited(workflow::PickList::Comments);
    EXPECT_EQ(entry_.fields.institutionName, "OSDE");
    // The combo of a memo only offers texts to add, so it is emptied, while the memo keeps what
    // was already added. A plan's combo holds the study's own value and must keep it.
    EXPECT_EQ(entry_.fields.commentsPick, "");
    EXPECT_EQ(entry_.fields.comments, "Mareos");
    // Compares addresses, not contents: editing the indications list means editing the database's
    // table directly.
    EXPECT_EQ(&entry_.pickList(workflow::PickList::Indications), &database().treatmentTable);
}

TEST_F(StudyDataEntryTest, ThePatientOfAnEarlierStudyFillsThePatientFieldsAndTheAge) {
    const std::int32_t earlier = storeStudy("García", "20200101000000");
    exchange_.newStudy = true;
    exchange_.recordingStart = platform::encodeDateTime(2024, 3, 11, 9, 0, 0, 0);
    entry_.show();
    entry_.fields.institutionName = "OSDE";
    // No study has this number, so the copy must leave the fields as they are.
    entry_.copyPatientOfStudy(earlier + 100);
    EXPECT_EQ(entry_.fields.surname, "");
    entry_.copyPatientOfStudy(earlier);
    EXPECT_EQ(entry_.fields.surname, "García");
    EXPECT_EQ(entry_.fields.name, "Ana");
    EXPECT_EQ(entry_.fields.patientWeight, "61");
    EXPECT_EQ(entry_.fields.personID, "20123456");
    EXPECT_EQ(entry_.fields.birthDate, "12/03/1960");
    // Counted to the new recording of 11 March 2024, not to the earlier study's day in 2020, when
    // the patient was 59. The institution typed before is not part of the patient's data and
    // stays.
    EXPECT_EQ(entry_.fields.patientAge, "63");
    EXPECT_EQ(entry_.fields.institutionName, "OSDE");
    // The records change only on OK.
    EXPECT_EQ(exchange_.patientData.surname, "");
}

} // namespace
