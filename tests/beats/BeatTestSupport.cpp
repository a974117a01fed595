/*
 * Implements the shared helpers of the beat tests: signals written through the real recording
 * class, a beat list held in a vector, a scoped swap of the shared label table, and exact
 * comparison of beats. In the list a beat's index is its identity and a negative class marks it
 * deleted, so reading, deleting and restoring all hinge on classId.
 */
#include "BeatTestSupport.h"

#include <algorithm>
#include <fstream>

#include <gtest/gtest.h>

#include "platform/ZazudiError.h"

namespace zazudi::test {

std::unique_ptr<Signal> makeSignal(const std::filesystem::path& file, int channels, int sampleCount,
                                   const std::function<int(int channel, int index)>& sample) {
    auto made = std::make_unique<Signal>(file, channels, 250, 0, Signal::kCreate);
    const int blockSize = Signal::kBlockSize;
    // Rounds up to whole blocks: 5000 samples become 8192 with blocks of 4096. The sample function
    // is also called for the added indices, so it must accept them.
    const int length = (sampleCount + blockSize - 1) / blockSize * blockSize;
    std::vector<std::vector<signed char>> samples(static_cast<std::size_t>(channels),
                                                  std::vector<signed char>(static_cast<std::size_t>(length)));
    std::vector<const signed char*> arrays;
    for (int c = 0; c < channels; ++c) {
        // Limited before the cast, since 200 would otherwise wrap to -56.
        for (int i = 0; i < length; ++i) samples[c][i] = static_cast<signed char>(std::clamp(sample(c, i), -127, 127));
        arrays.push_back(samples[c].data());
    }
    made->appendChannels(arrays.data(), length);
    return made;
}

std::string errorOf(const std::function<void()>& action) {
    try {
        // Only ZazudiError is turned into text; other exceptions pass through to the test.
        action();
    } catch (const platform::ZazudiError& error) {
        return error.what();
    }
    return "no error";
}

void writeFile(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

std::unique_ptr<Signal> makeFlatSignal(const std::filesystem::path& file, int channels, int sampleCount) {
    return makeSignal(file, channels, sampleCount, [](int, int) { return 0; });
}

bool MemoryBeatList::getBeat(std::int32_t i, beats::TBeat& out) {
    if (i < 0 || i >= getCount()) return false;
    out = beats_[i];
    // The id and valid flag are derived on each read, whatever was stored. A deleted beat still
    // returns true, with valid false; only a bad index returns false, leaving out untouched.
    out.id = i;
    out.valid = out.classId >= 0;
    return true;
}

std::int32_t MemoryBeatList::addBeat(const beats::TBeat& beat) {
    beats_.push_back(beat);
    return getCount() - 1;
}

void MemoryBeatList::updateBeat(const beats::TBeat& beat) {
    if (beat.id >= 0 && beat.id < getCount()) beats_[beat.id] = beat;
}

void MemoryBeatList::deleteBeat(std::int32_t i) {
    // The slot stays, so the indices of later beats do not shift.
    if (i >= 0 && i < getCount()) beats_[i].classId = -1;
}

void MemoryBeatList::undeleteBeat(std::int32_t i) {
    // The class held before deletion is lost; the beat comes back as class 0.
    if (i >= 0 && i < getCount()) beats_[i].classId = 0;
}

BasicLabels::BasicLabels() : previous_(beats::BasicTypeLabels::shared()) {
    // Filled from a fresh table because assign refuses labels already in use, as they could be in
    // the shared one.
    beats::BasicTypeLabels table;
    for (int code = 0; code < 6; ++code) table.assign(code, labels[code]);
    beats::BasicTypeLabels::shared() = table;
}

BasicLabels::~BasicLabels() { beats::BasicTypeLabels::shared() = previous_; }

void expectSameBeats(const std::vector<beats::TBeat>& expected, const std::vector<beats::TBeat>& actual, int channels) {
    // Leaves only this function on a size mismatch, before the loop could index past the shorter
    // list; the caller carries on.
    ASSERT_EQ(expected.size(), actual.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const beats::TBeat& a = expected[i];
        const beats::TBeat& b = actual[i];
        SCOPED_TRACE("beat " + std::to_string(i));
        EXPECT_EQ(a.time, b.time);
        EXPECT_EQ(a.duration, b.duration);
        EXPECT_EQ(a.classId, b.classId);
        EXPECT_EQ(a.valid, b.valid);
        for (int v = 0; v < beats::TBeat::valueCount; ++v) EXPECT_EQ(a.getValue(v), b.getValue(v)) << "value " << v;
        for (int c = 0; c < channels; ++c) {
            for (int m = 0; m < beats::TBeat::measureCount; ++m) {
                EXPECT_EQ(a.hasMeasure(c, m), b.hasMeasure(c, m)) << "channel " << c << " measure " << m;
                EXPECT_EQ(a.getMeasure(c, m), b.getMeasure(c, m)) << "channel " << c << " measure " << m;
            }
        }
    }
}

std::vector<beats::TBeat> allBeats(beats::TBeatList& list) {
    std::vector<beats::TBeat> beats(static_cast<std::size_t>(list.getCount()));
    // Deleted beats are kept, so positions in the result match list indices.
    for (int i = 0; i < list.getCount(); ++i) list.getBeat(i, beats[static_cast<std::size_t>(i)]);
    return beats;
}

} // namespace zazudi::test
