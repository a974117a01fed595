#include <gtest/gtest.h>

#include "TestSupport.h"
#include "database/StudyFiles.h"
#include "platform/FileIO.h"
#include "platform/ZazudiError.h"

using namespace zazudi::database;

TEST(StudyFiles, NamesHaveEightDigitsAndNoNegativeNumbers) {
    EXPECT_EQ(studyFilePath("/d", 42, ".study"), std::filesystem::path("/d/00000042.study"));
    EXPECT_EQ(studyFilePath("/d", 123456789, ".ecg"), std::filesystem::path("/d/123456789.ecg"));
    EXPECT_THROW(studyFilePath("/d", -1, ".ecg"), zazudi::platform::ZazudiError);
}

TEST(StudyFiles, HighestNumberCountsEveryStudyFileButWorkRecordings) {
    zazudi::test::TempFolder folder;
    EXPECT_EQ(highestStudyFileNumber(folder.path()), 0);
    for (const char* name : {"00000003.study", "00000011.results", "STUDIES", "12345678.ecg", "0000099.ecg",
                             "00000050", "0000005a.study", ".00000070.study.tmp1", "99999999999.ecg"}) {
        zazudi::platform::replaceFileAtomically(folder / name, "");
    }
    std::filesystem::create_directory(folder / "00000080.study");
    EXPECT_EQ(highestStudyFileNumber(folder.path()), 80);
    std::filesystem::remove(folder / "00000080.study");
    EXPECT_EQ(highestStudyFileNumber(folder.path()), 11);
    EXPECT_EQ(filesWithExtension(folder.path(), ".study"),
              (std::vector<std::filesystem::path>{folder / "00000003.study", folder / "0000005a.study"}));
    EXPECT_THROW(highestStudyFileNumber(folder / "missing"), zazudi::platform::ZazudiError);
}
