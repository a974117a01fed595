#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

// What a crash leaves in the data folder that nothing else ever makes: the temporary files of
// interrupted atomic saves, the half-extracted files of an interrupted restore and the
// pre-processing work recordings that never took a study's place.
namespace zazudi::database {

// The study files of a number, by what follows the number in their names (".study", ".ecg",
// ".incoming", ".ecg.part", ...).
using UnlistedStudyFiles = std::map<std::int32_t, std::set<std::string>>;

// The folder is listed when the object is made and judged against the study index afterwards: a
// start-up lists a folder of hundreds of thousands of files while it reads the indexes, which
// alone take most of its second. Nothing is removed or logged until remove.
class CrashLeftovers {
public:
    // Lists the folder's regular files; a folder that cannot be listed is told by remove.
    explicit CrashLeftovers(std::filesystem::path folder);

    // Removes the temporary files of platform::replaceFileAtomically, the half-extracted files of
    // a restore and the work recordings whose number neither a listed study nor any other file of
    // the folder carries (a study of a number that high keeps its ".ecg"), each with a log line.
    // Nothing else is touched, and a file listed but gone since (the temporary of a save made
    // after the listing, already renamed) is passed over in silence. Returns the files of every
    // number no listed study has, and of every number that carries the marker of a restore, an
    // import or a deletion, the removed half-extracted ones included, for the caller to judge
    // what they are. A folder that could not be listed, or a file that cannot be removed, is
    // logged and left; a folder that could not be listed gives no files.
    UnlistedStudyFiles remove(const std::function<bool(std::int32_t)>& isListed) const;

private:
    std::filesystem::path folder_;
    std::optional<int> listingError_;  // the system's error when the folder could not be listed
    std::vector<std::filesystem::path> temporaries_;
    std::vector<std::filesystem::path> partials_;
    std::vector<std::pair<std::int32_t, std::filesystem::path>> workRecordings_;
    std::vector<std::int32_t> numbersInUse_;  // ascending, each once
    std::set<std::int32_t> markedNumbers_;    // a restore, import or deletion was under way
};

} // namespace zazudi::database
