#include "signal/TPacemakerRemovalFilter.h"

namespace zazudi::signal {

template <typename In, typename Out>
void TPacemakerRemovalFilter<In, Out>::filterArrays(const In current[], Out out[], const In previous[],
                                                    const In next[], int length) const {
    const auto at = [&](int k) -> int {
        if (k < 0) return previous ? previous[length + k] : 0;
        if (k >= length) return next ? next[k - length] : 0;
        return current ? current[k] : 0;
    };
    const auto remove = [&](int i) {
        const int value = at(i);
        out[i] = static_cast<Out>(value == mark_ ? (at(i - 1) + at(i + 1)) / 2 : value);
    };
    if (!current || length < 2) {
        for (int i = 0; i < length; ++i) remove(i);
        return;
    }
    // Between the block's first and last sample every neighbour lies in the block itself: the
    // same rule, read without the border tests, so that the loop runs many samples side by side.
    remove(0);
    for (int i = 1; i < length - 1; ++i) {
        const int value = current[i];
        out[i] = static_cast<Out>(value == mark_ ? (current[i - 1] + current[i + 1]) / 2 : value);
    }
    remove(length - 1);
}

template <typename In, typename Out>
void TPacemakerRemovalFilter<In, Out>::filter(const TFilterWindow<In>* window, Out out[]) const {
    filterArrays(window->getCurrent(), out, window->getPrevious(), window->getNext(), window->getLength());
}

template class TPacemakerRemovalFilter<signed char, signed char>;

} // namespace zazudi::signal
