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

std::string operationName(FileOperation operation) {
    if (operation == FileOperation::Write) return "Write";
    if (operation == FileOperation::Sync) return "Sync";
    if (operation == FileOperation::Rename) return "Rename";
    return "Operation" + std::to_string(static_cast<int>(operation));
}

INSTANTIATE_TEST_SUITE_P(EachStep, FileIOFailure,
                         ::testing::Values(FileOperation::Write, FileOperation::Sync, FileOperation::Rename),
                         [](const auto& info) { return operationName(info.param); });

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

TEST(FileIO, BoundedReadRefusesALargerFileBeforeReadingIt) {
    TempFolder folder;
    replaceFileAtomically(folder / "s.class", "12345");
    EXPECT_EQ(readWholeFile(folder / "s.class", 5), "12345");
    try {
        readWholeFile(folder / "s.class", 4);
        FAIL() << "a file larger than the limit was read";
    } catch (const ZazudiError& error) {
        EXPECT_STREQ(error.what(), "error reading file");
        EXPECT_NE(error.detail().find("s.class: 5 bytes, more than the 4"), std::string::npos) << error.detail();
    }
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
