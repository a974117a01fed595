// The detection threads must leave every beat, measure and class as the detector alone leaves
// them, whatever the number of threads, and must never hang or outlive the run.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "BeatTestSupport.h"
#include "ClusterTestSupport.h"
#include "DetectionTestSupport.h"
#include "TestSupport.h"
#include "beats/FileMode.h"
#include "beats/ParallelQRSDetector.h"
#include "beats/TBeatClass.h"
#include "beats/TBeatCluster.h"
#include "beats/TBeatClusterizer.h"
#include "beats/TECGWaveletTransform.h"
#include "beats/TRawFileBeatClassification.h"
#include "beats/TWaveletQRSDetector.h"
#include "platform/ZazudiError.h"
#include "signal/TGeneratedSignal.h"
#include "signal/TPacemakerRemovalFilter.h"
#include "signal/TRawFileSignal.h"

namespace zazudi::beats {
namespace {

using Card = signal::TRawFileSignal<signed char>;

// A card excerpt read through a reader of its own, pacemaker marks cleared, and its transform:
// the road's chain in small.
class CardChain : public DetectionChain {
public:
    explicit CardChain(const std::filesystem::path& file)
        : card_(file, 3, 250, 5632, Card::kReadOnly), working_(&card_, &removal_), transform_(&working_) {}
    signal::TSignal& examined() override { return working_; }
    TWaveletTransform& transform() override { return transform_; }

private:
    Card card_;
    const signal::TPacemakerRemovalFilter<signed char, signed char> removal_{-128};
    signal::TGeneratedSignal<signed char, signed char> working_;
    TECGWaveletTransform transform_;
};

struct Classified {
    std::vector<TBeat> beats;
    // Each class's id and label.
    std::vector<std::pair<std::int32_t, std::string>> labels;
};

// Detects, clusters and labels the first endS seconds on `chain` with `detector`, as the
// processing does, the labelling on `threads`.
Classified detectAndClassify(TQRSDetector& detector, DetectionChain& chain, const std::filesystem::path& classFile,
                             double endS, int channel, int threads) {
    test::MemoryBeatList beatList;
    const test::BasicLabels labels;
    const test::RRLabels rrLabels;
    TRawFileBeatClassification classification(&chain.examined(), &beatList, classFile, CreateNew);
    TBeatClusterizer clusterizer(&chain.transform(), false);
    clusterizer.setClassification(&classification);
    clusterizer.setThreads(threads);
    detector.setBeatList(&beatList);
    detector.begin(&chain.examined(), 0.0, endS, channel);
    clusterizer.begin(&beatList, &chain.examined(), &detector);
    while (detector.getCurrentTime() < endS) detector.processNextBlock();
    detector.finish();
    clusterizer.finish();
    Classified classified{test::allBeats(beatList), {}};
    for (TBeatClass* beatClass = classification.getFirstClass(); beatClass; beatClass = classification.getNextClass()) {
        classified.labels.emplace_back(beatClass->getId(), beatClass->getLabel());
    }
    return classified;
}

struct ThreadCase {
    const char* name;
    const char* record;
    int workers;
    int channel;  // -1 for all
};

class ParallelDetection : public testing::TestWithParam<ThreadCase> {};

TEST_P(ParallelDetection, FindsTheSameBeatsClassesAndLabelsAsOneThread) {
    const ThreadCase& c = GetParam();
    const test::TempFolder folder;
    test::copyCardExcerpt(c.record, folder / "card");
    if (HasFatalFailure()) return;
    const auto file = folder / "card" / "ZAZUDI.ECG";
    constexpr double kEndS = 240.0;

    CardChain alone(file);
    TWaveletQRSDetector single(&alone.transform());
    const Classified expected = detectAndClassify(single, alone, folder / "alone.class", kEndS, c.channel, 1);
    ASSERT_GT(expected.beats.size(), 200U);

    CardChain chain(file);
    ParallelQRSDetector parallel(chain, [&file] { return std::make_unique<CardChain>(file); }, c.workers,
                                 {TBeatCluster::kWindowScale});
    const Classified actual =
        detectAndClassify(parallel, chain, folder / "parallel.class", kEndS, c.channel, c.workers + 1);
    test::expectSameBeats(expected.beats, actual.beats);
    EXPECT_EQ(expected.labels, actual.labels);
}

INSTANTIATE_TEST_SUITE_P(
    Threads, ParallelDetection,
    testing::Values(ThreadCase{"OneWorkerForThreeChannels", "203", 1, -1},
                    ThreadCase{"TwoWorkersShareThreeChannels", "119", 2, -1},
                    ThreadCase{"AWorkerPerChannel", "203", 3, -1},
                    ThreadCase{"MoreWorkersThanChannels", "101", 8, -1},
                    ThreadCase{"OneChannelExamined", "119", 3, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// A chain whose examined signal cannot be read from a given block on, as a recording cut short
// under the run.
class FailingChain : public DetectionChain {
public:
    FailingChain(std::vector<std::vector<signed char>> samples, int failingBlock)
        : signal_(std::move(samples), failingBlock), transform_(&signal_) {}
    signal::TSignal& examined() override { return signal_; }
    TWaveletTransform& transform() override { return transform_; }

private:
    class Signal : public test::ArraySignal<signed char> {
    public:
        Signal(std::vector<std::vector<signed char>> samples, int failingBlock)
            : ArraySignal(std::move(samples)), failingBlock_(failingBlock) {}

    protected:
        void* loadBlock(int channel, int block) override {
            if (block >= failingBlock_) throw platform::ZazudiError("error reading file", "cut short");
            return ArraySignal::loadBlock(channel, block);
        }

    private:
        int failingBlock_;
    };

    Signal signal_;
    TECGWaveletTransform transform_;
};

std::vector<std::vector<signed char>> sineChannels(int channels, int blocks) {
    std::vector<std::vector<signed char>> samples(static_cast<std::size_t>(channels));
    for (auto& channel : samples) {
        channel.resize(static_cast<std::size_t>(blocks) * 4096);
        for (std::size_t i = 0; i < channel.size(); ++i) channel[i] = static_cast<signed char>(i % 250 < 10 ? 90 : 0);
    }
    return samples;
}

TEST(ParallelDetectionFailure, AWorkersReadErrorIsThrownAtItsBlock) {
    FailingChain chain(sineChannels(2, 12), 1000);
    ParallelQRSDetector detector(chain, [] { return std::make_unique<FailingChain>(sineChannels(2, 12), 5); }, 2, {});
    test::MemoryBeatList beatList;
    detector.setBeatList(&beatList);
    detector.begin(&chain.examined(), 0.0, 0.0, -1);
    int blocks = 0;
    try {
        while (blocks < 12) {
            detector.processNextBlock();
            ++blocks;
        }
        FAIL() << "no error";
    } catch (const platform::ZazudiError& error) {
        EXPECT_STREQ(error.what(), "error reading file");
    }
    // The failing worker stopped where its read failed: blocks 0 .. 3 came whole. Block 4 fails
    // too, since the transform reads the next block ahead.
    EXPECT_GE(blocks, 3);
    EXPECT_LE(blocks, 5);
}

TEST(ParallelDetectionStop, ARunEndedEarlyLeavesNoThreadWaiting) {
    // A day's blocks, far more than the workers may run ahead: finish and destruction must stop
    // workers that wait for room in their queues, or the test hangs.
    FailingChain chain(sineChannels(3, 400), 1000);
    auto makeChain = [] { return std::make_unique<FailingChain>(sineChannels(3, 400), 1000); };
    {
        ParallelQRSDetector detector(chain, makeChain, 3, {});
        detector.begin(&chain.examined(), 0.0, 0.0, -1);
        for (int i = 0; i < 2; ++i) detector.processNextBlock();
        detector.finish();
    }
    {
        ParallelQRSDetector detector(chain, makeChain, 3, {});
        detector.begin(&chain.examined(), 0.0, 0.0, -1);
        detector.processNextBlock();
    }
    SUCCEED();
}

} // namespace
} // namespace zazudi::beats
