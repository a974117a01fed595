#pragma once

#include <span>

#include "signal/TBlockSignal.h"
#include "signal/TFilter.h"

namespace zazudi::signal {

// A signal whose block b of channel c is a filter's output over blocks b-1, b and b+1 of its
// input (or a copy of input block b where no filter is set), computed when a reader first locks
// it. It takes the input's channels (names, ranges), rate, resolution, pacemaker mark, block size
// and length, and follows the input's growth as its observer (not the growth of a signal below
// the input). It owns neither its input nor its filters; it must be destroyed before both, and
// it leaves the input's observer list when destroyed.
template <typename In, typename Out>
class TGeneratedSignal : public TBlockSignal<Out>, public TSignalObserver {
public:
    // One filter for every channel; null makes every channel a copy.
    TGeneratedSignal(TSignal* input, const TFilter<In, Out>* filter);
    // One filter per channel (filters[c] for channel c); a missing or null entry makes that
    // channel a copy.
    TGeneratedSignal(TSignal* input, std::span<const TFilter<In, Out>* const> filters);
    ~TGeneratedSignal() override;

    TSignal* getInput() const noexcept { return input_; }

    // The input has grown: takes its sample and block counts. Cached blocks stay; observers of
    // this signal are not told.
    void signalChanged() override;

protected:
    void* loadBlock(int channel, int block) override;
    typename TBlockSignal<Out>::Block generateBlock(int channel, int block);

private:
    void copyInput();

    TSignal* input_;
    const TFilter<In, Out>* filter_ = nullptr;
    const TFilter<In, Out>* channelFilters_[TSignal::kMaxChannels] = {};
};

extern template class TGeneratedSignal<signed char, signed char>;
extern template class TGeneratedSignal<signed char, double>;

} // namespace zazudi::signal
