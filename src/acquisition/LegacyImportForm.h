#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <vector>

#include "acquisition/LegacyRecording.h"

namespace zazudi::acquisition {

// The rules of the earlier-generation import dialog without a widget: which folder is listed and
// remembered, the rows it lists, and which recording a row names. The dialog maps this state onto
// its controls; tests drive it directly.
//
// The folder picked last is remembered at once, whether or not anything is imported, as
// "LastLocation" of section "FormImportLegacy"; each showing lists it again. The earlier generation
// kept its recordings in "C:\KDRT\DATA": the first showing lists "KDRT/DATA" below the user's home.
class LegacyImportForm {
public:
    static constexpr const char* kSection = "FormImportLegacy";
    static constexpr const char* kLastLocationValue = "LastLocation";

    explicit LegacyImportForm(std::filesystem::path homeFolder) : homeFolder_(std::move(homeFolder)) {}

    // A showing: the remembered folder listed.
    void show();
    // "Buscar archivos en...": the prompts' folder chooser; a folder chosen is listed and remembered,
    // a cancelled chooser changes nothing. True when a folder was chosen.
    bool search();
    // Lists the folder; one that does not exist lists nothing.
    void scanFolder(const std::filesystem::path& folder);

    const std::filesystem::path& folder() const noexcept { return folder_; }
    const std::vector<LegacyListRow>& rows() const noexcept { return rows_; }
    // The recording a row names, nothing for no row.
    std::optional<std::filesystem::path> recordingOf(std::optional<std::size_t> row) const;

private:
    std::filesystem::path homeFolder_;
    std::filesystem::path folder_;
    std::vector<LegacyListRow> rows_;
};

} // namespace zazudi::acquisition
