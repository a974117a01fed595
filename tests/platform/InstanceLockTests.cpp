#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <memory>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "TestSupport.h"
#include "platform/Folders.h"
#include "platform/InstanceLock.h"

extern char** environ;

using namespace zazudi::platform;
using zazudi::test::IsolatedFolders;
using zazudi::test::TempFolder;

namespace {

// A child process that takes the lock and then waits to be killed; the parent learns through a
// pipe that the child holds it (or failed to).
class LockHolderProcess {
public:
    explicit LockHolderProcess(const std::filesystem::path& file) {
        int fds[2];
        if (::pipe(fds) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(fds[0]);
            InstanceLock lock(file);
            const char answer = lock.held() ? 'y' : 'n';
            if (::write(fds[1], &answer, 1) != 1) ::_exit(2);
            for (;;) ::pause();
        }
        ::close(fds[1]);
        char answer = 0;
        if (pid_ > 0 && ::read(fds[0], &answer, 1) == 1) held_ = answer == 'y';
        ::close(fds[0]);
    }
    ~LockHolderProcess() { killHard(); }

    bool held() const { return held_; }
    // As a crash would end it: no destructor, no release.
    void killHard() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    bool held_ = false;
};

} // namespace

TEST(InstanceLock, TheFirstCopyHoldsItAndASecondIsTurnedAway) {
    TempFolder folder;
    InstanceLock first(folder / "app.lock");
    ASSERT_EQ(first.state(), InstanceLock::State::Held) << first.reason();
    // flock binds the lock to the open file, so a second opening in this process stands for a
    // second copy of the program.
    InstanceLock second(folder / "app.lock");
    EXPECT_EQ(second.state(), InstanceLock::State::HeldByOther);
    EXPECT_TRUE(second.reason().empty());

    first.release();
    EXPECT_EQ(first.state(), InstanceLock::State::Released);
    InstanceLock third(folder / "app.lock");
    EXPECT_TRUE(third.held());
}

TEST(InstanceLock, ACopyKilledWhileHoldingItFreesItForTheNextStart) {
    TempFolder folder;
    LockHolderProcess holder(folder / "app.lock");
    ASSERT_TRUE(holder.held());
    EXPECT_EQ(InstanceLock(folder / "app.lock").state(), InstanceLock::State::HeldByOther);

    holder.killHard();
    // The lock file stays behind; it does not block the next start.
    EXPECT_TRUE(std::filesystem::exists(folder / "app.lock"));
    EXPECT_TRUE(InstanceLock(folder / "app.lock").held());
}

TEST(InstanceLock, AProgramStartedByTheHolderDoesNotInheritIt) {
    TempFolder folder;
    auto first = std::make_unique<InstanceLock>(folder / "app.lock");
    ASSERT_TRUE(first->held());
    pid_t helper = -1;
    char sleepProgram[] = "sleep";
    char seconds[] = "30";
    char* arguments[] = {sleepProgram, seconds, nullptr};
    ASSERT_EQ(::posix_spawnp(&helper, "sleep", nullptr, nullptr, arguments, environ), 0);

    // The workstation ends while the program it started runs on.
    first.reset();
    EXPECT_TRUE(InstanceLock(folder / "app.lock").held());
    ::kill(helper, SIGKILL);
    ::waitpid(helper, nullptr, 0);
}

TEST(InstanceLock, AFileThatCannotBeLockedLeavesItUnavailable) {
    TempFolder folder;
    std::filesystem::create_directory(folder / "a folder.lock");
    std::filesystem::create_symlink(folder / "elsewhere.lock", folder / "link.lock");
    struct Case {
        const char* name;
        std::filesystem::path file;
    };
    const Case cases[] = {
        {"missing folder", folder / "missing" / "app.lock"},
        {"a folder at the name", folder / "a folder.lock"},
        {"a symbolic link at the name", folder / "link.lock"},
    };
    for (const Case& c : cases) {
        InstanceLock lock(c.file);
        EXPECT_EQ(lock.state(), InstanceLock::State::Unavailable) << c.name;
        EXPECT_NE(lock.reason().find(c.file.string()), std::string::npos) << c.name << ": " << lock.reason();
    }
    // The link was not followed: nothing was created at its target.
    EXPECT_FALSE(std::filesystem::exists(folder / "elsewhere.lock"));
}

TEST(InstanceLock, TheWorkstationsLockLiesInAPrivateRuntimeFolder) {
    IsolatedFolders isolated;
    InstanceLock lock;
    ASSERT_TRUE(lock.held()) << lock.reason();
    EXPECT_EQ(lock.file(), folders().userRuntime() / "Tobris.QuenaltZazudi.Instance.lock");
    struct stat info {};
    ASSERT_EQ(::stat(folders().userRuntime().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    ASSERT_EQ(::stat(lock.file().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0077, 0u);
    EXPECT_EQ(InstanceLock().state(), InstanceLock::State::HeldByOther);
}

TEST(InstanceLock, ARuntimeFolderThatCannotBeMadeLeavesItUnavailable) {
    IsolatedFolders isolated;
    // A file where the runtime folder should be.
    std::filesystem::create_directories(folders().userRuntime().parent_path());
    { std::ofstream(folders().userRuntime()) << "x"; }
    InstanceLock lock;
    EXPECT_EQ(lock.state(), InstanceLock::State::Unavailable);
    EXPECT_FALSE(lock.reason().empty());
}
