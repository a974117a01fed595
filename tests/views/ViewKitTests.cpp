/*
 * Checks two things the views take from elsewhere: the moment a recording began and the selected
 * colour group. The start is parsed from a 14-digit text into a day number; a text that gives no
 * date yields 0.0 and a log line naming the study. The colours must come as an independent copy
 * that a later change in the database leaves alone.
 */
#include <gtest/gtest.h>
#include <optional>
#include <string>

#include "TestLog.h"
#include "WorkflowTestSupport.h"
#include "database/EcgColorData.h"
#include "platform/TDateTime.h"
#include "study/TZazudiStudy.h"
#include "views/ViewKit.h"

namespace zazudi::views {
namespace {

struct StartCase {
    const char* name;
    const char* text;
    double expected;
    const char* logged;  // the log line, or null for none
};

class RecordingStartTest : public testing::TestWithParam<StartCase> {};

TEST_P(RecordingStartTest, ReadsTheDateOrCountsFromMidnight) {
    const StartCase& row = GetParam();
    study::TZazudiStudy study;
    study.studyID = 7;
    study.recordingDateTime = row.text;
    EXPECT_DOUBLE_EQ(recordingStartOf(study), row.expected);
    // Rows with a null text check the returned value alone.
    if (row.logged) {
        EXPECT_EQ(test::countLogged(row.logged), 1) << row.logged;
    }
}

// An all-zero text counts as unset and has its own message, without the quoted text. The others
// are rejected as not valid: "Month13" has the right length but no such month, and "Short" has 13
// digits instead of 14.
INSTANTIATE_TEST_SUITE_P(
    Texts, RecordingStartTest,
    testing::Values(
        StartCase{"Evening", "20261214211500", platform::encodeDateTime(2026, 12, 14, 21, 15, 0, 0), nullptr},
        StartCase{"Unset", "00000000000000", 0.0,
                  "Estudio 7 sin fecha de grabación: los horarios se cuentan desde las 00:00"},
        StartCase{"Month13", "20261314211500", 0.0,
                  "Estudio 7 con fecha de grabación no válida '20261314211500': los horarios se cuentan desde las 00:00"},
        StartCase{"Short", "2026121421150", 0.0,
                  "Estudio 7 con fecha de grabación no válida '2026121421150': los horarios se cuentan desde las 00:00"},
        StartCase{"Words", "ayer a la noche", 0.0,
                  "Estudio 7 con fecha de grabación no válida 'ayer a la noche': los horarios se cuentan desde las 00:00"},
        StartCase{"Empty", "", 0.0,
                  "Estudio 7 con fecha de grabación no válida '': los horarios se cuentan desde las 00:00"}),
    [](const testing::TestParamInfo<StartCase>& info) { return std::string(info.param.name); });

// The views keep their own copy: the database may rename the group under them.
TEST(SelectedColours, IsACopyOfTheSelectedGroup) {
    test::WorkflowDatabase db;
    database::TZazudiDatabase& database = db.database();
    const database::EcgColorData* group = database.selectedColorGroup();
    ASSERT_NE(group, nullptr);
    const std::optional<database::EcgColorData> copy = selectedColours(database);
    ASSERT_TRUE(copy);
    EXPECT_EQ(*copy, *group);
    // Held by value before the rename, because group points at the database's record and its name
    // may change with it.
    const std::string name = group->name;
    ASSERT_TRUE(database.renameColorGroup(name, name + " 2"));
    EXPECT_EQ(copy->name, name);
}

} // namespace
} // namespace zazudi::views
