#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "signal/TRawFileSignal.h"
#include "signal/TSource.h"

namespace zazudi::tools {

using RecordingSignal = signal::TRawFileSignal<signed char>;

// Copies a source into a new recording file in 8192-byte reads, as the acquisition does, and
// returns its signal with the source's amplitude range, resolution and recorder version. A read
// error throws "error reading recording".
std::unique_ptr<RecordingSignal> acquireRecording(signal::TSource& source, const std::string& version,
                                                  const std::filesystem::path& recordingFile);

} // namespace zazudi::tools
