#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// Keeps a second copy of the workstation out, in place of the named mutex of the Windows program:
// an exclusive flock on a lock file in the user's runtime folder. The kernel drops the lock with
// the last descriptor of its open file, so a copy that crashes or is killed frees it at once, and
// a stale lock file left behind never blocks the next start. The descriptor is closed on exec:
// a program the workstation starts (the mail helper, a viewer) does not inherit the lock and keep
// it after the workstation has ended.
namespace zazudi::platform {

class InstanceLock {
public:
    enum class State {
        Held,        // this object holds the lock: no other copy runs
        HeldByOther, // another process holds it: a copy already runs
        Unavailable, // the lock file could not be made or locked; reason() says why
        Released,    // this object held the lock and gave it up
    };

    // The lock file of the workstation: "<name>.lock" in the resolver's runtime folder, which is
    // created owner-only when missing.
    static constexpr std::string_view kInstanceName = "Tobris.QuenaltZazudi.Instance";
    static std::filesystem::path defaultFile();

    // Tries once to take the lock on the file, creating the file and never following a symbolic
    // link at its name; never waits and never throws.
    explicit InstanceLock(std::filesystem::path file);
    // Takes the workstation's own lock (defaultFile()); a runtime folder that cannot be resolved or
    // made leaves the lock Unavailable.
    InstanceLock();
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    State state() const noexcept { return state_; }
    bool held() const noexcept { return state_ == State::Held; }
    const std::filesystem::path& file() const noexcept { return file_; }
    // Why the lock is Unavailable (path and system reason); empty otherwise.
    const std::string& reason() const noexcept { return reason_; }

    // Gives the lock up before the object ends; the file stays for the next copy.
    void release() noexcept;

private:
    void take();

    std::filesystem::path file_;
    State state_ = State::Unavailable;
    std::string reason_;
    int fd_ = -1;
};

} // namespace zazudi::platform
