#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "beats/BasicTypeLabels.h"
#include "beats/TBeat.h"
#include "beats/TBeatList.h"
#include "signal/TRawFileSignal.h"

// What the beat tests share: real recording signals with chosen samples, a beat list in memory and
// the basic labels every classification needs.
namespace zazudi::test {

using Signal = signal::TRawFileSignal<signed char>;

// A recording file of the given channels at 250 Hz whose sample i of channel c is
// sample(c, i) (limited to -127..127); its length is rounded up to whole 4096-sample blocks, the
// only readable ones.
std::unique_ptr<Signal> makeSignal(const std::filesystem::path& file, int channels, int sampleCount,
                                   const std::function<int(int channel, int index)>& sample);

// What the action throws (its what()), or "no error".
std::string errorOf(const std::function<void()>& action);

// Writes the bytes as the whole file.
void writeFile(const std::filesystem::path& file, const std::string& bytes);

// A flat signal of the given length.
std::unique_ptr<Signal> makeFlatSignal(const std::filesystem::path& file, int channels, int sampleCount);

// A beat list kept in memory, so that the searches and the classes are tested apart from the file.
class MemoryBeatList : public beats::TBeatList {
public:
    std::int32_t getCount() override { return static_cast<std::int32_t>(beats_.size()); }
    bool getBeat(std::int32_t i, beats::TBeat& out) override;
    bool getNextBeat(std::int32_t i, beats::TBeat& out) override { return getBeat(i + 1, out); }
    bool getPreviousBeat(std::int32_t i, beats::TBeat& out) override { return getBeat(i - 1, out); }
    bool getFirstBeat(beats::TBeat& out) override { return getBeat(0, out); }
    bool getLastBeat(beats::TBeat& out) override { return getBeat(getCount() - 1, out); }
    std::int32_t addBeat(const beats::TBeat& beat) override;
    void updateBeat(const beats::TBeat& beat) override;
    void deleteBeat(std::int32_t i) override;
    void undeleteBeat(std::int32_t i) override;
    void flush() override {}

private:
    std::vector<beats::TBeat> beats_;
};

// Gives the shared table the labels N, V, F, S, P, U for the test's scope and restores the
// previous table after it (tests of one program may run in one process).
class BasicLabels {
public:
    BasicLabels();
    ~BasicLabels();
    BasicLabels(const BasicLabels&) = delete;
    BasicLabels& operator=(const BasicLabels&) = delete;

    static constexpr std::array<const char*, 6> labels = {"N", "V", "F", "S", "P", "U"};

private:
    beats::BasicTypeLabels previous_;
};

// Every beat alike in every field: times, class, values and the measures of the first channels.
void expectSameBeats(const std::vector<beats::TBeat>& expected, const std::vector<beats::TBeat>& actual,
                     int channels = 3);

// The list's beats, in order.
std::vector<beats::TBeat> allBeats(beats::TBeatList& list);

} // namespace zazudi::test
