#include "signal/TAmplifyFilter.h"

#include "signal/SampleLimit.h"

namespace zazudi::signal {

template <typename In, typename Out>
void TAmplifyFilter<In, Out>::filterArrays(const In current[], Out out[], const In[], const In[], int length) const {
    for (int i = 0; i < length; ++i) out[i] = storeSample<Out>(current ? current[i] * gain_ : 0.0);
}

template <typename In, typename Out>
void TAmplifyFilter<In, Out>::filter(const TFilterWindow<In>* window, Out out[]) const {
    filterArrays(window->getCurrent(), out, window->getPrevious(), window->getNext(), window->getLength());
}

template class TAmplifyFilter<signed char, signed char>;

} // namespace zazudi::signal
