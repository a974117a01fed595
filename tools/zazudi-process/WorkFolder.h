#pragma once

#include <filesystem>

namespace zazudi::tools {

// A private folder of the run below the system's temporary folder ("zazudi-process-XXXXXX"),
// removed with everything in it when the object ends.
class WorkFolder {
public:
    // Throws "error creating file" with the pattern and the system's reason when it cannot be made.
    WorkFolder();
    ~WorkFolder();
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;

    const std::filesystem::path& path() const noexcept { return path_; }

private:
    std::filesystem::path path_;
};

} // namespace zazudi::tools
