#include "WorkFolder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

#include "platform/ZazudiError.h"

namespace zazudi::tools {
namespace {

namespace fs = std::filesystem;

// Tries a few names: a cleaner of another run may take a folder in the instant between its making
// and its lock, and then removes it.
constexpr int kAttempts = 5;

// The folder opened without following a link, and locked without waiting; -1 when it is not a
// folder of this user or someone holds it.
int lockFolder(const fs::path& folder) {
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor < 0) return -1;
    struct stat info {};
    if (::fstat(descriptor, &info) != 0 || info.st_uid != ::geteuid() || ::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        ::close(descriptor);
        return -1;
    }
    return descriptor;
}

// The name still leads to the folder the descriptor holds.
bool stillNamed(int descriptor, const fs::path& folder) {
    struct stat held {};
    struct stat named {};
    return ::fstat(descriptor, &held) == 0 && ::lstat(folder.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
           held.st_ino == named.st_ino;
}

} // namespace

WorkFolder::WorkFolder(const std::string& prefix) {
    const fs::path pattern = fs::temp_directory_path() / (prefix + "-XXXXXX");
    for (int attempt = 0; attempt < kAttempts && lock_ < 0; ++attempt) {
        std::string name = pattern.string();
        if (!::mkdtemp(name.data())) {
            throw platform::ZazudiError("error creating file", pattern.string() + ": " + std::strerror(errno));
        }
        lock_ = lockFolder(name);
        if (lock_ >= 0 && !stillNamed(lock_, name)) {
            ::close(lock_);
            lock_ = -1;
        }
        if (lock_ >= 0) path_ = name;
    }
    if (lock_ < 0) throw platform::ZazudiError("error creating file", pattern.string() + ": " + std::strerror(EBUSY));
}

WorkFolder::~WorkFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
    ::close(lock_);
}

std::vector<fs::path> WorkFolder::removeAbandoned(const std::string& prefix) {
    std::vector<fs::path> removed;
    std::error_code error;
    const fs::path temporary = fs::temp_directory_path(error);
    if (error) return removed;
    const std::string start = prefix + "-";
    for (fs::directory_iterator it(temporary, error), end; !error && it != end; it.increment(error)) {
        const fs::path folder = it->path();
        if (folder.filename().string().rfind(start, 0) != 0) continue;
        const int lock = lockFolder(folder);
        if (lock < 0) continue;
        // Removed while held, so that no run takes it up meanwhile.
        std::error_code failed;
        if (stillNamed(lock, folder)) {
            fs::remove_all(folder, failed);
            if (!failed) removed.push_back(folder);
        }
        ::close(lock);
    }
    return removed;
}

} // namespace zazudi::tools
