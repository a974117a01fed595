/*
 * Checks that a work folder lives exactly as long as its owner, and that folders left behind by
 * dead processes are cleared by prefix. Each test points TMPDIR at a private root, so the clearing
 * only meets folders made here. A forked child that exits without running destructors supplies the
 * abandoned folder and sends its path back through a pipe.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "TestSupport.h"
#include "WorkFolder.h"

namespace zazudi::tools {
namespace {

namespace fs = std::filesystem;

constexpr const char* kPrefix = "zazudi-work-test";

// The temporary folder of the tool is the test's own for its scope.
class WorkFolderTest : public testing::Test {
protected:
    // The fixture's root was already made under the former TMPDIR. That value is kept as an
    // optional, so an unset variable is unset again rather than left blank.
    void SetUp() override {
        if (const char* previous = std::getenv("TMPDIR")) previous_ = previous;
        ::setenv("TMPDIR", root_.path().c_str(), 1);
    }
    void TearDown() override {
        if (previous_) {
            ::setenv("TMPDIR", previous_->c_str(), 1);
        } else {
            ::unsetenv("TMPDIR");
        }
    }

    // A work folder made by a process that then ends without a word, as SIGKILL ends it.
    fs::path abandonedFolder() {
        int pipe[2];
        EXPECT_EQ(::pipe(pipe), 0);
        const pid_t pid = ::fork();
        if (pid == 0) {
            // Never deleted, and _exit runs no destructors, so the folder stays on disk when the
            // child ends.
            const auto* folder = new WorkFolder(kPrefix);
            const std::string path = folder->path().string();
            (void)!::write(pipe[1], path.data(), path.size());
            ::_exit(0);
        }
        ::close(pipe[1]);
        std::string path(4096, '\0');
        // Waits for the child's path. The parent has closed its own write end, so a child that
        // dies early gives an end of file instead of an endless wait.
        const ssize_t length = ::read(pipe[0], path.data(), path.size());
        ::close(pipe[0]);
        int status = 0;
        ::waitpid(pid, &status, 0);
        // A failed or empty read gives an empty path, which the caller's is_directory assertion
        // then rejects.
        path.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
        return path;
    }

    test::TempFolder root_;
    std::optional<std::string> previous_;
};

TEST_F(WorkFolderTest, IsMadeBelowTheTemporaryFolderAndGoesWithItsOwner) {
    fs::path path;
    {
        const WorkFolder folder(kPrefix);
        path = folder.path();
        EXPECT_EQ(path.parent_path(), root_.path());
        EXPECT_EQ(path.filename().string().rfind(std::string(kPrefix) + "-", 0), 0u);
        EXPECT_TRUE(fs::is_directory(path));
    }
    EXPECT_FALSE(fs::exists(path));
}

TEST_F(WorkFolderTest, TheFolderOfAKilledRunIsRemovedAndALiveOneStays) {
    const fs::path abandoned = abandonedFolder();
    ASSERT_TRUE(fs::is_directory(abandoned));
    // Gives the abandoned folder content, so its removal has to be recursive.
    std::ofstream(abandoned / "registry.ini") << "x";
    const WorkFolder live(kPrefix);
    fs::create_directory(root_ / "zazudi-other-123456");
    fs::create_directory(root_ / (std::string(kPrefix) + "-linked"));
    fs::create_directory_symlink(root_ / "zazudi-other-123456", root_ / (std::string(kPrefix) + "-link"));

    const std::vector<fs::path> removed = WorkFolder::removeAbandoned(kPrefix);

    // The unlocked folder of the prefix is one no live run holds: it goes too.
    std::vector<fs::path> expected = {abandoned, root_ / (std::string(kPrefix) + "-linked")};
    // Both lists are sorted because the order of removal does not matter here.
    std::vector<fs::path> sorted = removed;
    std::sort(sorted.begin(), sorted.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(sorted, expected);
    EXPECT_FALSE(fs::exists(abandoned));
    EXPECT_TRUE(fs::is_directory(live.path()));
    EXPECT_TRUE(fs::is_directory(root_ / "zazudi-other-123456"));
    // A link is never followed nor removed.
    EXPECT_TRUE(fs::is_symlink(root_ / (std::string(kPrefix) + "-link")));
}

} // namespace
} // namespace zazudi::tools
