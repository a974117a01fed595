#include "WorkFolder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

#include "platform/ZazudiError.h"

namespace zazudi::tools {

WorkFolder::WorkFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zazudi-process-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        throw platform::ZazudiError("error creating file", pattern + ": " + std::strerror(errno));
    }
    path_ = pattern;
}

WorkFolder::~WorkFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

} // namespace zazudi::tools
