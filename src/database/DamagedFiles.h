#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Registry.h"

// What the database does with a file it cannot read: the file is renamed, never overwritten, so the
// user (or support) can still recover what it holds, and the user is told where it went.
namespace zazudi::database {

// Renames the file to the first free name of "<name>.bad", "<name>.bad2", "<name>.bad3", ... beside
// it and returns that path. A rename that fails throws "error writing file": the caller must then
// leave the file alone.
std::filesystem::path keepDamagedFileAside(const std::filesystem::path& file);

// Writes the log line and the reason to the log and shows the translation of message, followed by
// where the damaged file was kept.
void reportDamagedFile(std::string_view logLine, std::string_view reason, std::string_view message,
                       const std::filesystem::path& keptAs);

// Writes a log line for each settings file the store refused, and tells the user once per file that
// the settings went back to their defaults and where the damaged file was kept.
void reportRefusedSettings(const std::vector<platform::RegistryRefusal>& refusals);

} // namespace zazudi::database
