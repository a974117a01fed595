#include "TestSupport.h"

#include <clocale>
#include <cstdlib>
#include <gtest/gtest.h>
#include <cstdio>
#include <spawn.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <sys/wait.h>

extern char** environ;

namespace zazudi::test {

TempFolder::TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zazudi-test-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

IsolatedFolders::IsolatedFolders()
    : previous_(platform::setFolders(std::make_shared<platform::RootedFolders>(root_.path(), programFolder()))) {}

IsolatedFolders::~IsolatedFolders() { platform::setFolders(previous_); }

ProcessUmask::ProcessUmask(mode_t mask) : previous_(::umask(mask)) {}

ProcessUmask::~ProcessUmask() { ::umask(previous_); }

std::vector<std::string> entriesNotOwnerOnly(const std::filesystem::path& root) {
    std::vector<std::string> open;
    const auto check = [&open](const std::filesystem::path& path) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0 || S_ISLNK(info.st_mode)) return;
        const mode_t rights = info.st_mode & 07777;
        if (rights != (S_ISDIR(info.st_mode) ? 0700u : 0600u)) {
            char octal[8];
            std::snprintf(octal, sizeof octal, "%04o", static_cast<unsigned>(rights));
            open.push_back(path.string() + " " + octal);
        }
    };
    check(root);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) check(entry.path());
    return open;
}

bool giveToOtherUser(const std::filesystem::path& folder) {
    return ::geteuid() == 0 && ::chown(folder.c_str(), kOtherUser, kOtherUser) == 0;
}

GlobalLocale::GlobalLocale(const char* name) {
    if (const char* current = std::setlocale(LC_ALL, nullptr)) previous_ = current;
    active_ = std::setlocale(LC_ALL, name) != nullptr;
}

GlobalLocale::~GlobalLocale() { std::setlocale(LC_ALL, previous_.empty() ? "C" : previous_.c_str()); }

std::filesystem::path programFolder() { return ZAZUDI_PROGRAM_DIR; }

std::filesystem::path sharedFolder() {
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
    std::vector<char*> argv;
    for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) < 0) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void convertRecordToCard(const std::string& record, const std::filesystem::path& cardFolder,
                         const std::vector<std::string>& extraArguments) {
    std::vector<std::string> arguments = {"python3", (sharedFolder() / "tools" / "wfdb2card.py").string(),
                                          mitdbRecord(record).string(), "--out", cardFolder.string()};
    arguments.insert(arguments.end(), extraArguments.begin(), extraArguments.end());
    ASSERT_EQ(runProgram(arguments), 0) << "wfdb2card.py failed for record " << record;
}

} // namespace zazudi::test
