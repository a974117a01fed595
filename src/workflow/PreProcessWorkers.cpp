#include "workflow/PreProcessWorkers.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace zazudi::workflow {
namespace {

// Blocks of each channel a worker may compute ahead of the copy. A block costs far less to
// compute than a thread takes to wake, so the lead is long: the workers seldom wait for the copy
// or for each other, and a cancelled copy wastes a few milliseconds.
constexpr std::size_t kBlocksAhead = 64;

} // namespace

PreProcessWorkers::PreProcessWorkers(const ChainFactory& makeChain, int workers, int channels, int blocks) {
    const int count = std::clamp(workers, 1, std::max(channels, 1));
    for (int w = 0; w < count; ++w) chains_.push_back(makeChain());
    for (int w = 0; w < count; ++w) {
        std::vector<int> mine;
        for (int c = w; c < channels; c += count) mine.push_back(c);
        PreProcessChain& chain = *chains_[static_cast<std::size_t>(w)];
        const std::size_t capacity = kBlocksAhead * mine.size();
        threads_.push_back(std::make_unique<Thread>(
            capacity, [&chain, mine = std::move(mine), blocks](const Thread::Put& put) {
                handBlocks(chain, mine, blocks, put);
            }));
    }
}

PreProcessWorkers::~PreProcessWorkers() = default;

void PreProcessWorkers::handBlocks(PreProcessChain& chain, const std::vector<int>& channels, int blocks,
                                   const Thread::Put& put) {
    for (int block = 0; block < blocks; ++block) {
        for (const int channel : channels) {
            if (!put(ChannelBlock{channel, block, chain.shareOutputBlock(channel, block)})) return;
        }
    }
}

signal::SharedBlock<signed char> PreProcessWorkers::take(int channel, int block) {
    ChannelBlock taken = threads_[static_cast<std::size_t>(channel) % threads_.size()]->take();
    if (taken.channel != channel || taken.block != block) {
        throw std::logic_error("PreProcessWorkers: blocks asked out of order");
    }
    return std::move(taken.values);
}

} // namespace zazudi::workflow
