#include "signal/TPacemakerCopyFilter.h"

#include <algorithm>

namespace zazudi::signal {

template <typename In, typename Out>
void TPacemakerCopyFilter<In, Out>::filterArrays(const In current[], Out out[], const In[], const In[],
                                                 int length) const {
    if (current == nullptr) {
        std::fill(out, out + std::max(length, 0), Out{});
        return;
    }
    for (int i = 0; i < length; ++i) out[i] = static_cast<Out>(current[i]);
}

// Read through the blocks themselves rather than the window's element by element: one test of a
// missing block per block instead of three per sample, and loops the compiler can widen.
template <typename In, typename Out>
void TPacemakerCopyFilter<In, Out>::filter(const TFilterWindow<In>* window, Out out[]) const {
    const int length = window->getLength();
    const int channel = window->getChannel();
    const In* values = window->getCurrent();
    const bool marked = channel >= 0 && channel < 32 && (channelMask_ & (1 << channel)) != 0;
    if (!marked) {
        filterArrays(values, out, nullptr, nullptr, length);
        return;
    }
    const TFilterWindow<In> source(source_, channel, window->getBlock());
    const In* marks = source.getCurrent();
    if (marks == nullptr) {
        // A missing source block reads as zeros: only a mark of 0 would be met, and it is 0 itself.
        if (mark_ == 0) {
            std::fill(out, out + std::max(length, 0), Out{});
        } else {
            filterArrays(values, out, nullptr, nullptr, length);
        }
        return;
    }
    // Held in locals: the output bytes may alias the filter's own, which would be read again for
    // every sample, and a sample read only on one branch keeps the loop from being widened.
    const signed char markByte = mark_;
    const Out mark = static_cast<Out>(markByte);
    if (values == nullptr) {
        for (int i = 0; i < length; ++i) out[i] = static_cast<signed char>(marks[i]) == markByte ? mark : Out{};
        return;
    }
    for (int i = 0; i < length; ++i) {
        const Out value = static_cast<Out>(values[i]);
        out[i] = static_cast<signed char>(marks[i]) == markByte ? mark : value;
    }
}

template class TPacemakerCopyFilter<signed char, signed char>;

} // namespace zazudi::signal
