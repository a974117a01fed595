#include "workflow/WholeRecording.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "WorkflowTestSupport.h"
#include "database/StudyFiles.h"
#include "signal/TChannel.h"
#include "study/TZazudiStudy.h"

namespace zazudi::workflow {
namespace {

constexpr int kChannels = 3;
// Two whole blocks of 4096 frames and 1808 frames (7.2 s at 250 Hz) of a third.
constexpr int kFrames = 10000;
constexpr int kWholeFrames = 8192;

signed char recorded(int channel, int frame) { return static_cast<signed char>((frame * 7 + channel * 40) % 200 - 100); }

class DisplayedRecordingTest : public testing::Test {
protected:
    std::filesystem::path ecgFile() const { return database::studyFilePath(db_.dataFolder(), study_.studyID, ".ecg"); }

    test::WorkflowDatabase db_;
    study::TZazudiStudy& study_ = db_.createStudy(250, kFrames, recorded);
};

// The study's own signal reads its last partial block as zeros, which the displays drew as a flat
// line with the beats of those seconds on it.
TEST_F(DisplayedRecordingTest, ReadsEveryFrameTheFileHolds) {
    const std::unique_ptr<WholeRecording> shown = displayedRecording(study_);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->getSampleCount(), kFrames);
    EXPECT_EQ(study_.signal->getSample(1, kFrames - 1), 0);
    for (int c = 0; c < kChannels; ++c) {
        for (const int frame : {0, kWholeFrames - 1, kWholeFrames, kFrames - 1}) {
            EXPECT_EQ(shown->getSample(c, frame), recorded(c, frame)) << "channel " << c << " frame " << frame;
        }
    }
    double last[2] = {};
    shown->getSamples(2, kFrames - 2, 2, last);
    EXPECT_EQ(last[0], recorded(2, kFrames - 2));
    EXPECT_EQ(last[1], recorded(2, kFrames - 1));
}

// A file that does not hold the signal's frames (written on since, or damaged) is no reason to
// refuse the displays: they show the whole blocks, as before.
TEST_F(DisplayedRecordingTest, FileOfAnotherLengthShowsTheWholeBlocks) {
    {
        std::ofstream more(ecgFile(), std::ios::binary | std::ios::app);
        more << std::string(7, 'x');
    }
    std::unique_ptr<WholeRecording> shown;
    ASSERT_NO_THROW(shown = displayedRecording(study_));
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->getSample(0, kWholeFrames - 1), recorded(0, kWholeFrames - 1));
    EXPECT_EQ(shown->getSample(0, kFrames - 1), 0);
}

// The gain and lead dialogs set the study's channels and tell its observers.
TEST_F(DisplayedRecordingTest, TakesTheChannelsAgainWhenTheStudysSignalNotifies) {
    const std::unique_ptr<WholeRecording> shown = displayedRecording(study_);
    ASSERT_NE(shown, nullptr);
    study_.signal->getChannel(1)->setName("V5");
    study_.signal->getChannel(1)->setRange(-2.0, 2.0);
    study_.signal->notifyChanged();
    EXPECT_EQ(std::string(shown->getChannel(1)->getName()), "V5");
    EXPECT_EQ(shown->getChannel(1)->getMaximum(), 2.0);
    EXPECT_EQ(shown->getChannel(1)->getScale(), study_.signal->getChannel(1)->getScale());
}

} // namespace
} // namespace zazudi::workflow
