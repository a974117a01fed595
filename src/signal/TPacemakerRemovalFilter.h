#pragma once

#include "signal/TFilter.h"

namespace zazudi::signal {

// Takes pacemaker marks out before filtering or beat detection: a sample equal to the mark becomes
// (w[i-1] + w[i+1]) / 2 in integers, truncated toward zero, its neighbours taken as they are
// (marks too, and 0 beyond the first or last readable block). Other samples pass unchanged.
template <typename In, typename Out>
class TPacemakerRemovalFilter : public TFilter<In, Out> {
public:
    // The mark as the recorder writes it: an 8-bit value, so 128 arrives as -128.
    explicit TPacemakerRemovalFilter(signed char mark) : mark_(mark) {}

    int getMark() const noexcept { return mark_; }

    void filterArrays(const In current[], Out out[], const In previous[], const In next[], int length) const override;
    void filter(const TFilterWindow<In>* window, Out out[]) const override;

private:
    int mark_;
};

extern template class TPacemakerRemovalFilter<signed char, signed char>;

} // namespace zazudi::signal
