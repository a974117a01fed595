/*
 * Follows one real record from a converted card through the card source into a recording file, and
 * compares the samples read back with values computed directly from the record's own header and
 * data files. The record is converted at 360 samples per second, its own rate, so frame i of the
 * data file corresponds to sample i of the recording and the two can be compared exactly.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

#include "TestSupport.h"
#include "platform/FileIO.h"
#include "platform/Numbers.h"
#include "platform/RemovableDrives.h"
#include "signal/TMemoryCardSource.h"
#include "signal/TRawFileSignal.h"

using namespace zazudi;
namespace fs = std::filesystem;

namespace {

// What the converter makes of a WFDB record at its own rate: channel 1 = signal 0, channel 2 =
// signal 1, channel 3 = their difference in millivolts, each round(mV x 128 / 4) with halves away
// from zero, clipped to -127..127.
class Record {
public:
    // Skips the record line, then takes gain and zero from the two signal lines. A gain that does
    // not parse becomes 0 and fails the check; a plain gain field carries no separate baseline, so
    // the ADC zero serves as one.
    explicit Record(const fs::path& base) {
        std::ifstream header(base.string() + ".hea");
        std::string line;
        std::getline(header, line);
        for (int s = 0; s < 2; ++s) {
            std::getline(header, line);
            std::istringstream fields(line);
            std::string file, format, gain, bits, zero;
            fields >> file >> format >> gain >> bits >> zero;
            EXPECT_EQ(format, "212");
            gain_[s] = platform::parseDouble(gain).value_or(0.0);
            baseline_[s] = static_cast<int>(platform::parseInt(zero).value_or(0));
            EXPECT_GT(gain_[s], 0.0) << "plain gain field expected, got " << gain;
        }
        data_ = platform::readWholeFile(base.string() + ".dat");
    }

    // Each frame is three bytes, one sample of both signals; an incomplete frame at the end is not
    // counted.
    int frames() const { return static_cast<int>(data_.size() / 3); }

    // Format 212: two 12-bit samples in three bytes.
    int adc(int frame, int signal) const {
        // Without the cast a byte of 0x80 or more could be negative as a char and would spoil the
        // bits joined to it.
        const auto byte = [&](int k) { return static_cast<unsigned char>(data_[static_cast<std::size_t>(3 * frame + k)]); };
        // The middle byte holds the top four bits of both samples: its low half for signal 0, its
        // high half for signal 1. Bytes 34 F1 02 (hex) give 0x134 = 308 and 0xF02, which the sign
        // step turns into 3842 - 4096 = -254.
        int value = signal == 0 ? byte(0) | ((byte(1) & 0x0F) << 8) : byte(2) | ((byte(1) & 0xF0) << 4);
        return value & 0x800 ? value - 0x1000 : value;
    }

    int cardSample(int frame, int channel) const {
        const double mv0 = (adc(frame, 0) - baseline_[0]) * (1.0 / gain_[0]);
        const double mv1 = (adc(frame, 1) - baseline_[1]) * (1.0 / gain_[1]);
        // The difference is taken before rounding, so channel 3 can differ by a step from the
        // difference of the two stored channels.
        const double mv = channel == 0 ? mv0 : channel == 1 ? mv1 : mv0 - mv1;
        const double v = mv * (128.0 / 4.0);
        // The cast cuts toward zero, so each sign needs its own half: 2.5 gives 3, and -2.5 gives
        // -(int)3.0 = -3.
        const int rounded = v >= 0 ? static_cast<int>(v + 0.5) : -static_cast<int>(0.5 - v);
        return std::clamp(rounded, -127, 127);
    }

private:
    double gain_[2] = {};
    int baseline_[2] = {};
    std::string data_;
};

} // namespace

// A real record on a card, read the way the acquisition reads it: through the card source, in
// pieces of 8192 bytes, appended to a study's recording file and read back as samples.
TEST(TMemoryCardRecord, RecordOnACardReadsBackThroughTheSourceAndTheRecordingFile) {
    ZAZUDI_SKIP_WITHOUT_SHARED_RECORDS();
    test::TempFolder folder;
    test::convertRecordToCard("101", folder / "card", {"--rate", "360"});
    // A fatal assertion inside the helper ends only the helper, so the test has to stop itself
    // here.
    if (HasFatalFailure()) return;
    const auto previous = platform::setRemovableDrives(
        std::make_shared<platform::FixedRemovableDrives>(std::vector<fs::path>{folder / "card"}));
    // The source is constructed while the test folder stands in for the removable drives; the
    // previous drives are put back before anything is checked, so a failed assertion cannot leave
    // the replacement in place.
    signal::TMemoryCardSource source;
    platform::setRemovableDrives(previous);

    EXPECT_EQ(source.getChannelCount(), 3);
    EXPECT_EQ(source.getSamplingRate(), 360);
    EXPECT_EQ(source.getBytesPerSample(), 1);
    EXPECT_EQ(source.getResolution(), 8);
    EXPECT_EQ(source.getMinValue(), -4.0);
    EXPECT_EQ(source.getMaxValue(), 4.0);
    EXPECT_EQ(source.getProperty("version"), "3");
    EXPECT_EQ(source.getProperty("model"), "WFDB");
    EXPECT_EQ(source.getProperty("channel_count"), "3");
    EXPECT_EQ(source.getProperty("recording_length"), "0:30 horas");

    signal::TRawFileSignal<signed char> signal(folder / "study.ecg", 3, source.getSamplingRate(), 4096,
                                               signal::TRawFileSignal<signed char>::kCreate);
    source.rewind();
    std::vector<signed char> buffer(8192);
    while (source.hasData()) {
        // 8192 is not a multiple of three: a full piece holds 2730 frames and two bytes over, so a
        // frame may be split between two appends and must still come out whole.
        const int got = source.read(buffer.data(), 8192);
        // A negative count stops the test before it can reach the append as a length.
        ASSERT_GE(got, 0);
        signal.appendInterleaved(buffer.data(), got);
    }
    EXPECT_EQ(source.getProgress(), 100);
    source.close();

    const Record record(test::mitdbRecord("101"));
    EXPECT_EQ(signal.getSampleCount(), record.frames());
    EXPECT_EQ(signal.getBlockCount(), record.frames() / 4096);
    // The first minute of every channel, and one block deep into the recording.
    std::vector<double> samples(360 * 60);
    // The second stretch covers frames 614400 to 635999, so the record needs at least 156 whole
    // blocks. Each stretch starts on a block border and crosses five more.
    for (int start : {0, 150 * 4096}) {
        for (int channel = 0; channel < 3; ++channel) {
            signal.getSamples(channel, start, static_cast<int>(samples.size()), samples.data());
            for (int i = 0; i < static_cast<int>(samples.size()); ++i) {
                ASSERT_EQ(samples[i], record.cardSample(start + i, channel)) << "channel " << channel << ", frame " << start + i;
            }
        }
    }
}
