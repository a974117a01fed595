#pragma once

#include <filesystem>

#include "platform/ZazudiError.h"

namespace zazudi::database {

// A file of a study that the study cannot be opened without: the recording, the beats, the
// classes, or a small file that could not be read for another reason than its content (no right
// to read it, a folder in its place). what() and detail() are the cause's, so that callers that
// compare the text ("error opening file") still find it; file() names the file for the user.
class UnreadableStudyFile : public platform::ZazudiError {
public:
    UnreadableStudyFile(const platform::ZazudiError& cause, std::filesystem::path file)
        : platform::ZazudiError(cause.what(), cause.detail()), file_(std::move(file)) {}

    const std::filesystem::path& file() const noexcept { return file_; }

private:
    std::filesystem::path file_;
};

} // namespace zazudi::database
