#pragma once

#include "signal/TSignal.h"

namespace zazudi::signal {

// A view of block b of one channel of a signal together with its neighbours b-1 and b+1, so that
// a filter can reach across block borders. Element w[k], k from -length to 2 x length - 1, is
// current[k], previous[length + k] or next[k - length]; a block that does not exist (before the
// first, after the last readable one) reads as 0, and so does every k outside that range.
//
// The window holds one lock on each block it shows and releases them when it moves or dies.
template <typename T>
class TFilterWindow {
public:
    // Holds nothing; every element reads 0.
    TFilterWindow() = default;
    // Over the signal, holding no block yet (block -1) until moveTo.
    explicit TFilterWindow(TSignal* signal);
    TFilterWindow(TSignal* signal, int channel, int block);
    ~TFilterWindow();
    TFilterWindow(const TFilterWindow&) = delete;
    TFilterWindow& operator=(const TFilterWindow&) = delete;

    // Aims the window at (channel, block): the new blocks are locked before the old ones are
    // released, so blocks that both show stay loaded.
    void moveTo(int channel, int block);

    T operator[](int k) const noexcept {
        if (k < 0) return k >= -length_ && previous_ ? previous_[length_ + k] : T{};
        if (k < length_) return current_ ? current_[k] : T{};
        return k < 2 * length_ && next_ ? next_[k - length_] : T{};
    }

    int getLength() const noexcept { return length_; }
    const T* getPrevious() const noexcept { return previous_; }
    const T* getCurrent() const noexcept { return current_; }
    const T* getNext() const noexcept { return next_; }
    TSignal* getSignal() const noexcept { return signal_; }
    int getChannel() const noexcept { return channel_; }
    int getBlock() const noexcept { return block_; }

private:
    void release() noexcept;

    int length_ = 0;
    const T* previous_ = nullptr;
    const T* current_ = nullptr;
    const T* next_ = nullptr;
    TSignal* signal_ = nullptr;
    int channel_ = 0;
    int block_ = -1;
};

extern template class TFilterWindow<signed char>;
extern template class TFilterWindow<double>;

} // namespace zazudi::signal
