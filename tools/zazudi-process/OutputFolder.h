#pragma once

#include <filesystem>
#include <optional>
#include <set>
#include <string>

namespace zazudi::tools {

// OUTDIR as the run found it, so that a run that fails takes back what it made there: a folder it
// created goes whole, with the parents it created; from a folder that held no study database, the
// entries it added go and its rights come back. A database that was there keeps what the road left
// in it (a study that failed past its acquisition stays stored acquired).
class OutputFolder {
public:
    // Looks at the folder only; creates nothing.
    explicit OutputFolder(const std::filesystem::path& folder);
    // Takes back what the run made unless keep was called; a failure can only be ignored here.
    ~OutputFolder();
    OutputFolder(const OutputFolder&) = delete;
    OutputFolder& operator=(const OutputFolder&) = delete;

    // The run succeeded: everything stays.
    void keep() noexcept { kept_ = true; }

private:
    void takeBack() const;

    std::filesystem::path folder_;
    std::filesystem::path created_;  // the outermost folder missing before the run; empty when there was one
    bool heldDatabase_ = false;
    std::set<std::string> entries_;  // of a folder that was there
    std::optional<std::filesystem::perms> rights_;
    bool kept_ = false;
};

} // namespace zazudi::tools
