#include "signal/TPacemakerCopyFilter.h"

#include <algorithm>
#include <cstring>

namespace zazudi::signal {
namespace {

// out[i] is the mark where marks[i] is, values[i] elsewhere: sixteen samples side by side. The
// compiler keeps a loop of selects scalar, a compare and a move a sample.
void copyMarks(const signed char* values, const signed char* marks, signed char* out, int length, signed char mark) {
    using Bytes = signed char __attribute__((vector_size(16)));
    Bytes marked;
    for (std::size_t lane = 0; lane < sizeof marked; ++lane) marked[lane] = mark;
    int i = 0;
    for (; i + 16 <= length; i += 16) {
        Bytes value;
        Bytes source;
        std::memcpy(&value, values + i, sizeof value);
        std::memcpy(&source, marks + i, sizeof source);
        const Bytes result = source == marked ? marked : value;
        std::memcpy(out + i, &result, sizeof result);
    }
    for (; i < length; ++i) out[i] = marks[i] == mark ? mark : values[i];
}

} // namespace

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
    // Held in a local: the output bytes may alias the filter's own, which would be read again for
    // every sample.
    const signed char markByte = mark_;
    const Out mark = static_cast<Out>(markByte);
    if (values == nullptr) {
        for (int i = 0; i < length; ++i) out[i] = static_cast<signed char>(marks[i]) == markByte ? mark : Out{};
        return;
    }
    copyMarks(values, marks, out, length, markByte);
}

template class TPacemakerCopyFilter<signed char, signed char>;

} // namespace zazudi::signal
