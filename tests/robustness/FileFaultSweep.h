#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "DurableImage.h"
#include "platform/FileFaults.h"

// The machinery of the write-fault sweep: the seam's operations (every write, half write, sync,
// rename, removal and truncation of the product's files) counted, the n-th made to fail, or the
// process stopped right after the n-th, as a crash would stop it, or cut off there with only what
// was durable left, as a power cut would.
namespace zazudi::test {

class OperationFaults : public platform::IFileFaultHook {
public:
    enum class Mode {
        Count,      // nothing fails
        Fail,       // operation n fails with EIO
        StopAfter,  // the process ends at once when operation n + 1 begins
        CutAfter,   // as StopAfter, the folder first rebuilt from what was durable (DurableImage)
    };

    // Installed for its scope; the root is the tree a power cut is followed in (CutAfter only).
    OperationFaults(Mode mode, std::int64_t n, const std::filesystem::path& root = {});
    ~OperationFaults() override;
    OperationFaults(const OperationFaults&) = delete;
    OperationFaults& operator=(const OperationFaults&) = delete;

    int beforeOperation(platform::FileOperation operation) override;
    int beforeFileOperation(platform::FileOperation operation, const std::filesystem::path& file) override;
    // CutAfter: cuts the power now, the process ending with only what was durable left.
    [[noreturn]] void cut();
    // Operations begun so far, the failed one included.
    std::int64_t count() const noexcept { return count_; }
    // Whether a power cut right after operation n (from 1) can leave anything a cut after the one
    // before it cannot: only syncs change what is durable. Mode Count only.
    bool changesWhatIsDurable(std::int64_t n) const;
    // Whether operation n reports a failure: a folder sync's is not reported, by design (the rename
    // before it is done), so failing it would test nothing. Mode Count only.
    bool canFail(std::int64_t n) const;

private:
    Mode mode_;
    std::int64_t n_;
    std::int64_t count_ = 0;
    std::vector<platform::FileOperation> operations_;  // Count: each operation begun, in order
    std::unique_ptr<DurableImage> image_;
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
