#pragma once

#include <cstdint>

// What a study's beat and class files can hold, from the length of its recording. A file beyond
// these was made by no version of the product: it is refused before it is read, so that its size
// never drives the memory or the time of an opening.
namespace zazudi::beats {

// The most beats a recording of that many seconds can give.
std::uint64_t mostBeats(double recordingSeconds);

// The most classes (the default and the deleted class included) a classification of that many
// beats can hold.
std::uint64_t mostClasses(std::uint64_t beats);

} // namespace zazudi::beats
