#pragma once

#include <cstdint>

namespace zazudi::beats {

// How the study's beat and class files are opened; any other value is refused with
// "invalid open mode".
enum FileMode : std::int32_t {
    OpenExisting = 0,  // the study's existing file, read and updated
    CreateNew = 1,     // created, or emptied when it exists
};

} // namespace zazudi::beats
