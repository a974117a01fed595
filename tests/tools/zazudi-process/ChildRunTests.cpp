#include <gtest/gtest.h>

#include <array>
#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

#include "ChildRun.h"

namespace zazudi::tools {
namespace {

constexpr std::array kStops = {SIGINT, SIGQUIT, SIGTERM, SIGHUP};

// The test program's own handlers come back after each case.
class ChildRunTest : public testing::Test {
protected:
    void SetUp() override {
        for (std::size_t i = 0; i < kStops.size(); ++i) ::sigaction(kStops[i], nullptr, &saved_[i]);
    }
    void TearDown() override {
        for (std::size_t i = 0; i < kStops.size(); ++i) ::sigaction(kStops[i], &saved_[i], nullptr);
    }

private:
    std::array<struct sigaction, kStops.size()> saved_{};
};

struct EndCase {
    const char* name;
    int (*work)();
    int status;
    int signal;
};

class ChildEndCase : public ChildRunTest, public testing::WithParamInterface<EndCase> {};

TEST_P(ChildEndCase, IsToldAsTheChildEnded) {
    const ChildEnd end = runInChild(GetParam().work);
    EXPECT_EQ(end.status, GetParam().status);
    EXPECT_EQ(end.signal, GetParam().signal);
}

// A stop request sent to the calling process alone (kill PID, not the terminal's whole group)
// reaches the child, which it ends; the caller lives on to clean up.
int stopParent(int signal) {
    const rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    ::kill(::getppid(), signal);
    for (;;) ::pause();
}

INSTANTIATE_TEST_SUITE_P(
    Ends, ChildEndCase,
    testing::Values(EndCase{"Success", [] { return 0; }, 0, 0}, EndCase{"Failure", [] { return 1; }, 1, 0},
                    EndCase{"Thrown", []() -> int { throw 1; }, 1, 0},
                    EndCase{"Killed", [] { return ::raise(SIGKILL); }, 128 + SIGKILL, SIGKILL},
                    EndCase{"InterruptToTheParent", [] { return stopParent(SIGINT); }, 128 + SIGINT, SIGINT},
                    EndCase{"QuitToTheParent", [] { return stopParent(SIGQUIT); }, 128 + SIGQUIT, SIGQUIT},
                    EndCase{"TerminateToTheParent", [] { return stopParent(SIGTERM); }, 128 + SIGTERM, SIGTERM},
                    EndCase{"HangUpToTheParent", [] { return stopParent(SIGHUP); }, 128 + SIGHUP, SIGHUP}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace zazudi::tools
