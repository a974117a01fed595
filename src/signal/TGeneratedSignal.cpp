/*
 * Computes the blocks of one signal on demand from another. Both constructors end in copyInput,
 * which takes over the input's shape, rate and length and then registers for its changes;
 * signalChanged later refreshes only the length. A block request enters at loadBlock and is filled
 * by generateBlock.
 */
#include "signal/TGeneratedSignal.h"

namespace zazudi::signal {

template <typename In, typename Out>
TGeneratedSignal<In, Out>::TGeneratedSignal(TSignal* input, const TFilter<In, Out>* filter)
    : input_(input), filter_(filter) {
    copyInput();
}

template <typename In, typename Out>
TGeneratedSignal<In, Out>::TGeneratedSignal(TSignal* input, std::span<const TFilter<In, Out>* const> filters)
    : input_(input) {
    // Entries past kMaxChannels are dropped; channels without an entry keep their initial null and
    // are copied.
    const std::size_t count = std::min<std::size_t>(filters.size(), TSignal::kMaxChannels);
    for (std::size_t c = 0; c < count; ++c) channelFilters_[c] = filters[c];
    copyInput();
}

template <typename In, typename Out>
void TGeneratedSignal<In, Out>::copyInput() {
    this->copyShapeOf(*input_);
    this->setSamplingRate(input_->getSamplingRate());
    this->setLength(input_->getSampleCount(), input_->getBlockCount());
    input_->addObserver(this);
}

template <typename In, typename Out>
TGeneratedSignal<In, Out>::~TGeneratedSignal() {
    input_->removeObserver(this);
}

template <typename In, typename Out>
void TGeneratedSignal<In, Out>::signalChanged() {
    this->setLength(input_->getSampleCount(), input_->getBlockCount());
}

template <typename In, typename Out>
void* TGeneratedSignal<In, Out>::loadBlock(int channel, int block) {
    // Gives up ownership, or the block would be freed with the temporary.
    return generateBlock(channel, block).release();
}

template <typename In, typename Out>
typename TBlockSignal<Out>::Block TGeneratedSignal<In, Out>::generateBlock(int channel, int block) {
    if (block < 0 || block >= this->getBlockCount()) return {};
    typename TBlockSignal<Out>::Block values = this->newBlock();
    // The common filter wins; the table is consulted only when it is null.
    const TFilter<In, Out>* filter = filter_ ? filter_ : channelFilters_[channel];
    if (filter) {
        const TFilterWindow<In> window(input_, channel, block);
        filter->filter(&window, values.get());
    } else {
        this->template copyBlockOf<In>(input_, channel, block, values.get());
    }
    return values;
}

// The member bodies are visible only here, so another type pair needs its own line to link.
template class TGeneratedSignal<signed char, signed char>;
template class TGeneratedSignal<signed char, double>;

} // namespace zazudi::signal
