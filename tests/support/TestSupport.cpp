/*
 * Gives tests temporary folders, scoped changes to process-wide settings, access to reference
 * records, and measures of memory and file rights. The scope classes save the old folders, umask
 * or locale on construction and restore it on destruction, so overlapping scopes of one kind must
 * end in reverse order. Card data comes either from a copied excerpt or from a Python converter
 * run as a child process.
 */
#include "TestSupport.h"

#include <clocale>
#include <cstdlib>
#include <gtest/gtest.h>
#include <cstdio>
#include <fcntl.h>
#include <malloc.h>
#include <fstream>
#include <spawn.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <sys/wait.h>

extern char** environ;

namespace zazudi::test {

TempFolder::TempFolder() {
    // mkdtemp() overwrites the six X characters in place, so it needs a writable string, which
    // afterwards holds the real folder name.
    std::string pattern = (std::filesystem::temp_directory_path() / "zazudi-test-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    // The overload with an error code is used because a destructor must not throw when something
    // cannot be removed.
    std::filesystem::remove_all(path_, ignored);
}

// The initialiser of previous_ reads root_, so root_ has to be declared first in the class. The
// old folders return in the destructor's body, while the temporary root still exists.
IsolatedFolders::IsolatedFolders()
    : previous_(platform::setFolders(std::make_shared<platform::RootedFolders>(root_.path(), programFolder()))) {}

IsolatedFolders::~IsolatedFolders() { platform::setFolders(previous_); }

ProcessUmask::ProcessUmask(mode_t mask) : previous_(::umask(mask)) {}

ProcessUmask::~ProcessUmask() { ::umask(previous_); }

std::vector<std::string> entriesNotOwnerOnly(const std::filesystem::path& root) {
    std::vector<std::string> open;
    const auto check = [&open](const std::filesystem::path& path) {
        struct stat info {};
        // lstat() looks at a link itself, not its target; links are skipped, and so is a path that
        // cannot be read.
        if (::lstat(path.c_str(), &info) != 0 || S_ISLNK(info.st_mode)) return;
        // The mask keeps the setuid, setgid and sticky bits, so a folder with mode 02700 is
        // reported too, as its path followed by "2700".
        const mode_t rights = info.st_mode & 07777;
        if (rights != (S_ISDIR(info.st_mode) ? 0700u : 0600u)) {
            char octal[8];
            std::snprintf(octal, sizeof octal, "%04o", static_cast<unsigned>(rights));
            open.push_back(path.string() + " " + octal);
        }
    };
    // The recursive iterator yields only what lies below the root, so the root needs its own
    // check.
    check(root);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) check(entry.path());
    return open;
}

bool giveToOtherUser(const std::filesystem::path& folder) {
    return ::geteuid() == 0 && ::chown(folder.c_str(), kOtherUser, kOtherUser) == 0;
}

GlobalLocale::GlobalLocale(const char* name) {
    // A null name only queries the locale. The result is copied at once because the next
    // setlocale() call may overwrite the storage it points to.
    if (const char* current = std::setlocale(LC_ALL, nullptr)) previous_ = current;
    active_ = std::setlocale(LC_ALL, name) != nullptr;
}

GlobalLocale::~GlobalLocale() { std::setlocale(LC_ALL, previous_.empty() ? "C" : previous_.c_str()); }

std::filesystem::path programFolder() { return ZAZUDI_PROGRAM_DIR; }

std::filesystem::path sharedFolder() {
    // A variable that is set but empty counts as unset and falls back to the built-in folder.
    if (const char* overridden = std::getenv("ZAZUDI_SHARED"); overridden && *overridden) return overridden;
    return ZAZUDI_SHARED_DIR;
}

std::filesystem::path mitdbRecord(const std::string& record) { return sharedFolder() / "data" / "mitdb" / record; }

std::optional<std::string> missingSharedRecords() {
    for (const std::filesystem::path& needed :
         {sharedFolder() / "data" / "mitdb", sharedFolder() / "tools" / "wfdb2card.py"}) {
        if (!std::filesystem::exists(needed)) {
            return "the shared reference records are missing: no " + needed.string() +
                   " (set ZAZUDI_SHARED to the shared folder to run this test)";
        }
    }
    return std::nullopt;
}

bool sharedRecordsRequired() {
    const char* required = std::getenv("ZAZUDI_REQUIRE_SHARED");
    return required && std::string_view(required) == "1";
}

std::filesystem::path testDataFolder() { return ZAZUDI_TEST_DATA_DIR; }

// An ASSERT returns from this function only, so a caller that must stop has to check for a fatal
// failure itself. Copying onto an existing file is an error as well.
void copyCardExcerpt(const std::string& record, const std::filesystem::path& cardFolder) {
    const std::filesystem::path excerpt = testDataFolder() / "cards" / record;
    std::error_code error;
    std::filesystem::create_directories(cardFolder, error);
    ASSERT_FALSE(error) << cardFolder << ": " << error.message();
    for (const char* name : {"ZAZUDI.ECG", "reference.txt"}) {
        std::filesystem::copy_file(excerpt / name, cardFolder / name, error);
        ASSERT_FALSE(error) << "no card excerpt " << excerpt / name << ": " << error.message();
    }
}

int runProgram(const std::vector<std::string>& arguments) {
    // The pointers refer to the caller's strings, which must stay alive through the spawn. The
    // list needs at least the program name, and the closing null marks its end.
    std::vector<char*> argv;
    for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) < 0) return -1;
    // A child ended by a signal has no exit code and gives -1, the same as a failed spawn or wait.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void convertRecordToCard(const std::string& record, const std::filesystem::path& cardFolder,
                         const std::vector<std::string>& extraArguments) {
    std::vector<std::string> arguments = {"python3", (sharedFolder() / "tools" / "wfdb2card.py").string(),
                                          mitdbRecord(record).string(), "--out", cardFolder.string()};
    arguments.insert(arguments.end(), extraArguments.begin(), extraArguments.end());
    ASSERT_EQ(runProgram(arguments), 0) << "wfdb2card.py failed for record " << record;
}

namespace {

// A "Vm...:" line of /proc/self/status, in bytes; 0 when the kernel gives none.
std::uint64_t processStatusBytes(std::string_view field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // The colon check stops a field name from matching a longer one that starts with it. The
        // kernel reports kB, so a value of 2048 becomes 2097152 bytes.
        if (line.starts_with(field) && line.size() > field.size() && line[field.size()] == ':') {
            return std::strtoull(line.c_str() + field.size() + 1, nullptr, 10) * 1024;
        }
    }
    return 0;
}

} // namespace

PeakMemory::PeakMemory() {
    // Memory the test freed stays resident in the allocator and would serve what is measured
    // without showing: it goes back to the system first.
    ::malloc_trim(0);
    // "5" resets the peak resident size to the present one (Linux 4.0).
    if (std::ofstream reset("/proc/self/clear_refs"); reset) reset << "5" << std::flush;
    // Read after the trim and the reset, so that the later peak is compared with the size at this
    // moment.
    start_ = processStatusBytes("VmRSS");
}

std::uint64_t PeakMemory::grownBytes() const {
    const std::uint64_t peak = processStatusBytes("VmHWM");
    // The values are unsigned, so a peak below the start gives 0 instead of wrapping to a huge
    // number.
    return peak > start_ ? peak - start_ : 0;
}

void writeSparseFile(const std::filesystem::path& file, std::uint64_t sizeBytes, std::string_view head) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0) << file;
    ASSERT_EQ(::write(fd, head.data(), head.size()), static_cast<ssize_t>(head.size())) << file;
    // Extending the file leaves a hole that reads as zeros and needs no data written. sizeBytes
    // must be at least the length of head, or the head is cut.
    ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(sizeBytes)), 0) << file;
    ASSERT_EQ(::close(fd), 0) << file;
}

} // namespace zazudi::test
