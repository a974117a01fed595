#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace zazudi::tools {

// A private folder of the run below the system's temporary folder ("<prefix>-XXXXXX"), removed with
// everything in it when the object ends. While its owner lives (and any child it forked) the folder
// is held by an advisory lock on it, which the kernel releases however the owner ends: a folder of
// the prefix whose lock can be taken was left by a run that was killed, and no one else uses it.
class WorkFolder {
public:
    // Throws "error creating file" with the pattern and the system's reason when it cannot be made.
    explicit WorkFolder(const std::string& prefix);
    ~WorkFolder();
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;

    const std::filesystem::path& path() const noexcept { return path_; }

    // Removes the folders of the prefix in the temporary folder that belong to this user and whose
    // owner is gone (SIGKILL leaves them: nothing of the run can clean up then). Returns the folders
    // removed. Never throws; a folder that cannot be removed stays for the next run.
    static std::vector<std::filesystem::path> removeAbandoned(const std::string& prefix);

private:
    std::filesystem::path path_;
    int lock_ = -1;
};

} // namespace zazudi::tools
