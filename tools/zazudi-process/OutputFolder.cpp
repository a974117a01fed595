#include "OutputFolder.h"

#include <system_error>
#include <vector>

namespace zazudi::tools {
namespace {

namespace fs = std::filesystem;

// The index file that every study database holds.
constexpr const char* kStudyIndex = "STUDIES";

} // namespace

OutputFolder::OutputFolder(const fs::path& folder) : folder_(fs::absolute(folder).lexically_normal()) {
    std::error_code error;
    if (!fs::exists(folder_, error)) {
        created_ = folder_;
        for (fs::path parent = folder_.parent_path(); !parent.empty() && !fs::exists(parent, error);
             parent = parent.parent_path()) {
            created_ = parent;
            if (parent == parent.parent_path()) break;
        }
        return;
    }
    if (!fs::is_directory(folder_, error)) return;
    heldDatabase_ = fs::exists(folder_ / kStudyIndex, error);
    rights_ = fs::status(folder_, error).permissions();
    for (fs::directory_iterator it(folder_, error), end; !error && it != end; it.increment(error)) {
        entries_.insert(it->path().filename().string());
    }
}

OutputFolder::~OutputFolder() {
    if (!kept_) takeBack();
}

void OutputFolder::takeBack() const {
    std::error_code ignored;
    if (!created_.empty()) {
        fs::remove_all(created_, ignored);
        return;
    }
    if (heldDatabase_ || !rights_) return;
    std::vector<fs::path> added;
    for (fs::directory_iterator it(folder_, ignored), end; !ignored && it != end; it.increment(ignored)) {
        if (!entries_.contains(it->path().filename().string())) added.push_back(it->path());
    }
    for (const fs::path& entry : added) fs::remove_all(entry, ignored);
    fs::permissions(folder_, *rights_, fs::perm_options::replace, ignored);
}

} // namespace zazudi::tools
