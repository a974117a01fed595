#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>

// What a crash leaves in the data folder that nothing else ever makes: the temporary files of
// interrupted atomic saves, the half-extracted files of an interrupted restore and the
// pre-processing work recordings that never took a study's place.
namespace zazudi::database {

// The study files of a number, by what follows the number in their names (".study", ".ecg",
// ".incoming", ".ecg.part", ...).
using UnlistedStudyFiles = std::map<std::int32_t, std::set<std::string>>;

// Removes, among the folder's regular files, the temporary files of platform::replaceFileAtomically,
// the half-extracted files of a restore and the work recordings whose number neither a listed study
// nor any other file of the folder carries (a study of a number that high keeps its ".ecg"), each
// with a log line. Nothing else is touched. Returns the files of every number no listed study has,
// and of every number that carries the marker of a restore, an import or a deletion, the
// removed half-extracted ones included, for the caller to judge what they are. A folder that
// cannot be listed, or a file that cannot be removed, is logged and left; a folder that cannot be
// listed gives no files.
UnlistedStudyFiles removeCrashLeftovers(const std::filesystem::path& folder,
                                        const std::function<bool(std::int32_t)>& isListed);

} // namespace zazudi::database
