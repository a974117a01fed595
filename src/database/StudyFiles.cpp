/*
 * Maps study numbers to file names and back, and scans a folder by those rules. One parser splits
 * a name into number and extension; the functions above it then tell study files from work
 * recordings, which are ".ecg" files numbered from kFirstEcgWorkFileNumber up.
 */
#include "database/StudyFiles.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "platform/FolderNames.h"
#include "platform/Numbers.h"
#include "platform/ZazudiError.h"

namespace zazudi::database {
namespace {

// Minimum count of digits, matching the zero padding of studyFilePath; longer numbers are accepted
// as well.
constexpr std::size_t kNumberDigits = 8;

// The number of a name made of at least eight digits, a point and an extension.
std::optional<std::int32_t> numberOfFileName(std::string_view name, std::string_view& extension) {
    // The first point ends the number, so "00000012.study.tmp" has the extension ".study.tmp"
    // here, whereas extensionOf gives ".tmp".
    const std::size_t point = name.find('.');
    if (point == std::string_view::npos || point < kNumberDigits || point + 1 == name.size()) return std::nullopt;
    if (!std::all_of(name.begin(), name.begin() + static_cast<std::ptrdiff_t>(point),
                     [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    std::int32_t number = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + point, number);
    // Digits alone do not ensure a fit: "2147483648.ecg" exceeds 32 bits and is rejected here.
    if (error != std::errc() || end != name.data() + point) return std::nullopt;
    // Set only on success, and a view into the name, so it is valid only as long as the caller's
    // text.
    extension = name.substr(point);
    return number;
}

// What std::filesystem::path::extension gives for a file name: from its last point, none for a name
// whose only point begins it.
std::string_view extensionOf(std::string_view name) {
    const std::size_t point = name.rfind('.');
    return point == std::string_view::npos || point == 0 ? std::string_view() : name.substr(point);
}

} // namespace

std::filesystem::path studyFilePath(const std::filesystem::path& folder, std::int32_t number,
                                    std::string_view extension) {
    // A negative number would be written with a minus sign, giving a name that numberOfFileName
    // cannot read back.
    if (number < 0) throw platform::ZazudiError("número de estudio no válido", platform::formatInt(number));
    return folder / (platform::formatC("%08d", number) + std::string(extension));
}

std::vector<std::filesystem::path> filesWithExtension(const std::filesystem::path& folder,
                                                      std::string_view extension) {
    std::vector<std::filesystem::path> files;
    platform::FolderNames names(folder);
    while (const auto name = names.next()) {
        // The extension is compared first, so the file type is checked only for names that match.
        if (extensionOf(*name) == extension && names.leadsToRegularFile()) files.push_back(folder / *name);
    }
    // With zero padding, name order is also number order for numbers of up to eight digits.
    std::sort(files.begin(), files.end());
    return files;
}

std::optional<std::int32_t> studyFileNumber(std::string_view fileName) {
    std::string_view extension;
    const std::optional<std::int32_t> number = numberOfFileName(fileName, extension);
    // The limit applies to ".ecg" alone; the same number with another extension still counts as a
    // study file.
    if (!number || (extension == ".ecg" && *number >= kFirstEcgWorkFileNumber)) return std::nullopt;
    return number;
}

std::string_view studyFileExtension(std::string_view fileName) {
    std::string_view extension;
    // Tested first so that a work recording yields an empty extension, although its name parses.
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
    // Read by name: every new study asks, and the folder holds a dozen files per study.
    platform::FolderNames names(folder);
    while (const auto name = names.next()) {
        // Work recordings give no number here, so their high numbers do not raise the result; a
        // folder without study files gives 0.
        if (const auto number = studyFileNumber(*name)) highest = std::max(highest, *number);
    }
    return highest;
}

} // namespace zazudi::database
