/*
 * Pins three neighbouring blocks of one channel through the signal's lock calls and keeps their
 * pointers, a null pointer meaning that no lock is held, so that release gives back exactly what
 * moveTo took.
 */
#include "signal/TFilterWindow.h"

#include <cassert>

namespace zazudi::signal {

template <typename T>
TFilterWindow<T>::TFilterWindow(TSignal* signal) : signal_(signal) {
    // moveTo casts the locked blocks to T unchecked, so the signal's sample type has to match.
    assert(!signal || signal->getBlockSampleType() == typeid(T));
    if (signal_) length_ = signal_->getBlockSize();
}

template <typename T>
TFilterWindow<T>::TFilterWindow(TSignal* signal, int channel, int block) : TFilterWindow(signal) {
    moveTo(channel, block);
}

template <typename T>
TFilterWindow<T>::~TFilterWindow() {
    release();
}

template <typename T>
void TFilterWindow<T>::moveTo(int channel, int block) {
    if (!signal_) return;
    const T* locked[3] = {nullptr, nullptr, nullptr};
    try {
        // For block 0 this asks for blocks -1, 0 and 1.
        for (int i = 0; i < 3; ++i) locked[i] = static_cast<const T*>(signal_->lockBlock(channel, block - 1 + i));
    } catch (...) {
        // A block that could not be loaded: the window stays where it was.
        for (int i = 0; i < 3; ++i) {
            // Entries the loop had not reached when it threw are still null.
            if (locked[i]) signal_->unlockBlock(channel, block - 1 + i);
        }
        throw;
    }
    // Has to come before the fields change, since it unlocks by the old channel_ and block_.
    release();
    const auto [previous, current, next] = locked;
    previous_ = previous;
    current_ = current;
    next_ = next;
    channel_ = channel;
    block_ = block;
}

template <typename T>
void TFilterWindow<T>::release() noexcept {
    if (!signal_) return;
    if (previous_) signal_->unlockBlock(channel_, block_ - 1);
    if (current_) signal_->unlockBlock(channel_, block_);
    if (next_) signal_->unlockBlock(channel_, block_ + 1);
    previous_ = current_ = next_ = nullptr;
    block_ = -1;
}

template class TFilterWindow<signed char>;
template class TFilterWindow<double>;

} // namespace zazudi::signal
