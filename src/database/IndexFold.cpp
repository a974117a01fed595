/*
 * Writes a vector of records to a replacement index file on a worker thread while the owner goes
 * on changing that vector. The worker formats one batch into the writer's buffer under the mutex,
 * then lets the mutex go before it writes or syncs. Changes to records already there tell the
 * snapshot first, under the same mutex. The result or the exception is left in written_ or error_,
 * which finish reads after joining.
 */
#include "database/IndexFold.h"

#include "database/IndexFileWriter.h"
#include "database/PatientData.h"
#include "database/RecordIndex.h"
#include "database/StudyData.h"
#include "database/XmlRecordText.h"

namespace zazudi::database {
namespace {

// The records formatted under one hold of the lock: a change of the index waits for them, well
// under a millisecond.
constexpr std::size_t kRecordsPerHold = 64;
// The file is synced as it grows: the saves' syncs of the journal, made meanwhile, would otherwise
// wait behind the whole file's at the end.
constexpr std::uint64_t kSyncBytes = 16 << 20;

} // namespace

template <typename Record>
IndexFold<Record>::IndexFold(std::filesystem::path file, const IndexFormat<Record>& format,
                             const std::vector<Record>& records, std::uint64_t journalBytes, std::size_t pieceBytes)
    : file_(std::move(file)),
      format_(&format),
      records_(records),
      journalBytes_(journalBytes),
      pieceBytes_(pieceBytes),
      snapshot_(records.size()),
      thread_(&IndexFold::run, this) {}

template <typename Record>
IndexFold<Record>::~IndexFold() {
    // The worker looks at the flag once a batch, so a fold past its last batch still completes
    // before the join returns.
    stop_ = true;
    if (thread_.joinable()) thread_.join();
}

template <typename Record>
std::unique_lock<std::mutex> IndexFold<Record>::change() {
    return std::unique_lock(mutex_);
}

template <typename Record>
std::unique_lock<std::mutex> IndexFold<Record>::change(std::size_t position, bool erased) {
    std::unique_lock lock(mutex_);
    // The snapshot must see the record before it is altered; the caller then makes its change
    // under the lock returned here.
    snapshot_.beforeChange(records_, position, erased);
    return lock;
}

template <typename Record>
typename IndexFold<Record>::Written IndexFold<Record>::finish() {
    // Joining first makes written_ and error_ readable without the mutex.
    thread_.join();
    if (error_) std::rethrow_exception(error_);
    return std::move(*written_);
}

template <typename Record>
void IndexFold<Record>::run() noexcept {
    try {
        IndexFileWriter writer(file_, pieceBytes_, pieceBytes_ + pieceBytes_ / 4);
        XmlRecordText::beginDocument(writer.text(), format_->rootName);
        std::uint64_t synced = 0;
        for (bool more = true; more;) {
            {
                const std::lock_guard lock(mutex_);
                if (stop_) return;
                more = snapshot_.read(records_, kRecordsPerHold,
                                      [&](const Record& record) { appendRecordText(writer.text(), *format_, record); });
            }
            writer.writeIfFull();
            if (writer.bytes() - synced >= kSyncBytes) {
                writer.file().sync();
                synced = writer.bytes();
            }
        }
        XmlRecordText::endDocument(writer.text(), format_->rootName);
        writer.write();
        writer.file().sync();
        written_.emplace(Written{std::move(writer.file()), writer.bytes(), writer.hash(), journalBytes_});
    } catch (...) {
        // An exception leaving this noexcept function would end the process.
        error_ = std::current_exception();
    }
    // Set last, so the outcome is settled once done() is true; a stopped fold returns earlier and
    // leaves it false.
    done_ = true;
}

template class IndexFold<StudyData>;
template class IndexFold<PatientData>;

} // namespace zazudi::database
