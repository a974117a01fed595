#pragma once

#include <filesystem>

namespace zazudi::tools {

// Copies a study database's data folder for the snapshot, which then opens only the copy: opening
// and closing a study writes its files, and the pictures must leave the user's data as it was.
// Regular files and folders are copied, owner-only like the data folder itself; symbolic links are
// left out (a link could lead out of the folder), and so is the application log ("Traza"), which the
// copy starts afresh. The target must not exist. Throws a ZazudiError naming the file that failed.
void copyDataFolder(const std::filesystem::path& from, const std::filesystem::path& to);

} // namespace zazudi::tools
