/*
 * Multiplies 8-bit samples by a gain without doing the product per sample. The constructor works
 * out the output of all 256 sample values, then checks whether that table is just a limited copy,
 * inversion or zeroing of the input. filterArrays takes the vector path if so and looks each
 * sample up otherwise; filter only unpacks its window into filterArrays.
 */
#include "signal/TAmplifyFilter.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

#include "signal/SampleLimit.h"

namespace zazudi::signal {
namespace {

// out[i] = sign x max(in[i], -127), thirty-two at a time.
__attribute__((target_clones("avx2", "default")))
void limitedTimes(const signed char* in, int sign, int length, signed char* out) {
    using Bytes = signed char __attribute__((vector_size(32)));
    Bytes least;
    for (int lane = 0; lane < 32; ++lane) least[lane] = -127;
    int i = 0;
    for (; i + 32 <= length; i += 32) {
        Bytes v;
        std::memcpy(&v, in + i, sizeof v);
        // Raising -128 to -127 first keeps the negation below within 8 bits: -(-128) would not
        // fit, while -(-127) is 127.
        v = v < least ? least : v;
        const Bytes scaled = sign > 0 ? v : sign < 0 ? -v : Bytes{};
        std::memcpy(out + i, &scaled, sizeof scaled);
    }
    for (; i < length; ++i) out[i] = static_cast<signed char>(sign * std::max<int>(in[i], -127));
}

} // namespace

template <typename In, typename Out>
TAmplifyFilter<In, Out>::TAmplifyFilter(double gain) : gain_(gain) {
    static_assert(sizeof(In) == 1, "one output per byte value");
    for (int value = -128; value < 128; ++value) {
        outputs_[static_cast<unsigned char>(value)] = storeSample<Out>(static_cast<In>(value) * gain_);
    }
    if constexpr (std::is_same_v<Out, signed char>) {
        for (const int sign : {1, -1, 0}) {
            // Judged on the outputs, not the gain: 1.001 still truncates to the same samples and
            // passes as 1, while 0.999 turns 1 into 0 and keeps the table.
            bool limitedTimesSign = true;
            for (int value = -128; value < 128; ++value) {
                limitedTimesSign = limitedTimesSign &&
                                   outputs_[static_cast<unsigned char>(value)] == sign * std::max(value, -127);
            }
            if (limitedTimesSign) {
                sign_ = sign;
                break;
            }
        }
    }
}

template <typename In, typename Out>
void TAmplifyFilter<In, Out>::filterArrays(const In current[], Out out[], const In[], const In[], int length) const {
    if (current == nullptr) {
        for (int i = 0; i < length; ++i) out[i] = storeSample<Out>(0.0);
        return;
    }
    if constexpr (std::is_same_v<In, signed char> && std::is_same_v<Out, signed char>) {
        // Tests that a sign was found, not its value, so sign 0 comes this way too.
        if (sign_) {
            limitedTimes(current, *sign_, length, out);
            return;
        }
    }
    // The cast to unsigned char matches the one that filled the table: sample -1 is entry 255.
    for (int i = 0; i < length; ++i) out[i] = outputs_[static_cast<unsigned char>(current[i])];
}

template <typename In, typename Out>
void TAmplifyFilter<In, Out>::filter(const TFilterWindow<In>* window, Out out[]) const {
    filterArrays(window->getCurrent(), out, window->getPrevious(), window->getNext(), window->getLength());
}

template class TAmplifyFilter<signed char, signed char>;

} // namespace zazudi::signal
