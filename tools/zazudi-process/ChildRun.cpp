#include "ChildRun.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/ZazudiError.h"

namespace zazudi::tools {
namespace {

constexpr std::array kForwarded = {SIGINT, SIGQUIT, SIGTERM, SIGHUP};

volatile std::sig_atomic_t child = 0;

extern "C" void forwardToChild(int signal) {
    if (child > 0) ::kill(static_cast<pid_t>(child), signal);
}

sigset_t stopSignals() {
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : kForwarded) sigaddset(&set, signal);
    return set;
}

void handle(int signal, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal, &action, nullptr);
}

} // namespace

ChildEnd runInChild(const std::function<int()>& work) {
    // Blocked across the fork, so that a stop request never finds the parent without its handlers.
    const sigset_t stops = stopSignals();
    sigset_t previous;
    ::sigprocmask(SIG_BLOCK, &stops, &previous);
    std::fflush(nullptr);
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid < 0) {
        const int error = errno;
        ::sigprocmask(SIG_SETMASK, &previous, nullptr);
        throw platform::ZazudiError("error starting the run", std::strerror(error));
    }
    if (pid == 0) {
        // A parent killed before this line is no longer the parent.
        if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || ::getppid() != parent) ::_exit(128 + SIGKILL);
        ::sigprocmask(SIG_SETMASK, &previous, nullptr);
        int status = 1;
        try {
            status = work();
        } catch (...) {
        }
        std::fflush(nullptr);
        ::_exit(status);
    }
    child = pid;
    for (const int signal : kForwarded) handle(signal, forwardToChild);
    ::sigprocmask(SIG_SETMASK, &previous, nullptr);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // The handlers stay: a stop request now finds no child and is let pass while the caller cleans up.
    child = 0;
    if (WIFEXITED(status)) return {WEXITSTATUS(status), 0};
    if (WIFSIGNALED(status)) return {128 + WTERMSIG(status), WTERMSIG(status)};
    return {1, 0};
}

} // namespace zazudi::tools
