#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "signal/TSource.h"

namespace zazudi::tools {

// What the program reads: a memory-card folder (holding "ZAZUDI.ECG") or a recording file
// (".ecg": its XML header, then frames from the header's data offset).
struct RecordingInput {
    std::unique_ptr<signal::TSource> source;
    // The recorder's version text ("" when unknown): from version 3 on, pacemaker pulses are
    // marked in the samples and removed before detection.
    std::string version;
    // The name of the outputs: the card folder's or the recording file's name without extension.
    std::string name;
};

// Throws ZazudiError with a text for the user when the input cannot be read.
RecordingInput openRecordingInput(const std::filesystem::path& input);

} // namespace zazudi::tools
