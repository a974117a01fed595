#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

// The files of the data folder that belong to studies: "%08d" and an extension per file.
namespace zazudi::database {

// The recording header area at the start of every ".ecg" file.
constexpr std::size_t kEcgHeaderBytes = 4096;

// Recording files made for pre-processing get random numbers from here up; they are work files,
// not studies.
constexpr std::int32_t kFirstEcgWorkFileNumber = 10000000;

// The file of a study (or recording) number in the folder: the number with at least eight digits,
// zero-padded, then the extension (".study", ".ecg", ...). A negative number names no file of the
// scheme and throws "número de estudio no válido".
std::filesystem::path studyFilePath(const std::filesystem::path& folder, std::int32_t number,
                                    std::string_view extension);

// The regular files of the folder whose extension is exactly the given one, sorted by name.
std::vector<std::filesystem::path> filesWithExtension(const std::filesystem::path& folder,
                                                      std::string_view extension);

// The highest number that names a file of the folder ("%08d" and any extension), 0 when none does.
// Pre-processing work files (".ecg" from kFirstEcgWorkFileNumber up) do not count.
std::int32_t highestStudyFileNumber(const std::filesystem::path& folder);

} // namespace zazudi::database
