#include "app/ManualPage.h"

#include <system_error>

namespace zazudi::app {

std::optional<std::filesystem::path> manualPage(const std::filesystem::path& localeFolder, const std::string& language) {
    for (const std::string& candidate : {language, std::string("en")}) {
        // A code is a folder name only when it names no other folder ("..", "a/b").
        if (candidate.empty() || candidate.find_first_of("/.\\") != std::string::npos) continue;
        const std::filesystem::path page = localeFolder / candidate / "manual" / "index.html";
        std::error_code error;
        if (std::filesystem::is_regular_file(page, error)) return page;
    }
    return std::nullopt;
}

} // namespace zazudi::app
