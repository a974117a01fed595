#pragma once

#include <filesystem>
#include <string>

#include "platform/ZazudiError.h"

// A failure of the file layer. what() stays the text callers compare; the error also keeps what
// the user must be told: the file or folder, and the system's reason (errno).
namespace zazudi::platform {

// The texts of the file layer's errors, compared by callers and tests.
namespace fileErrors {
inline constexpr const char* open = "error opening file";
inline constexpr const char* create = "error creating file";
inline constexpr const char* read = "error reading file";
inline constexpr const char* write = "error writing file";
// A folder refused for patient data: someone else could plant or read files in it.
inline constexpr const char* foreignFolder = "la carpeta pertenece a otro usuario";
inline constexpr const char* sharedFolder = "otros usuarios pueden escribir en la carpeta";
} // namespace fileErrors

class FileError : public ZazudiError {
public:
    enum class Target { File, Folder };

    // The detail, for the log, is "<path>: <logDetail>", or "<path>: <strerror>" without one.
    FileError(const char* text, std::filesystem::path path, int systemError, Target target = Target::File,
              const std::string& logDetail = {});

    const std::filesystem::path& path() const noexcept { return path_; }
    // The errno of the failure; 0 when the layer itself refused (a folder of another user).
    int systemError() const noexcept { return systemError_; }
    Target target() const noexcept { return target_; }

private:
    std::filesystem::path path_;
    int systemError_;
    Target target_;
};

} // namespace zazudi::platform
