/*
 * Models what a disk would still hold after a sudden stop: file contents as of their last sync and
 * folder entries as of the folder's last sync. Ids tie the two together, and rebuild turns the
 * tree under the root into that state.
 */
#include "DurableImage.h"

#include <fstream>
#include <sys/stat.h>
#include <vector>

#include "platform/FileIO.h"

namespace zazudi::test {
namespace fs = std::filesystem;

DurableImage::DurableImage(const fs::path& root) : root_(fs::canonical(root)) {
    // The recursive walk below does not yield the root itself.
    recordFolder(root_);
    for (const auto& entry : fs::recursive_directory_iterator(root_)) {
        if (entry.is_directory()) recordFolder(entry.path());
        if (entry.is_regular_file()) synced_[idOf(entry.path())] = platform::readWholeFile(entry.path());
    }
}

// The id follows the inode, so a renamed file keeps its synced contents.
DurableImage::FileId DurableImage::idOf(const fs::path& file) {
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0) return -1;
    const auto [found, added] = live_.try_emplace(info.st_ino, nextId_);
    if (added) ++nextId_;
    return found->second;
}

// Must run while the path still leads to the old file. Its inode number may be reused, but its id
// stays in the recorded folders, so rebuild can bring it back.
void DurableImage::forget(const fs::path& file) {
    struct stat info {};
    if (::stat(file.c_str(), &info) == 0) live_.erase(info.st_ino);
}

void DurableImage::recordFolder(const fs::path& folder) {
    std::map<std::string, FileId>& entries = folders_[fs::canonical(folder)];
    entries.clear();
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.is_regular_file()) entries[entry.path().filename().string()] = idOf(entry.path());
    }
}

void DurableImage::noteOperation(platform::FileOperation operation, const fs::path& file) {
    switch (operation) {
    case platform::FileOperation::Sync: synced_[idOf(file)] = platform::readWholeFile(file); break;
    case platform::FileOperation::SyncFolder: recordFolder(file); break;
    case platform::FileOperation::Rename:
    case platform::FileOperation::Remove: forget(file); break;
    default: break;
    }
}

void DurableImage::rebuild() const {
    std::vector<fs::path> gone;
    for (const auto& entry : fs::recursive_directory_iterator(root_)) {
        const bool durableFolder = entry.is_directory() && folders_.contains(fs::canonical(entry.path()));
        if (!durableFolder) gone.push_back(entry.path());
    }
    // Removal waits until the walk is over, so the iterator never loses its footing.
    for (const fs::path& path : gone) fs::remove_all(path);
    for (const auto& [folder, entries] : folders_) {
        for (const auto& [name, id] : entries) {
            const auto data = synced_.find(id);
            std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
            // A recorded name without synced contents comes back as an empty file.
            if (data != synced_.end()) out << data->second;
        }
    }
}

} // namespace zazudi::test
