#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <sys/types.h>

#include "platform/FileFaults.h"

// What a power cut would leave of a folder tree, in the strictest model: a file keeps its data only
// as of its last fsync, and a folder keeps its entries only as of its last fsync; nothing else that
// was written survives. The image starts from the tree as it stands (all of it taken as durable),
// follows the file seam's syncs, renames and removals as they happen, and rebuilds the tree from
// what was durable alone: each entry a synced folder holds, with its file's last synced data (empty
// when it was never synced). Folders made later are not durable and go.
//
// A file is known by its inode while it lives. A removed or replaced file's inode can be reused, so
// its record is let go at its removal or replacement; what was synced of it stays with the entries
// that name it.
namespace zazudi::test {

class DurableImage {
public:
    explicit DurableImage(const std::filesystem::path& root);

    // Called before the seam's operation on the file (for a rename, the name it takes).
    void noteOperation(platform::FileOperation operation, const std::filesystem::path& file);
    // Makes the tree hold what was durable only. Call it with no fault hook installed.
    void rebuild() const;

private:
    using FileId = int;

    FileId idOf(const std::filesystem::path& file);
    void forget(const std::filesystem::path& file);
    void recordFolder(const std::filesystem::path& folder);

    std::filesystem::path root_;
    std::map<ino_t, FileId> live_;
    std::map<FileId, std::string> synced_;
    std::map<std::filesystem::path, std::map<std::string, FileId>> folders_;  // by canonical path
    FileId nextId_ = 0;
};

} // namespace zazudi::test
