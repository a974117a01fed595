/*
 * Checks the caption built for a study's window: a translated word, the patient's name and
 * surname, and the day of the study. Each test sets the date format and the language first,
 * because studyWindowCaption takes only the study and reads both from global settings.
 */
#include <gtest/gtest.h>

#include <optional>

#include "ScopedFormatSettings.h"
#include "platform/Translator.h"
#include "study/TZazudiStudy.h"
#include "workflow/StudyWindowCaption.h"

using namespace zazudi;

namespace {

// A study's texts and the caption they must give. An absent property and an empty one are kept
// apart, as they are different states of the study.
struct CaptionRow {
    const char* name;
    std::optional<std::string> patientName;  // nothing: the study lacks the property
    std::optional<std::string> surname;
    std::string studyDateTime;
    std::string recordingDateTime;
    std::string expected;
};

class StudyWindowCaption : public ::testing::TestWithParam<CaptionRow> {};

TEST_P(StudyWindowCaption, NamesThePatientAndTheDayTheStudyWasMade) {
    const CaptionRow& row = GetParam();
    platform::FormatSettings settings;
    settings.shortDateFormat = "dd/mm/yyyy";
    settings.dateSeparator = "/";
    // Needs a name: an unnamed temporary would be destroyed at the end of this statement, before
    // the caption is built.
    const ScopedFormatSettings formats(settings);
    platform::translator().setLanguage("es");
    study::TZazudiStudy study;
    // The key is set only when the row has a value, so the row without properties tests a study
    // that really lacks them.
    if (row.patientName) study.properties["patient/name"] = *row.patientName;
    if (row.surname) study.properties["patient/surname"] = *row.surname;
    study.studyDateTime = row.studyDateTime;
    study.recordingDateTime = row.recordingDateTime;
    EXPECT_EQ(workflow::studyWindowCaption(study), row.expected);
}

// The two dates differ in the first row, which shows that the study's day is used and not the
// recording's. The blank between name and surname and the " - " are always written: an empty name
// leaves two blanks after the colon, and a date such as 30 February leaves the dash with nothing
// behind it. In the last row the hour, 06:00, must not move the early date to a neighbouring day.
INSTANTIATE_TEST_SUITE_P(
    Rows, StudyWindowCaption,
    ::testing::Values(
        CaptionRow{"study_day_not_recording_day", "Ana", "Pérez", "20240311093000", "20240309120000",
                   "Estudio: Ana Pérez - 11/03/2024"},
        CaptionRow{"empty_name_keeps_the_blank", "", "Pérez", "20240311000000", "20240309120000",
                   "Estudio:  Pérez - 11/03/2024"},
        CaptionRow{"missing_properties_read_empty", std::nullopt, std::nullopt, "20241231235959",
                   "00000000000000", "Estudio:   - 31/12/2024"},
        CaptionRow{"unset_date_left_out", "Ana", "Pérez", "00000000000000", "20240309120000", "Estudio: Ana Pérez - "},
        CaptionRow{"date_that_is_no_day_left_out", "Ana", "Pérez", "20240231000000", "20240309120000",
                   "Estudio: Ana Pérez - "},
        CaptionRow{"before_1899_keeps_its_day", "Ana", "Pérez", "18991229060000", "00000000000000",
                   "Estudio: Ana Pérez - 29/12/1899"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StudyWindowCaptionLanguage, TheWordIsTranslatedAndTheDateFollowsTheUsersFormat) {
    platform::FormatSettings settings;
    settings.shortDateFormat = "mm/dd/yyyy";
    // The slash in the format stands for the separator, so "mm/dd/yyyy" with "-" gives 03-11-2024.
    settings.dateSeparator = "-";
    const ScopedFormatSettings formats(settings);
    platform::translator().setLanguage("en");
    study::TZazudiStudy study;
    study.properties["patient/name"] = "Ann";
    study.properties["patient/surname"] = "Smith";
    study.studyDateTime = "20240311093000";
    const std::string caption = workflow::studyWindowCaption(study);
    // Looked up while English is still set, so the expected caption uses the same translation as
    // the one just built.
    const std::string word = platform::dtr("default", "Estudio: ");
    platform::translator().setLanguage("es");
    EXPECT_EQ(caption, word + "Ann Smith - 03-11-2024");
    // Without this check a missing translation would go unnoticed, as the caption and the word
    // would both be Spanish and still agree.
    EXPECT_NE(word, "Estudio: ");
}

} // namespace
