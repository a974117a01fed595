/*
 * Lists the recordings of one folder and keeps its path in the current user's settings. Showing
 * reads that path and searching writes it; both go through scanFolder, which sets folder and rows
 * together.
 */
#include "acquisition/LegacyImportForm.h"

#include "platform/Prompts.h"
#include "platform/Registry.h"
#include "platform/Translator.h"
#include "platform/WindowPreferences.h"

namespace zazudi::acquisition {
namespace {

platform::RegistryIniFile settings() {
    return platform::RegistryIniFile(platform::RegistryStore::currentUser(), platform::WindowPreferences::kApplicationKey);
}

} // namespace

void LegacyImportForm::show() {
    // Showing stores nothing, so this fallback is not remembered unless the user picks it.
    const std::filesystem::path fallback = homeFolder_ / "KDRT" / "DATA";
    scanFolder(settings().readString(kSection, kLastLocationValue, fallback.string()));
}

bool LegacyImportForm::search() {
    const std::optional<std::filesystem::path> chosen = platform::prompts().chooseFolder(
        platform::tr("Seleccione la carpeta con las grabaciones de Quenalt Zazudi 2.xx"), folder_);
    if (!chosen) return false;
    scanFolder(*chosen);
    settings().writeString(kSection, kLastLocationValue, chosen->string());
    return true;
}

void LegacyImportForm::scanFolder(const std::filesystem::path& folder) {
    folder_ = folder;
    rows_ = listLegacyRecordings(folder);
}

std::optional<std::filesystem::path> LegacyImportForm::recordingOf(std::optional<std::size_t> row) const {
    if (!row || *row >= rows_.size()) return std::nullopt;
    // Rows hold bare file names, which name a recording only together with the folder they were
    // listed from.
    return folder_ / rows_[*row].fileName;
}

} // namespace zazudi::acquisition
