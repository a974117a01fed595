#include "FileFaultSweep.h"

#include <cerrno>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/FileIO.h"

namespace zazudi::test {
namespace {

// The child's exit status when it stopped where it was told to, or ran the action to its end.
constexpr int kStopped = 42;

bool isTemporary(const std::filesystem::path& file) {
    const std::string name = file.filename().string();
    return name.starts_with(".") || name.ends_with(".part");
}

} // namespace

OperationFaults::OperationFaults(Mode mode, std::int64_t n) : mode_(mode), n_(n) { platform::setFileFaultHook(this); }

OperationFaults::~OperationFaults() { platform::setFileFaultHook(nullptr); }

int OperationFaults::beforeOperation(platform::FileOperation) {
    ++count_;
    if (mode_ == Mode::Fail && count_ == n_) return EIO;
    if (mode_ == Mode::StopAfter && count_ == n_ + 1) ::_exit(kStopped);
    return 0;
}

bool runInChild(const std::function<void()>& action) {
    const pid_t child = ::fork();
    if (child < 0) return false;
    if (child == 0) {
        try {
            action();
        } catch (...) {
        }
        ::_exit(kStopped);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == kStopped;
}

FolderSnapshot snapshot(const std::filesystem::path& folder) {
    FolderSnapshot files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file() || isTemporary(entry.path())) continue;
        files[std::filesystem::relative(entry.path(), folder).string()] = platform::readWholeFile(entry.path());
    }
    return files;
}

std::vector<std::string> temporaryFiles(const std::filesystem::path& folder) {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file() && isTemporary(entry.path())) {
            files.push_back(std::filesystem::relative(entry.path(), folder).string());
        }
    }
    return files;
}

void restore(const std::filesystem::path& folder, const FolderSnapshot& content) {
    std::filesystem::remove_all(folder);
    for (const auto& [name, bytes] : content) {
        const std::filesystem::path file = folder / name;
        std::filesystem::create_directories(file.parent_path());
        platform::BinaryFile out(file, platform::BinaryFile::Mode::CreateOrTruncate);
        out.writeAt(0, bytes.data(), bytes.size());
    }
}

} // namespace zazudi::test
