// The recorder's memory card: "ZAZUDI.ECG" on a removable drive, with its header, event table and
// frames, read as a new study and the acquisition read it.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "platform/Translator.h"
#include "platform/ZazudiError.h"
#include "signal/TMemoryCardSource.h"
#include "signal/TMemoryCardZazudiDevice.h"

using namespace zazudi;
using signal::TMemoryCardZazudiDevice;

namespace {

constexpr int kReadBlock = 8192;  // what the acquisition reads at a time

// Runs inside the caller's try block, so a ZazudiError from any getter here counts as a refusal of
// the card, and the caller then accepts only two texts for it.
void checkDevice(const TMemoryCardZazudiDevice& device, std::size_t size) {
    signal::TRecordingFormat format;
    device.getFormat(format);
    fuzz::check(format.samplingRate >= signal::kLowestRecordingRateHz &&
                    format.samplingRate <= signal::kHighestRecordingRateHz && format.minValue < format.maxValue,
                "the card gives an unusable format");
    const double duration = device.getRecordingDuration();
    // The file size in bytes serves as a loose upper bound for the duration in seconds; a duration
    // taken from damaged header fields would break it.
    fuzz::check(duration >= 0.0 && duration <= static_cast<double>(size), "the recording duration is out of range");
    const double warning = device.getBatteryWarningTime();
    fuzz::check(std::isfinite(warning) && warning >= 0.0, "the battery warning time is out of range");

    // getEvents gets a bare pointer and no length, so the buffer must have room for
    // getMaxEventCount entries before the call. The returned count is checked before it bounds the
    // loop over the times.
    std::vector<double> times(static_cast<std::size_t>(device.getMaxEventCount()));
    const int count = device.getEvents(times.data());
    fuzz::check(count >= 0 && count <= device.getMaxEventCount(), "more events than the table holds");
    for (int i = 0; i < count; ++i) fuzz::check(std::isfinite(times[i]) && times[i] >= 0.0, "an event time is out of range");
    for (const char* key : {"version", "date", "comments", "recording_length", "device_type"}) device.getProperty(key);
}

// Reads the card's frames block by block, as the acquisition does.
void acquire(signal::TMemoryCardSource& source, std::size_t size) {
    std::vector<signed char> block(kReadBlock);
    std::size_t total = 0;
    source.rewind();
    while (source.hasData()) {
        const int got = source.read(block.data(), kReadBlock);
        fuzz::check(got >= 0 && got <= kReadBlock, "a read gives more than was asked");
        fuzz::check(source.getProgress() >= 0 && source.getProgress() <= 100, "the progress is out of range");
        // A read that gives nothing while hasData still answers true would loop forever. Leaving
        // here lets the total below report the bytes that are missing.
        if (got == 0) break;
        total += static_cast<std::size_t>(got);
    }
    // The caller returns early for files shorter than kDataOffset, so this subtraction cannot
    // wrap. A file of exactly kDataOffset bytes must give a total of 0.
    fuzz::check(total == size - TMemoryCardZazudiDevice::kDataOffset, "the frames were not read whole");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Scratch& scratch = fuzz::Scratch::get();
    scratch.reset();
    fuzz::writeFile(scratch.driveFolder() / TMemoryCardZazudiDevice::kCardFileName, fuzz::bytesOf(data, size));

    // A file that ends exactly at kDataOffset counts as a recording with no frames, so the header
    // alone decides whether it is taken.
    const bool holdsRecording = size >= TMemoryCardZazudiDevice::kDataOffset;
    std::optional<std::string> refusal;
    try {
        const TMemoryCardZazudiDevice device;
        checkDevice(device, size);
    } catch (const platform::ZazudiError& error) {
        refusal = error.what();
    }
    if (!holdsRecording) {
        fuzz::check(refusal.has_value(), "a card file without a recording was taken");
        return 0;
    }
    // The error carries translated text, so the two permitted messages go through tr before the
    // comparison. Any other refusal of a file that is long enough fails the run.
    if (refusal) {
        fuzz::check(*refusal == platform::tr(TMemoryCardZazudiDevice::kNotARecorderCard) ||
                        *refusal == platform::tr(TMemoryCardZazudiDevice::kRateNotRecordable),
                    "a card file with a recording was refused for something else than its header");
        return 0;
    }

    // Made outside the try block: once the device has accepted the card, a ZazudiError from the
    // source is no longer a permitted refusal and ends the run.
    signal::TMemoryCardSource source;
    acquire(source, size);
    return 0;
}
