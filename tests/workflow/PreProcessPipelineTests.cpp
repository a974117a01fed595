#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <exception>
#include <filesystem>
#include <iterator>
#include <thread>

#include "WorkflowTestSupport.h"
#include "database/StudyFiles.h"
#include "platform/ZazudiError.h"
#include "workflow/IProgressObserver.h"
#include "workflow/MainsFilterCoefficients.h"
#include "workflow/PreProcessChain.h"
#include "workflow/PreProcessPipeline.h"
#include "workflow/RecorderVersion.h"

namespace zazudi::workflow {
namespace {

constexpr int kMark = -128;
constexpr int kNoMark = -8192;
constexpr int kChannels = 3;

// Samples over the whole 8-bit range but -128, with pacemaker marks every 97 frames, at a
// different frame in each channel.
signed char recorded(int channel, int frame) {
    if (frame % 97 == 5 + channel) return static_cast<signed char>(kMark);
    return static_cast<signed char>((frame * 31 + channel * 17) % 255 - 127);
}

class RecordedProgress : public IProgressObserver {
public:
    void progress(int percent) override { percents.push_back(percent); }
    std::vector<int> percents;
};

class PreProcessPipelineTest : public testing::Test {
protected:
    // Builds the chain over the study, writes it into a new recording file of the study and returns
    // that file's frames.
    std::vector<signed char> apply(study::TZazudiStudy& study, const PreProcessOptions& options,
                                   IProgressObserver* observer = nullptr, bool* finished = nullptr) {
        build(study, options);
        return copy(study, observer, finished);
    }

    void build(study::TZazudiStudy& study, const PreProcessOptions& options) {
        pipeline_.setStudy(&study);
        pipeline_.setOptions(options);
        pipeline_.rebuildFilterPipeline();
    }

    // Copies the chain built into a new recording file of the study, returning that file's frames
    // even when the copy throws (then rethrown).
    std::vector<signed char> copy(study::TZazudiStudy& study, IProgressObserver* observer = nullptr,
                                  bool* finished = nullptr) {
        const std::int32_t fileNumber = db_.database().createEcgFile(study);
        auto output = db_.database().openEcgFile(fileNumber);
        std::exception_ptr error;
        try {
            const bool ran = pipeline_.applyPipeline(*output, observer);
            if (finished) *finished = ran;
        } catch (...) {
            error = std::current_exception();
        }
        db_.database().releaseSignal(output);
        copied_ = test::recordingFrames(database::studyFilePath(db_.dataFolder(), fileNumber, ".ecg"));
        if (error) std::rethrow_exception(error);
        return copied_;
    }

    test::WorkflowDatabase db_;
    PreProcessPipeline pipeline_;
    std::vector<signed char> copied_;
};

// ---- What the chain does to each sample

struct PointwiseCase {
    const char* name;
    const char* version;
    PreProcessOptions options;
    int studyMark;  // the study signal's pacemaker mark once the chain is built
    signed char (*expected)(int channel, signed char input);
};

PreProcessOptions inverted(int channel) {
    PreProcessOptions options;
    options.invert[static_cast<std::size_t>(channel)] = true;
    return options;
}

PreProcessOptions cleared(int channel, bool alsoInverted) {
    PreProcessOptions options = inverted(channel);
    options.invert[static_cast<std::size_t>(channel)] = alsoInverted;
    options.clear[static_cast<std::size_t>(channel)] = true;
    return options;
}

signed char markBecomes127(int, signed char x) { return x == kMark ? -127 : x; }
signed char markKept(int, signed char x) { return x; }

class PreProcessPointwise : public PreProcessPipelineTest, public testing::WithParamInterface<PointwiseCase> {};

TEST_P(PreProcessPointwise, TransformsEverySample) {
    const PointwiseCase& row = GetParam();
    constexpr int kFrames = 5000;
    study::TZazudiStudy& study = db_.createStudy(250, kFrames, recorded, row.version);
    const std::vector<signed char> frames = apply(study, row.options);
    ASSERT_EQ(frames.size(), static_cast<std::size_t>(kFrames * kChannels));
    EXPECT_EQ(study.signal->getPacemakerMark(), row.studyMark);
    for (int i = 0; i < kFrames; ++i) {
        for (int c = 0; c < kChannels; ++c) {
            ASSERT_EQ(frames[static_cast<std::size_t>(i * kChannels + c)], row.expected(c, recorded(c, i)))
                << "frame " << i << ", channel " << c;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Options, PreProcessPointwise,
    testing::Values(
        PointwiseCase{"Version2NoOption", "2.1", {}, kNoMark, markBecomes127},
        PointwiseCase{"NoVersion", "", {}, kNoMark, markBecomes127},
        PointwiseCase{"ClearWinsOverInvert", "", cleared(1, true), kNoMark,
                      [](int c, signed char x) -> signed char { return c == 1 ? 0 : markBecomes127(c, x); }},
        PointwiseCase{"Version35InvertedKeepsMarks", "3.5", inverted(0), kMark,
                      [](int c, signed char x) -> signed char {
                          return c == 0 && x != kMark ? static_cast<signed char>(-x) : x;
                      }},
        PointwiseCase{"Version35ClearedLosesMarks", "3.5", cleared(2, false), kMark,
                      [](int c, signed char x) -> signed char { return c == 2 ? 0 : x; }},
        PointwiseCase{"Version30HandlesMarksWithoutMarkValue", "3.0", {}, kNoMark, markKept},
        PointwiseCase{"Version10MarksButNoHandling", "10", {}, kMark, markBecomes127}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- The mains filter table by rate and mains choice

struct MainsCase {
    const char* name;
    int samplingRateHz;
    PreProcessOptions::Mains mains;
    const double* table;
    int taps;
};

class PreProcessMains : public PreProcessPipelineTest, public testing::WithParamInterface<MainsCase> {};

// An impulse of 127 in channel 0 comes out as the table itself, scaled and truncated, centred one
// sample before the impulse for an odd table.
TEST_P(PreProcessMains, FiltersWithTheTableOfTheRate) {
    const MainsCase& row = GetParam();
    constexpr int kImpulse = 2000;
    study::TZazudiStudy& study = db_.createStudy(
        row.samplingRateHz, 4096,
        [](int c, int i) -> signed char { return c == 0 && i == kImpulse ? 127 : 0; });
    PreProcessOptions options;
    options.denoise = true;
    options.mains = row.mains;
    const std::vector<signed char> frames = apply(study, options);
    const int centre = row.taps / 2 - 1;
    for (int j = 0; j < row.taps; ++j) {
        const int frame = kImpulse - centre + j;
        EXPECT_EQ(frames[static_cast<std::size_t>(frame * kChannels)], static_cast<int>(std::trunc(127 * row.table[j])))
            << "tap " << j;
    }
    EXPECT_EQ(frames[static_cast<std::size_t>((kImpulse - centre - 1) * kChannels)], 0);
    EXPECT_EQ(frames[static_cast<std::size_t>((kImpulse - centre + row.taps) * kChannels)], 0);
}

INSTANTIATE_TEST_SUITE_P(
    Rates, PreProcessMains,
    testing::Values(
        MainsCase{"At100HzLowPassWhateverTheMains", 100, PreProcessOptions::Mains::hz60,
                  mainsFilterCoefficients::lowPass100Hz.data(), 20},
        MainsCase{"At250HzFiftyHertz", 250, PreProcessOptions::Mains::hz50, mainsFilterCoefficients::notch50Hz.data(),
                  55},
        MainsCase{"At250HzUnsetIsSixtyHertz", 250, PreProcessOptions::Mains::unset,
                  mainsFilterCoefficients::notch60Hz.data(), 55}),
    [](const auto& info) { return std::string(info.param.name); });

// A rate without a mains filter: the refusal is the user's to read, and neither the chain nor the
// options change, so what is previewed and written is what the options say.
TEST_F(PreProcessPipelineTest, FilteringARateWithoutAMainsFilterKeepsTheChainAndTheOptions) {
    study::TZazudiStudy& study = db_.createStudy(360, 5000, recorded);
    pipeline_.setStudy(&study);
    pipeline_.rebuildFilterPipeline();
    signal::TSignal* before = pipeline_.getOutput();
    ASSERT_NE(before, nullptr);
    EXPECT_FALSE(filtersMainsAt(360));
    PreProcessOptions options;
    options.denoise = true;
    try {
        pipeline_.changeOptions(options);
        FAIL() << "no exception";
    } catch (const platform::ZazudiError& error) {
        EXPECT_STREQ(error.what(),
                     "La señal de 360 Hz no puede filtrarse: el filtro de red es para grabaciones de 100 y 250 Hz.");
    }
    EXPECT_FALSE(pipeline_.getOptions().denoise);
    EXPECT_EQ(pipeline_.getOutput(), before);
    EXPECT_EQ(pipeline_.getOutput()->getSample(0, 10), recorded(0, 10));
}

TEST_F(PreProcessPipelineTest, ChannelsKeepTheirNames) {
    study::TZazudiStudy& study = db_.createStudy(250, 5000, recorded, "3.5");
    PreProcessOptions options;
    options.denoise = true;
    pipeline_.setStudy(&study);
    pipeline_.setOptions(options);
    pipeline_.rebuildFilterPipeline();
    for (int c = 0; c < kChannels; ++c) {
        EXPECT_STREQ(pipeline_.getOutput()->getChannel(c)->getName(), study.signal->getChannel(c)->getName());
    }
}

// ---- The copy: every frame, in blocks, with progress and cancel

TEST_F(PreProcessPipelineTest, CopiesTheTrailingPartialBlockToo) {
    study::TZazudiStudy& study = db_.createStudy(250, 10000, recorded, "2.1");
    RecordedProgress progress;
    bool finished = false;
    const std::vector<signed char> frames = apply(study, {}, &progress, &finished);
    EXPECT_TRUE(finished);
    ASSERT_EQ(frames.size(), 10000u * kChannels);
    EXPECT_EQ(frames[(9999 * kChannels) + 1], recorded(1, 9999));
    EXPECT_EQ(progress.percents, (std::vector<int>{33, 66, 100}));
}

TEST_F(PreProcessPipelineTest, CopiesARecordingShorterThanOneBlock) {
    study::TZazudiStudy& study = db_.createStudy(250, 3000, recorded, "2.1");
    RecordedProgress progress;
    const std::vector<signed char> frames = apply(study, {}, &progress);
    ASSERT_EQ(frames.size(), 3000u * kChannels);
    EXPECT_EQ(frames[2999 * kChannels], markBecomes127(0, recorded(0, 2999)));
    EXPECT_EQ(progress.percents, (std::vector<int>{100}));
}

TEST_F(PreProcessPipelineTest, CopiesNothingFromAnEmptyRecording) {
    study::TZazudiStudy& study = db_.createStudy(250, 0, recorded);
    RecordedProgress progress;
    bool finished = false;
    EXPECT_TRUE(apply(study, {}, &progress, &finished).empty());
    EXPECT_TRUE(finished);
    EXPECT_TRUE(progress.percents.empty());
}

// The filter over the end of the last whole block sees the real frames that follow it, not zeros:
// the copy of a recording equals, but for its very end, the copy of the same recording made longer.
TEST_F(PreProcessPipelineTest, FiltersAcrossTheLastBlockBorder) {
    PreProcessOptions options;
    options.denoise = true;
    options.mains = PreProcessOptions::Mains::hz50;
    const std::vector<signed char> shorter = apply(db_.createStudy(250, 10000, recorded, "3.5"), options);
    const std::vector<signed char> longer = apply(db_.createStudy(250, 12288, recorded, "3.5"), options);
    const std::size_t unaffected = (10000 - 28) * kChannels;
    ASSERT_EQ(shorter.size(), 10000u * kChannels);
    EXPECT_TRUE(std::equal(shorter.begin(), shorter.begin() + static_cast<std::ptrdiff_t>(unaffected), longer.begin()));
}

class CancelAtPercent : public IProgressObserver {
public:
    CancelAtPercent(PreProcessPipeline& pipeline, int percent) : pipeline_(pipeline), percent_(percent) {}
    void progress(int percent) override {
        if (percent >= percent_) pipeline_.requestCancel();
    }

private:
    PreProcessPipeline& pipeline_;
    int percent_;
};

TEST_F(PreProcessPipelineTest, CancelStopsAfterTheBlockInHand) {
    study::TZazudiStudy& study = db_.createStudy(250, 13000, recorded);
    CancelAtPercent cancel(pipeline_, 50);
    bool finished = true;
    const std::vector<signed char> frames = apply(study, {}, &cancel, &finished);
    EXPECT_FALSE(finished);
    EXPECT_EQ(frames.size(), 2u * 4096 * kChannels);
    EXPECT_TRUE(pipeline_.isCancelRequested());
}

// ---- The copy in threads

std::ptrdiff_t threadCount() {
    return std::distance(std::filesystem::directory_iterator("/proc/self/task"), {});
}

// The count once threads of earlier cases in the same process have left the kernel's list: it stays
// the same over 50 ms (at most 2 s). Read at once, a worker of the case before could still be counted.
std::ptrdiff_t settledThreadCount() {
    std::ptrdiff_t count = threadCount();
    for (int i = 0; i < 40; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        const std::ptrdiff_t now = threadCount();
        if (now == count) break;
        count = now;
    }
    return count;
}

// Waits a while for it: a joined thread leaves the kernel's list a moment after the join returns.
bool threadCountSettlesAt(std::ptrdiff_t expected) {
    for (int i = 0; i < 200 && threadCount() != expected; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return threadCount() == expected;
}

constexpr int kLongFrames = 10 * 4096 + 1234;

PreProcessOptions filteringMains() {
    PreProcessOptions options;
    options.denoise = true;
    options.mains = PreProcessOptions::Mains::hz50;
    options.invert[1] = true;
    return options;
}

// Two, three and five threads: one worker for all channels; one for two channels and one for the
// third; one worker per channel, with threads to spare.
TEST_F(PreProcessPipelineTest, ThreadsCopyTheSameBytes) {
    study::TZazudiStudy& study = db_.createStudy(250, kLongFrames, recorded, "3.5");
    RecordedProgress aloneProgress;
    const std::vector<signed char> alone = apply(study, filteringMains(), &aloneProgress);
    ASSERT_EQ(alone.size(), static_cast<std::size_t>(kLongFrames * kChannels));
    for (const int threads : {2, 3, 5}) {
        pipeline_.setThreads(threads);
        RecordedProgress progress;
        EXPECT_EQ(apply(study, filteringMains(), &progress), alone) << threads << " threads";
        EXPECT_EQ(progress.percents, aloneProgress.percents);
    }
}

// Cancels as CancelAtPercent does, noting the most threads that ran meanwhile.
class CancelNotingThreads : public CancelAtPercent {
public:
    using CancelAtPercent::CancelAtPercent;
    void progress(int percent) override {
        mostThreads = std::max(mostThreads, threadCount());
        CancelAtPercent::progress(percent);
    }
    std::ptrdiff_t mostThreads = 0;
};

// Longer than the workers' lead (64 blocks), so that no worker has finished its channels and left
// by the time the copy is cancelled, however slowly the calling thread is scheduled.
TEST_F(PreProcessPipelineTest, CancelInThreadsLeavesNoThread) {
    study::TZazudiStudy& study = db_.createStudy(250, 200 * 4096, recorded, "3.5");
    const std::ptrdiff_t before = settledThreadCount();
    pipeline_.setThreads(3);
    CancelNotingThreads cancel(pipeline_, 10);
    bool finished = true;
    const std::vector<signed char> frames = apply(study, filteringMains(), &cancel, &finished);
    EXPECT_FALSE(finished);
    EXPECT_EQ(frames.size(), 20u * 4096 * kChannels);
    EXPECT_EQ(cancel.mostThreads, before + 2);
    EXPECT_TRUE(threadCountSettlesAt(before));
}

// The workers read the recording file anew: one cut short since the chain was built fails the copy
// at the first block it lacks, after the blocks before it were written.
TEST_F(PreProcessPipelineTest, WorkersReadFailureFailsTheCopy) {
    study::TZazudiStudy& study = db_.createStudy(250, kLongFrames, recorded, "3.5");
    const std::ptrdiff_t before = settledThreadCount();
    build(study, filteringMains());
    std::filesystem::resize_file(database::studyFilePath(db_.dataFolder(), study.studyID, ".ecg"),
                                 database::kEcgHeaderBytes + 4u * 4096 * kChannels);
    pipeline_.setThreads(3);
    EXPECT_THROW(copy(study), platform::ZazudiError);
    EXPECT_EQ(copied_.size(), 4u * 4096 * kChannels);
    EXPECT_TRUE(threadCountSettlesAt(before));
}

TEST_F(PreProcessPipelineTest, WholeRecordingOnlyTakesTheOriginalsPlace) {
    study::TZazudiStudy& study = db_.createStudy(250, 5000, recorded);
    const std::int32_t fileNumber = db_.database().createEcgFile(study);
    auto copy = db_.database().openEcgFile(fileNumber);
    EXPECT_FALSE(PreProcessPipeline::holdsWholeRecording(*copy, *study.signal));
    test::appendFrames(*copy, 0, 4096, recorded);
    EXPECT_FALSE(PreProcessPipeline::holdsWholeRecording(*copy, *study.signal));
    test::appendFrames(*copy, 4096, 904, recorded);
    EXPECT_TRUE(PreProcessPipeline::holdsWholeRecording(*copy, *study.signal));
    db_.database().releaseSignal(copy);
}

TEST(RecorderVersion, PacemakerHandlingFollowsTheVersionsFirstByte) {
    EXPECT_TRUE(handlesPacemaker("3"));
    EXPECT_TRUE(handlesPacemaker("4.1"));
    EXPECT_TRUE(handlesPacemaker("A"));
    EXPECT_FALSE(handlesPacemaker(""));
    EXPECT_FALSE(handlesPacemaker("2.9"));
    EXPECT_FALSE(handlesPacemaker("10"));
    EXPECT_FALSE(handlesPacemaker("\xC3\xA9"));
}

} // namespace
} // namespace zazudi::workflow
