#pragma once

#include <dirent.h>
#include <filesystem>
#include <optional>
#include <string_view>

// The names of a folder's entries, as the system lists them. Names, not paths, and the kind of each
// from the listing itself: a data folder holds a dozen files per study, over a million at its bound,
// and a path made and a status asked for every entry cost more than the listing.
namespace zazudi::platform {

class FolderNames {
public:
    // Throws "error opening file" for the folder (FileError, Target::Folder) when it cannot be listed.
    explicit FolderNames(const std::filesystem::path& folder);
    ~FolderNames();
    FolderNames(const FolderNames&) = delete;
    FolderNames& operator=(const FolderNames&) = delete;

    // The next name, or none at the end; "." and ".." are left out. A listing that fails midway
    // throws as the constructor does: a part of a folder taken for all of it would let a rebuild
    // write an index without some studies.
    std::optional<std::string_view> next();

    // Whether the entry last named is a regular file: only itself, or also through a link to one.
    bool isRegularFile() const;
    bool leadsToRegularFile() const;

private:
    [[noreturn]] void fail() const;

    std::filesystem::path folder_;
    DIR* listing_;
    const dirent* current_ = nullptr;
};

} // namespace zazudi::platform
