#pragma once

#include <algorithm>
#include <utility>
#include <vector>

#include "signal/SharedBlock.h"
#include "signal/TSignal.h"

namespace zazudi::signal {

// The part every concrete signal shares: blocks that hold values of type T (signed char, or
// double for the filters with double output), and the reading rules over them.
template <typename T>
class TBlockSignal : public TSignal {
public:
    ~TBlockSignal() override;

    int getSample(int channel, int index) final;
    void getSamples(int channel, int start, int count, double out[]) final;
    void getSampleRange(int channel, int start, int count, double& min, double& max) final;

    using Block = SharedBlock<T>;

    // The block's values, held for a twin of this signal (one built the same way over the same
    // recording) in another thread, or for a reader that keeps them past its next read; empty
    // outside the readable blocks.
    Block shareBlock(int channel, int block);
    // Takes such a block as the block's values, so that they are not computed again here. A block
    // already cached keeps its own values (a twin's are the same) and the given one is dropped.
    void adoptBlock(int channel, int block, Block values);

protected:
    TBlockSignal();

    // The values are left unset: every loader writes the whole block, and clearing a day's blocks
    // first would write every one of them twice. A block the cache released is taken first.
    Block newBlock() const {
        if (!spare_.empty()) {
            Block block = std::move(spare_.back());
            spare_.pop_back();
            return block;
        }
        return Block::make(static_cast<std::size_t>(getBlockSize()));
    }
    void freeBlock(void* block) noexcept final;

    // Copies block of input's channel (whose values are of type In) into out, converted to T;
    // zeros when the input has no such block.
    template <typename In>
    void copyBlockOf(TSignal* input, int channel, int block, T out[]) const;

private:
    // Blocks the cache released and nobody else holds, kept for the next ones: reading a day
    // evicts a block for nearly every one it loads, and each went back to the C library's heap and
    // came out of it again.
    static constexpr std::size_t kSpareBlocks = 4;
    mutable std::vector<Block> spare_;
};

template <typename T>
template <typename In>
void TBlockSignal<T>::copyBlockOf(TSignal* input, int channel, int block, T out[]) const {
    const auto* values = static_cast<const In*>(input->lockBlock(channel, block));
    const int count = getBlockSize();
    if (!values) {
        std::fill(out, out + count, T{});
        return;
    }
    std::copy(values, values + count, out);
    input->unlockBlock(channel, block);
}

extern template class TBlockSignal<signed char>;
extern template class TBlockSignal<double>;

} // namespace zazudi::signal
