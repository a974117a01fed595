#include "database/StudyFiles.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "platform/FileError.h"
#include "platform/Numbers.h"
#include "platform/ZazudiError.h"

namespace zazudi::database {
namespace {

constexpr std::size_t kNumberDigits = 8;

// The number of a name made of at least eight digits, a point and an extension.
std::optional<std::int32_t> numberOfFileName(std::string_view name, std::string_view& extension) {
    const std::size_t point = name.find('.');
    if (point == std::string_view::npos || point < kNumberDigits || point + 1 == name.size()) return std::nullopt;
    if (!std::all_of(name.begin(), name.begin() + static_cast<std::ptrdiff_t>(point),
                     [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    std::int32_t number = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + point, number);
    if (error != std::errc() || end != name.data() + point) return std::nullopt;
    extension = name.substr(point);
    return number;
}

// Every entry of the folder. A folder that cannot be listed throws: an empty answer would let a
// rebuild write an empty index, or a new study take a number that files already carry.
std::vector<std::filesystem::directory_entry> entriesOf(const std::filesystem::path& folder) {
    try {
        return {std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()};
    } catch (const std::filesystem::filesystem_error& error) {
        throw platform::FileError(platform::fileErrors::open, folder, error.code().value(),
                                  platform::FileError::Target::Folder);
    }
}

} // namespace

std::filesystem::path studyFilePath(const std::filesystem::path& folder, std::int32_t number,
                                    std::string_view extension) {
    if (number < 0) throw platform::ZazudiError("número de estudio no válido", platform::formatInt(number));
    return folder / (platform::formatC("%08d", number) + std::string(extension));
}

std::vector<std::filesystem::path> filesWithExtension(const std::filesystem::path& folder,
                                                      std::string_view extension) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : entriesOf(folder)) {
        std::error_code typeError;
        if (entry.path().extension() == extension && entry.is_regular_file(typeError)) files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::optional<std::int32_t> studyFileNumber(std::string_view fileName) {
    std::string_view extension;
    const std::optional<std::int32_t> number = numberOfFileName(fileName, extension);
    if (!number || (extension == ".ecg" && *number >= kFirstEcgWorkFileNumber)) return std::nullopt;
    return number;
}

std::string_view studyFileExtension(std::string_view fileName) {
    std::string_view extension;
    if (!studyFileNumber(fileName)) return {};
    numberOfFileName(fileName, extension);
    return extension;
}

std::optional<std::int32_t> workRecordingNumber(std::string_view fileName) {
    std::string_view extension;
    const std::optional<std::int32_t> number = numberOfFileName(fileName, extension);
    if (!number || extension != ".ecg" || *number < kFirstEcgWorkFileNumber) return std::nullopt;
    return number;
}

std::int32_t highestStudyFileNumber(const std::filesystem::path& folder) {
    std::int32_t highest = 0;
    for (const auto& entry : entriesOf(folder)) {
        if (const auto number = studyFileNumber(entry.path().filename().string())) highest = std::max(highest, *number);
    }
    return highest;
}

} // namespace zazudi::database
