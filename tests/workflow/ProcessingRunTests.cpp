#include <gtest/gtest.h>

#include <cmath>

#include "BeatTestSupport.h"
#include "ClusterTestSupport.h"
#include "WorkflowTestSupport.h"
#include "analysis/AnalysisNames.h"
#include "analysis/TEventList.h"
#include "analysis/TZazudiAnalysis.h"
#include "beats/TBeatClassification.h"
#include "beats/TBeatList.h"
#include "platform/ZazudiError.h"
#include "workflow/IProcessingObserver.h"
#include "workflow/ProcessingRun.h"
#include "workflow/ResultsUpdate.h"
#include "workflow/StudyAnalyses.h"

namespace zazudi::workflow {
namespace {

using Range = ProcessingParameters::Range;

constexpr double kHourS = 3600.0;

// ---- The examined range

struct RangeCase {
    const char* name;
    Range range;
    double startS;
    double endS;
    double durationS;
    int hours;
    double expectedEndS;
};

class ExaminedRange : public testing::TestWithParam<RangeCase> {};

TEST_P(ExaminedRange, EndsWhereTheCapsSay) {
    const RangeCase& row = GetParam();
    ProcessingParameters parameters;
    parameters.range = row.range;
    parameters.startTime = row.startS;
    parameters.endTime = row.endS;
    EXPECT_EQ(ProcessingRun::examinedEndTime(parameters, row.durationS, row.hours), row.expectedEndS);
}

INSTANTIATE_TEST_SUITE_P(
    Choices, ExaminedRange,
    testing::Values(RangeCase{"DayOfAtMost24StartedHoursToItsEnd", Range::hours24, 0, 0, 24 * kHourS, 24, 24 * kHourS},
                    RangeCase{"DayOf30HoursCut", Range::hours24, 0, 0, 30 * kHourS, 30, 84960},
                    RangeCase{"TwoDaysOf30HoursToItsEnd", Range::hours48, 0, 0, 30 * kHourS, 30, 30 * kHourS},
                    // A recorder of two days records some minutes past them.
                    RangeCase{"TwoDaysAndTenMinutesToTheirEnd", Range::hours48, 0, 0, 48 * kHourS + 600, 49,
                              48 * kHourS + 600},
                    RangeCase{"TwoDaysOf50HoursToItsEnd", Range::hours48, 0, 0, 50 * kHourS, 50, 50 * kHourS},
                    RangeCase{"SelectionKept", Range::selection, 100, 200, 50 * kHourS, 50, 200},
                    RangeCase{"LongSelectionCutAfterItsStart", Range::selection, 10, 180000, 50 * kHourS, 50,
                              172810}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Runs over a small recording

// A beat a second: a narrow biphasic QRS on every channel, flat elsewhere.
signed char beatTrain(int, int frame) {
    const int phase = frame % 250 - 125;
    if (phase < -6 || phase > 10) return 0;
    const double x = phase;
    return static_cast<signed char>(std::lround(90.0 * std::exp(-x * x / 4.0) - 25.0 * std::exp(-(x - 5) * (x - 5) / 4.0)));
}

class RecordedRun : public IProcessingObserver {
public:
    void detectionProgress(int percent) override {
        percents.push_back(percent);
        if (onDetection) onDetection();
    }
    void classificationStarted() override { events.push_back("classifying"); }
    void classificationPhase(const std::string& phase, double) override {
        if (events.back() != phase) events.push_back(phase);
    }
    void classificationFinished() override { events.push_back("classified"); }
    void finishing() override { events.push_back("finishing"); }
    void failed(const std::string& message) override { failures.push_back(message); }

    std::vector<int> percents;
    std::vector<std::string> events;
    std::vector<std::string> failures;
    std::function<void()> onDetection;
};

class ProcessingRunTest : public testing::Test {
protected:
    test::WorkflowDatabase db_;
    test::RRLabels rrLabels_;
    RecordedRun observer_;
};

TEST_F(ProcessingRunTest, DetectsClassifiesAndReportsInOrder) {
    study::TZazudiStudy& study = db_.createStudy(250, 5 * 4096, beatTrain, "3.5");
    ProcessingRun run(study, {});
    EXPECT_TRUE(run.run(&observer_));
    EXPECT_EQ(observer_.percents, (std::vector<int>{20, 40, 60, 80, 100}));
    // One class of beats: the labelling has no other class to report.
    EXPECT_EQ(observer_.events, (std::vector<std::string>{"classifying", "merge", "classes", "classified", "finishing"}));
    EXPECT_TRUE(observer_.failures.empty());
    EXPECT_NEAR(study.beatList->getCount(), 80, 2);
    EXPECT_GT(study.beatClassification->getClassCount(), 0);
    EXPECT_EQ(run.getEndTime(), study.signal->getDuration());
}

TEST_F(ProcessingRunTest, CancelStopsDetectionButClassifiesWhatWasFound) {
    study::TZazudiStudy& study = db_.createStudy(250, 5 * 4096, beatTrain);
    ProcessingRun run(study, {});
    observer_.onDetection = [&run] { run.requestCancel(); };
    EXPECT_FALSE(run.run(&observer_));
    EXPECT_EQ(observer_.percents, (std::vector<int>{20}));
    EXPECT_EQ(observer_.events.back(), "finishing");
    EXPECT_GT(study.beatList->getCount(), 0);
    EXPECT_LT(study.beatList->getCount(), 25);
    EXPECT_GT(study.beatClassification->getClassCount(), 0);
}

TEST_F(ProcessingRunTest, OtherRateIsResampledTo250) {
    study::TZazudiStudy& study = db_.createStudy(200, 4 * 4096, [](int c, int frame) {
        return beatTrain(c, frame * 250 / 200);
    });
    ProcessingRun run(study, {});
    EXPECT_TRUE(run.run(&observer_));
    // 81.92 s: four blocks at 200 Hz, five at 250 Hz.
    EXPECT_EQ(observer_.percents.size(), 5u);
    EXPECT_NEAR(study.beatList->getCount(), 80, 2);
}

// Recordings that end inside a block: the frames after the last whole block are examined too, so
// the beats run on to the end (the last one is never handed on: no beat after it bounds its waves).
struct TailCase {
    const char* name;
    int rateHz;
    int frames;
};

class RecordingTail : public ProcessingRunTest, public testing::WithParamInterface<TailCase> {};

TEST_P(RecordingTail, BeatsRunOnToTheEnd) {
    const TailCase& row = GetParam();
    study::TZazudiStudy& study = db_.createStudy(row.rateHz, row.frames, [&row](int c, int frame) {
        return beatTrain(c, frame * 250 / row.rateHz);
    });
    ProcessingRun run(study, {});
    ASSERT_TRUE(run.run(&observer_));
    const double duration = study.signal->getDuration();
    beats::TBeat last(0, study.signal);
    ASSERT_TRUE(study.beatList->getLastBeat(last));
    EXPECT_GT(last.time, duration - 2.5);
    // A beat a second from 0.5 s on, all but the last.
    EXPECT_NEAR(study.beatList->getCount(), std::floor(duration - 0.5), 2);
}

INSTANTIATE_TEST_SUITE_P(Recordings, RecordingTail,
                         testing::Values(TailCase{"TenSecondsAfterAWholeBlock", 250, 4096 + 2629},
                                         TailCase{"TailOfTwoSeconds", 250, 2 * 4096 + 458},
                                         TailCase{"ResampledFrom360", 360, 30 * 360},
                                         TailCase{"ShorterThanABlock", 250, 3000}),
                         [](const auto& info) { return std::string(info.param.name); });

// A day and a half hour: the range a recording opens on examines it to its last beat, where
// "24 hs." alone would stop at 23 h 36 min.
TEST_F(ProcessingRunTest, DayOfMoreThan24HoursIsExaminedToItsEnd) {
    study::TZazudiStudy& study = db_.createStudy(250, static_cast<int>(24.5 * kHourS * 250), beatTrain);
    ProcessingParameters parameters;
    parameters.range = ProcessingParameters::openingRange(study.getSignalHourCount());
    ProcessingRun run(study, parameters);
    ASSERT_TRUE(run.run(&observer_));
    beats::TBeat last(0, study.signal);
    ASSERT_TRUE(study.beatList->getLastBeat(last));
    EXPECT_GT(last.time, study.signal->getDuration() - 2.5);
}

// Beats at 1, 0.7 and 1.3 s, the early one wide, each channel drawn at its own size: beats of more
// than one class, and channels that disagree.
signed char unevenTrain(int channel, int frame) {
    constexpr int kStarts[] = {0, 250, 425};
    const int cycle = frame % 750;
    const int start = cycle >= kStarts[2] ? kStarts[2] : cycle >= kStarts[1] ? kStarts[1] : kStarts[0];
    const double x = cycle - start - 20;
    const double width = start == kStarts[1] ? 30.0 : 4.0;
    const double size = 1.0 - 0.25 * channel;
    return static_cast<signed char>(std::lround(size * (80.0 * std::exp(-x * x / width) - 20.0 * std::exp(-(x - 6) * (x - 6) / width))));
}

struct ThreadsCase {
    const char* name;
    int rateHz;
    const char* version;
};

class ThreadCount : public ProcessingRunTest, public testing::WithParamInterface<ThreadsCase> {};

// The run's beats and classes do not depend on how many threads it used.
TEST_P(ThreadCount, LeavesTheSameBeatsAndClasses) {
    const ThreadsCase& row = GetParam();
    std::vector<std::vector<beats::TBeat>> runs;
    std::vector<std::int32_t> classCounts;
    for (const int threads : {1, 2, 4}) {
        study::TZazudiStudy& study = db_.createStudy(row.rateHz, 12 * 4096 + 1000, [&row](int c, int frame) {
            return unevenTrain(c, frame * 250 / row.rateHz);
        }, row.version);
        ProcessingRun run(study, {});
        run.setThreads(threads);
        ASSERT_TRUE(run.run(&observer_));
        runs.push_back(test::allBeats(*study.beatList));
        classCounts.push_back(study.beatClassification->getClassCount());
    }
    ASSERT_GT(runs[0].size(), 100U);
    EXPECT_GT(classCounts[0], 1);
    for (std::size_t i = 1; i < runs.size(); ++i) {
        test::expectSameBeats(runs[0], runs[i]);
        EXPECT_EQ(classCounts[i], classCounts[0]);
    }
}

INSTANTIATE_TEST_SUITE_P(Recordings, ThreadCount,
                         testing::Values(ThreadsCase{"PacemakerMarksCleared", 250, "3.5"},
                                         ThreadsCase{"ResampledFrom360", 360, "3.5"},
                                         ThreadsCase{"OlderRecorder", 250, "2.0"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A slow rhythm, a beat every 1.25 s, broken by pauses of 2.5, 3 and 6 s: no beat is found inside a
// pause (a false one there would shorten what the physician reads), and the PAUSE analysis reports
// each pause with its length.
TEST_F(ProcessingRunTest, PausesOfASlowRhythmAreReportedWhole) {
    constexpr double kBeatS = 1.25;
    const double pausesS[] = {2.5, 3.0, 6.0};
    std::vector<double> beatTimes{1.0};
    for (const double pause : pausesS) {
        for (int i = 0; i < 12; ++i) beatTimes.push_back(beatTimes.back() + kBeatS);
        beatTimes.push_back(beatTimes.back() + pause);
    }
    for (int i = 0; i < 12; ++i) beatTimes.push_back(beatTimes.back() + kBeatS);
    const int frames = static_cast<int>((beatTimes.back() + 3.0) * 250);
    std::vector<signed char> samples(static_cast<std::size_t>(frames), 0);
    for (const double t : beatTimes) {
        const int centre = static_cast<int>(std::lround(t * 250));
        for (int k = -125; k < 125; ++k) samples[static_cast<std::size_t>(centre + k)] = beatTrain(0, k + 125);
    }
    study::TZazudiStudy& study =
        db_.createStudy(250, frames, [&samples](int, int frame) { return samples[static_cast<std::size_t>(frame)]; });
    ProcessingRun run(study, {});
    ASSERT_TRUE(run.run(&observer_));
    StudyAnalyses analyses(study);
    analyses.createAnalyses(db_.database());
    test::SilentPanel panel;
    updateStudyResults(study, panel);

    const std::vector<beats::TBeat> found = test::allBeats(*study.beatList);
    const auto* pauses = study.getAnalysis(analysis::analysisNames::pause)->findResult<analysis::TEventList>("PAUSE_EVENTS");
    ASSERT_NE(pauses, nullptr);
    ASSERT_EQ(pauses->events.size(), std::size(pausesS));
    for (std::size_t i = 0; i < std::size(pausesS); ++i) {
        const analysis::TEvento& pause = pauses->events[i];
        EXPECT_NEAR(pause.duration, pausesS[i], 0.02) << "pause " << i;
        for (const beats::TBeat& beat : found) {
            const double fiducial = beat.getMeasure(0, beats::TBeat::Fiducial);
            EXPECT_FALSE(fiducial > pause.time + 0.1 && fiducial < pause.time + pause.duration - 0.1)
                << "a beat at " << fiducial << " s inside pause " << i;
        }
    }
    // Every beat but the last, which no later beat bounds, and nothing else.
    EXPECT_EQ(found.size(), beatTimes.size() - 1);
}

// A beat list whose file is full.
class FullBeatList : public test::MemoryBeatList {
public:
    std::int32_t addBeat(const beats::TBeat&) override { throw platform::ZazudiError("disco lleno"); }
};

TEST_F(ProcessingRunTest, FailureIsReportedAndEndsTheRun) {
    study::TZazudiStudy& study = db_.createStudy(250, 5 * 4096, beatTrain);
    FullBeatList full;
    beats::TBeatList* own = study.beatList;
    study.beatList = &full;
    ProcessingRun run(study, {});
    EXPECT_FALSE(run.run(&observer_));
    study.beatList = own;
    EXPECT_EQ(observer_.failures, (std::vector<std::string>{"Error durante el procesamiento: disco lleno"}));
    EXPECT_TRUE(observer_.events.empty());
}

} // namespace
} // namespace zazudi::workflow
