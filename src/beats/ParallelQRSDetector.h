#pragma once

#include <memory>
#include <vector>

#include "beats/DetectionChain.h"
#include "beats/TQRSDetector.h"
#include "signal/TBlockSignal.h"

namespace zazudi::beats {

// The wavelet detector's work spread over threads. Each worker thread runs a TWaveletQRSDetector
// over channels of its own, block after block, on a chain of its own, ahead of the framework; the
// framework takes each channel's marks and block quality in block order and joins, measures and
// hands on the beats in the calling thread, as over a TWaveletQRSDetector: a channel's marks
// depend on that channel alone, so every beat is the same whatever the number of threads.
//
// With a block's marks a worker hands over the next block of the signals the calling thread reads
// when it measures and clusters beats (the examined signal, the rebuilt signal and the listed
// scales of the transform), shared with its own chain, so that they are neither computed twice nor
// copied.
//
// A worker's failure (a recording that cannot be read) is thrown by detectBlock for the block it
// stopped at. Workers stop at finish, at a new begin and at destruction; a run that ends early
// (a cancel, the examined range's cap) leaves no thread behind.
class ParallelQRSDetector : public TQRSDetector {
public:
    // workers: at least 1, at most one per channel (more are not started). chain: the calling
    // thread's, which must outlive the detector; makeChain builds the workers' own.
    ParallelQRSDetector(DetectionChain& chain, DetectionChainFactory makeChain, int workers,
                        std::vector<int> handedScales);
    ~ParallelQRSDetector() override;

    int detectBlock(int channel, int block, BeatData out[]) override;
    signal::TSignal* getSignal() override;
    // Builds the workers' chains and starts the workers at the block that holds startS. signal:
    // the chain's examined signal.
    void begin(signal::TSignal* signal, double startS, double endS, int channel) override;
    // Stops the workers, then measures what is still queued.
    void finish() override;

private:
    class Worker;
    // A signal whose blocks are handed over, as the block signal of bytes or of doubles it is:
    // found once, not for each block.
    struct HandedSignal {
        signal::TBlockSignal<signed char>* bytes = nullptr;
        signal::TBlockSignal<double>* doubles = nullptr;
    };
    static std::vector<HandedSignal> handedSignals(DetectionChain& chain, const std::vector<int>& scales);

    void stopWorkers() noexcept;

    DetectionChain& chain_;
    DetectionChainFactory makeChain_;
    int workerCount_;
    std::vector<int> handedScales_;
    // The calling thread's signals that take the handed blocks, in the workers' order.
    std::vector<HandedSignal> adoptingSignals_;
    std::vector<std::unique_ptr<Worker>> workers_;
    // The worker of each channel, as an index into workers_.
    std::vector<std::size_t> workerOf_;
};

} // namespace zazudi::beats
