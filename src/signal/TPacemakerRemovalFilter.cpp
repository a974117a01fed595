#include "signal/TPacemakerRemovalFilter.h"

#include <cstring>

namespace zazudi::signal {
namespace {

// out[i] for i = 1 .. length - 2, whose neighbours lie in the block itself: sixteen samples side
// by side, the mean of the neighbours taken on 16-bit sums and divided as integers are.
void removeInside(const signed char* current, signed char* out, int length, int mark) {
    using Bytes = signed char __attribute__((vector_size(16)));
    using Shorts = short __attribute__((vector_size(32)));
    Bytes marks;
    for (std::size_t lane = 0; lane < sizeof marks; ++lane) marks[lane] = static_cast<signed char>(mark);
    int i = 1;
    for (; i + 16 <= length - 1; i += 16) {
        Bytes value;
        Bytes before;
        Bytes after;
        std::memcpy(&value, current + i, sizeof value);
        std::memcpy(&before, current + i - 1, sizeof before);
        std::memcpy(&after, current + i + 1, sizeof after);
        // A sum's half rounded toward zero as the division does: a negative sum gains one first.
        // Written out, since the compiler takes the vector division apart lane by lane.
        const Shorts sum = __builtin_convertvector(before, Shorts) + __builtin_convertvector(after, Shorts);
        const Shorts mean = (sum - (sum >> 15)) >> 1;
        const Bytes result = value == marks ? __builtin_convertvector(mean, Bytes) : value;
        std::memcpy(out + i, &result, sizeof result);
    }
    for (; i < length - 1; ++i) {
        const int value = current[i];
        out[i] = static_cast<signed char>(value == mark ? (current[i - 1] + current[i + 1]) / 2 : value);
    }
}

} // namespace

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
    remove(0);
    removeInside(current, out, length, mark_);
    remove(length - 1);
}

template <typename In, typename Out>
void TPacemakerRemovalFilter<In, Out>::filter(const TFilterWindow<In>* window, Out out[]) const {
    filterArrays(window->getCurrent(), out, window->getPrevious(), window->getNext(), window->getLength());
}

template class TPacemakerRemovalFilter<signed char, signed char>;

} // namespace zazudi::signal
