#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "database/FoldSnapshot.h"
#include "platform/FileIO.h"

// The fold of an index's journal into its file, written on a thread of its own while the index
// goes on saving to the journal: the records as they stood when it began, formatted a few at a time
// under a lock that the index takes for each change of its records, to a replacement of the file
// that is synced but keeps its temporary name. The index gives the replacement its name (see
// RecordIndex::finishFold); until then the index file and its journal stand as they were, and a
// kill leaves only the temporary file, which the next start removes.
namespace zazudi::database {

template <typename Record>
struct IndexFormat;

template <typename Record>
class IndexFold {
public:
    struct Written {
        platform::BinaryFile file;  // the replacement, synced, not yet committed
        std::uint64_t bytes;
        std::uint64_t hash;
        std::uint64_t journalBytes;  // the journal's entries it holds: those before this byte
    };

    // Begins the fold of the records, which are as the index file and the first journalBytes of
    // its journal give them; records must outlive the fold, and change only under change().
    IndexFold(std::filesystem::path file, const IndexFormat<Record>& format, const std::vector<Record>& records,
              std::uint64_t journalBytes, std::size_t pieceBytes);
    // Stops the thread at its next few records or piece, and removes what it wrote.
    ~IndexFold();
    IndexFold(const IndexFold&) = delete;
    IndexFold& operator=(const IndexFold&) = delete;

    // Held while the index appends a record.
    std::unique_lock<std::mutex> change();
    // Held while the index overwrites, or erases, the record at the position.
    std::unique_lock<std::mutex> change(std::size_t position, bool erased);
    // Whether the thread has finished, written or failed.
    bool done() const noexcept { return done_; }
    // Waits for the thread; the replacement, or the error that stopped it thrown.
    Written finish();

private:
    void run() noexcept;

    std::filesystem::path file_;
    const IndexFormat<Record>* format_;
    const std::vector<Record>& records_;
    std::uint64_t journalBytes_;
    std::size_t pieceBytes_;
    std::mutex mutex_;  // over records_ and snapshot_
    FoldSnapshot<Record> snapshot_;
    std::atomic<bool> stop_ = false;
    std::atomic<bool> done_ = false;
    std::optional<Written> written_;
    std::exception_ptr error_;
    std::thread thread_;  // last: it starts once the rest is made
};

} // namespace zazudi::database
