/*
 * Joins the path and the failure's reason into the detail handed to the base error.
 */
#include "platform/FileError.h"

#include <cstring>

namespace zazudi::platform {

// The base initialises first, so path is read before path_ moves from it.
FileError::FileError(const char* text, std::filesystem::path path, int systemError, Target target,
                     const std::string& logDetail)
    : ZazudiError(text, path.string() + ": " + (logDetail.empty() ? std::string(std::strerror(systemError)) : logDetail)),
      path_(std::move(path)),
      systemError_(systemError),
      target_(target) {}

} // namespace zazudi::platform
