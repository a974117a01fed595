#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

#include "platform/Folders.h"

// Helpers shared by every test program: private temporary folders, the isolated folder resolver,
// the C library's locale and the shared reference records.
namespace zazudi::test {

// A fresh folder below $TMPDIR, removed with its content at the end of its scope.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const noexcept { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// Puts every folder the product resolves (data, settings, runtime) below a temporary root for its
// scope; the program folder is the build's bin folder, where the catalogues are.
class IsolatedFolders {
public:
    IsolatedFolders();
    ~IsolatedFolders();
    IsolatedFolders(const IsolatedFolders&) = delete;
    IsolatedFolders& operator=(const IsolatedFolders&) = delete;

    const std::filesystem::path& root() const noexcept { return root_.path(); }

private:
    TempFolder root_;
    std::shared_ptr<const platform::FolderResolver> previous_;
};

// Sets the process's umask for its scope, as a user's shell may have set it.
class ProcessUmask {
public:
    explicit ProcessUmask(mode_t mask);
    ~ProcessUmask();
    ProcessUmask(const ProcessUmask&) = delete;
    ProcessUmask& operator=(const ProcessUmask&) = delete;

private:
    mode_t previous_;
};

// The folders below the root (the root too) whose rights are not 0700 and the files whose rights
// are not 0600, each as "path 0755"; links are not followed.
std::vector<std::string> entriesNotOwnerOnly(const std::filesystem::path& root);

// A user id that is not the process's (the "nobody" of most systems).
constexpr uid_t kOtherUser = 65534;
// Gives the folder to kOtherUser; false when the process may not (it is not root).
bool giveToOtherUser(const std::filesystem::path& folder);

// The growth of the process's peak resident memory over the object's life: the peak (VmHWM) is
// reset to the present use when it is made (the allocator's free memory given back first), so that
// what earlier tests of the program used does not hide what the test does. Where the kernel refuses the reset the peak is compared as it was,
// which can only hide growth, never invent it.
class PeakMemory {
public:
    PeakMemory();
    std::uint64_t grownBytes() const;

private:
    std::uint64_t start_;
};

// Makes the file with the bytes at its start and a size of sizeBytes, sparse (ftruncate): nothing
// of its size is written, so the test costs neither the disk nor the time.
void writeSparseFile(const std::filesystem::path& file, std::uint64_t sizeBytes, std::string_view head = {});

// Switches the C library's global locale (what Qt does for the user) for its scope.
class GlobalLocale {
public:
    explicit GlobalLocale(const char* name);
    ~GlobalLocale();
    GlobalLocale(const GlobalLocale&) = delete;
    GlobalLocale& operator=(const GlobalLocale&) = delete;
    bool active() const noexcept { return active_; }

private:
    std::string previous_;
    bool active_ = false;
};

// The folder of the build's programs (bin), which holds "locale".
std::filesystem::path programFolder();

// The shared reference data and tools (../shared beside the project; $ZAZUDI_SHARED overrides).
std::filesystem::path sharedFolder();
std::filesystem::path mitdbRecord(const std::string& record);  // ".../data/mitdb/101" (no extension)

// What a test that converts whole shared records lacks in a checkout without the shared folder:
// a text naming the missing file or folder, or nothing when the records and the converter are there.
// With $ZAZUDI_REQUIRE_SHARED set to 1 (CI) a missing shared folder is a failure, not a skip.
std::optional<std::string> missingSharedRecords();

// Skips the calling test, naming what is missing, when the shared records are not there.
#define ZAZUDI_SKIP_WITHOUT_SHARED_RECORDS()                                                      \
    do {                                                                                          \
        if (const auto zazudiMissing = ::zazudi::test::missingSharedRecords()) {                 \
            if (::zazudi::test::sharedRecordsRequired()) FAIL() << *zazudiMissing;               \
            GTEST_SKIP() << *zazudiMissing;                                                       \
        }                                                                                         \
    } while (false)
bool sharedRecordsRequired();

// The real excerpts kept in the repository (tests/data; README.md there names their sources).
std::filesystem::path testDataFolder();
// Copies the kept memory-card excerpt of a record ("tests/data/cards/<record>": ZAZUDI.ECG and its
// reference.txt) into the folder, which is created. Fails the calling test when it cannot.
void copyCardExcerpt(const std::string& record, const std::filesystem::path& cardFolder);

// Runs a program with an argument list (no shell); returns its exit status.
int runProgram(const std::vector<std::string>& arguments);

// Converts a shared record into a memory-card folder with the shared wfdb2card.py tool; extra
// arguments are passed on (e.g. {"--rate", "360"}). Fails the calling test when conversion fails.
void convertRecordToCard(const std::string& record, const std::filesystem::path& cardFolder,
                         const std::vector<std::string>& extraArguments = {});

} // namespace zazudi::test
