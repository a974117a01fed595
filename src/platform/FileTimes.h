#pragma once

#include <chrono>
#include <filesystem>
#include <optional>

namespace zazudi::platform {

struct FileCreationTime {
    std::chrono::system_clock::time_point time;
    // False when the filesystem keeps no birth time and the last modification stands in for it.
    bool isBirthTime = false;
};

// The creation (birth) time from statx where the filesystem has one, else the modification time;
// nothing when the file cannot be examined.
std::optional<FileCreationTime> fileCreationTime(const std::filesystem::path& file);

} // namespace zazudi::platform
