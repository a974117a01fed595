#include "database/StudyFileLimits.h"

#include <algorithm>

#include "beats/BeatCapacity.h"
#include "beats/TBeatClass.h"
#include "beats/TBeatClusterizer.h"
#include "beats/TRawFileBeatClassification.h"
#include "beats/TRawFileBeatList.h"
#include "database/StudyFiles.h"
#include "signal/TRawFileSignal.h"
#include "signal/TSignal.h"
#include "study/TRawFileZazudiEventList.h"

namespace zazudi::database {
namespace {

constexpr std::uint64_t kChannels = signal::TSignal::kMaxChannels;

// Samples per channel of the longest recording a signal can hold: its block table full, and a
// trailing block one sample short of complete. A 48-hour recording of 4 channels passes this at 777 samples per second
// already, and the import takes recordings of up to 100,000, so this, not the rate, is the bound:
// any longer recording is refused ("recording too long") when it is written or opened.
constexpr std::uint64_t kLongestRecordingSamples =
    (static_cast<std::uint64_t>(signal::TSignal::kMaxBlocks) + 1) * signal::TRawFileSignal<signed char>::kBlockSize - 1;

// The header area and one byte per sample and channel.
constexpr std::uint64_t kLargestRecording = kEcgHeaderBytes + kChannels * kLongestRecordingSamples;

// Beats are detected on the signal brought to 250 samples per second, whose length has the same
// bound, and the detector keeps no beat within 0.2 s (50 samples) of the one before.
constexpr std::uint64_t kProcessingRate = 250;
constexpr std::uint64_t kMostBeats = kLongestRecordingSamples / (kProcessingRate / 5) + 1;

// A beat record: 24 bytes and 52 per channel (the current format, which adds the pacemaker pulse).
constexpr std::uint64_t kBeatRecordBytes = 24 + 52 * kChannels;
constexpr std::uint64_t kLargestBeatFile = beats::TRawFileBeatList::headerBytes + kMostBeats * kBeatRecordBytes;

// Classes come from the clusters of processing, numbered within one range per cluster group, plus
// the deleted and the default class. A class record holds its fixed fields (76 bytes), a template
// of 0.5 s per channel at the processing rate as float64, 20 bytes of sums per channel and 16 of
// its own; its members are 4 bytes each, every beat in one class at most.
constexpr std::uint64_t kMostClasses =
    static_cast<std::uint64_t>(beats::TBeatClusterizer::kGroupCount) * beats::TBeatClusterizer::kGroupIdRange + 2;
constexpr std::uint64_t kTemplateLength = kProcessingRate / 2;
constexpr std::uint64_t kClassRecordBytes = 76 + kChannels * (kTemplateLength * 8 + 20) + 16;
constexpr std::uint64_t kLargestClassFile = kMostClasses * kClassRecordBytes + kMostBeats * 4;

// The study record, report data and edited results (XML) and the event list (273 bytes an event):
// a few kilobytes in practice; a results file with every key for every hour of the longest
// recording stays under a few megabytes, and this leaves room for 245,000 events.
constexpr std::uint64_t kLargestSmallFile = std::uint64_t{64} << 20;

} // namespace

std::uint64_t largestStudyFile(std::string_view extension) {
    if (extension == ".ecg") return kLargestRecording;
    if (extension == ".beats") return kLargestBeatFile;
    if (extension == ".class") return kLargestClassFile;
    return kLargestSmallFile;
}

std::uint64_t largestStudyFile(std::string_view extension, const RecordingSize& recording) {
    const std::uint64_t largest = largestStudyFile(extension);
    if (recording.channels < 1 || recording.channels > signal::TSignal::kMaxChannels || recording.samplingRateHz < 1) {
        return largest;
    }
    const auto channels = static_cast<std::uint64_t>(recording.channels);
    const std::uint64_t samples =
        recording.ecgBytes > kEcgHeaderBytes ? (recording.ecgBytes - kEcgHeaderBytes) / channels : 0;
    const double seconds = static_cast<double>(samples) / recording.samplingRateHz;
    const std::uint64_t beats = beats::mostBeats(seconds);
    std::uint64_t bound = largest;
    if (extension == ".beats") {
        bound = beats::TRawFileBeatList::headerBytes + beats * (24 + 52 * channels);
    } else if (extension == ".class") {
        bound = beats::TRawFileBeatClassification::largestFile(
            recording.channels, beats::TBeatClass::templateLengthAt(recording.samplingRateHz), beats);
    } else if (extension == ".events") {
        bound = study::TRawFileZazudiEventList::largestFile(seconds);
    }
    return std::min(bound, largest);
}

} // namespace zazudi::database
