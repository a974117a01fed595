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
