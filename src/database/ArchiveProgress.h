#pragma once

#include <functional>

namespace zazudi::database {

// Called while a study archive is written or restored, with the fraction done (0 to 1); the answer
// false asks to stop. A write that stops leaves no archive (and an existing file of that name as it
// was); a restore that stops keeps the studies restored before it. Either way the operation throws
// a ZazudiError whose text is kArchiveCancelled.
using ArchiveProgress = std::function<bool(double)>;

inline constexpr const char* kArchiveCancelled = "archive cancelled";

} // namespace zazudi::database
