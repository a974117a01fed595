#pragma once

#include <memory>

#include "signal/SourceFile.h"
#include "signal/TMemoryCardZazudiDevice.h"
#include "signal/TSource.h"

namespace zazudi::signal {

// The sample area of the recorder's card file (from byte 5632 on) as a recording source, with the
// card's format and header properties. The acquisition worker reads it; the card is searched and
// its header read again when the source is made.
class TMemoryCardSource : public TSource {
public:
    // Makes its own card device (which may throw, see TMemoryCardZazudiDevice), then opens the
    // card file; throws the translation of "No se pudo abrir el archivo".
    TMemoryCardSource();

    void rewind() override { file_.rewind(); }
    bool hasData() const override { return file_.hasData(); }
    int getProgress() const override { return file_.progress(); }
    int read(void* buffer, int n) override { return file_.read(buffer, n); }
    void close() override {}

    int getChannelCount() const override { return format_.channelCount; }
    int getSamplingRate() const override { return format_.samplingRate; }
    int getBytesPerSample() const override { return format_.bytesPerSample; }
    int getResolution() const override { return format_.resolution; }
    double getMinValue() const override { return format_.minValue; }
    double getMaxValue() const override { return format_.maxValue; }
    std::string getProperty(std::string_view key) const override { return device_->getProperty(key); }

private:
    std::unique_ptr<TMemoryCardZazudiDevice> device_;
    TRecordingFormat format_;
    SourceFile file_;
};

} // namespace zazudi::signal
