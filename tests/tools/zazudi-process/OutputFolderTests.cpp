#include <gtest/gtest.h>

#include <fstream>

#include "OutputFolder.h"
#include "TestSupport.h"

namespace zazudi::tools {
namespace {

namespace fs = std::filesystem;

// What a run makes in OUTDIR: the database's files, its log folder and a study.
void makeDatabase(const fs::path& folder) {
    fs::create_directories(folder / "Traza");
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace);
    for (const char* name : {"STUDIES", "PATIENTS", "00000001.ecg", "Traza/TrazaAplicacion_2024-03-11.txt"}) {
        std::ofstream(folder / name) << "x";
    }
}

class OutputFolderTest : public testing::Test {
protected:
    test::TempFolder root_;
};

TEST_F(OutputFolderTest, AFailedRunTakesBackTheFoldersItCreated) {
    const fs::path out = root_ / "a" / "b" / "out";
    {
        const OutputFolder output(out);
        makeDatabase(out);
    }
    EXPECT_FALSE(fs::exists(root_ / "a"));
}

TEST_F(OutputFolderTest, AFailedRunTakesBackWhatItAddedToAFolderWithoutADatabase) {
    const fs::path out = root_ / "out";
    fs::create_directory(out);
    fs::permissions(out, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec,
                    fs::perm_options::replace);
    std::ofstream(out / "notes.txt") << "mine";
    {
        const OutputFolder output(out);
        makeDatabase(out);
    }
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(out)) left.push_back(entry.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"notes.txt"});
    EXPECT_EQ(fs::status(out).permissions(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
}

TEST_F(OutputFolderTest, AFailedRunLeavesAnExistingDatabaseToTheDatabase) {
    const fs::path out = root_ / "out";
    makeDatabase(out);
    {
        const OutputFolder output(out);
        std::ofstream(out / "00000002.ecg") << "x";
    }
    EXPECT_TRUE(fs::exists(out / "00000002.ecg"));
    EXPECT_TRUE(fs::exists(out / "STUDIES"));
}

TEST_F(OutputFolderTest, ARunThatSucceedsKeepsEverything) {
    const fs::path out = root_ / "new" / "out";
    {
        OutputFolder output(out);
        makeDatabase(out);
        output.keep();
    }
    EXPECT_TRUE(fs::exists(out / "STUDIES"));
    EXPECT_TRUE(fs::exists(out / "Traza"));
}

} // namespace
} // namespace zazudi::tools
