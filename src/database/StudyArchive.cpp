#include "database/StudyArchive.h"

#include <zip.h>

#include <algorithm>
#include <climits>
#include <optional>
#include <set>

#include "database/DatabaseXml.h"
#include "database/StudyFiles.h"
#include "database/StudyFileLimits.h"
#include "database/ZipFailure.h"
#include "database/ZipOutputFile.h"
#include "platform/AsciiText.h"
#include "platform/Cp1252Xml.h"
#include "platform/FileError.h"
#include "platform/FileIO.h"
#include "platform/Numbers.h"
#include "platform/Translator.h"
#include "platform/ZazudiError.h"
#include "signal/TSignal.h"

namespace zazudi::database {
namespace {

constexpr std::size_t kMaxCommentBytes = 65535;
constexpr std::string_view kSection = "zazudiArchive";
constexpr std::string_view kStudyKey = "StudyID";
// What a restore writes besides the study files: the study and patient indexes are rewritten whole
// after every study, and each study file once more.
constexpr std::uint64_t kRestoreReserveBytes = std::uint64_t{16} << 20;

platform::ZazudiError tooLarge(std::string_view entryName, const std::string& detail) {
    return platform::ZazudiError(platform::tr("El archivo contiene un fichero de estudio demasiado grande."),
                                 std::string(entryName) + ": " + detail);
}

// libzip asks whether to stop apart from reporting progress: the progress's last answer is kept
// for its cancel callback.
struct WriteProgress {
    const ArchiveProgress& progress;
    bool stopped = false;
};

void reportProgress(zip_t*, double fraction, void* state) {
    auto& write = *static_cast<WriteProgress*>(state);
    if (!write.progress(fraction)) write.stopped = true;
}

int cancelWrite(zip_t*, void* state) { return static_cast<WriteProgress*>(state)->stopped ? 1 : 0; }

// The lines of the first section of that name, trimmed, without empty and ";" lines, with the
// blanks around the first "=" removed: the reading of an ini file that the comment was written as.
std::vector<std::string> sectionLines(std::string_view comment, std::string_view section) {
    std::vector<std::string> lines;
    enum { Before, Inside, After } state = Before;
    while (!comment.empty() && state != After) {
        const std::size_t end = std::min(comment.find_first_of("\r\n"), comment.size());
        std::string_view line = trimBlanks(comment.substr(0, end));
        comment.remove_prefix(std::min(end + 1, comment.size()));
        if (line.empty() || line.front() == ';') continue;
        if (line.front() == '[' && line.back() == ']' && line.size() >= 2) {
            const bool ours = platform::equalIgnoringCase(trimBlanks(line.substr(1, line.size() - 2)), section);
            if (state == Inside) state = After;
            else if (ours) state = Inside;
            continue;
        }
        if (state != Inside) continue;
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            lines.emplace_back(line);
        } else {
            lines.push_back(std::string(trimBlanks(line.substr(0, equals))) + "=" +
                            std::string(trimBlanks(line.substr(equals + 1))));
        }
    }
    return lines;
}

} // namespace

void writeStudyArchive(const std::filesystem::path& zipFile, const std::vector<ArchiveEntry>& entries,
                       const std::vector<std::int32_t>& studyIds, const ArchiveProgress& progress) {
    std::string comment = "[zazudiArchive]\n";
    for (const std::int32_t id : studyIds) comment += "StudyID=" + platform::formatInt(id) + "\n";
    if (comment.size() > kMaxCommentBytes) {
        throw platform::ZazudiError(platform::tr("Demasiados estudios para un solo archivo."),
                                    platform::formatInt(studyIds.size()) + " estudios");
    }
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* output = makeZipOutputFile(zipFile, &error);
    ::zip* archive = output ? zip_open_from_source(output, ZIP_CREATE | ZIP_TRUNCATE, &error) : nullptr;
    if (!archive) {
        if (output) zip_source_free(output);
        const platform::ZazudiError failure = zipFailure(platform::fileErrors::create, zipFile, {}, error);
        zip_error_fini(&error);
        throw failure;
    }
    zip_error_fini(&error);
    // The archive is written to a temporary file in zip_close and renamed into place; until then
    // discarding it leaves the path as it was.
    const auto fail = [&](std::string_view entryName) {
        const platform::ZazudiError failure =
            zipFailure(platform::fileErrors::write, zipFile, entryName, *zip_get_error(archive));
        zip_discard(archive);
        throw failure;
    };
    for (const ArchiveEntry& entry : entries) {
        zip_source_t* source = zip_source_file(archive, entry.file.c_str(), 0, -1);
        if (!source) fail(entry.file.string());
        const zip_int64_t index = zip_file_add(archive, entry.name.c_str(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            zip_source_free(source);
            fail(entry.name);
        }
        if (zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 0) != 0) {
            fail(entry.name);
        }
    }
    if (zip_set_archive_comment(archive, comment.data(), static_cast<zip_uint16_t>(comment.size())) != 0) {
        fail({});
    }
    WriteProgress write{progress};
    if (progress) {
        zip_register_progress_callback_with_state(archive, 0.001, reportProgress, nullptr, &write);
        zip_register_cancel_callback_with_state(archive, cancelWrite, nullptr, &write);
    }
    if (zip_close(archive) != 0) {
        if (write.stopped) {
            zip_discard(archive);
            throw platform::ZazudiError(kArchiveCancelled, zipFile.string());
        }
        fail({});
    }
}

std::vector<std::int32_t> archivedStudyIds(std::string_view comment) {
    std::vector<std::int32_t> ids;
    std::set<std::int32_t> seen;
    for (const std::string& line : sectionLines(comment, kSection)) {
        if (line.size() < kStudyKey.size() || !platform::equalIgnoringCase(line.substr(0, kStudyKey.size()), kStudyKey)) break;
        const std::size_t equals = line.find('=');
        const std::optional<std::int32_t> id =
            equals == kStudyKey.size() ? parseInt32(std::string_view(line).substr(equals + 1)) : std::nullopt;
        if (!id || *id <= 0) throw platform::ZazudiError(platform::tr("El archivo no es válido."), line);
        // Our archives list each study once; a second line would restore the same files again as
        // another study, so such an archive was not made by the product and is refused whole.
        if (!seen.insert(*id).second) {
            throw platform::ZazudiError(platform::tr("El archivo lista un estudio más de una vez."), line);
        }
        ids.push_back(*id);
    }
    return ids;
}

void ensureRoomToRestore(const std::filesystem::path& folder, std::uint64_t bytes) {
    std::error_code error;
    const std::filesystem::space_info space = std::filesystem::space(folder, error);
    if (error) {
        throw platform::FileError(platform::fileErrors::open, folder, error.value(), platform::FileError::Target::Folder);
    }
    const std::uint64_t needed = bytes + kRestoreReserveBytes;
    if (space.available < needed) {
        throw platform::ZazudiError(platform::tr("No hay espacio suficiente en el disco para recuperar el archivo."),
                                    folder.string() + ": " + std::to_string(needed) + " bytes necesarios, " +
                                        std::to_string(space.available) + " libres");
    }
}

void ensureRealCompression(std::uint64_t bytes, std::uint64_t packedBytes, const std::string& detail) {
    // Deflate packs the 8-bit samples of real recordings 1.3 to 2.6 times (MIT-BIH records), and the
    // other study files less than 30 times; a day of which 23.5 hours are a flat line (leads off)
    // packs some 90 times. Zeros pack 1,000 times: a 1.46 MB archive wrote 797 MB. The 16 MB let
    // a study that is all header and empty files, or a short test recording, through.
    constexpr std::uint64_t kMostExpansion = 100;
    constexpr std::uint64_t kAlwaysAllowedBytes = std::uint64_t{16} << 20;
    const std::uint64_t allowed = kMostExpansion * packedBytes + kAlwaysAllowedBytes;
    if (bytes > allowed) {
        throw platform::ZazudiError(platform::tr("El archivo contiene un fichero de estudio demasiado grande."),
                                    detail + ": " + std::to_string(bytes) + " bytes de " + std::to_string(packedBytes) +
                                        " comprimidos, como máximo " + std::to_string(allowed));
    }
}

StudyArchiveReader::StudyArchiveReader(const std::filesystem::path& zipFile) : path_(zipFile) {
    // Opened through a source, not zip_open, so that a failure keeps the system's errno beside
    // libzip's code.
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_file_create(zipFile.c_str(), 0, -1, &error);
    archive_ = source ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr;
    if (!archive_) {
        if (source) zip_source_free(source);
        const platform::ZazudiError failure = zipFailure(platform::fileErrors::open, zipFile, {}, error);
        zip_error_fini(&error);
        throw failure;
    }
    zip_error_fini(&error);
}

StudyArchiveReader::~StudyArchiveReader() { zip_discard(archive_); }

std::string StudyArchiveReader::comment() const {
    int length = 0;
    const char* text = zip_get_archive_comment(archive_, &length, ZIP_FL_ENC_RAW);
    return text ? std::string(text, static_cast<std::size_t>(length)) : std::string();
}

std::optional<zip_uint64_t> StudyArchiveReader::locate(std::string_view entryName) const {
    const zip_int64_t index = zip_name_locate(archive_, std::string(entryName).c_str(), 0);
    return index < 0 ? std::nullopt : std::optional(static_cast<zip_uint64_t>(index));
}

namespace {

// The directory record of the entry at the index, nothing when there is no index; throws when the
// directory does not give the wanted fields (ZIP_STAT_SIZE, ZIP_STAT_COMP_SIZE).
std::optional<zip_stat_t> entryStat(zip_t* archive, std::optional<std::uint64_t> index, zip_uint64_t wanted,
                                    const std::filesystem::path& path, std::string_view entryName) {
    if (!index) return std::nullopt;
    zip_stat_t found;
    if (zip_stat_index(archive, *index, 0, &found) != 0 || (found.valid & wanted) != wanted) {
        throw zipFailure(platform::fileErrors::read, path, entryName, *zip_get_error(archive));
    }
    return found;
}

} // namespace

std::optional<std::uint64_t> StudyArchiveReader::entrySize(std::string_view entryName) const {
    const std::optional<zip_stat_t> found = entryStat(archive_, locate(entryName), ZIP_STAT_SIZE, path_, entryName);
    if (!found) return std::nullopt;
    const std::size_t point = entryName.rfind('.');
    const std::uint64_t largest =
        largestStudyFile(point == std::string_view::npos ? std::string_view() : entryName.substr(point));
    if (found->size > largest) {
        throw tooLarge(entryName, std::to_string(found->size) + " bytes, como máximo " + std::to_string(largest));
    }
    return found->size;
}

std::optional<std::uint64_t> StudyArchiveReader::entryPackedSize(std::string_view entryName) const {
    const std::optional<zip_stat_t> found =
        entryStat(archive_, locate(entryName), ZIP_STAT_COMP_SIZE, path_, entryName);
    if (!found) return std::nullopt;
    return found->comp_size;
}

std::optional<std::string> StudyArchiveReader::entryHead(std::string_view entryName, std::size_t maxBytes) const {
    const std::optional<zip_uint64_t> index = locate(entryName);
    if (!index) return std::nullopt;
    zip_file_t* entry = zip_fopen_index(archive_, *index, 0);
    if (!entry) throw zipFailure(platform::fileErrors::read, path_, entryName, *zip_get_error(archive_));
    std::string head(maxBytes, '\0');
    std::size_t got = 0;
    while (got < maxBytes) {
        const zip_int64_t count = zip_fread(entry, head.data() + got, maxBytes - got);
        if (count < 0) {
            const platform::ZazudiError failure =
                zipFailure(platform::fileErrors::read, path_, entryName, *zip_file_get_error(entry));
            zip_fclose(entry);
            throw failure;
        }
        if (count == 0) break;
        got += static_cast<std::size_t>(count);
    }
    zip_fclose(entry);
    head.resize(got);
    return head;
}

RecordingSize StudyArchiveReader::recordingSize(std::string_view ecgEntryName) const {
    RecordingSize recording;
    const std::optional<std::uint64_t> size = entrySize(ecgEntryName);
    if (!size) return recording;
    recording.ecgBytes = *size;
    // A header that cannot be read bounds nothing here; the extraction or the opening of the
    // study refuses what it damages.
    pugi::xml_document document;
    try {
        std::string header = entryHead(ecgEntryName, kEcgHeaderBytes).value_or(std::string());
        header.resize(std::min(header.size(), header.find('\0')));
        platform::parseCp1252Xml(std::move(header), document, std::string(ecgEntryName));
    } catch (const platform::ZazudiError&) {
        return recording;
    }
    const pugi::xml_node ecg = document.document_element().child("ecg");
    const long long channels = platform::scanInt(getChildText(ecg, "channels"));
    const long long rate = platform::scanInt(getChildText(ecg, "samplingRate"));
    if (channels >= 1 && channels <= signal::TSignal::kMaxChannels && rate >= 1 && rate <= INT32_MAX) {
        recording.channels = static_cast<int>(channels);
        recording.samplingRateHz = static_cast<int>(rate);
    }
    return recording;
}

bool StudyArchiveReader::extract(std::string_view entryName, const std::filesystem::path& target) {
    const std::optional<std::uint64_t> size = entrySize(entryName);
    if (!size) return false;
    zip_file_t* entry = zip_fopen_index(archive_, *locate(entryName), 0);
    if (!entry) throw zipFailure(platform::fileErrors::read, path_, entryName, *zip_get_error(archive_));
    std::filesystem::path partial = target;
    partial += kPartialExtractionSuffix;
    std::error_code ignored;
    std::filesystem::remove(partial, ignored);  // left by an interrupted restore
    try {
        platform::BinaryFile out(partial, platform::BinaryFile::Mode::CreateExclusive);
        std::vector<char> buffer(1 << 16);
        std::uint64_t written = 0;
        for (;;) {
            const zip_int64_t count = zip_fread(entry, buffer.data(), buffer.size());
            if (count < 0) {
                throw zipFailure(platform::fileErrors::read, path_, entryName, *zip_file_get_error(entry));
            }
            if (count == 0) break;
            // The room for the restore was measured by the sizes the directory gives; an entry that
            // inflates past its own is not written on.
            if (static_cast<std::uint64_t>(count) > *size - written) {
                throw tooLarge(entryName, "más de los " + std::to_string(*size) + " bytes que declara");
            }
            out.append(buffer.data(), static_cast<std::size_t>(count));
            written += static_cast<std::uint64_t>(count);
        }
        out.sync();
        out.close();
        // The new number is above every file of the folder; still, no file of another study is ever
        // replaced.
        if (std::filesystem::exists(target)) throw platform::ZazudiError("error writing file", target.string());
        platform::renameFile(partial, target);
    } catch (...) {
        zip_fclose(entry);
        std::filesystem::remove(partial, ignored);
        throw;
    }
    zip_fclose(entry);
    return true;
}

} // namespace zazudi::database
