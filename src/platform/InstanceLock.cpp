/*
 * Takes an exclusive, non-waiting flock on one file and turns the outcome into a State. Both
 * constructors end in take(), the default one only after it has resolved and created the runtime
 * folder. The destructor calls release(), which closes the descriptor; outside take(), fd_ is
 * non-negative only while the lock is held.
 */
#include "platform/InstanceLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/FileIO.h"
#include "platform/Folders.h"
#include "platform/ZazudiError.h"

namespace zazudi::platform {

std::filesystem::path InstanceLock::defaultFile() {
    return folders().userRuntime() / (std::string(kInstanceName) + ".lock");
}

InstanceLock::InstanceLock(std::filesystem::path file) : file_(std::move(file)) { take(); }

InstanceLock::InstanceLock() {
    try {
        file_ = defaultFile();
        createPrivateFolder(file_.parent_path());
    } catch (const ZazudiError& error) {
        // state_ keeps its initial Unavailable here, since take() is not reached.
        reason_ = std::string(error.what()) + ": " + error.detail();
        return;
    }
    take();
}

InstanceLock::~InstanceLock() { release(); }

void InstanceLock::take() {
    fd_ = ::open(file_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, S_IRUSR | S_IWUSR);
    if (fd_ < 0) {
        reason_ = file_.string() + ": " + std::strerror(errno);
        return;
    }
    int result;
    do {
        result = ::flock(fd_, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result == 0) {
        state_ = State::Held;
        return;
    }
    // Saved first, because close() may overwrite errno.
    const int error = errno;
    ::close(fd_);
    fd_ = -1;
    if (error == EWOULDBLOCK) {
        state_ = State::HeldByOther;
    } else {
        reason_ = file_.string() + ": " + std::strerror(error);
    }
}

void InstanceLock::release() noexcept {
    if (fd_ >= 0) {
        // Closing the only descriptor of the open file drops the lock.
        ::close(fd_);
        fd_ = -1;
    }
    // Only Held turns into Released: a failed attempt keeps its outcome, and a second release()
    // changes nothing.
    if (state_ == State::Held) state_ = State::Released;
}

} // namespace zazudi::platform
