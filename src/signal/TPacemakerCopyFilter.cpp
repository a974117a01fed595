#include "signal/TPacemakerCopyFilter.h"

namespace zazudi::signal {

template <typename In, typename Out>
void TPacemakerCopyFilter<In, Out>::filterArrays(const In current[], Out out[], const In[], const In[],
                                                 int length) const {
    for (int i = 0; i < length; ++i) out[i] = current ? static_cast<Out>(current[i]) : Out{};
}

template <typename In, typename Out>
void TPacemakerCopyFilter<In, Out>::filter(const TFilterWindow<In>* window, Out out[]) const {
    const int length = window->getLength();
    const int channel = window->getChannel();
    const bool marked = channel >= 0 && channel < 32 && (channelMask_ & (1 << channel)) != 0;
    if (!marked) {
        for (int i = 0; i < length; ++i) out[i] = static_cast<Out>((*window)[i]);
        return;
    }
    const TFilterWindow<In> source(source_, channel, window->getBlock());
    for (int i = 0; i < length; ++i) {
        out[i] = static_cast<signed char>(source[i]) == mark_ ? static_cast<Out>(mark_) : static_cast<Out>((*window)[i]);
    }
}

template class TPacemakerCopyFilter<signed char, signed char>;

} // namespace zazudi::signal
