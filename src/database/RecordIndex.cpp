#include "database/RecordIndex.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "database/DamagedFiles.h"
#include "database/DatabaseXml.h"
#include "database/PatientData.h"
#include "database/StudyData.h"
#include "database/StudyFiles.h"
#include "log/Traza.h"
#include "platform/Cp1252Xml.h"
#include "platform/FileIO.h"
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
std::optional<std::string> readIndexBytes(const std::filesystem::path& file, std::string_view recordName,
                                          std::size_t maxRecords, std::uint64_t largestRecordBytes,
                                          std::string& reason) {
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
    std::string bytes;
    std::size_t records = 0;
    std::size_t lastRecordAt = 0;  // where the last record began: no record is longer than largestRecordBytes
    std::size_t scanned = 0;  // where the count goes on: a tag cut by the chunk's end is counted with the next
    for (;;) {
        // No more room than the file's rest and one byte that finds its end: an index of a few
        // studies is read without zeroing a megabyte for it. A file that grew is read on by chunks.
        const std::size_t before = bytes.size();
        const std::size_t room = before < size    ? std::min<std::uint64_t>(size - before + 1, kChunkBytes)
                                 : before == size ? 1
                                                  : kChunkBytes;
        bytes.resize(before + room);
        const std::size_t got = in.readAt(before, bytes.data() + before, room);
        bytes.resize(before + got);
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
        if (atEnd) return bytes;
        if (bytes.size() > largestFile) {  // grown while read
            reason = "more than " + std::to_string(largestFile) + " bytes";
            return std::nullopt;
        }
    }
}

} // namespace

template <typename Record>
RecordIndex<Record>::RecordIndex(std::filesystem::path folder, const IndexFormat<Record>& format)
    : folder_(std::move(folder)), format_(&format) {}

template <typename Record>
void RecordIndex<Record>::load() {
    const std::filesystem::path indexFile = file();
    if (!std::filesystem::exists(indexFile)) {
        rebuild();
        return;
    }
    std::string reason;
    if (readFile(reason)) return;
    clear();
    const std::filesystem::path keptAs = keepDamagedFileAside(indexFile);
    rebuild();
    reportDamagedFile(format_->damagedLogLine, reason, format_->damagedMessage, keptAs);
}

template <typename Record>
bool RecordIndex<Record>::readFile(std::string& reason) {
    pugi::xml_document document;
    try {
        std::optional<std::string> bytes =
            readIndexBytes(file(), format_->recordName, kMaxRecords, format_->largestRecordBytes, reason);
        if (!bytes) return false;
        platform::parseCp1252Xml(std::move(*bytes), document, file().string());
    } catch (const platform::ZazudiError& error) {
        reason = std::string(error.what()) + ": " + error.detail();
        return false;
    }
    clear();
    RepeatedNumbers repeated;
    for (const pugi::xml_node element : document.document_element().children(format_->recordName)) {
        Record record;
        if (!format_->read(element, record)) {
            log::Traza::getInstance().print(log::modules::GUI, "%s: se omite el registro de numero no valido \"%s\"",
                                            format_->fileName, element.attribute("id").value());
        } else if (isRepeated(record)) {
            repeated.add(record.id);
        } else {
            append(record);
        }
    }
    repeated.log(format_->fileName);
    return true;
}

template <typename Record>
void RecordIndex<Record>::save() {
    endWalk();
    pugi::xml_document document;
    pugi::xml_node root = startDocument(document, format_->rootName);
    for (const Record& record : records_) format_->write(root.append_child(format_->recordName), record);
    platform::replaceFileIfChanged(file(), platform::serializeCp1252Xml(document), stored_);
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
            append(record);
        }
    }
    repeated.log(format_->fileName);
    // A rebuild is asked for when the file is not trusted: it is written whatever this index saved.
    stored_.reset();
    save();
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
void RecordIndex<Record>::append(const Record& record) {
    records_.push_back(record);
    firstById_.try_emplace(record.id, records_.size() - 1);
}

template <typename Record>
bool RecordIndex<Record>::replaceFirst(const Record& record) {
    const auto found = firstById_.find(record.id);
    if (found == firstById_.end()) return false;
    records_[found->second] = record;
    return true;
}

template <typename Record>
bool RecordIndex<Record>::removeFirst(std::int32_t id) {
    const auto found = firstById_.find(id);
    if (found == firstById_.end()) return false;
    records_.erase(records_.begin() + static_cast<std::ptrdiff_t>(found->second));
    reindex();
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
    records_.clear();
    firstById_.clear();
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
