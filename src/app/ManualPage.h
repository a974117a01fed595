#pragma once

#include <filesystem>
#include <optional>
#include <string>

// The manual the help command opens: one HTML page per interface language, kept beside that
// language's catalogues (<locale folder>/<language>/manual/index.html). A language without its own
// manual gets the English one rather than none.
namespace zazudi::app {

std::optional<std::filesystem::path> manualPage(const std::filesystem::path& localeFolder, const std::string& language);

} // namespace zazudi::app
