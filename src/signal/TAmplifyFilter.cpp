#include "signal/TAmplifyFilter.h"

#include "signal/SampleLimit.h"

namespace zazudi::signal {

template <typename In, typename Out>
TAmplifyFilter<In, Out>::TAmplifyFilter(double gain) : gain_(gain) {
    static_assert(sizeof(In) == 1, "one output per byte value");
    for (int value = -128; value < 128; ++value) {
        outputs_[static_cast<unsigned char>(value)] = storeSample<Out>(static_cast<In>(value) * gain_);
    }
}

template <typename In, typename Out>
void TAmplifyFilter<In, Out>::filterArrays(const In current[], Out out[], const In[], const In[], int length) const {
    if (current == nullptr) {
        for (int i = 0; i < length; ++i) out[i] = storeSample<Out>(0.0);
        return;
    }
    for (int i = 0; i < length; ++i) out[i] = outputs_[static_cast<unsigned char>(current[i])];
}

template <typename In, typename Out>
void TAmplifyFilter<In, Out>::filter(const TFilterWindow<In>* window, Out out[]) const {
    filterArrays(window->getCurrent(), out, window->getPrevious(), window->getNext(), window->getLength());
}

template class TAmplifyFilter<signed char, signed char>;

} // namespace zazudi::signal
