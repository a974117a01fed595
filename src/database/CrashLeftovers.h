#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>

// What a crash leaves in the data folder that nothing else ever makes: the temporary files of
// interrupted atomic saves and the pre-processing work recordings that never took a study's place.
namespace zazudi::database {

// Removes, among the folder's regular files, the temporary files of platform::replaceFileAtomically
// and the work recordings whose number neither a listed study nor any other file of the folder
// carries (a study of a number that high keeps its ".ecg"), each with a log line. Nothing else is
// touched. A folder that cannot be listed, or a file that cannot be removed, is logged and left.
void removeCrashLeftovers(const std::filesystem::path& folder, const std::function<bool(std::int32_t)>& isListed);

} // namespace zazudi::database
