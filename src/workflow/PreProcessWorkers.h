#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "platform/ProducerThread.h"
#include "workflow/PreProcessChain.h"

namespace zazudi::workflow {

// The output blocks of a pre-processing chain computed ahead by worker threads, each on a twin
// chain of its own over channels of its own, and handed over in the order the copy appends them:
// block after block, the channels ascending within a block. A channel's output depends on that
// channel alone, so every block is the one the chain itself would give.
//
// A worker that fails (its recording cannot be read) throws from take() at the block where it
// stopped. Destruction stops and joins the workers, wherever they are.
class PreProcessWorkers {
public:
    using ChainFactory = std::function<std::unique_ptr<PreProcessChain>()>;

    // Builds the workers' chains with makeChain in the calling thread (throwing what it throws,
    // before any thread starts), then starts min(workers, channels) threads, at least one, at
    // block 0. blocks: the blocks of every channel the copy takes.
    PreProcessWorkers(const ChainFactory& makeChain, int workers, int channels, int blocks);
    ~PreProcessWorkers();
    PreProcessWorkers(const PreProcessWorkers&) = delete;
    PreProcessWorkers& operator=(const PreProcessWorkers&) = delete;

    // The channel's block; waits for it. Blocks are asked for in the order above.
    signal::SharedBlock<signed char> take(int channel, int block);

private:
    struct ChannelBlock {
        int channel = 0;
        int block = 0;
        signal::SharedBlock<signed char> values;
    };
    using Thread = platform::ProducerThread<ChannelBlock>;

    static void handBlocks(PreProcessChain& chain, const std::vector<int>& channels, int blocks,
                           const Thread::Put& put);

    std::vector<std::unique_ptr<PreProcessChain>> chains_;
    // After the chains: the threads that use them stop first.
    std::vector<std::unique_ptr<Thread>> threads_;
};

} // namespace zazudi::workflow
