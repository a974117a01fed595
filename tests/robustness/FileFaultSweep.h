#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/FileFaults.h"

// The machinery of the write-fault sweep: the seam's operations (every write, sync and rename of
// the product's files) counted, the n-th made to fail, or the process stopped right after the n-th,
// as a crash or a power cut would stop it.
namespace zazudi::test {

class OperationFaults : public platform::IFileFaultHook {
public:
    enum class Mode {
        Count,      // nothing fails
        Fail,       // operation n fails with EIO
        StopAfter,  // the process ends at once when operation n + 1 begins
    };

    // Installed for its scope.
    OperationFaults(Mode mode, std::int64_t n);
    ~OperationFaults() override;
    OperationFaults(const OperationFaults&) = delete;
    OperationFaults& operator=(const OperationFaults&) = delete;

    int beforeOperation(platform::FileOperation operation) override;
    // Operations begun so far, the failed one included.
    std::int64_t count() const noexcept { return count_; }

private:
    Mode mode_;
    std::int64_t n_;
    std::int64_t count_ = 0;
};

// Runs the action in a child process, which ends without unwinding or saving anything when the
// action ends or an OperationFaults of mode StopAfter stops it. False when the child ended any other
// way (it crashed).
bool runInChild(const std::function<void()>& action);

// Every file below the folder by its path relative to it, with its bytes; the temporary files of
// an interrupted write (names beginning with a point, or ending in ".part") are left out.
using FolderSnapshot = std::map<std::string, std::string>;
FolderSnapshot snapshot(const std::filesystem::path& folder);

// The temporary files below the folder, by path relative to it.
std::vector<std::string> temporaryFiles(const std::filesystem::path& folder);

// Makes the folder hold exactly the snapshot's files.
void restore(const std::filesystem::path& folder, const FolderSnapshot& content);

} // namespace zazudi::test
