#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "signal/TSignal.h"

namespace zazudi::report::graphics {

class StateTextReader;
class StateTextWriter;

// The samples of one span of chosen channels of a signal, copied when a report graphic is filled
// and held at the recording's width (8 bits for an 8-bit recording, else 16), so that a prepared
// report draws its strips and pages through the display renderers without the study. Sample
// indices stay those of the source: the span [first, first + count) reads the copy, every other
// index reads 0, as a signal does outside its samples. The span ends at the source's last sample,
// and so does the copy's sample count, so that a page past the recording's end draws no trace.
class CopiedSignal : public signal::TSignal {
public:
    // Channel names longer than this are cut (between characters).
    static constexpr std::size_t kNameLength = 31;

    // channels: indices of the source's channels, 1 to 4 of them, in the order they are kept.
    CopiedSignal(signal::TSignal& source, const std::vector<int>& channels, int first, int count);
    ~CopiedSignal() override;

    // The copy in a view's state text: channel count, samples per channel, the first sample's
    // index, the kept width (1: 8 bits), the samples channel after channel, then sampling rate,
    // resolution, pacemaker mark and sample width, and each channel's name, minimum and maximum.
    void writeState(StateTextWriter& out) const;
    // Throws "estado dañado" for a text that holds no such copy.
    static std::shared_ptr<CopiedSignal> readState(StateTextReader& in);

    int getSample(int channel, int index) override;
    void getSamples(int channel, int start, int count, double out[]) override;
    void getSampleRange(int channel, int start, int count, double& min, double& max) override;

    int first() const noexcept { return first_; }
    int count() const noexcept { return count_; }
    // The bytes the copied samples take.
    std::size_t sampleBytes() const noexcept { return narrow_.size() + wide_.size() * sizeof(std::int16_t); }

protected:
    void* loadBlock(int channel, int block) override;
    void freeBlock(void* block) noexcept override;

private:
    CopiedSignal(int channels, int first, int count, bool eightBit);
    // The length every reader sees: up to the copy's last sample.
    void setSpan();
    int at(int channel, std::int64_t index) const;

    int first_;
    int count_;
    bool eightBit_;
    std::vector<signed char> narrow_;   // channel after channel, count_ each
    std::vector<std::int16_t> wide_;
};

// The first kNameLength bytes of a UTF-8 name, cut before a character that would not fit whole.
std::string cutChannelName(const std::string& name);

} // namespace zazudi::report::graphics
