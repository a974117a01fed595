#pragma once

#include "signal/TFilterWindow.h"

namespace zazudi::signal {

// Turns one block of one channel of an input signal into one block of output values. A filter
// keeps no state between blocks: a derived signal asks for any block in any order, and a block
// evicted from its cache is simply computed again. One filter may serve several signals.
template <typename In, typename Out>
class TFilter {
public:
    virtual ~TFilter() = default;

    // The same as filter over plain arrays; previous and next may be null (read as 0).
    virtual void filterArrays(const In current[], Out out[], const In previous[], const In next[],
                              int length) const = 0;
    // out[0 .. window length - 1] for the window's block.
    virtual void filter(const TFilterWindow<In>* window, Out out[]) const = 0;
};

} // namespace zazudi::signal
