/*
 * Fills a new recording file from a source in a single pass. The description of the signal is set
 * on the recording first, then the samples are appended until the source has no more, and the
 * caller receives ownership of the open recording.
 */
#include "Acquisition.h"

#include <vector>

#include "platform/ZazudiError.h"

namespace zazudi::tools {

namespace {

constexpr int kReadSize = 8192;
constexpr int kHeaderSize = 4096;

} // namespace

std::unique_ptr<RecordingSignal> acquireRecording(signal::TSource& source, const std::string& version,
                                                  const std::filesystem::path& recordingFile) {
    auto recording = std::make_unique<RecordingSignal>(recordingFile, source.getChannelCount(),
                                                       source.getSamplingRate(), kHeaderSize, RecordingSignal::kCreate);
    recording->setResolution(source.getResolution());
    recording->setRange(source.getMinValue(), source.getMaxValue());
    recording->setDeviceVersion(version);
    std::vector<signed char> buffer(kReadSize);
    source.rewind();
    while (source.hasData()) {
        const int count = source.read(buffer.data(), kReadSize);
        // Only a negative count ends the copy. A read of zero while the source still has data
        // appends nothing and the loop asks again.
        if (count < 0) throw platform::ZazudiError("error reading recording", recordingFile.string());
        if (count > 0) recording->appendInterleaved(buffer.data(), count);
    }
    source.close();
    return recording;
}

} // namespace zazudi::tools
