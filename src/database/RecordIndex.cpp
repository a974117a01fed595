#include "database/RecordIndex.h"

#include <algorithm>
#include <new>
#include <optional>
#include <string>
#include <string_view>

#include "database/DamagedFiles.h"
#include "database/DatabaseXml.h"
#include "database/IndexFileWriter.h"
#include "database/PatientData.h"
#include "database/StudyData.h"
#include "database/StudyFiles.h"
#include "log/Traza.h"
#include "platform/Cp1252Xml.h"
#include "platform/FileIO.h"
#include "platform/LittleEndian.h"
#include "platform/PageBuffer.h"
#include "platform/ZazudiError.h"

namespace zazudi::database {
namespace {

// The records passed over for a number already read, logged in one line: a file that repeats a
// record a million times must not flood the log.
class RepeatedNumbers {
public:
    void add(std::int32_t id) {
        if (count_++ == 0) first_ = id;
    }
    void log(const char* fileName) const {
        if (count_ == 0) return;
        log::Traza::getInstance().print(log::modules::GUI,
                                        "%s: se omiten %s registros de numero repetido (el primero, %d); queda el "
                                        "primer registro de cada numero",
                                        fileName, std::to_string(count_).c_str(), first_);
    }

private:
    std::size_t count_ = 0;
    std::int32_t first_ = 0;
};

// The index file's bytes, read as a stream and its records counted as they come: a file of more
// records than an index holds, or of more bytes than the records read so far can take, is refused
// at the chunk that shows it, before the rest is read (a file of a million records was read whole,
// 825 MB, before its count refused it). Nothing when refused, with the reason.
std::optional<platform::PageBuffer> readIndexBytes(const std::filesystem::path& file, std::string_view recordName,
                                                   std::size_t maxRecords, std::uint64_t largestRecordBytes,
                                                   std::string& reason, std::size_t& records) {
    const platform::BinaryFile in(file, platform::BinaryFile::Mode::ReadOnly);
    // The declaration and the root's tags take a few dozen bytes: one record's room covers them.
    const std::uint64_t largestFile = (maxRecords + 1) * largestRecordBytes;
    const std::uint64_t size = in.size();
    if (size > largestFile) {
        reason = std::to_string(size) + " bytes, more than " + std::to_string(maxRecords) + " records can take";
        return std::nullopt;
    }
    constexpr std::size_t kChunkBytes = std::size_t{1} << 20;
    const std::string open = "<" + std::string(recordName);
    // Room for the file as it stands and the byte that finds its end; a file that grew is read on by
    // chunks.
    std::optional<platform::PageBuffer> buffer;
    try {
        buffer.emplace(static_cast<std::size_t>(size) + 1);
    } catch (const std::bad_alloc&) {
        reason = "no room in memory for its " + std::to_string(size) + " bytes";
        return std::nullopt;
    }
    records = 0;
    std::size_t lastRecordAt = 0;  // where the last record began: no record is longer than largestRecordBytes
    std::size_t scanned = 0;  // where the count goes on: a tag cut by the chunk's end is counted with the next
    for (;;) {
        const std::size_t before = buffer->size();
        const std::size_t room = before < size    ? std::min<std::uint64_t>(size - before + 1, kChunkBytes)
                                 : before == size ? 1
                                                  : kChunkBytes;
        try {
            buffer->reserve(before + room);
        } catch (const std::bad_alloc&) {
            reason = "no room in memory for more than " + std::to_string(before) + " bytes";
            return std::nullopt;
        }
        const std::size_t got = in.readAt(before, buffer->data() + before, room);
        buffer->resize(before + got);
        const std::string_view bytes = buffer->view();
        const bool atEnd = got == 0;
        const std::size_t countTo = atEnd ? bytes.size() : bytes.size() - std::min(bytes.size(), open.size());
        for (std::size_t at = bytes.find(open, scanned); at != std::string::npos && at < countTo;
             at = bytes.find(open, at + open.size())) {
            const std::size_t after = at + open.size();
            // "<study" begins "<studyTable" too: the name ends where the tag does or an attribute begins.
            if (after < bytes.size() && std::string_view(">/ \t\r\n").find(bytes[after]) != std::string_view::npos) {
                ++records;
                lastRecordAt = at;
            }
        }
        scanned = std::max(scanned, countTo);
        if (records > maxRecords) {
            reason = "more than " + std::to_string(maxRecords) + " records";
            return std::nullopt;
        }
        if (bytes.size() > (records + 1) * largestRecordBytes) {
            reason = std::to_string(bytes.size()) + " bytes for " + std::to_string(records) + " records";
            return std::nullopt;
        }
        // A run longer than any record without a record in it (zeros after the last one) is no index.
        if (bytes.size() - lastRecordAt > largestRecordBytes + kChunkBytes) {
            reason = std::to_string(bytes.size() - lastRecordAt) + " bytes without a record";
            return std::nullopt;
        }
        if (atEnd) return buffer;
        if (bytes.size() > largestFile) {  // grown while read
            reason = "more than " + std::to_string(largestFile) + " bytes";
            return std::nullopt;
        }
    }
}

} // namespace

template <typename Record>
RecordIndex<Record>::RecordIndex(std::filesystem::path folder, const IndexFormat<Record>& format,
                                 IndexSaveLimits limits)
    : folder_(std::move(folder)),
      format_(&format),
      limits_(limits),
      journal_(folder_ / (std::string(format.fileName) + ".journal")) {}

template <typename Record>
RecordIndex<Record>::~RecordIndex() {
    try {
        finishFold(false, {});
    } catch (...) {
        log::Traza::getInstance().print(log::modules::GUI, "%s: no se pudo tomar el indice plegado al cerrar",
                                        format_->fileName);
    }
}

template <typename Record>
void RecordIndex<Record>::load() {
    const std::filesystem::path indexFile = file();
    if (!std::filesystem::exists(indexFile)) {
        // Its changes continue a file that is gone: the folder's own files say what it held.
        if (std::filesystem::exists(journal_.file())) setJournalAside("sin su indice", "no index file");
        rebuild();
        return;
    }
    std::string reason;
    if (readFile(reason)) {
        replayJournal();
        return;
    }
    clear();
    const std::filesystem::path keptAs = keepDamagedFileAside(indexFile);
    if (std::filesystem::exists(journal_.file())) setJournalAside("de un indice danado", "damaged index file");
    rebuild();
    reportDamagedFile(format_->damagedLogLine, reason, format_->damagedMessage, keptAs);
}

template <typename Record>
void RecordIndex<Record>::setJournalAside(const char* why, const std::string& reason) {
    try {
        const std::filesystem::path keptAs = keepDamagedFileAside(journal_.file());
        log::Traza::getInstance().print(log::modules::GUI, "%s: se aparta el diario %s (%s) como %s",
                                        format_->fileName, why, reason.c_str(), keptAs.filename().c_str());
    } catch (const platform::ZazudiError& error) {
        // Left where it is, it is passed over again at the next start: its header names another file.
        log::Traza::getInstance().print(log::modules::GUI, "%s: %s", error.what(), error.detail().c_str());
    }
    journalBytes_ = 0;
}

template <typename Record>
void RecordIndex<Record>::replayJournal() {
    log::Traza& traza = log::Traza::getInstance();
    foldedJournalBytes_ = 0;
    std::optional<IndexJournal::Contents> contents;
    try {
        // No save leaves a journal past its fold size: a larger one is damaged, and not read.
        contents = journal_.read(fileBytes_, fileHash_, std::max(limits_.foldBytes, IndexSaveLimits{}.foldBytes));
    } catch (const platform::ZazudiError& error) {
        traza.print(log::modules::GUI, "%s: %s", error.what(), error.detail().c_str());
        setJournalAside("ilegible", error.detail());
        return;
    }
    if (!contents) return;
    std::size_t applied = 0;
    for (const std::string& entry : contents->entries) {
        if (!applyEntry(entry)) {
            contents->end = IndexJournal::End::Damaged;
            contents->reason = "entry " + std::to_string(applied + 1) + " does not decode";
            break;
        }
        ++applied;
    }
    pending_.clear();
    wholeSaveNeeded_ = false;
    journalBytes_ = contents->validBytes;
    foldedJournalBytes_ = contents->foldedBytes;
    if (applied != 0) {
        traza.print(log::modules::GUI, "%s: se aplican %s guardados de su diario", format_->fileName,
                    std::to_string(applied).c_str());
    }
    switch (contents->end) {
    case IndexJournal::End::Whole:
        if (journalBytes_ == 0) {
            std::error_code error;
            journal_.remove(error);
        }
        return;
    case IndexJournal::End::Torn:
        traza.print(log::modules::GUI, "%s: se descarta el ultimo guardado del diario, que quedo a medias (%s)",
                    format_->fileName, contents->reason.c_str());
        try {
            if (journalBytes_ == 0) {
                std::error_code error;
                journal_.remove(error);
            } else {
                journal_.truncate(journalBytes_);
            }
        } catch (const platform::ZazudiError& error) {
            // The next save writes over the torn bytes anyway.
            traza.print(log::modules::GUI, "%s: %s", error.what(), error.detail().c_str());
        }
        return;
    case IndexJournal::End::Stale: {
        // A save that wrote the index whole was stopped before it removed the journal: the file
        // already holds every entry.
        traza.print(log::modules::GUI, "%s: se elimina un diario ya incluido en el indice", format_->fileName);
        std::error_code error;
        journal_.remove(error);
        journalBytes_ = 0;
        foldedJournalBytes_ = 0;
        return;
    }
    case IndexJournal::End::Damaged:
        setJournalAside("danado", contents->reason);
        try {
            saveWhole();
        } catch (const platform::ZazudiError& error) {
            traza.print(log::modules::GUI, "%s: %s", error.what(), error.detail().c_str());
            wholeSaveNeeded_ = true;
        }
        return;
    }
}

template <typename Record>
std::string RecordIndex<Record>::encodeChanges() const {
    platform::ByteWriter out;
    for (const Pending& change : pending_) {
        out.uint8(static_cast<std::uint8_t>(change.change));
        if (change.change == Change::Remove) {
            out.int32(change.record.id);
            continue;
        }
        // The record as the index file writes it, so that a replayed record reads as one of the
        // file, in a document of its own.
        std::string bytes(platform::kCp1252XmlDeclaration);
        appendRecordText(bytes, *format_, change.record);
        bytes += "\r\n";
        out.uint32(static_cast<std::uint32_t>(bytes.size()));
        out.raw(bytes);
    }
    return out.take();
}

template <typename Record>
bool RecordIndex<Record>::applyEntry(std::string_view entry) {
    std::vector<Pending> changes;
    std::size_t at = 0;
    const auto take = [&](std::size_t count) -> const char* {
        if (entry.size() - at < count) return nullptr;
        const char* bytes = entry.data() + at;
        at += count;
        return bytes;
    };
    while (at < entry.size()) {
        const char* kind = take(1);
        Pending change{static_cast<Change>(static_cast<std::uint8_t>(*kind)), Record{}};
        if (change.change == Change::Remove) {
            const char* id = take(4);
            if (!id) return false;
            change.record.id = platform::getInt32(id);
        } else if (change.change == Change::Append || change.change == Change::Replace) {
            const char* length = take(4);
            if (!length) return false;
            const std::size_t size = platform::getUInt32(length);
            const char* bytes = size <= format_->largestRecordBytes ? take(size) : nullptr;
            if (!bytes) return false;
            pugi::xml_document document;
            try {
                platform::parseCp1252Xml(std::string_view(bytes, size), document, journal_.file().string());
            } catch (const platform::ZazudiError&) {
                return false;
            }
            const pugi::xml_node element = document.document_element();
            if (std::string_view(element.name()) != format_->recordName || !format_->read(element, change.record)) {
                return false;
            }
        } else {
            return false;
        }
        changes.push_back(std::move(change));
    }
    const auto appended = std::count_if(changes.begin(), changes.end(),
                                        [](const Pending& change) { return change.change == Change::Append; });
    if (records_.size() + static_cast<std::size_t>(appended) > kMaxRecords) return false;
    // Each change as the save made it; the file's reader passes over what it would (a repeated number).
    for (const Pending& change : changes) {
        switch (change.change) {
        case Change::Append:
            if (!isRepeated(change.record)) add(change.record);
            break;
        case Change::Replace:
            replaceFirst(change.record);
            break;
        case Change::Remove:
            removeFirst(change.record.id);
            break;
        }
    }
    return true;
}

template <typename Record>
bool RecordIndex<Record>::readFile(std::string& reason) {
    std::optional<platform::PageBuffer> bytes;
    std::size_t records = 0;
    try {
        bytes = readIndexBytes(file(), format_->recordName, kMaxRecords, format_->largestRecordBytes, reason, records);
    } catch (const platform::ZazudiError& error) {
        reason = std::string(error.what()) + ": " + error.detail();
        return false;
    }
    if (!bytes) return false;
    fileBytes_ = bytes->size();
    fileHash_ = IndexJournal::contentHash(bytes->view());
    clear();
    // The start tags counted, within kMaxRecords: the records are not moved as they come.
    records_.reserve(records);
    platform::askForHugePages(records_.data(), records_.capacity() * sizeof(Record));
    if (!scanFile(bytes->view())) {
        clear();
        pugi::xml_document document;
        try {
            platform::parseCp1252Xml(bytes->view(), document, file().string());
        } catch (const platform::ZazudiError& error) {
            reason = std::string(error.what()) + ": " + error.detail();
            return false;
        }
        RepeatedNumbers repeated;
        for (const pugi::xml_node element : document.document_element().children(format_->recordName)) {
            Record record;
            if (!format_->read(element, record)) {
                logUnusableNumber(element.attribute("id").value());
            } else if (isRepeated(record)) {
                repeated.add(record.id);
            } else {
                add(record);
            }
        }
        repeated.log(format_->fileName);
    }
    pending_.clear();
    wholeSaveNeeded_ = false;
    return true;
}

template <typename Record>
bool RecordIndex<Record>::scanFile(std::string_view bytes) {
    RepeatedNumbers repeated;
    std::vector<std::string> unusable;  // logged once the scan has taken the whole file
    Record record;
    const bool scanned =
        IndexScanner::scan(bytes, format_->rootName, format_->recordName, [&](const ScannedRecord& element) {
            record = Record{};
            if (!format_->readScanned(element, record)) {
                unusable.push_back(element.idText());
            } else if (isRepeated(record)) {
                repeated.add(record.id);
            } else {
                records_.push_back(std::move(record));
                firstById_.try_emplace(records_.back().id, records_.size() - 1);
            }
        });
    if (!scanned) return false;
    for (const std::string& id : unusable) logUnusableNumber(id.c_str());
    repeated.log(format_->fileName);
    return true;
}

template <typename Record>
void RecordIndex<Record>::logUnusableNumber(const char* id) const {
    log::Traza::getInstance().print(log::modules::GUI, "%s: se omite el registro de numero no valido \"%s\"",
                                    format_->fileName, id);
}

template <typename Record>
void RecordIndex<Record>::save() {
    endWalk();
    if (wholeSaveNeeded_ || fileBytes_ < limits_.wholeSaveBytes) {
        saveWhole();
        return;
    }
    if (pending_.empty()) {
        finishFold(false, {});
        return;
    }
    // An entry would continue what this index never saw: the records are written whole, the last
    // save winning as it always did.
    if (!unchangedOnDisk()) {
        saveWhole();
        return;
    }
    const std::string entry = encodeChanges();
    // Room is left for the mark of a fold that ends with the journal at its largest. A journal
    // continued over a fold's file is written again without the entries the file holds.
    const auto journalTakesEntry = [&] {
        const std::uint64_t journal = foldedJournalBytes_ == 0
                                          ? journalBytes_
                                          : IndexJournal::kHeaderBytes + journalBytes_ - foldedJournalBytes_;
        const std::uint64_t headers = IndexJournal::kEntryHeaderBytes + (journal == 0 ? IndexJournal::kHeaderBytes : 0);
        return journal + headers + entry.size() + IndexJournal::kFoldMarkBytes <= limits_.foldBytes;
    };
    if (!journalTakesEntry()) finishFold(true, {});
    if (!journalTakesEntry()) {
        saveWhole();
        return;
    }
    // Each save makes one step of a fold's end, its entry synced with it: the fold's mark with its
    // file's rename, or the journal written again for that file alone, or neither.
    if (foldedJournalBytes_ != 0) {
        journalBytes_ = journal_.continueOnly(foldedJournalBytes_, journalBytes_, fileBytes_, fileHash_, entry);
        foldedJournalBytes_ = 0;
    } else if (!finishFold(false, entry)) {
        journalBytes_ = journal_.append(journalBytes_, fileBytes_, fileHash_, entry);
    }
    pending_.clear();
    if (!fold_ && foldedJournalBytes_ == 0 && journalBytes_ >= limits_.foldBytes / 2) beginFold();
}

template <typename Record>
bool RecordIndex<Record>::unchangedOnDisk() const {
    std::error_code error;
    const std::uintmax_t indexSize = std::filesystem::file_size(file(), error);
    if (error || indexSize != fileBytes_) return false;
    const std::uintmax_t journalSize = std::filesystem::file_size(journal_.file(), error);
    return error ? journalBytes_ == 0 : journalSize == journalBytes_;
}

template <typename Record>
void RecordIndex<Record>::foldInBackground() {
    if (!fold_ && !wholeSaveNeeded_ && pending_.empty() && foldedJournalBytes_ == 0 && journalBytes_ != 0 &&
        journalBytes_ >= limits_.foldAtStartUpBytes) {
        beginFold();
    }
}

template <typename Record>
void RecordIndex<Record>::beginFold() {
    try {
        fold_ = std::make_unique<IndexFold<Record>>(file(), *format_, records_, journalBytes_, pieceBytes());
    } catch (const std::system_error& error) {
        // No thread: the journal goes on, and a save that would pass its bound writes the index whole.
        log::Traza::getInstance().print(log::modules::GUI, "%s: no se pudo plegar el diario: %s", format_->fileName,
                                        error.what());
    }
}

template <typename Record>
bool RecordIndex<Record>::finishFold(bool wait, std::string_view entry) {
    if (!fold_ || (!wait && !fold_->done())) return false;
    const std::unique_ptr<IndexFold<Record>> fold = std::move(fold_);
    log::Traza& traza = log::Traza::getInstance();
    bool appended = false;
    try {
        typename IndexFold<Record>::Written written = fold->finish();
        if (!unchangedOnDisk()) {
            traza.print(log::modules::GUI, "%s: se descarta el indice plegado: otro programa escribio entretanto",
                        format_->fileName);
            return false;
        }
        // The saves made while the fold was written follow its entries in the journal: the mark,
        // durable before the fold's file takes the index's name, lets the journal continue either
        // file, whatever a kill leaves.
        journalBytes_ = journal_.appendFoldMark(journalBytes_, entry, {written.journalBytes, written.bytes, written.hash});
        appended = true;
        written.file.commit();
        fileBytes_ = written.bytes;
        fileHash_ = written.hash;
        foldedJournalBytes_ = written.journalBytes;
        stored_.reset();
        written.file.close();
    } catch (const platform::ZazudiError& error) {
        traza.print(log::modules::GUI, "%s: %s: %s", format_->fileName, error.what(), error.detail().c_str());
    }
    return appended;
}

template <typename Record>
std::size_t RecordIndex<Record>::pieceBytes() const {
    // A file smaller than wholeSaveBytes is made in one piece, to be compared with what it holds.
    return std::max<std::size_t>(std::size_t{1} << 20, limits_.wholeSaveBytes);
}

template <typename Record>
void RecordIndex<Record>::saveWhole() {
    fold_.reset();
    endWalk();
    // A large index goes to its temporary file a piece at a time; a small one, saved whole at every
    // save, is made whole and kept to compare with. Room for a piece and the record that ends it,
    // or for the whole file as it last stood and an eighth more when that is less: a small index
    // saved at every save takes no megabyte each time.
    IndexFileWriter writer(file(), pieceBytes(),
                           static_cast<std::size_t>(std::min<std::uint64_t>(
                               pieceBytes() + format_->largestRecordBytes, fileBytes_ + fileBytes_ / 8 + 4096)));
    XmlRecordText::beginDocument(writer.text(), format_->rootName);
    for (const Record& record : records_) {
        appendRecordText(writer.text(), *format_, record);
        writer.writeIfFull();
    }
    XmlRecordText::endDocument(writer.text(), format_->rootName);
    if (!writer.started() && writer.text().size() < limits_.wholeSaveBytes) {
        const std::uint64_t bytes = writer.text().size();
        const std::uint64_t hash = IndexJournal::contentHash(writer.text());
        platform::replaceFileIfChanged(file(), std::move(writer.text()), stored_);
        fileBytes_ = bytes;
        fileHash_ = hash;
    } else {
        stored_.reset();
        writer.write();
        writer.file().commit();
        writer.file().close();
        fileBytes_ = writer.bytes();
        fileHash_ = writer.hash();
    }
    pending_.clear();
    wholeSaveNeeded_ = false;
    journalBytes_ = 0;
    foldedJournalBytes_ = 0;
    // A kill before this leaves a journal of the file replaced: its header tells, and it is passed over.
    removeJournal();
}

template <typename Record>
void RecordIndex<Record>::removeJournal() {
    std::error_code error;
    if (!journal_.remove(error)) {
        log::Traza::getInstance().print(log::modules::GUI, "%s: no se pudo eliminar %s: %s", format_->fileName,
                                        journal_.file().filename().c_str(), error.message().c_str());
    }
}

template <typename Record>
std::vector<std::filesystem::path> RecordIndex<Record>::rebuild() {
    const std::vector<std::filesystem::path> sources = filesWithExtension(folder_, format_->sourceExtension);
    std::vector<std::filesystem::path> unreadable;
    clear();
    RepeatedNumbers repeated;
    for (const std::filesystem::path& source : sources) {
        if (records_.size() == kMaxRecords) {
            log::Traza::getInstance().print(log::modules::GUI, "%s: se omiten los archivos desde %s: el indice esta lleno",
                                            format_->fileName, source.filename().c_str());
            break;
        }
        Record record;
        bool read = false;
        try {
            read = format_->readSource(source, record);
        } catch (const platform::ZazudiError& error) {
            log::Traza::getInstance().print(log::modules::GUI, "%s: %s", error.what(), error.detail().c_str());
        }
        if (!read) {
            log::Traza::getInstance().print(log::modules::GUI, "%s: se omite el archivo ilegible %s",
                                            format_->fileName, source.filename().c_str());
            unreadable.push_back(source);
        } else if (isRepeated(record)) {
            repeated.add(record.id);
        } else {
            add(record);
        }
    }
    repeated.log(format_->fileName);
    // A rebuild is asked for when the file is not trusted: it is written whatever this index saved.
    stored_.reset();
    saveWhole();
    return unreadable;
}

template <typename Record>
bool RecordIndex<Record>::isRepeated(const Record& record) const {
    return format_->oneRecordPerId && firstById_.contains(record.id);
}

template <typename Record>
const Record* RecordIndex<Record>::find(std::int32_t id) const {
    const auto found = firstById_.find(id);
    return found == firstById_.end() ? nullptr : &records_[found->second];
}

template <typename Record>
void RecordIndex<Record>::add(const Record& record) {
    const std::unique_lock held = fold_ ? fold_->change() : std::unique_lock<std::mutex>();
    records_.push_back(record);
    firstById_.try_emplace(record.id, records_.size() - 1);
}

template <typename Record>
void RecordIndex<Record>::append(const Record& record) {
    add(record);
    pending_.push_back({Change::Append, record});
}

template <typename Record>
bool RecordIndex<Record>::replaceFirst(const Record& record) {
    const auto found = firstById_.find(record.id);
    if (found == firstById_.end()) return false;
    {
        const std::unique_lock held = fold_ ? fold_->change(found->second, false) : std::unique_lock<std::mutex>();
        records_[found->second] = record;
    }
    pending_.push_back({Change::Replace, record});
    return true;
}

template <typename Record>
bool RecordIndex<Record>::removeFirst(std::int32_t id) {
    const auto found = firstById_.find(id);
    if (found == firstById_.end()) return false;
    {
        const std::unique_lock held = fold_ ? fold_->change(found->second, true) : std::unique_lock<std::mutex>();
        records_.erase(records_.begin() + static_cast<std::ptrdiff_t>(found->second));
    }
    reindex();
    Record removed;
    removed.id = id;
    pending_.push_back({Change::Remove, std::move(removed)});
    return true;
}

template <typename Record>
std::int32_t RecordIndex<Record>::highestId() const {
    std::int32_t highest = 0;
    for (const Record& record : records_) highest = std::max(highest, record.id);
    return highest;
}

template <typename Record>
bool RecordIndex<Record>::first(Record& out) {
    cursor_ = 0;
    if (records_.empty()) return false;
    out = records_[0];
    return true;
}

template <typename Record>
bool RecordIndex<Record>::next(Record& out) {
    if (cursor_ == kPastEnd || cursor_ + 1 >= records_.size()) {
        endWalk();
        return false;
    }
    out = records_[++cursor_];
    return true;
}

template <typename Record>
bool RecordIndex<Record>::seek(std::int32_t id, Record& out) {
    const auto found = firstById_.find(id);
    if (found == firstById_.end()) {
        endWalk();
        return false;
    }
    cursor_ = found->second;
    out = records_[cursor_];
    return true;
}

template <typename Record>
void RecordIndex<Record>::clear() {
    fold_.reset();
    records_.clear();
    firstById_.clear();
    pending_.clear();
    wholeSaveNeeded_ = true;
    endWalk();
}

template <typename Record>
void RecordIndex<Record>::reindex() {
    firstById_.clear();
    for (std::size_t position = 0; position < records_.size(); ++position) {
        firstById_.try_emplace(records_[position].id, position);
    }
}

template class RecordIndex<StudyData>;
template class RecordIndex<PatientData>;

} // namespace zazudi::database
