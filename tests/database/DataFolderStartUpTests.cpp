// What the database finds in its data folder when it starts: a folder it may not trust is refused,
// and what a crash left behind is cleared without touching anything that could hold a study.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <sys/stat.h>

#include "DatabaseTestSupport.h"
#include "database/StudyRecordXml.h"
#include "database/TRawFileZazudiDatabase.h"
#include "platform/Numbers.h"
#include "platform/ZazudiError.h"

using namespace zazudi;
using namespace zazudi::database;
using test::DatabaseFolder;

namespace {

std::vector<std::int32_t> studyIds(TZazudiDatabase& database) {
    std::vector<std::int32_t> ids;
    StudyData record;
    for (bool more = database.firstStudy(record); more; more = database.nextStudy(record)) ids.push_back(record.id);
    return ids;
}

std::string fileOf(std::int32_t id, const std::string& extension) { return platform::formatC("%08d", id) + extension; }

struct DataFolderCase {
    const char* name;
    mode_t rights;
    bool otherOwner;
    const char* refusal;
};

void PrintTo(const DataFolderCase& value, std::ostream* out) { *out << value.name; }

class DataFolderRefusal : public ::testing::TestWithParam<DataFolderCase> {
protected:
    DatabaseFolder folder_;
};

} // namespace

TEST_P(DataFolderRefusal, IsClearAndWritesNothing) {
    const DataFolderCase& rights = GetParam();
    std::filesystem::create_directories(folder_.path());
    std::filesystem::permissions(folder_.path(), std::filesystem::perms(rights.rights));
    if (rights.otherOwner && !test::giveToOtherUser(folder_.path())) GTEST_SKIP() << "only root can give a folder away";
    try {
        TRawFileZazudiDatabase database;
        FAIL() << "the data folder was taken";
    } catch (const platform::ZazudiError& error) {
        EXPECT_STREQ(error.what(), rights.refusal);
        EXPECT_THAT(error.detail(), ::testing::HasSubstr(folder_.path().string()));
    }
    EXPECT_TRUE(std::filesystem::is_empty(folder_.path()));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DataFolderRefusal,
    ::testing::Values(
        DataFolderCase{"FolderOfAnotherUser", 0700, true, "la carpeta pertenece a otro usuario"},
        DataFolderCase{"OpenFolderOfAnotherUser", 0777, true, "la carpeta pertenece a otro usuario"},
        DataFolderCase{"OwnFolderWritableByAll", 0777, false, "otros usuarios pueden escribir en la carpeta"},
        DataFolderCase{"OwnFolderWritableByTheGroup", 0770, false, "otros usuarios pueden escribir en la carpeta"}),
    [](const auto& info) { return std::string(info.param.name); });

class CrashLeftoversTest : public ::testing::Test {
protected:
    void writeStudy(std::int32_t id, std::int32_t status, bool withRecording) const {
        StudyData record = test::studyRecord(id);
        record.status = status;
        writeStudyFile(folder_ / fileOf(id, ".study"), record);
        if (withRecording) {
            folder_.write(fileOf(id, ".ecg"), test::recordingFile(test::recordingHeader(id, "Pérez")));
        }
    }
    std::set<std::string> names() const {
        std::set<std::string> all;
        for (const auto& entry : std::filesystem::directory_iterator(folder_.path())) {
            all.insert(entry.path().filename().string());
        }
        return all;
    }

    DatabaseFolder folder_;
};

TEST_F(CrashLeftoversTest, InterruptedSavesAndUnownedWorkRecordingsAreRemoved) {
    folder_.create();
    writeStudy(1, PROCESSED_STUDY, true);
    folder_.write(".STUDIES.tmp123456", "half an index");
    folder_.write(".00000001.study.tmp7", "half a study file");
    folder_.write("12345678.ecg", "a pre-processing output nobody renamed");
    TRawFileZazudiDatabase database;
    EXPECT_THAT(names(), ::testing::IsSupersetOf({"00000001.study", "00000001.ecg", "STUDIES", "PATIENTS"}));
    EXPECT_THAT(names(), ::testing::Not(::testing::Contains(::testing::AnyOf(
                             ".STUDIES.tmp123456", ".00000001.study.tmp7", "12345678.ecg"))));
    EXPECT_EQ(studyIds(database), std::vector<std::int32_t>{1});
}

TEST_F(CrashLeftoversTest, FilesThatCouldHoldDataStay) {
    folder_.create();
    // A study numbered as high as the work files: its recording is its own.
    writeStudy(10000002, ACQUIRED_STUDY, true);
    folder_.write("10000004.ecg", "a recording beside another file of its number");
    folder_.write("10000004.beats", "beats");
    folder_.write("STUDIES.bad", "an index kept aside");
    folder_.write(".copia.zip.tmp", "someone else's temporary");
    folder_.write("victim", "keep");
    std::filesystem::create_symlink(folder_ / "victim", folder_ / ".PATIENTS.tmp9");
    std::filesystem::create_directory(folder_ / ".HEADINGS.tmp3");
    const std::set<std::string> before = names();
    TRawFileZazudiDatabase database;
    EXPECT_THAT(names(), ::testing::IsSupersetOf(before));
    EXPECT_EQ(folder_.read("victim"), "keep");
}

TEST_F(CrashLeftoversTest, OnlyANewStudyWithoutItsRecordingLeavesTheList) {
    folder_.create();
    writeStudy(1, NEW_STUDY, false);
    writeStudy(2, NEW_STUDY, true);       // an acquisition cut short: the copy may be all there is
    writeStudy(3, ACQUIRED_STUDY, true);  // no beats yet: processing can be run again
    writeStudy(4, PROCESSED_STUDY, true);
    {
        TRawFileZazudiDatabase database;
        EXPECT_EQ(studyIds(database), (std::vector<std::int32_t>{2, 3, 4}));
    }
    EXPECT_TRUE(std::filesystem::exists(folder_ / fileOf(1, ".study"))) << "its files stay";
    TRawFileZazudiDatabase restarted;
    EXPECT_EQ(studyIds(restarted), (std::vector<std::int32_t>{2, 3, 4}));
    EXPECT_EQ(restarted.nextStudyID(), 5) << "its number is never given again";
}
