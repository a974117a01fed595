#pragma once

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "beats/TWaveletTransform.h"
#include "signal/TBlockSignal.h"

// What the detection tests share: signals over values held in memory, and a wavelet transform
// whose scales are given outright, so that the detector can be driven by exact scale values.
namespace zazudi::test {

// One vector of values per channel, cut into whole blocks (a trailing partial block is unreadable,
// as in every signal). 8-bit resolution, 250 Hz unless given.
template <typename T>
class ArraySignal : public signal::TBlockSignal<T> {
public:
    ArraySignal(std::vector<std::vector<T>> channels, int samplingRate = 250, int blockSize = 4096)
        : values_(std::move(channels)) {
        this->setChannelCount(static_cast<int>(values_.size()));
        this->setSamplingRate(samplingRate);
        this->setBlockSize(blockSize);
        const int count = static_cast<int>(values_.at(0).size());
        this->setLength(count, count / blockSize);
    }

protected:
    void* loadBlock(int channel, int block) override {
        if (block >= this->getBlockCount()) return nullptr;
        auto values = this->newBlock();
        const auto first = values_[static_cast<std::size_t>(channel)].begin() +
                           static_cast<std::ptrdiff_t>(block) * this->getBlockSize();
        std::copy(first, first + this->getBlockSize(), values.get());
        return values.release();
    }

private:
    std::vector<std::vector<T>> values_;
};

// Scales 0 .. 3 and the rebuilt signal as given; scale 0 is never read by the detector.
class GivenTransform : public beats::TWaveletTransform {
public:
    GivenTransform(std::vector<std::vector<double>> w1, std::vector<std::vector<double>> w2,
                   std::vector<std::vector<double>> w3, std::vector<std::vector<signed char>> rebuilt);

    signal::TSignal* getScale(int index) override;
    signal::TSignal* getSignal() override { return &rebuilt_; }

private:
    ArraySignal<double> scales_[3];
    ArraySignal<signed char> rebuilt_;
};

// Straight lines between knots (position, value) drawn into values, where position p is
// values[p + offset].
void drawLines(std::vector<double>& values, int offset, const std::vector<std::pair<int, double>>& knots);

// An upright QRS as a wavelet scale shows it, its zero crossing at c: the most negative value 8
// samples before c, the most positive 8 after; no other sample is an extremum.
void drawQrs(std::vector<double>& values, int offset, int c, double amplitude);

// A beat on the samples themselves: raised-cosine lobes, each zero outside its span, positions
// in samples from the QRS onset and heights in sample units. The QRS ends (the J point) where its
// last lobe ends; the ST segment is a plateau reaching stLevel at the J point and kept up to the
// start of the T wave.
struct Lobe {
    int start;
    int length;
    double height;
};
struct DrawnBeat {
    std::vector<Lobe> p;  // empty for a ventricular beat
    std::vector<Lobe> qrs;
    double stLevel;
    Lobe t;
    int jPoint() const;
};
// Adds the beat, its QRS onset at `onset`, to values.
void drawBeat(std::vector<double>& values, int onset, const DrawnBeat& beat);

// Beats at 250 Hz whose measures are known, each lead as the measures meet it: rPeak is the
// position (from the QRS onset) the delineation names R, or none for a QS complex, whose main wave
// is at mainWave; rHeight is the R wave's height.
struct MeasuredMorphology {
    const char* name;
    DrawnBeat beat;
    std::optional<int> rPeak;
    int mainWave;
    double rHeight;
    double offset;  // the channel's DC level, sample units
};
const std::vector<MeasuredMorphology>& measuredMorphologies();

} // namespace zazudi::test
