/*
 * Walks a folder one entry at a time over an open directory stream. The constructor opens the
 * stream, next() advances it and remembers the entry, and the two kind questions are answered
 * about that entry, so they need a next() that has returned a name. Failures to open or read the
 * folder leave as exceptions through fail().
 */
#include "platform/FolderNames.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

#include "platform/FileError.h"

namespace zazudi::platform {
namespace {

// The file's kind, asked of the system only where the listing does not tell it.
bool regularAt(DIR* listing, const dirent& entry, bool followLinks) {
    if (entry.d_type == DT_REG) return true;
    if (entry.d_type != DT_UNKNOWN && !(followLinks && entry.d_type == DT_LNK)) return false;
    struct stat info {};
    return ::fstatat(::dirfd(listing), entry.d_name, &info, followLinks ? 0 : AT_SYMLINK_NOFOLLOW) == 0 &&
           S_ISREG(info.st_mode);
}

} // namespace

FolderNames::FolderNames(const std::filesystem::path& folder) : folder_(folder), listing_(::opendir(folder.c_str())) {
    if (!listing_) fail();
}

FolderNames::~FolderNames() {
    if (listing_) ::closedir(listing_);
}

std::optional<std::string_view> FolderNames::next() {
    for (;;) {
        // readdir returns null both at the end and on failure; only errno tells them apart, so it
        // is cleared before each call.
        errno = 0;
        const dirent* entry = ::readdir(listing_);
        if (!entry) {
            if (errno != 0) fail();
            return std::nullopt;
        }
        current_ = entry;
        const std::string_view name = entry->d_name;
        // The view points into the stream's own entry: copy the name if it must outlive the
        // following next() or this object.
        if (name != "." && name != "..") return name;
    }
}

bool FolderNames::isRegularFile() const { return regularAt(listing_, *current_, false); }

bool FolderNames::leadsToRegularFile() const { return regularAt(listing_, *current_, true); }

void FolderNames::fail() const {
    throw FileError(fileErrors::open, folder_, errno, FileError::Target::Folder);
}

} // namespace zazudi::platform
