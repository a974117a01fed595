#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "database/ArchiveProgress.h"
#include "database/StudyFileLimits.h"

struct zip;

// Study archives: zip files of study files ("%08d.study", ".ecg", ...) whose archive comment lists
// the studies, "[zazudiArchive]" and one "StudyID=<number>" line per study, each ended by a line
// feed. The comment is the archive's only index; entries are looked up by the names the comment
// implies and their names are never used as paths.
namespace zazudi::database {

struct ArchiveEntry {
    std::string name;  // "%08d.<extension>", no folder
    std::filesystem::path file;
};

// Writes a new archive with the entries (deflate) and the comment listing the studies. Nothing
// reaches the path until the archive is complete: any failure (a file that cannot be read, a full
// disk) throws "error writing file" and leaves no partial archive, and an existing file of that
// name as it was; so does a progress that asks to stop, with kArchiveCancelled. A comment beyond
// the zip format's 65,535 bytes throws before anything is written.
void writeStudyArchive(const std::filesystem::path& zipFile, const std::vector<ArchiveEntry>& entries,
                       const std::vector<std::int32_t>& studyIds, const ArchiveProgress& progress);

// The study numbers the comment lists, in order: the lines of its first section "zazudiArchive"
// (letter case ignored) up to the first that does not begin with "StudyID". Throws the translation
// of "El archivo no es válido." when a listed number is not a whole positive number, and of "El
// archivo lista un estudio más de una vez." when a number comes twice, before anything is restored.
std::vector<std::int32_t> archivedStudyIds(std::string_view comment);

// Throws the translation of "No hay espacio suficiente en el disco para recuperar el archivo." when
// the folder's file system has not room for that many bytes and the index files rewritten after.
void ensureRoomToRestore(const std::filesystem::path& folder, std::uint64_t bytes);

// Throws the translation of "El archivo contiene un fichero de estudio demasiado grande." when the
// entries of the studies, that many bytes once extracted, are more than their packed bytes can be
// for real recordings: a zip bomb, refused before anything is written.
void ensureRealCompression(std::uint64_t bytes, std::uint64_t packedBytes, const std::string& detail);

// An archive open for reading; throws "error opening file" when the file is no zip archive.
class StudyArchiveReader {
public:
    explicit StudyArchiveReader(const std::filesystem::path& zipFile);
    ~StudyArchiveReader();
    StudyArchiveReader(const StudyArchiveReader&) = delete;
    StudyArchiveReader& operator=(const StudyArchiveReader&) = delete;

    std::string comment() const;
    // The size the archive's directory gives the entry of that exact name once extracted; none when
    // there is no such entry. Throws the translation of "El archivo contiene un fichero de estudio
    // demasiado grande." when that is more than a study file of its extension can be.
    std::optional<std::uint64_t> entrySize(std::string_view entryName) const;
    // The bytes the entry of that exact name takes in the archive, compressed; none when there is
    // no such entry.
    std::optional<std::uint64_t> entryPackedSize(std::string_view entryName) const;
    // The first bytes of the entry once extracted, at most that many (fewer when the entry is
    // shorter); none when there is no such entry. A damaged entry throws "error reading file".
    std::optional<std::string> entryHead(std::string_view entryName, std::size_t maxBytes) const;
    // The recording of the ".ecg" entry of that exact name: the shape its header gives and its size
    // once extracted. A header that gives no shape leaves channels and rate 0; no entry, all 0.
    RecordingSize recordingSize(std::string_view ecgEntryName) const;
    // Extracts the entry of that exact name to the target (written to a temporary name and renamed,
    // never over an existing file). False when the archive has no such entry. An entry too large by
    // its directory is refused as by entrySize before anything is written, and one that grows past
    // that size while extracted is stopped there with the same text; a damaged entry or a failed
    // write throws "error reading file" / "error writing file". Every failure leaves no target.
    bool extract(std::string_view entryName, const std::filesystem::path& target);

private:
    std::optional<std::uint64_t> locate(std::string_view entryName) const;

    ::zip* archive_;
    std::filesystem::path path_;
};

} // namespace zazudi::database
