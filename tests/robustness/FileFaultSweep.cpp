/*
 * Counts the file operations that pass through the platform's fault hook and, at a chosen one,
 * returns an error, ends the process or cuts the power. A sweep first runs its action in mode
 * Count to learn how many operations there are and which are syncs. For each stopping point it
 * then restores a snapshot, runs the action in a forked child that the hook ends, and inspects the
 * folder from the parent. The hook is one process-wide pointer, so one OperationFaults at a time
 * can be installed.
 */
#include "FileFaultSweep.h"

#include <cerrno>
#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/FileIO.h"

namespace zazudi::test {
namespace {

// Every sweep of this program syncs hundreds to thousands of files: on a memory file system they
// take seconds, not minutes.
const bool onMemoryFileSystem = [] {
    const bool usable = ::access("/dev/shm", W_OK) == 0;
    if (usable) ::setenv("TMPDIR", "/dev/shm", 1);
    return usable;
}();

// The child's exit status when it stopped where it was told to, or ran the action to its end.
constexpr int kStopped = 42;

// Only the last part of the path is tested: "a/.b" is temporary, ".a/b" is not.
bool isTemporary(const std::filesystem::path& file) {
    const std::string name = file.filename().string();
    return name.starts_with(".") || name.ends_with(".part");
}

} // namespace

OperationFaults::OperationFaults(Mode mode, std::int64_t n, const std::filesystem::path& root)
    : mode_(mode), n_(n), image_(mode == Mode::CutAfter ? std::make_unique<DurableImage>(root) : nullptr) {
    platform::setFileFaultHook(this);
}

OperationFaults::~OperationFaults() { platform::setFileFaultHook(nullptr); }

int OperationFaults::beforeOperation(platform::FileOperation operation) {
    ++count_;
    if (mode_ == Mode::Count) operations_.push_back(operation);
    if (mode_ == Mode::Fail && count_ == n_) return EIO;
    // With n = 3, operations 1 to 3 go through and the process ends as the fourth begins; n = 0
    // lets none through.
    if (mode_ == Mode::StopAfter && count_ == n_ + 1) ::_exit(kStopped);
    return 0;
}

bool OperationFaults::changesWhatIsDurable(std::int64_t n) const {
    if (n < 1 || n > static_cast<std::int64_t>(operations_.size())) return false;
    const platform::FileOperation operation = operations_[static_cast<std::size_t>(n - 1)];
    return operation == platform::FileOperation::Sync || operation == platform::FileOperation::SyncFolder;
}

bool OperationFaults::canFail(std::int64_t n) const {
    return n >= 1 && n <= static_cast<std::int64_t>(operations_.size()) &&
           operations_[static_cast<std::size_t>(n - 1)] != platform::FileOperation::SyncFolder;
}

void OperationFaults::cut() {
    // The hook goes first: count_ may still equal n_, and an operation of the rebuild reaching it
    // would cut again, without end.
    platform::setFileFaultHook(nullptr);
    if (image_) image_->rebuild();
    ::_exit(kStopped);
}

int OperationFaults::beforeFileOperation(platform::FileOperation operation, const std::filesystem::path& file) {
    // count_ is not yet raised for this operation, so n_ here means operation n_ is complete. The
    // cut comes before the note, which keeps the operation about to begin out of the image.
    if (image_ && count_ == n_) cut();
    if (image_) image_->noteOperation(operation, file);
    return beforeOperation(operation);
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
    // An action that ended or threw counts as stopped too; death by a signal or another exit
    // status does not.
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
    // The folder itself goes too, and only parents of listed files return: empty folders are lost,
    // and an empty snapshot leaves no folder.
    std::filesystem::remove_all(folder);
    for (const auto& [name, bytes] : content) {
        const std::filesystem::path file = folder / name;
        std::filesystem::create_directories(file.parent_path());
        platform::BinaryFile out(file, platform::BinaryFile::Mode::CreateOrTruncate);
        out.writeAt(0, bytes.data(), bytes.size());
    }
}

} // namespace zazudi::test
