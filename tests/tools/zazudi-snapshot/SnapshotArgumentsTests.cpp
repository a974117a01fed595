/*
 * Runs the snapshot tool's argument check against folders built for one case at a time and
 * compares its fault text with the expected one. A case first makes DATA and OUTDIR inside a
 * temporary folder; the check then runs in a forked child that gives up root's file overrides, and
 * its answer returns through a pipe. The child inherits the translator's language, so that is set
 * before the fork, and the folders' rights are put back after the comparison.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <linux/capability.h>
#include <string>
#include <string_view>
#include <utility>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include "SnapshotArguments.h"
#include "TestSupport.h"
#include "platform/Translator.h"

using namespace zazudi;
namespace fs = std::filesystem;

namespace {

// The check as a user without the right to override file permissions makes it: run as root, the test
// drops those capabilities in a child process first, so that rights 000 and 555 mean what they say.
std::string checkedWithoutOverride(const tools::SnapshotCommandLine& line) {
    int pipe[2];
    if (::pipe(pipe) != 0) return "no pipe";
    const pid_t pid = ::fork();
    if (pid == 0) {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        // Version 3 of the capability interface passes its 64 bits as two 32-bit halves, so the
        // kernel fills two elements.
        __user_cap_data_struct data[2]{};
        if (::syscall(SYS_capget, &header, data) == 0) {
            // Both capabilities have numbers below 32, so their bits sit in the first element. The
            // effective set is the one the kernel consults for file access.
            data[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
            ::syscall(SYS_capset, &header, data);
        }
        const std::string fault = tools::checkSnapshotArguments(line);
        (void)!::write(pipe[1], fault.data(), fault.size());
        ::_exit(0);
    }
    ::close(pipe[1]);
    std::string fault;
    char buffer[512];
    // The parent has closed its own write end, so read returns 0 once the child is gone; with that
    // end open the loop would wait for ever. An empty fault ends it in the first round.
    for (ssize_t got; (got = ::read(pipe[0], buffer, sizeof buffer)) > 0;) {
        fault.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(pipe[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return fault;
}

struct ArgumentCase {
    const char* name;
    // Makes DATA and OUTDIR below the folder as the case wants them.
    std::function<void(const fs::path& data, const fs::path& output)> make;
    const char* fault;  // with "{data}" and "{output}" for the folders; empty when the run can go on
};

class SnapshotArgumentsCase : public testing::TestWithParam<ArgumentCase> {};

TEST_P(SnapshotArgumentsCase, AreCheckedOnceBeforeAnything) {
    test::TempFolder folder;
    const fs::path data = folder / "data";
    const fs::path output = folder / "pictures";
    GetParam().make(data, output);
    tools::SnapshotCommandLine line;
    line.dataFolder = data;
    line.studyId = 12;
    line.outputFolder = output;
    platform::translator().setLanguage("en");

    const std::string fault = checkedWithoutOverride(line);

    std::string expected = GetParam().fault;
    // The folder's path differs from run to run, so the placeholders are filled in here: in "DATA
    // {data} does not exist" the path replaces the six characters of "{data}". A text without the
    // placeholder stays as it is.
    for (const auto& [name, value] : {std::pair{"{data}", data.string()}, std::pair{"{output}", output.string()}}) {
        const std::size_t at = expected.find(name);
        if (at != std::string::npos) expected.replace(at, std::string_view(name).size(), value);
    }
    EXPECT_EQ(fault, expected);
    if (expected.empty()) {
        // In the case Good nothing made OUTDIR beforehand, so the check itself must have created
        // it, in the child but on the shared file system.
        EXPECT_TRUE(fs::is_directory(output));
    }
    platform::translator().setLanguage("es");
    std::error_code ignored;
    // A folder left at 000 could not be emptied by an ordinary user. The error code form is needed
    // because MissingData makes no folder, and the throwing form would fail there.
    fs::permissions(data, fs::perms::owner_all, ignored);
    fs::permissions(output, fs::perms::owner_all, ignored);
}

void study(const fs::path& data) {
    fs::create_directories(data);
    std::ofstream(data / "00000012.study") << "study";
}

// Execute stays set so that the folder can still be entered; what is refused is making an entry in
// it.
constexpr fs::perms kReadOnly = fs::perms::owner_read | fs::perms::owner_exec;

INSTANTIATE_TEST_SUITE_P(
    Arguments, SnapshotArgumentsCase,
    testing::Values(
        ArgumentCase{"Good", [](const fs::path& data, const fs::path&) { study(data); }, ""},
        ArgumentCase{"GoodIntoAnExistingFolder",
                     [](const fs::path& data, const fs::path& output) {
                         study(data);
                         fs::create_directory(output);
                     },
                     ""},
        ArgumentCase{"MissingData", [](const fs::path&, const fs::path&) {}, "DATA {data} does not exist"},
        ArgumentCase{"DataIsAFile", [](const fs::path& data, const fs::path&) { std::ofstream(data) << "x"; },
                     "DATA {data} is not a folder"},
        ArgumentCase{"UnreadableData",
                     [](const fs::path& data, const fs::path&) {
                         study(data);
                         fs::permissions(data, fs::perms::none, fs::perm_options::replace);
                     },
                     "DATA {data} cannot be read: Permission denied"},
        ArgumentCase{"UnknownStudy",
                     [](const fs::path& data, const fs::path&) {
                         fs::create_directory(data);
                         // Study 11 makes DATA a readable folder with a study in it, so the number
                         // 12 alone is at fault.
                         std::ofstream(data / "00000011.study") << "study";
                     },
                     "there is no study 00000012 in {data}"},
        ArgumentCase{"OutputIsAFile",
                     [](const fs::path& data, const fs::path& output) {
                         study(data);
                         std::ofstream(output) << "x";
                     },
                     "OUTDIR {output} is not a folder"},
        ArgumentCase{"ReadOnlyOutput",
                     [](const fs::path& data, const fs::path& output) {
                         study(data);
                         fs::create_directory(output);
                         fs::permissions(output, kReadOnly, fs::perm_options::replace);
                     },
                     "OUTDIR {output} cannot be written to: Permission denied"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
