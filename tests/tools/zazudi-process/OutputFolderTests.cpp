/*
 * Checks how an output folder is treated before and after a run. The guard object is made first,
 * then the test writes what a run would write; leaving the scope without keep() stands for a
 * failed run, and calling keep() for a successful one. A second, table-driven part looks at
 * folders with various rights and contents and checks the refusal or the notices, with the
 * folder's rights left unchanged.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "OutputFolder.h"
#include "TestSupport.h"
#include "platform/Translator.h"
#include "platform/ZazudiError.h"

namespace zazudi::tools {
namespace {

namespace fs = std::filesystem;

// What a run makes in OUTDIR: the database's files, its log folder and a study.
void makeDatabase(const fs::path& folder) {
    // Creating the log folder also creates the output folder and its missing parents, which the
    // file streams below would not do.
    fs::create_directories(folder / "Traza");
    // Narrows the folder to 0700, so a failed run over a folder with wider rights has those to
    // restore too.
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace);
    for (const char* name : {"STUDIES", "PATIENTS", "00000001.ecg", "Traza/TrazaAplicacion_2024-03-11.txt"}) {
        std::ofstream(folder / name) << "x";
    }
}

class OutputFolderTest : public testing::Test {
protected:
    // Each test gets its own root, so the same "out" name can be used in all of them.
    test::TempFolder root_;
};

// None of a, b and out existed before, so the whole chain has to go, not just the last folder.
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
    // Uses 0750, which differs from the 0700 set by makeDatabase, so the last check can tell
    // restored rights from untouched ones.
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

// The database is there before the guard is made, so even a file added by the failed run stays:
// 00000002.ecg is not taken back.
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
        // Without this call the end of the scope would remove both new folders, as in the first
        // test.
        output.keep();
    }
    EXPECT_TRUE(fs::exists(out / "STUDIES"));
    EXPECT_TRUE(fs::exists(out / "Traza"));
}


// A folder as the user left it before a run: its rights and whether it holds a database or other files.
struct FolderCase {
    const char* name;
    fs::perms rights;
    bool database;
    bool otherFiles;
    bool refused;
    std::vector<std::string> notices;
};

// The rights are given back before the fixture's root is destroyed: entries cannot be removed from
// a folder that its owner may not write to. Errors are ignored, as a test may end before the
// folder exists.
class OutputFolderCase : public OutputFolderTest, public testing::WithParamInterface<FolderCase> {
protected:
    void TearDown() override {
        std::error_code ignored;
        fs::permissions(root_ / "out", fs::perms::owner_all, fs::perm_options::replace, ignored);
    }
};

TEST_P(OutputFolderCase, IsRefusedOrToldAsItIs) {
    const FolderCase& c = GetParam();
    const fs::path out = root_ / "out";
    fs::create_directory(out);
    if (c.database) makeDatabase(out);
    if (c.otherFiles) std::ofstream(out / "notes.txt") << "mine";
    // Set last, because makeDatabase sets rights of its own and a read-only folder would not take
    // the files.
    fs::permissions(out, c.rights, fs::perm_options::replace);
    // The expected texts are English. The translator is shared by the whole program, so Spanish is
    // set again at the end for the tests that follow.
    platform::translator().setLanguage("en");
    {
        OutputFolder output(out);
        if (c.refused) {
            try {
                output.checkWritable();
                ADD_FAILURE() << "not refused";
            } catch (const platform::ZazudiError& error) {
                EXPECT_STREQ(error.what(), "the output folder is read-only");
                EXPECT_NE(error.detail().find(out.string()), std::string::npos) << error.detail();
            }
        } else {
            EXPECT_NO_THROW(output.checkWritable());
        }
        std::vector<std::string> expected;
        // Puts the folder's path in place of %s, as the texts below are written before the
        // temporary path is known.
        for (const std::string& notice : c.notices) expected.push_back(platform::fillText(notice, {out.string()}));
        // A refused folder gets no database, and no notice.
        if (!c.refused) {
            EXPECT_EQ(output.notices(), expected);
        }
        // Ends the case as a success, so the rights compared below are not ones the guard has just
        // put back.
        output.keep();
    }
    // Looking changed nothing.
    EXPECT_EQ(fs::status(out).permissions(), c.rights);
    platform::translator().setLanguage("es");
}

constexpr fs::perms kOwnerAll = fs::perms::owner_all;
// This is 0555, and kShared adds the owner's write bit to make 0755, the value named in the
// kOpened text.
constexpr fs::perms kReadOnly = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;
constexpr fs::perms kShared = kReadOnly | fs::perms::owner_write;
const char* const kBeside = "%s holds other files: a new study database is started in it, beside them";
const char* const kOpened =
    "%s: the folder's permissions change from 0755 to 0700, owner only, because it holds patient data";

// Notices are compared in order, so a folder with both conditions must tell of the other files
// before the rights. Other files beside an existing database give no notice. ReadOnlyDatabase
// strips group and others from 0555, leaving 0500.
INSTANTIATE_TEST_SUITE_P(
    Folders, OutputFolderCase,
    testing::Values(FolderCase{"EmptyPrivate", kOwnerAll, false, false, false, {}},
                    FolderCase{"Database", kOwnerAll, true, false, false, {}},
                    FolderCase{"DatabaseAndOtherFiles", kOwnerAll, true, true, false, {}},
                    FolderCase{"OtherFiles", kOwnerAll, false, true, false, {kBeside}},
                    FolderCase{"ReadOnlyEmpty", kReadOnly, false, false, true, {}},
                    FolderCase{"ReadOnlyDatabase", kReadOnly & ~fs::perms::group_all & ~fs::perms::others_all, true,
                               false, true, {}},
                    FolderCase{"OpenToOthersWithFiles", kShared, false, true, false, {kBeside, kOpened}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace zazudi::tools
