#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <pugixml.hpp>

#include "database/IndexFold.h"
#include "database/IndexJournal.h"
#include "database/IndexScanner.h"
#include "database/XmlRecordText.h"

// An index file of the database ("STUDIES", "PATIENTS") and the records it holds in memory, with
// the one cursor that every walk over it shares.
namespace zazudi::database {

template <typename Record>
struct IndexFormat {
    const char* fileName;     // in the data folder
    const char* rootName;
    const char* recordName;   // one element per record, a direct child of the root
    bool (*read)(pugi::xml_node element, Record& record);
    bool (*readScanned)(const ScannedRecord& element, Record& record);  // the same, from the scan
    void (*write)(XmlRecordText& element, const Record& record);
    // The files of the data folder an index is rebuilt from, one record each.
    const char* sourceExtension;
    bool (*readSource)(const std::filesystem::path& file, Record& record);
    const char* damagedLogLine;
    const char* damagedMessage;  // Spanish source text, shown translated
    // Every number names one record: a later record with a number already read is passed over.
    bool oneRecordPerId;
    // The most bytes one record takes in the file: every character of every field at its width
    // written as a character reference, and the tags.
    std::uint64_t largestRecordBytes;
};

// The record as its index file holds it, appended to out.
template <typename Record>
void appendRecordText(std::string& out, const IndexFormat<Record>& format, const Record& record) {
    XmlRecordText element(out, format.recordName);
    format.write(element, record);
    element.end();
}

// When a save writes its index whole rather than to the journal.
struct IndexSaveLimits {
    // An index file smaller than this is written whole at every save, as cheap as a journal entry.
    std::uint64_t wholeSaveBytes = 512 * 1024;
    // The journal a start-up replays at most (a few thousand changed records). A save that takes
    // the journal past half of it begins the fold, the index written whole on a thread of its own
    // while saves go on to the journal; a save that would pass it waits for that fold, or writes
    // the index whole when there is none.
    std::uint64_t foldBytes = 8 * 1024 * 1024;
    // The start-up begins the fold from this size of journal on (foldInBackground).
    std::uint64_t foldAtStartUpBytes = 256 * 1024;
};

template <typename Record>
class RecordIndex {
public:
    // The most records an index holds. A data folder of this many studies keeps terabytes of
    // recordings, more than a workstation's disk; an index file beyond it (in records or in
    // bytes) is damaged or made to exhaust the memory, and is read no further.
    static constexpr std::size_t kMaxRecords = 100000;

    // Tests lower the limits to reach the journal and its folds with a few records.
    RecordIndex(std::filesystem::path folder, const IndexFormat<Record>& format, IndexSaveLimits limits = {});
    // Gives the index file a fold that has finished its file; one still writing it is stopped and
    // left to the next start-up. A failure is logged.
    ~RecordIndex();
    RecordIndex(const RecordIndex&) = delete;
    RecordIndex& operator=(const RecordIndex&) = delete;

    // Reads the index file, then applies its journal (see IndexJournal): a journal cut short by a
    // kill loses the save it was writing; a damaged one is kept aside under a new name after the
    // saves before the damage are applied, and the index written whole. A journal without its
    // index file, or of another index file, applies to nothing and goes. A missing file is rebuilt from the source files. A file that cannot be
    // read, is not well-formed or holds more than kMaxRecords records (repeated ones included), or
    // more bytes than they can take, is kept aside under a new name (never overwritten), the index
    // rebuilt and the user told. A record whose number is not usable is passed over and logged; so
    // are, in an index of one record per number, the records after the first with a number.
    void load();
    // Makes the records, in order, what the index file and its journal give: the changes since the
    // last save appended to the journal and synced, or the file replaced atomically and the journal
    // removed; ends a walk in progress. A small file that still holds the records this index last
    // saved is left as it is: a road saves a study at every stage, its records often unchanged.
    void save();
    // Replaces the file atomically with the records and removes the journal.
    void saveWhole();
    // Begins the fold of a journal of foldAtStartUpBytes or more, when nothing is left unsaved. For
    // the start-up, once the folder's leftovers are gone: the fold's temporary file is one.
    void foldInBackground();
    // Refills the records from the source files of the folder, in name order, and writes the file
    // even when it holds them already. A source file that cannot be read gives no record and is
    // logged, as does one whose number an earlier file gave, in an index of one record per number,
    // and every one after the first kMaxRecords.
    // Returns the source files that could not be read, in name order.
    std::vector<std::filesystem::path> rebuild();

    const std::vector<Record>& records() const noexcept { return records_; }
    std::filesystem::path file() const { return folder_ / format_->fileName; }
    std::filesystem::path journalFile() const { return journal_.file(); }

    // The first record, in index order, with the number; null when none has it. Constant time.
    const Record* find(std::int32_t id) const;
    void append(const Record& record);
    // Overwrites the first record with the record's number; false when none has it.
    bool replaceFirst(const Record& record);
    // Removes the first record with the number; false when none has it.
    bool removeFirst(std::int32_t id);
    // The largest number, counted from 0 upward (0 for an empty index).
    std::int32_t highestId() const;

    // The shared walk: first restarts it, next continues it; both copy the record out and answer
    // false, copying nothing, at the end. next before any first, and after anything that ended the
    // walk, answers false.
    bool first(Record& out);
    bool next(Record& out);
    // Puts the cursor on the first record with the number and copies it out; false, copying
    // nothing and ending the walk, when none has it.
    bool seek(std::int32_t id, Record& out);
    void endWalk() noexcept { cursor_ = kPastEnd; }

private:
    static constexpr std::size_t kPastEnd = std::numeric_limits<std::size_t>::max();

    void clear();
    // Takes the record in as read, not as a change to save.
    void add(const Record& record);
    void reindex();
    // In an index of one record per number, a record whose number a record read before has.
    bool isRepeated(const Record& record) const;
    bool readFile(std::string& reason);
    // Reads the records through the index scan; false, the records partly read, when it does not take the file.
    bool scanFile(std::string_view bytes);
    void logUnusableNumber(const char* id) const;
    void replayJournal();
    void setJournalAside(const char* why, const std::string& reason);
    std::string encodeChanges() const;
    // Whether the index file and its journal are still as this index last left them: another
    // program on the folder (zazudi-process) may have written them since.
    bool unchangedOnDisk() const;
    void beginFold();
    // Takes a fold that has finished its file (or, with wait, the fold under way once finished):
    // the entry, when there is one, and the fold's mark go to the journal, then its file replaces
    // the index file; the next save writes the journal again for that file alone. A fold that
    // failed, or that another program's writes overtook, is dropped and logged. True when the
    // entry was appended.
    bool finishFold(bool wait, std::string_view entry);
    std::size_t pieceBytes() const;
    // Removes the journal; a failure is logged, and the next save, finding it, writes the index whole.
    void removeJournal();
    // Applies one journal entry whole, or nothing when it does not decode (then false).
    bool applyEntry(std::string_view entry);

    // A change since the last save, as the journal keeps it.
    enum class Change : std::uint8_t { Append = 1, Replace = 2, Remove = 3 };
    struct Pending {
        Change change;
        Record record;  // its number alone for Remove
    };

    std::filesystem::path folder_;
    const IndexFormat<Record>* format_;
    IndexSaveLimits limits_;
    IndexJournal journal_;
    // The index file as last read or written, which the journal continues.
    std::uint64_t fileBytes_ = 0;
    std::uint64_t fileHash_ = 0;
    std::uint64_t journalBytes_ = 0;  // where its last whole entry ends; 0 for no journal
    // The journal's first bytes, before a fold mark, that the index file already holds; 0 when the
    // journal's header names the index file.
    std::uint64_t foldedJournalBytes_ = 0;
    std::vector<Pending> pending_;
    bool wholeSaveNeeded_ = true;  // the records were refilled: no journal entry says that
    std::vector<Record> records_;
    std::unordered_map<std::int32_t, std::size_t> firstById_;
    std::size_t cursor_ = kPastEnd;
    std::optional<std::string> stored_;  // the bytes the last save made durable
    std::unique_ptr<IndexFold<Record>> fold_;  // under way; reads records_, so goes before it
};

} // namespace zazudi::database
