#pragma once

#include "signal/TFilter.h"

namespace zazudi::signal {

// Writes the pacemaker marks of a source signal back into a filtered one: for a channel whose bit
// is set in the mask, out[i] is the mark wherever the source's sample at the same index is the
// mark, and the filtered sample elsewhere; other channels pass unchanged. The source is the signal
// the chain started from, whose blocks line up with the filtered signal's. It is not owned and
// must outlive the filter. The only filter that writes -128.
template <typename In, typename Out>
class TPacemakerCopyFilter : public TFilter<In, Out> {
public:
    TPacemakerCopyFilter(signed char mark, TSignal* source, int channelMask)
        : mark_(mark), source_(source), channelMask_(channelMask) {}

    // Plain arrays do not say which block of the source to look at: the input passes unchanged.
    void filterArrays(const In current[], Out out[], const In previous[], const In next[], int length) const override;
    void filter(const TFilterWindow<In>* window, Out out[]) const override;

private:
    signed char mark_;
    TSignal* source_;
    int channelMask_;
};

extern template class TPacemakerCopyFilter<signed char, signed char>;

} // namespace zazudi::signal
