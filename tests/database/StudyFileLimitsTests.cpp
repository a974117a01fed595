#include <gtest/gtest.h>

#include <fstream>

#include "TestSupport.h"
#include "database/StudyFileLimits.h"
#include "signal/TRawFileSignal.h"
#include "platform/ZazudiError.h"

using namespace zazudi;
namespace fs = std::filesystem;

namespace {

std::unique_ptr<signal::TRawFileSignal<signed char>> openRecording(const fs::path& file) {
    return std::make_unique<signal::TRawFileSignal<signed char>>(file, 4, 250, 4096,
                                                                 signal::TRawFileSignal<signed char>::kOpenExisting);
}

} // namespace

// The bound of a recording file is the longest four-channel recording a signal opens: one frame
// more is refused as too long. (The files are sparse: nothing of their size is written.)
TEST(StudyFileLimits, TheRecordingBoundIsTheLongestRecordingASignalOpens) {
    test::TempFolder folder;
    const fs::path file = folder / "00000001.ecg";
    const std::uint64_t largest = database::largestStudyFile(".ecg");
    std::ofstream(file, std::ios::binary).close();
    fs::resize_file(file, largest);
    EXPECT_EQ(openRecording(file)->getBlockCount(), signal::TSignal::kMaxBlocks);
    fs::resize_file(file, largest + 4);
    EXPECT_THROW(openRecording(file), platform::ZazudiError);
}

// Beside a recording whose header gives its shape, the beats, classes and events are bounded by its
// length; without a shape, and for the other files, by what any study can hold.
struct RecordingBoundCase {
    const char* name;
    const char* extension;
    database::RecordingSize recording;
    std::uint64_t largest;
};

class RecordingBound : public ::testing::TestWithParam<RecordingBoundCase> {};

TEST_P(RecordingBound, FollowsTheRecordingsLength) {
    const RecordingBoundCase& row = GetParam();
    EXPECT_EQ(database::largestStudyFile(row.extension, row.recording), row.largest);
    EXPECT_LE(row.largest, database::largestStudyFile(row.extension));
}

// Half an hour of three channels at 200 Hz: 1,080,000 samples a channel after the 4,096-byte header.
constexpr database::RecordingSize kHalfHour{3, 200, 4096 + 3 * 360'000};
// 18,000 beats at one per 100 ms, and 64 past the end.
constexpr std::uint64_t kHalfHourBeats = 18'064;
// A class record at 200 Hz: a template of 100 samples a channel.
constexpr std::uint64_t kClassRecordBytes = 76 + 3 * (100 * 8 + 8 + 8 + 4) + 8 + 8;

INSTANTIATE_TEST_SUITE_P(
    Files, RecordingBound,
    ::testing::Values(
        RecordingBoundCase{"BeatsOfHalfAnHour", ".beats", kHalfHour, 128 + kHalfHourBeats * (24 + 52 * 3)},
        // Was 1.26 GB, bounded by the class numbers alone.
        RecordingBoundCase{"ClassesOfHalfAnHour", ".class", kHalfHour,
                           (kHalfHourBeats + 1002) * kClassRecordBytes + 2 * kHalfHourBeats * 4},
        RecordingBoundCase{"EventsOfHalfAnHour", ".events", kHalfHour, (1800 + 10'000) * 273},
        RecordingBoundCase{"RecordingItself", ".ecg", kHalfHour, database::largestStudyFile(".ecg")},
        RecordingBoundCase{"StudyRecord", ".study", kHalfHour, database::largestStudyFile(".study")},
        RecordingBoundCase{"BeatsWithoutAShape", ".beats", database::RecordingSize{0, 0, 1'000'000},
                           database::largestStudyFile(".beats")},
        RecordingBoundCase{"EventsOfAnEmptyRecording", ".events", database::RecordingSize{3, 200, 4096},
                           10'000 * 273}),
    [](const auto& info) { return std::string(info.param.name); });
