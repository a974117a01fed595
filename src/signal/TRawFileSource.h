#pragma once

#include <filesystem>

#include "signal/SourceFile.h"
#include "signal/TSource.h"

namespace zazudi::signal {

// A recording file whose frames follow a header of known size: the ".ecg" files of the import
// (data from byte 4096) and the recordings of the earlier product generation (3 channels, 100
// frames per second, data from byte 2700). One byte per sample, 8 bits, -4.0 .. 4.0 mV; the
// format numbers are taken as given. No recorder properties.
class TRawFileSource : public TSource {
public:
    // Throws the translation of "No se pudo abrir el archivo".
    TRawFileSource(const std::filesystem::path& path, int channelCount, int samplingRate, int dataOffset);

    void rewind() override { file_.rewind(); }
    bool hasData() const override { return file_.hasData(); }
    int getProgress() const override { return file_.progress(); }
    int read(void* buffer, int n) override { return file_.read(buffer, n); }
    void close() override {}

    int getChannelCount() const override { return channelCount_; }
    int getSamplingRate() const override { return samplingRate_; }
    int getBytesPerSample() const override { return 1; }
    int getResolution() const override { return 8; }
    double getMinValue() const override { return -4.0; }
    double getMaxValue() const override { return 4.0; }

private:
    SourceFile file_;
    int channelCount_;
    int samplingRate_;
};

} // namespace zazudi::signal
