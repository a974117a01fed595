#pragma once

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace zazudi::tools {

// OUTDIR as the run found it, so that a run that fails takes back what it made there: a folder it
// created goes whole, with the parents it created; from a folder that held no study database, the
// entries it added go and its rights come back. A database that was there is left to the database
// itself (AddedStudies.h), which knows the records the run added.
class OutputFolder {
public:
    // Looks at the folder only; creates nothing.
    explicit OutputFolder(const std::filesystem::path& folder);
    // Takes back what the run made unless keep or takeBack was called; a failure can only be
    // ignored here.
    ~OutputFolder();
    OutputFolder(const OutputFolder&) = delete;
    OutputFolder& operator=(const OutputFolder&) = delete;

    const std::filesystem::path& path() const noexcept { return folder_; }
    bool heldDatabase() const noexcept { return heldDatabase_; }

    // A folder that is there but that its owner may not write is refused, whoever runs the
    // program: making the database would silently open it up. Throws the translated "la carpeta de
    // salida es de solo lectura" with the folder and its rights.
    void checkWritable() const;
    // What the user is told as the database is started, translated: a new database beside files of
    // the user's, and rights that the data folder's owner-only rule changes.
    std::vector<std::string> notices() const;

    // The run succeeded: everything stays.
    void keep() noexcept { kept_ = true; }
    // Takes back now what the run made; true when there was something to take back. Once only.
    bool takeBack();

private:
    std::filesystem::path folder_;
    std::filesystem::path created_;  // the outermost folder missing before the run; empty when there was one
    bool heldDatabase_ = false;
    std::set<std::string> entries_;  // of a folder that was there
    std::optional<std::filesystem::perms> rights_;
    bool kept_ = false;
};

} // namespace zazudi::tools
