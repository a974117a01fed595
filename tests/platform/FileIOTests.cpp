#include <gtest/gtest.h>

#include <cerrno>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "TestSupport.h"
#include "platform/FileFaults.h"
#include "platform/FileIO.h"
#include "platform/ZazudiError.h"

using namespace zazudi::platform;
using zazudi::test::TempFolder;

namespace {

// Fails the chosen operation with ENOSPC, once.
class FailOnce : public IFileFaultHook {
public:
    explicit FailOnce(FileOperation operation) : operation_(operation) { setFileFaultHook(this); }
    ~FailOnce() override { setFileFaultHook(nullptr); }
    int beforeOperation(FileOperation operation) override {
        if (operation != operation_ || fired_) return 0;
        fired_ = true;
        return ENOSPC;
    }

private:
    FileOperation operation_;
    bool fired_ = false;
};

std::size_t entriesIn(const std::filesystem::path& folder) {
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder), {}));
}

} // namespace

TEST(FileIO, AtomicReplaceWritesTheNewContent) {
    TempFolder folder;
    replaceFileAtomically(folder / "STUDIES", "old");
    replaceFileAtomically(folder / "STUDIES", "new content");
    EXPECT_EQ(readWholeFile(folder / "STUDIES"), "new content");
    EXPECT_EQ(entriesIn(folder.path()), 1u);
}

class FileIOFailure : public ::testing::TestWithParam<FileOperation> {};

std::string operationName(const ::testing::TestParamInfo<FileOperation>& info) {
    static const char* const names[] = {"Write", "WriteRest", "Sync", "SyncFolder", "Rename", "Remove", "Truncate"};
    return names[static_cast<int>(info.param)];
}

TEST_P(FileIOFailure, AtomicReplaceKeepsTheOldFileAndReportsTheFailure) {
    TempFolder folder;
    replaceFileAtomically(folder / "STUDIES", "old");
    {
        FailOnce fault(GetParam());
        try {
            replaceFileAtomically(folder / "STUDIES", "new");
            FAIL() << "the failure was not reported";
        } catch (const ZazudiError& error) {
            EXPECT_STREQ(error.what(), "error writing file");
        }
    }
    EXPECT_EQ(readWholeFile(folder / "STUDIES"), "old");
    EXPECT_EQ(entriesIn(folder.path()), 1u) << "the temporary file was left behind";
}

TEST_P(FileIOFailure, FailedCopyLeavesNoFileBehind) {
    TempFolder folder;
    replaceFileAtomically(folder / "source.ecg", std::string(3000, 'x'));
    {
        FailOnce fault(GetParam());
        EXPECT_THROW(copyFile(folder / "source.ecg", folder / "00000003.ecg"), ZazudiError);
    }
    EXPECT_EQ(entriesIn(folder.path()), 1u);
}

TEST_P(FileIOFailure, FailedReplacementLeavesTheFileOfItsNameAlone) {
    TempFolder folder;
    replaceFileAtomically(folder / "00000001.beats", "old");
    {
        FailOnce fault(GetParam());
        try {
            BinaryFile file(folder / "00000001.beats", BinaryFile::Mode::CreateReplacement);
            file.append("new beats", 9);
            file.commit();
            FAIL() << "the failure was not reported";
        } catch (const ZazudiError& error) {
            EXPECT_STREQ(error.what(), "error writing file");
        }
    }
    EXPECT_EQ(readWholeFile(folder / "00000001.beats"), "old");
    EXPECT_EQ(entriesIn(folder.path()), 1u) << "the temporary file was left behind";
}

INSTANTIATE_TEST_SUITE_P(EachStep, FileIOFailure,
                         ::testing::Values(FileOperation::Write, FileOperation::WriteRest, FileOperation::Sync,
                                           FileOperation::Rename),
                         operationName);

TEST(FileIO, ReplacementTakesItsNameOnlyWhenCommitted) {
    TempFolder folder;
    replaceFileAtomically(folder / "00000001.ecg", "old");
    {
        BinaryFile dropped(folder / "00000001.ecg", BinaryFile::Mode::CreateReplacement);
        dropped.append("lost", 4);
    }
    EXPECT_EQ(readWholeFile(folder / "00000001.ecg"), "old");
    EXPECT_EQ(entriesIn(folder.path()), 1u) << "an uncommitted replacement was left behind";

    BinaryFile file(folder / "00000001.ecg", BinaryFile::Mode::CreateReplacement);
    file.append("new", 3);
    EXPECT_EQ(readWholeFile(folder / "00000001.ecg"), "old");
    file.commit();
    EXPECT_EQ(readWholeFile(folder / "00000001.ecg"), "new");
    // Written on in place once committed, as an acquisition appends.
    file.append("+more", 5);
    file.commit();
    file.close();
    EXPECT_EQ(readWholeFile(folder / "00000001.ecg"), "new+more");
    EXPECT_EQ(entriesIn(folder.path()), 1u);
}

TEST(FileIO, CopyIsWholeAndOwnerOnlyWhateverTheSourceRights) {
    TempFolder folder;
    std::string content(3 << 20, '\0');
    for (std::size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>(i * 7 % 251);
    replaceFileAtomically(folder / "source.ecg", content);
    std::filesystem::permissions(folder / "source.ecg", std::filesystem::perms::all);
    copyFile(folder / "source.ecg", folder / "00000003.ecg");
    EXPECT_EQ(readWholeFile(folder / "00000003.ecg"), content);
    struct stat info {};
    ASSERT_EQ(::stat((folder / "00000003.ecg").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(entriesIn(folder.path()), 2u);
}

TEST(FileIO, FailedRemovalAndTruncationAreReportedAndChangeNothing) {
    TempFolder folder;
    replaceFileAtomically(folder / "00000001.ecg", "kept");
    {
        FailOnce fault(FileOperation::Remove);
        std::error_code error;
        EXPECT_FALSE(removeFile(folder / "00000001.ecg", error));
        EXPECT_TRUE(error);
    }
    {
        FailOnce fault(FileOperation::Truncate);
        EXPECT_THROW(BinaryFile(folder / "00000001.ecg", BinaryFile::Mode::CreateOrTruncate), ZazudiError);
    }
    EXPECT_EQ(readWholeFile(folder / "00000001.ecg"), "kept");
    std::error_code error;
    EXPECT_TRUE(removeFile(folder / "00000001.ecg", error));
    EXPECT_FALSE(removeFile(folder / "00000001.ecg", error));
    EXPECT_FALSE(error) << "a file that is not there is no failure";
}

// Ends the process when the first rename begins, as a crash in the middle of a save would.
class StopAtRename : public IFileFaultHook {
public:
    StopAtRename() { setFileFaultHook(this); }
    int beforeOperation(FileOperation operation) override {
        if (operation == FileOperation::Rename) ::_exit(0);
        return 0;
    }
};

TEST(FileIO, TemporaryFileLeftByACrashedSaveNeverBlocksALaterOne) {
    TempFolder folder;
    replaceFileAtomically(folder / "STUDIES", "old");
    // The child draws the temporary name this process draws next, and leaves that file behind.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const StopAtRename stop;
        replaceFileAtomically(folder / "STUDIES", "lost");
        ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_EQ(entriesIn(folder.path()), 2u);
    replaceFileAtomically(folder / "STUDIES", "new");
    EXPECT_EQ(readWholeFile(folder / "STUDIES"), "new");
}

TEST(FileIO, OpenModesAndTheirErrors) {
    TempFolder folder;
    EXPECT_THROW(BinaryFile(folder / "missing", BinaryFile::Mode::OpenExisting), ZazudiError);
    {
        BinaryFile file(folder / "a.ecg", BinaryFile::Mode::CreateExclusive);
        file.append("abc", 3);
        file.writeAt(1, "X", 1);
        EXPECT_EQ(file.size(), 3u);
    }
    try {
        BinaryFile again(folder / "a.ecg", BinaryFile::Mode::CreateExclusive);
        FAIL() << "an existing file was opened for exclusive creation";
    } catch (const ZazudiError& error) {
        EXPECT_STREQ(error.what(), "error creating file");
    }
    const BinaryFile reader(folder / "a.ecg", BinaryFile::Mode::ReadOnly);
    char buffer[8] = {};
    EXPECT_EQ(reader.readAt(0, buffer, sizeof buffer), 3u);
    EXPECT_EQ(std::string(buffer, 3), "aXc");
}

TEST(FileIO, FailedAppendIsReported) {
    TempFolder folder;
    BinaryFile file(folder / "a.ecg", BinaryFile::Mode::CreateOrTruncate);
    FailOnce fault(FileOperation::Write);
    EXPECT_THROW(file.append("abc", 3), ZazudiError);
}

TEST(FileIO, PrivateFolderIsOwnerOnly) {
    TempFolder folder;
    createPrivateFolder(folder / "Tobris" / "QuenaltZazudi");
    struct stat info {};
    ASSERT_EQ(::stat((folder / "Tobris" / "QuenaltZazudi").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}
