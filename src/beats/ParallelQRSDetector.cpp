#include "beats/ParallelQRSDetector.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "beats/TWaveletQRSDetector.h"
#include "beats/TWaveletTransform.h"
#include "platform/ProducerThread.h"
#include "signal/TBlockSignal.h"

namespace zazudi::beats {
namespace {

// Blocks a worker may run ahead of the calling thread. The workers outrun it, so each waits with a
// full queue until the calling thread has taken half of it: 8 blocks woke every worker every 4
// blocks, some 4000 sleeps and wakes over a day. A run that stops early wastes at most this lead
// of detection, a few hundredths of a second.
constexpr int kBlocksAhead = 32;

// One block of one handed signal, held by a worker's chain and handed to the calling thread's.
struct HandedBlock {
    std::size_t signal = 0;
    int channel = 0;
    int block = 0;
    signal::SharedBlock<signed char> bytes;
    signal::SharedBlock<double> doubles;
};

template <typename T>
void shareInto(signal::TBlockSignal<T>* from, const HandedBlock& where, signal::SharedBlock<T>& values) {
    if (from) values = from->shareBlock(where.channel, where.block);
}

template <typename T>
void adoptFrom(signal::SharedBlock<T>& values, const HandedBlock& where, signal::TBlockSignal<T>* into) {
    if (values && into) into->adoptBlock(where.channel, where.block, std::move(values));
}

} // namespace

// One detection thread: its own chain and detector over its channels, its results queued in the
// order the framework asks for them (block after block, its channels in ascending order within a
// block).
class ParallelQRSDetector::Worker {
public:
    struct Result {
        int channel = 0;
        int block = 0;
        std::vector<BeatData> marks;
        bool manyMarks = false;
        int quality = 0;
        std::vector<HandedBlock> handed;
    };

    Worker(std::unique_ptr<DetectionChain> chain, std::vector<int> channels, std::vector<int> handedScales,
           double startS, double endS)
        : chain_(std::move(chain)),
          channels_(std::move(channels)),
          handedScales_(std::move(handedScales)),
          startS_(startS),
          endS_(endS),
          thread_(kBlocksAhead * channels_.size(), [this](const Put& put) { detect(put); }) {}

    // The next result; waits for it. Throws the worker's failure at the block it stopped at.
    Result take() { return thread_.take(); }

private:
    using Put = platform::ProducerThread<Result>::Put;

    void detect(const Put& put) {
        signal::TSignal& examined = chain_->examined();
        TWaveletQRSDetector detector(&chain_->transform());
        detector.begin(&examined, startS_, endS_, -1);
        const std::vector<HandedSignal> signals = handedSignals(*chain_, handedScales_);
        const int first = std::max(examined.secondsToSamples(startS_) / examined.getBlockSize(), 0);
        std::vector<BeatData> marks(static_cast<std::size_t>(examined.getBlockSize()));
        for (int block = first; block < examined.getBlockCount(); ++block) {
            for (const int channel : channels_) {
                Result result;
                result.channel = channel;
                result.block = block;
                const int count = detector.detectBlock(channel, block, marks.data());
                result.marks.assign(marks.begin(), marks.begin() + count);
                result.manyMarks = detector.hasManyMarks(channel);
                result.quality = detector.getQuality(channel);
                // The calling thread measures this block's beats once it has the next block's
                // marks: that is the block it reads next.
                for (int handed = block == first ? block : block + 1; handed <= block + 1; ++handed) {
                    for (std::size_t s = 0; s < signals.size(); ++s) {
                        HandedBlock shared;
                        shared.signal = s;
                        shared.channel = channel;
                        shared.block = handed;
                        shareInto(signals[s].bytes, shared, shared.bytes);
                        shareInto(signals[s].doubles, shared, shared.doubles);
                        if (shared.bytes || shared.doubles) result.handed.push_back(std::move(shared));
                    }
                }
                if (!put(std::move(result))) return;
            }
        }
    }

    // Built in the calling thread, used in the worker's alone.
    std::unique_ptr<DetectionChain> chain_;
    std::vector<int> channels_;
    std::vector<int> handedScales_;
    double startS_;
    double endS_;
    // Last: started once every other member is in place, and joined before they go.
    platform::ProducerThread<Result> thread_;
};

// In one order on every chain.
std::vector<ParallelQRSDetector::HandedSignal> ParallelQRSDetector::handedSignals(DetectionChain& chain,
                                                                                  const std::vector<int>& scales) {
    std::vector<signal::TSignal*> signals{&chain.examined(), chain.transform().getSignal()};
    for (const int scale : scales) signals.push_back(chain.transform().getScale(scale));
    std::vector<HandedSignal> handed;
    for (signal::TSignal* handedSignal : signals) {
        handed.push_back({dynamic_cast<signal::TBlockSignal<signed char>*>(handedSignal),
                          dynamic_cast<signal::TBlockSignal<double>*>(handedSignal)});
    }
    return handed;
}

ParallelQRSDetector::ParallelQRSDetector(DetectionChain& chain, DetectionChainFactory makeChain, int workers,
                                         std::vector<int> handedScales)
    : chain_(chain),
      makeChain_(std::move(makeChain)),
      workerCount_(std::max(workers, 1)),
      handedScales_(std::move(handedScales)) {}

ParallelQRSDetector::~ParallelQRSDetector() { stopWorkers(); }

signal::TSignal* ParallelQRSDetector::getSignal() { return chain_.transform().getSignal(); }

void ParallelQRSDetector::begin(signal::TSignal* signal, double startS, double endS, int channel) {
    stopWorkers();
    TQRSDetector::begin(signal, startS, endS, channel);
    adoptingSignals_ = handedSignals(chain_, handedScales_);
    std::vector<int> examined;
    for (int c = 0; c < signal->getChannelCount(); ++c) {
        if (channel == -1 || c == channel) examined.push_back(c);
    }
    const std::size_t count = std::min(static_cast<std::size_t>(workerCount_), examined.size());
    std::vector<std::vector<int>> channelsOf(count);
    workerOf_.assign(static_cast<std::size_t>(signal->getChannelCount()), 0);
    for (std::size_t i = 0; i < examined.size(); ++i) {
        channelsOf[i % count].push_back(examined[i]);
        workerOf_[static_cast<std::size_t>(examined[i])] = i % count;
    }
    for (std::vector<int>& channels : channelsOf) {
        workers_.push_back(std::make_unique<Worker>(makeChain_(), std::move(channels), handedScales_, startS, endS));
    }
}

void ParallelQRSDetector::finish() {
    stopWorkers();
    TQRSDetector::finish();
}

void ParallelQRSDetector::stopWorkers() noexcept { workers_.clear(); }

int ParallelQRSDetector::detectBlock(int channel, int block, BeatData out[]) {
    if (getSelectedChannel() != -1 && channel != getSelectedChannel()) return 0;
    // As TWaveletQRSDetector: no marks and the channel's quality as it was.
    if (block < 0 || block >= getExaminedSignal()->getBlockCount()) return 0;
    if (workers_.empty()) throw std::logic_error("ParallelQRSDetector: detectBlock before begin or after finish");
    Worker::Result result = workers_[workerOf_.at(static_cast<std::size_t>(channel))]->take();
    if (result.channel != channel || result.block != block) {
        throw std::logic_error("ParallelQRSDetector: blocks asked out of order");
    }
    for (HandedBlock& handed : result.handed) {
        adoptFrom(handed.bytes, handed, adoptingSignals_[handed.signal].bytes);
        adoptFrom(handed.doubles, handed, adoptingSignals_[handed.signal].doubles);
    }
    std::copy(result.marks.begin(), result.marks.end(), out);
    setBlockQuality(channel, result.manyMarks, result.quality);
    return static_cast<int>(result.marks.size());
}

} // namespace zazudi::beats
