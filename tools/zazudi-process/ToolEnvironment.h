#pragma once

#include <filesystem>

namespace zazudi::tools {

// What the program sets up before it touches a study: OUTDIR is the study database's data folder
// (its log below it, in "Traza"), the settings and runtime files go to the run's private work folder
// (so every run starts from the built-in settings), and the beat labels are those the workstation
// assigns at start-up. Makes nothing in OUTDIR until startLog. Restores nothing: it lives as long as
// the program.
class ToolEnvironment {
public:
    ToolEnvironment(const std::filesystem::path& workFolder, const std::filesystem::path& dataFolder);

    // Makes the card folder the one removable drive, for a memory-card input.
    void useCardFolder(const std::filesystem::path& cardFolder) const;
    // Creates OUTDIR and its log folder, owner only, and starts the log there.
    void startLog() const;
};

} // namespace zazudi::tools
