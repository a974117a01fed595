#pragma once

#include <cstdint>
#include <string_view>

namespace zazudi::database {

// The largest a study file of that extension (".study", ".ecg", ".beats", ...) can be in a study
// the product made; a file beyond it cannot be one of the product's. The figures follow from what
// the recording, beat and class models can hold, not from the studies seen so far, so that no
// study the product made is ever refused. An unknown extension gets the small files' bound.
std::uint64_t largestStudyFile(std::string_view extension);

// A study's recording as an archive tells it before anything is extracted: its header's shape and
// the size of its ".ecg" file.
struct RecordingSize {
    int channels = 0;
    int samplingRateHz = 0;
    std::uint64_t ecgBytes = 0;
};

// The largest a study file of that extension can be beside that recording: the beats, the classes
// and the events follow from the recording's length (the beats at most one per 100 ms), the other
// files are bounded as by largestStudyFile(extension). Never more than that bound.
std::uint64_t largestStudyFile(std::string_view extension, const RecordingSize& recording);

} // namespace zazudi::database
