#pragma once

#include <cstdint>
#include <optional>

// A processed study's classification names every beat it was made from. A beat file cut short (a
// full disk, a copy broken off, a crash before the system wrote it out) holds fewer: the study
// would open as if whole and show hours too few, with nothing to tell the physician.
namespace zazudi::study {

class TZazudiStudy;

struct MissingBeats {
    std::int32_t held;   // beats in the beat file
    std::int32_t named;  // beats the classification names: one above the highest beat number
};

// The beats the classification names beyond the beat file's end; nothing when the files agree or
// the study has no beats.
std::optional<MissingBeats> missingBeats(TZazudiStudy& study);

} // namespace zazudi::study
