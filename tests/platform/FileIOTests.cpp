/*
 * Exercises saving, copying, reading and creating files, and checks that a failed step keeps the
 * old content, leaves no temporary behind and is reported. Failures and counts come through a
 * fault hook: an object installs itself on construction, is asked before an operation, and answers
 * 0 to let it run or an errno to make it fail. Destructors reset the hook to null, not to an
 * earlier one, so two such objects must not be alive together; tests close one's block before
 * making the next. Further tests cover owner-only rights, links, and temporaries left by a crash,
 * which a forked child stages.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "TestSupport.h"
#include "platform/FileFaults.h"
#include "platform/FileIO.h"
#include "platform/ZazudiError.h"

using namespace zazudi::platform;
using zazudi::test::entriesNotOwnerOnly;
using zazudi::test::giveToOtherUser;
using zazudi::test::ProcessUmask;
using zazudi::test::TempFolder;

namespace {

// Fails the chosen operation with ENOSPC, once.
class FailOnce : public IFileFaultHook {
public:
    // The hook holds this object's address, so the object must outlive the operations under test
    // and clear the hook as it dies, also when an exception leaves the block.
    explicit FailOnce(FileOperation operation) : operation_(operation) { setFileFaultHook(this); }
    ~FailOnce() override { setFileFaultHook(nullptr); }
    int beforeOperation(FileOperation operation) override {
        if (operation != operation_ || fired_) return 0;
        // Set before the error is returned, so a later operation of the same kind goes through,
        // and whatever runs after the failure works on the real file system.
        fired_ = true;
        return ENOSPC;
    }

private:
    FileOperation operation_;
    bool fired_ = false;
};

// Names starting with a point count too, and only "." and ".." are left out, so a leftover
// temporary raises the number. Subfolders are not entered.
std::size_t entriesIn(const std::filesystem::path& folder) {
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder), {}));
}

} // namespace

// The second save finds a file of that name already there. One entry at the end means that neither
// save left its temporary.
TEST(FileIO, AtomicReplaceWritesTheNewContent) {
    TempFolder folder;
    replaceFileAtomically(folder / "STUDIES", "old");
    replaceFileAtomically(folder / "STUDIES", "new content");
    EXPECT_EQ(readWholeFile(folder / "STUDIES"), "new content");
    EXPECT_EQ(entriesIn(folder.path()), 1u);
}

// Counts the renames, the step that makes a replacement take its name.
class CountRenames : public IFileFaultHook {
public:
    CountRenames() { setFileFaultHook(this); }
    ~CountRenames() override { setFileFaultHook(nullptr); }
    CountRenames(const CountRenames&) = delete;
    CountRenames& operator=(const CountRenames&) = delete;
    int beforeOperation(FileOperation operation) override {
        // Counted before the rename runs, so this is the number of renames begun, not of those
        // that succeeded.
        if (operation == FileOperation::Rename) ++renames;
        return 0;
    }
    int renames = 0;
};

// A writer that saves "first" through the helper, then something happens to the file, then the
// writer saves again.
struct SaveAgainCase {
    const char* name;
    // Also what the file and the stored copy must hold at the end, whether or not the second save
    // writes.
    const char* second;                                   // the bytes saved the second time
    // Null leaves the file alone; the test checks for that before calling, as calling an empty
    // std::function throws.
    std::function<void(const std::filesystem::path&)> meanwhile;  // done to the file in between
    bool written;                                         // whether the second save writes
};

class SaveAgain : public ::testing::TestWithParam<SaveAgainCase> {};

TEST_P(SaveAgain, WritesOnlyWhatTheFileDoesNotHold) {
    TempFolder folder;
    const std::filesystem::path file = folder / "STUDIES";
    // The writer's memory of its last save, passed to both calls. It starts empty, so the first
    // save has to write, and it must hold the second bytes afterwards.
    std::optional<std::string> stored;
    ASSERT_TRUE(replaceFileIfChanged(file, "first", stored));
    if (GetParam().meanwhile) GetParam().meanwhile(file);
    // Made only after the change in between, because that change may itself be an atomic
    // replacement whose rename would be counted as the writer's.
    CountRenames renames;
    EXPECT_EQ(replaceFileIfChanged(file, GetParam().second, stored), GetParam().written);
    EXPECT_EQ(renames.renames, GetParam().written ? 1 : 0);
    EXPECT_EQ(readWholeFile(file), GetParam().second);
    EXPECT_EQ(stored, GetParam().second);
}

// The expected result depends on both the memory and the file. In ReplacedBySomeoneElse the memory
// says "first" and "first" is asked for, but the file holds "other bytes", so a comparison with
// memory alone would wrongly skip the write.
INSTANTIATE_TEST_SUITE_P(
    FileIO, SaveAgain,
    ::testing::Values(
        SaveAgainCase{"Unchanged", "first", nullptr, false},
        SaveAgainCase{"Changed", "second", nullptr, true},
        SaveAgainCase{"ReplacedBySomeoneElse", "first",
                      [](const std::filesystem::path& file) { replaceFileAtomically(file, "other bytes"); }, true},
        SaveAgainCase{"Removed", "first", [](const std::filesystem::path& file) { std::filesystem::remove(file); },
                      true}),
    [](const auto& info) { return std::string(info.param.name); });

// A failed save makes the memory unusable even for bytes saved before it: asking for "first" again
// must cost one rename instead of being skipped.
TEST(FileIO, SaveAfterAFailedOneWritesEvenTheSameBytes) {
    TempFolder folder;
    const std::filesystem::path file = folder / "STUDIES";
    std::optional<std::string> stored;
    replaceFileIfChanged(file, "first", stored);
    {
        // Confined to a block so that its destructor has cleared the hook before the counter
        // installs itself; the other order would remove the counter.
        FailOnce failure(FileOperation::Rename);
        EXPECT_THROW(replaceFileIfChanged(file, "second", stored), ZazudiError);
    }
    // The file still holds "first", yet the writer may not trust it: it writes.
    CountRenames renames;
    EXPECT_TRUE(replaceFileIfChanged(file, "first", stored));
    EXPECT_EQ(renames.renames, 1);
}

// The file already holds "first", but the memory is empty since this writer has saved nothing.
// Equal bytes on disk are not enough to skip, so one rename is expected.
TEST(FileIO, BytesOnlyReadAreNeverTakenAsSaved) {
    TempFolder folder;
    const std::filesystem::path file = folder / "STUDIES";
    replaceFileAtomically(file, "first");
    std::optional<std::string> stored;
    CountRenames renames;
    EXPECT_TRUE(replaceFileIfChanged(file, "first", stored));
    EXPECT_EQ(renames.renames, 1);
}

// Counts the syncs of files.
class CountSyncs : public IFileFaultHook {
public:
    CountSyncs() { setFileFaultHook(this); }
    ~CountSyncs() override { setFileFaultHook(nullptr); }
    CountSyncs(const CountSyncs&) = delete;
    CountSyncs& operator=(const CountSyncs&) = delete;
    int beforeOperation(FileOperation operation) override {
        // A sync of a folder arrives as SyncFolder, a separate value, and stays out of the count.
        if (operation == FileOperation::Sync) ++syncs;
        return 0;
    }
    int syncs = 0;
};

// What is done to an open file between two syncs, and whether the second reaches the disk.
struct SyncAgainCase {
    const char* name;
    // Runs while no hook is installed, so a case can put up its own FailOnce and have it gone
    // before counting resumes.
    std::function<void(BinaryFile&)> between;
    bool synced;
};

class SyncAgain : public ::testing::TestWithParam<SyncAgainCase> {};

// The first sync brings the file to a known clean state. The commit that follows must then sync
// once if the step in between may have changed the file, and not at all otherwise.
TEST_P(SyncAgain, OnlyWhatWasWrittenSinceIsSynced) {
    TempFolder folder;
    replaceFileAtomically(folder / "00000001.beats", "records");
    BinaryFile file(folder / "00000001.beats", BinaryFile::Mode::OpenExisting);
    {
        // The first sync after opening always goes: the file may hold what a stopped writer left.
        CountSyncs counted;
        file.sync();
        EXPECT_EQ(counted.syncs, 1);
    }
    if (GetParam().between) GetParam().between(file);
    CountSyncs counted;
    file.commit();
    EXPECT_EQ(counted.syncs, GetParam().synced ? 1 : 0);
}

// Reading leaves the file clean; writing, appending and truncating do not. WriteFailed expects a
// sync as well, since a write that threw may already have changed part of the file.
INSTANTIATE_TEST_SUITE_P(
    FileIO, SyncAgain,
    ::testing::Values(SyncAgainCase{"NothingWritten", nullptr, false},
                      SyncAgainCase{"OnlyRead",
                                    [](BinaryFile& file) {
                                        char byte = 0;
                                        file.readAt(0, &byte, 1);
                                    },
                                    false},
                      SyncAgainCase{"Written", [](BinaryFile& file) { file.writeAt(0, "R", 1); }, true},
                      SyncAgainCase{"Appended", [](BinaryFile& file) { file.append("s", 1); }, true},
                      SyncAgainCase{"Truncated", [](BinaryFile& file) { file.truncate(3); }, true},
                      SyncAgainCase{"WriteFailed",
                                    [](BinaryFile& file) {
                                        FailOnce failure(FileOperation::WriteRest);
                                        EXPECT_THROW(file.writeAt(0, "RE", 2), ZazudiError);
                                    },
                                    true}),
    [](const auto& info) { return std::string(info.param.name); });

// Seven bytes are appended and the first sync fails with ENOSPC. The second must issue a real
// sync, so a failure may not mark the bytes as synced; otherwise they could be lost with no error
// shown.
TEST(FileIO, AFailedSyncIsTriedAgain) {
    TempFolder folder;
    BinaryFile file(folder / "00000001.ecg", BinaryFile::Mode::CreateOrTruncate);
    file.append("samples", 7);
    {
        FailOnce failure(FileOperation::Sync);
        EXPECT_THROW(file.sync(), ZazudiError);
    }
    CountSyncs counted;
    file.sync();
    EXPECT_EQ(counted.syncs, 1);
}

class FileIOFailure : public ::testing::TestWithParam<FileOperation> {};

std::string operationName(const ::testing::TestParamInfo<FileOperation>& info) {
    // Indexed by the enumerator's numeric value, so the order must follow the declaration of
    // FileOperation, and a new operation needs its name here. The names become part of the test
    // names, which GoogleTest wants unique and made of letters and digits.
    static const char* const names[] = {"Write", "WriteRest", "Sync", "SyncFolder", "Rename", "Remove", "Truncate"};
    return names[static_cast<int>(info.param)];
}

TEST_P(FileIOFailure, AtomicReplaceKeepsTheOldFileAndReportsTheFailure) {
    TempFolder folder;
    replaceFileAtomically(folder / "STUDIES", "old");
    {
        // Created after "old" has been saved, so the fault hits the second save and not the
        // preparation.
        FailOnce fault(GetParam());
        try {
            replaceFileAtomically(folder / "STUDIES", "new");
            // FAIL records the failure and returns from the test; it does not throw, so the
            // handler below never sees it.
            FAIL() << "the failure was not reported";
        } catch (const ZazudiError& error) {
            // The caller gets the same message whichever step failed.
            EXPECT_STREQ(error.what(), "error writing file");
        }
    }
    EXPECT_EQ(readWholeFile(folder / "STUDIES"), "old");
    EXPECT_EQ(entriesIn(folder.path()), 1u) << "the temporary file was left behind";
}

// Only the source may remain. With Rename among the failing steps, the copy too is held to be
// finished under another name first, and that file must be removed when the last step fails.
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
            // Opened inside the try block, so unwinding destroys the file before the handler runs,
            // whether append or commit threw. Its temporary has to be gone by the time the entries
            // are counted.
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

// These are the steps up to and including the rename. Until the rename succeeds the name still
// leads to the old file, which is why the tests can demand the old content after each of them.
INSTANTIATE_TEST_SUITE_P(EachStep, FileIOFailure,
                         ::testing::Values(FileOperation::Write, FileOperation::WriteRest, FileOperation::Sync,
                                           FileOperation::Rename),
                         operationName);

// Follows one replacement that is dropped and one that is committed. Destruction without a commit
// must discard the new bytes, so a writer that gives up or throws cannot damage the existing file.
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
    // The appended bytes are in a separate file until the commit, so anyone opening the name still
    // reads "old".
    EXPECT_EQ(readWholeFile(folder / "00000001.ecg"), "old");
    file.commit();
    EXPECT_EQ(readWholeFile(folder / "00000001.ecg"), "new");
    // Written on in place once committed, as an acquisition appends.
    file.append("+more", 5);
    // By now the object writes to the named file itself, so this commit has no replacement left to
    // put in place and the result is "new" followed by "+more".
    file.commit();
    file.close();
    EXPECT_EQ(readWholeFile(folder / "00000001.ecg"), "new+more");
    EXPECT_EQ(entriesIn(folder.path()), 1u);
}

TEST(FileIO, CopyIsWholeAndOwnerOnlyWhateverTheSourceRights) {
    TempFolder folder;
    // Three megabytes, three times the largest copy buffer, so the copy has to go round its loop
    // more than once.
    std::string content(3 << 20, '\0');
    // The pattern repeats every 251 bytes, which does not divide a megabyte, so a block that is
    // repeated or misplaced shows up. Byte 0 is 0, but byte 1048576 is 39: the index leaves 149
    // when divided by 251, and 149 * 7 % 251 is 39.
    for (std::size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>(i * 7 % 251);
    replaceFileAtomically(folder / "source.ecg", content);
    // Gives the source 0777, so a copy that took over the source's rights would fail the check for
    // 0600 below.
    std::filesystem::permissions(folder / "source.ecg", std::filesystem::perms::all);
    copyFile(folder / "source.ecg", folder / "00000003.ecg");
    EXPECT_EQ(readWholeFile(folder / "00000003.ecg"), content);
    struct stat info {};
    ASSERT_EQ(::stat((folder / "00000003.ecg").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(entriesIn(folder.path()), 2u);
}

// The copy's buffer takes the source's size: an empty file, one byte and sizes around a megabyte
// (the largest buffer) come out whole.
TEST(FileIO, CopyOfEverySizeIsWhole) {
    TempFolder folder;
    // 4097 is one past a 4096-byte page. The last three sizes are 1048575, 1048576 and 1048577
    // bytes, so the largest buffer is not quite filled, filled exactly, and exceeded by a single
    // byte.
    for (const std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{4097}, std::size_t{(1 << 20) - 1},
                                   std::size_t{1} << 20, (std::size_t{1} << 20) + 1}) {
        std::string content(size, '\0');
        for (std::size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>(i * 7 % 251);
        replaceFileAtomically(folder / "source.ecg", content);
        // From the second round on, the destination exists from the round before, so the copy must
        // also replace a file.
        copyFile(folder / "source.ecg", folder / "00000003.ecg");
        EXPECT_EQ(readWholeFile(folder / "00000003.ecg"), content) << size << " bytes";
    }
}

// removeFile has three outcomes: true for removed, false with an error for a failure, and false
// without an error when there was no file. A caller that looks only at the returned value cannot
// tell the last two apart.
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
        // Truncation happens while the file is being opened, so the constructor itself throws, and
        // "kept" must survive it.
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
    // Leaves the hook installed for good: it is only made in the forked child, whose memory is
    // separate from the parent's and which ends without running destructors.
    StopAtRename() { setFileFaultHook(this); }
    int beforeOperation(FileOperation operation) override {
        // _exit skips destructors and exit handlers, so nothing gets a chance to remove the
        // temporary, and buffered output inherited from the parent is not printed twice. Status 0
        // tells the parent that the rename was reached.
        if (operation == FileOperation::Rename) ::_exit(0);
        return 0;
    }
};

// A child saves STUDIES and crashes as its rename begins: its temporary file, under the name this
// process draws next, stays behind.
void saveOfSTUDIESCrashingAtItsRename(const std::filesystem::path& folder) {
    // The child starts with a copy of this process's memory, including what the next temporary
    // name is drawn from; its own draw does not advance the parent's.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const StopAtRename stop;
        replaceFileAtomically(folder / "STUDIES", "lost");
        ::_exit(1);
    }
    int status = 0;
    // Waiting makes sure the temporary is in place before the caller looks at the folder. A status
    // of 1 would mean that the save returned without any rename.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST(FileIO, TemporaryFileLeftByACrashedSaveNeverBlocksALaterOne) {
    TempFolder folder;
    replaceFileAtomically(folder / "STUDIES", "old");
    // An ASSERT inside the helper returns only from the helper, so this wrapper is needed to stop
    // the test as well.
    ASSERT_NO_FATAL_FAILURE(saveOfSTUDIESCrashingAtItsRename(folder.path()));
    ASSERT_EQ(entriesIn(folder.path()), 2u);
    // Draws the very name the child's leftover occupies, so the save has to cope with a file
    // already being there. Another save in this process before this one would use that name up and
    // empty the test of its point.
    replaceFileAtomically(folder / "STUDIES", "new");
    EXPECT_EQ(readWholeFile(folder / "STUDIES"), "new");
}

TEST(FileIO, OpenModesAndTheirErrors) {
    TempFolder folder;
    EXPECT_THROW(BinaryFile(folder / "missing", BinaryFile::Mode::OpenExisting), ZazudiError);
    {
        BinaryFile file(folder / "a.ecg", BinaryFile::Mode::CreateExclusive);
        file.append("abc", 3);
        // Overwrites in place without moving the end: "abc" becomes "aXc" and the size stays 3.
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
    // Asking for 8 bytes of a 3-byte file returns 3; reaching the end is a short count and not an
    // error.
    EXPECT_EQ(reader.readAt(0, buffer, sizeof buffer), 3u);
    EXPECT_EQ(std::string(buffer, 3), "aXc");
}

// The limit is inclusive: 5 bytes pass with a limit of 5 and are refused with 4. The general
// message is in what(), while the file name, size and limit are in detail().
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
    // Declared after the file, so it is destroyed first and the hook is cleared before the file
    // closes.
    FailOnce fault(FileOperation::Write);
    EXPECT_THROW(file.append("abc", 3), ZazudiError);
}

TEST(FileIO, PrivateFolderIsOwnerOnly) {
    TempFolder folder;
    // Neither folder exists yet, so the missing parent has to be made on the way.
    createPrivateFolder(folder / "Tobris" / "QuenaltZazudi");
    struct stat info {};
    ASSERT_EQ(::stat((folder / "Tobris" / "QuenaltZazudi").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST(FileIO, EverythingMadeIsOwnerOnlyWhateverTheUmask) {
    // A umask of 0 removes no permission bits, so rights left too wide by the code show up here
    // instead of being hidden by the usual umask.
    const ProcessUmask openToAll(0);
    TempFolder folder;
    const std::filesystem::path data = folder / "share" / "Tobris" / "QuenaltZazudi";
    createPrivateFolder(data);
    replaceFileAtomically(data / "STUDIES", "index");
    BinaryFile(data / "00000001.ecg", BinaryFile::Mode::CreateExclusive).close();
    BinaryFile(data / "00000001.beats", BinaryFile::Mode::CreateOrTruncate).close();
    EXPECT_THAT(entriesNotOwnerOnly(folder.path()), ::testing::IsEmpty());
}

struct FolderRightsCase {
    const char* name;
    mode_t rights;      // of the existing folder
    bool otherOwner;    // the folder belongs to another user
    const char* refusal;  // null when the folder is taken (and made owner-only)
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the struct's namespace.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const FolderRightsCase& value, std::ostream* out) { *out << value.name; }

class PrivateFolderRights : public ::testing::TestWithParam<FolderRightsCase> {};

TEST_P(PrivateFolderRights, AnExistingFolderIsNarrowedOrRefused) {
    const FolderRightsCase& rights = GetParam();
    TempFolder root;
    const std::filesystem::path folder = root / "QuenaltZazudi";
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    // mkdir's mode is cut down by the umask, so 0777 could end up as 0755; chmod sets the exact
    // rights the case asks for.
    ASSERT_EQ(::chmod(folder.c_str(), rights.rights), 0);
    // Only cases with another owner try this. Without the privilege to change owners they are
    // skipped, not failed.
    if (rights.otherOwner && !giveToOtherUser(folder)) GTEST_SKIP() << "only root can give a folder away";
    if (rights.refusal) {
        try {
            createPrivateFolder(folder);
            FAIL() << "the folder was taken";
        } catch (const ZazudiError& error) {
            EXPECT_STREQ(error.what(), rights.refusal);
            EXPECT_THAT(error.detail(), ::testing::HasSubstr(folder.string()));
        }
    } else {
        createPrivateFolder(folder);
    }
    struct stat info {};
    ASSERT_EQ(::stat(folder.c_str(), &info), 0);
    // The mask 07777 keeps the set-group bit, so 02750 must really end as 0700; with 0777 a
    // surviving set-group bit would go unnoticed.
    EXPECT_EQ(info.st_mode & 07777, rights.refusal ? rights.rights : 0700u) << "a refused folder is left as it was";
}

// Write access for others decides, not read access: 0755 & 022 is 0, so the folder is narrowed,
// while 0770 & 022 is 020, so it is refused, as others may already have put files there. Ownership
// takes precedence: another user's 0777 folder is reported for its owner, not for being writable.
INSTANTIATE_TEST_SUITE_P(
    Cases, PrivateFolderRights,
    ::testing::Values(
        FolderRightsCase{"OwnFolderReadableByOthersIsNarrowed", 0755, false, nullptr},
        FolderRightsCase{"OwnSetGroupFolderIsNarrowed", 02750, false, nullptr},
        FolderRightsCase{"OwnFolderWritableByTheGroupIsRefused", 0770, false,
                         "otros usuarios pueden escribir en la carpeta"},
        FolderRightsCase{"OwnFolderWritableByAllIsRefused", 0777, false, "otros usuarios pueden escribir en la carpeta"},
        FolderRightsCase{"PrivateFolderOfAnotherUserIsRefused", 0700, true, "la carpeta pertenece a otro usuario"},
        FolderRightsCase{"OpenFolderOfAnotherUserIsRefused", 0777, true, "la carpeta pertenece a otro usuario"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FileIO, AFileWhereTheFolderShouldBeIsAnError) {
    TempFolder root;
    replaceFileAtomically(root / "QuenaltZazudi", "not a folder");
    // The plain file stands once as the last part of the path and once as a parent of the folder
    // to make; both must throw instead of taking it for a folder.
    for (const auto& folder : {root / "QuenaltZazudi", root / "QuenaltZazudi" / "Traza"}) {
        try {
            createPrivateFolder(folder);
            FAIL() << folder << " was taken";
        } catch (const ZazudiError& error) {
            EXPECT_STREQ(error.what(), "error creating file");
        }
    }
}

TEST(FileIO, CreatingNeverWritesThroughALinkAtTheName) {
    TempFolder folder;
    replaceFileAtomically(folder / "victim", "keep");
    std::filesystem::create_symlink(folder / "victim", folder / "00000001.beats");
    // Followed through the link, CreateOrTruncate would empty the victim. Both modes must refuse
    // the name, although the file behind the link could be opened.
    for (const BinaryFile::Mode mode : {BinaryFile::Mode::CreateOrTruncate, BinaryFile::Mode::CreateExclusive}) {
        EXPECT_THROW(BinaryFile(folder / "00000001.beats", mode), ZazudiError);
    }
    EXPECT_EQ(readWholeFile(folder / "victim"), "keep");
}

TEST(FileIO, ALinkPlantedAtTheNextTemporaryNameIsNeverFollowed) {
    TempFolder folder;
    replaceFileAtomically(folder / "victim", "keep");
    // The child draws the temporary name this process draws next; the name then becomes a link.
    ASSERT_NO_FATAL_FAILURE(saveOfSTUDIESCrashingAtItsRename(folder.path()));
    std::filesystem::path planted;
    // The temporary's name is not known in advance, so it is picked out by its shape; the victim's
    // name does not match.
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        if (isReplacementTemporary(entry.path().filename().string())) planted = entry.path();
    }
    ASSERT_FALSE(planted.empty());
    // The leftover has to go first, since create_symlink fails on a name that exists. No other
    // save may run in this process before the one below, or the link would no longer sit at the
    // next name drawn.
    std::filesystem::remove(planted);
    std::filesystem::create_symlink(folder / "victim", planted);
    replaceFileAtomically(folder / "STUDIES", "new");
    EXPECT_EQ(readWholeFile(folder / "STUDIES"), "new");
    EXPECT_EQ(readWholeFile(folder / "victim"), "keep");
}

struct TemporaryNameCase {
    const char* name;
    const char* fileName;
    bool temporary;
};

void PrintTo(const TemporaryNameCase& value, std::ostream* out) { *out << value.name; }

class ReplacementTemporaryName : public ::testing::TestWithParam<TemporaryNameCase> {};

TEST_P(ReplacementTemporaryName, IsRecognisedByItsShape) {
    EXPECT_EQ(isReplacementTemporary(GetParam().fileName), GetParam().temporary);
}

// The shape is a point, a target name of at least one character, ".tmp" and one to nine digits at
// the very end. "..tmp1.tmp0" fits with ".tmp1" as its target, so the last ".tmp" is the one that
// counts, while "..tmp12" leaves nothing for the target.
INSTANTIATE_TEST_SUITE_P(
    Names, ReplacementTemporaryName,
    ::testing::Values(TemporaryNameCase{"IndexTemporary", ".STUDIES.tmp123456789", true},
                      TemporaryNameCase{"StudyFileTemporary", ".00000001.study.tmp7", true},
                      TemporaryNameCase{"TargetNamedLikeATemporary", "..tmp1.tmp0", true},
                      TemporaryNameCase{"NoLeadingPoint", "STUDIES.tmp12", false},
                      TemporaryNameCase{"NoTarget", "..tmp12", false},
                      TemporaryNameCase{"NoDigits", ".STUDIES.tmp", false},
                      TemporaryNameCase{"TooManyDigits", ".STUDIES.tmp1234567890", false},
                      TemporaryNameCase{"LettersAfterTheDigits", ".STUDIES.tmp12a", false},
                      TemporaryNameCase{"ArchiveTemporary", ".copia.zip.tmp", false},
                      TemporaryNameCase{"KeptAside", "STUDIES.bad2", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FileIO, ReadsAKernelFileToItsEnd) {
    // procfs gives every file a size of 0.
    const std::string mounts = readWholeFile("/proc/self/mounts", 16 * 1024 * 1024);
    EXPECT_NE(mounts.find(" / "), std::string::npos) << mounts;
    // With a reported size of 0, a check of the size beforehand would let this through; the limit
    // of 8 has to hold for the bytes actually read.
    EXPECT_THROW(readWholeFile("/proc/self/mounts", 8), ZazudiError);
}
