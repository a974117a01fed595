#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

// The files of the data folder that belong to studies: "%08d" and an extension per file.
namespace zazudi::database {

// The recording header area at the start of every ".ecg" file.
constexpr std::size_t kEcgHeaderBytes = 4096;

// The files a processed study has, by what follows its number in their names.
constexpr std::array<const char*, 7> kStudyFileExtensions = {".study", ".ecg", ".beats", ".class",
                                                             ".events", ".report", ".results"};

// Recording files made for pre-processing get random numbers from here up; they are work files,
// not studies.
constexpr std::int32_t kFirstEcgWorkFileNumber = 10000000;

// Beside the files of a study being restored from an archive or imported, from before its first
// file is written until the study is listed whole: found when the data folder opens, it tells that
// the study's files are what an interrupted restore or import left.
constexpr std::string_view kIncomingStudyExtension = ".incoming";
// Beside the files of a deleted study from before its first file is removed until the last is:
// found when the data folder opens, the deletion is finished.
constexpr std::string_view kDeletingStudyExtension = ".deleting";
// The name a restore extracts a file under until it is whole.
constexpr std::string_view kPartialExtractionSuffix = ".part";

// The file of a study (or recording) number in the folder: the number with at least eight digits,
// zero-padded, then the extension (".study", ".ecg", ...). A negative number names no file of the
// scheme and throws "número de estudio no válido".
std::filesystem::path studyFilePath(const std::filesystem::path& folder, std::int32_t number,
                                    std::string_view extension);

// The regular files of the folder whose extension is exactly the given one, sorted by name.
std::vector<std::filesystem::path> filesWithExtension(const std::filesystem::path& folder,
                                                      std::string_view extension);

// The number of a study file's name ("%08d" and any extension); none for other names and for
// pre-processing work files.
std::optional<std::int32_t> studyFileNumber(std::string_view fileName);
// What follows the number in a study file's name (".study", ".ecg.part", ".class.bad"); empty for
// any other name, pre-processing work files included.
std::string_view studyFileExtension(std::string_view fileName);
// The number of a pre-processing work file's name (".ecg" from kFirstEcgWorkFileNumber up); none
// for any other name.
std::optional<std::int32_t> workRecordingNumber(std::string_view fileName);

// The highest number that names a file of the folder ("%08d" and any extension), 0 when none does.
// Pre-processing work files (".ecg" from kFirstEcgWorkFileNumber up) do not count.
std::int32_t highestStudyFileNumber(const std::filesystem::path& folder);

} // namespace zazudi::database
