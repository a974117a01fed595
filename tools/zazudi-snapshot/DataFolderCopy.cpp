/*
 * Checks the source and the target first, then copies the folder tree recursively, one directory
 * level per call. File system errors are collected in an error_code and turned into a ZazudiError,
 * which ends the copy at the first failure.
 */
#include "DataFolderCopy.h"

#include "platform/FileIO.h"
#include "platform/ZazudiError.h"

namespace zazudi::tools {
namespace {

namespace fs = std::filesystem;

// The log folder's name below the data folder.
constexpr const char* kLogFolder = "Traza";

// dataFolder is true only for the outermost call, so a folder named "Traza" deeper down is copied
// like any other.
void copyFolder(const fs::path& from, const fs::path& to, bool dataFolder) {
    platform::createPrivateFolder(to);
    std::error_code error;
    for (fs::directory_iterator it(from, error), end; !error && it != end; it.increment(error)) {
        if (dataFolder && it->path().filename() == kLogFolder) continue;
        // Looks at the entry itself and does not follow links: a link is then neither a directory
        // nor a regular file and falls through both branches.
        const fs::file_status status = it->symlink_status(error);
        if (error) break;
        const fs::path target = to / it->path().filename();
        if (fs::is_directory(status)) {
            copyFolder(it->path(), target, false);
        } else if (fs::is_regular_file(status)) {
            platform::copyFile(it->path(), target);
        }
    }
    // Reached with an error from opening the folder, from stepping to the next entry or from the
    // break above; the message names the folder being read.
    if (error) throw platform::ZazudiError("error reading file", from.string() + ": " + error.message());
}

} // namespace

void copyDataFolder(const fs::path& from, const fs::path& to) {
    std::error_code error;
    const fs::file_status status = fs::status(from, error);
    if (error) throw platform::ZazudiError("error opening file", from.string() + ": " + error.message());
    if (!fs::is_directory(status)) throw platform::ZazudiError("error opening file", from.string() + ": not a folder");
    // An existing target of any kind is refused, so the copy never mixes with older files.
    if (fs::exists(to, error)) throw platform::ZazudiError("error creating file", to.string() + ": already there");
    copyFolder(from, to, true);
}

} // namespace zazudi::tools
