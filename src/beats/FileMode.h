#pragma once

#include <cstdint>

namespace zazudi::beats {

// How the study's beat and class files are opened; any other value is refused with
// "invalid open mode".
enum FileMode : std::int32_t {
    OpenExisting = 0,  // the study's existing file, read and updated
    CreateNew = 1,     // created, or emptied when it exists
    // Beat lists and recordings only: made new under a temporary name, taking the place of the file
    // of that name when made durable (flush, commit); until then the old file stays whole.
    CreateReplacement = 2,
};

} // namespace zazudi::beats
