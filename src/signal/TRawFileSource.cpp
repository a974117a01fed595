/*
 * Opens the recording with its data offset, a negative one counting as 0, and stores the format
 * numbers.
 */
#include "signal/TRawFileSource.h"

#include <algorithm>

namespace zazudi::signal {

TRawFileSource::TRawFileSource(const std::filesystem::path& path, int channelCount, int samplingRate, int dataOffset)
    : file_(path, static_cast<std::uint64_t>(std::max(dataOffset, 0))), channelCount_(channelCount),
      samplingRate_(samplingRate) {}

} // namespace zazudi::signal
