/*
 * Checks which study newestProcessedStudy picks: only processed ones count, the latest date and
 * time wins, and the highest number decides a tie. newestOf fills a new database for each list, so
 * the numbers expected here are positions in that list, counted from 1.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "BeatTestSupport.h"
#include "DatabaseTestSupport.h"
#include "app/NewestProcessedStudy.h"
#include "database/TRawFileZazudiDatabase.h"

namespace zazudi::app {
namespace {

struct MadeStudy {
    std::int32_t status;
    const char* studyDateTime;
};

// Makes the studies in order (numbers 1, 2, ...) and gives the newest processed one.
std::optional<std::int32_t> newestOf(const std::vector<MadeStudy>& made) {
    test::BasicLabels labels;
    test::DatabaseFolder folder;
    folder.create();
    database::TRawFileZazudiDatabase database;
    for (const MadeStudy& study : made) {
        database::StudyData data = test::studyRecord(0);
        data.status = study.status;
        data.studyDateTime = study.studyDateTime;
        // Each study is closed as soon as it is made, before the next one and before the search.
        database.closeStudy(database.createStudy(data));
    }
    return newestProcessedStudy(database);
}

TEST(NewestProcessedStudy, LatestDateThenHighestNumberAmongProcessedStudies) {
    using database::ACQUIRED_STUDY;
    using database::NEW_STUDY;
    using database::PROCESSED_STUDY;
    EXPECT_EQ(newestOf({}), std::nullopt);
    EXPECT_EQ(newestOf({{NEW_STUDY, "20240301101500"}, {ACQUIRED_STUDY, "20240302101500"}}), std::nullopt);
    // Study 3 has the latest date but is only acquired, so it is passed over. Study 1 then beats
    // study 2 by date, despite its lower number.
    EXPECT_EQ(newestOf({{PROCESSED_STUDY, "20240305101500"}, {PROCESSED_STUDY, "20240301101500"},
                        {ACQUIRED_STUDY, "20250101000000"}}),
              1);
    EXPECT_EQ(newestOf({{PROCESSED_STUDY, "20240301101500"}, {PROCESSED_STUDY, "20240301101500"}}), 2);
    // A later second of the same day is newer.
    EXPECT_EQ(newestOf({{PROCESSED_STUDY, "20240301101501"}, {PROCESSED_STUDY, "20240301101500"}}), 1);
}

} // namespace
} // namespace zazudi::app
