#include "signal/TConvolutionFilter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>
#include <vector>

#include "signal/ConvolutionSums.h"
#include "signal/SampleLimit.h"
#include "signal/WindowLayout.h"

namespace zazudi::signal {
namespace {

using DoubleQuad = double __attribute__((vector_size(32)));

using IntQuad = int __attribute__((vector_size(16)));
using ByteSixteen = signed char __attribute__((vector_size(16)));

// The output rule on four sums: clamped first (NaN compares false, so it gives 127 as there) and
// then truncated toward zero. In place, and inlined: a vector argument would change the ABI.
[[gnu::always_inline]] inline void limit(const DoubleQuad& values, IntQuad& out) {
    const DoubleQuad high = {127.0, 127.0, 127.0, 127.0};
    const DoubleQuad low = {-127.0, -127.0, -127.0, -127.0};
    DoubleQuad limited = values < high ? values : high;
    limited = limited < low ? low : limited;
    out = __builtin_convertvector(limited, IntQuad);
}

// out[0 .. 3] := the four whole numbers, each within a byte, by one shuffle of their low bytes: the
// compiler narrows a vector to four bytes one lane at a time, through the general registers.
[[gnu::always_inline]] inline void storeBytes(const IntQuad& whole, signed char* out) {
    ByteSixteen bytes;
    std::memcpy(&bytes, &whole, sizeof bytes);
    const ByteSixteen low = __builtin_shufflevector(bytes, bytes, 0, 4, 8, 12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    std::memcpy(out, &low, 4);
}

// out[i] = storeSample<signed char>(sums[i]), four at a time.
__attribute__((target_clones("avx2", "default")))
void narrow(const double* sums, std::size_t count, signed char* out) {
    std::size_t i = 0;
    for (; i + 4 <= count; i += 4) {
        DoubleQuad values;
        std::memcpy(&values, sums + i, sizeof values);
        IntQuad whole;
        limit(values, whole);
        storeBytes(whole, out + i);
    }
    for (; i < count; ++i) out[i] = storeSample<signed char>(sums[i]);
}

// out[i] = storeSample<signed char>(s) for every s within error of estimates[i], four at a time:
// the rule never decreases as the sum grows, so where the ends of that span give one output the
// exact sum gives it too. The positions where they differ are appended to unsure, their outputs
// left to the caller.
__attribute__((target_clones("avx2", "default")))
void narrowWithin(const float* estimates, std::size_t count, double error, signed char* out,
                  std::vector<std::size_t>& unsure) {
    using FloatQuad = float __attribute__((vector_size(16)));
    std::size_t i = 0;
    for (; i + 4 <= count; i += 4) {
        FloatQuad singles;
        std::memcpy(&singles, estimates + i, sizeof singles);
        const DoubleQuad values = __builtin_convertvector(singles, DoubleQuad);
        IntQuad least;
        IntQuad most;
        limit(values - error, least);
        limit(values + error, most);
        storeBytes(least, out + i);
        const IntQuad differ = least != most;
        if ((differ[0] | differ[1] | differ[2] | differ[3]) == 0) continue;
        for (std::size_t lane = 0; lane < 4; ++lane) {
            if (differ[lane]) unsure.push_back(i + lane);
        }
    }
    for (; i < count; ++i) {
        const double value = estimates[i];
        const signed char least = storeSample<signed char>(value - error);
        out[i] = least;
        if (least != storeSample<signed char>(value + error)) unsure.push_back(i);
    }
}

// How far the single-precision sum of n products x h'[j] (x whole, |x| <= 128, h' the taps
// rounded to floats) may lie from the sum in doubles of x h[j], each taken step by step from 0:
// the rounding of the products and partial sums of each (n + 1 roundings of at most u |x h| each,
// u = 2^-24 or 2^-53, bounded by gamma(n + 1)), products too small for a normal float (at most
// 2^-150 off each) and the rounding of the taps, taken twice over to cover the roundings of the
// bound itself. 0, for no estimate, where it could reach a whole step of the output or the floats
// could overflow.
double singleSumError(const std::vector<double>& taps, const std::vector<float>& singles) {
    const auto gamma = [n = static_cast<double>(taps.size() + 1)](double u) { return n * u / (1.0 - n * u); };
    double magnitude = 0.0;
    double tapError = 0.0;
    for (std::size_t j = 0; j < taps.size(); ++j) {
        if (!std::isfinite(taps[j])) return 0.0;
        magnitude += std::fabs(taps[j]);
        tapError += std::fabs(static_cast<double>(singles[j]) - taps[j]);
    }
    constexpr double kLargestSample = 128.0;
    const double error = 2.0 * kLargestSample *
                         (gamma(std::ldexp(1.0, -24)) * (magnitude + tapError) + tapError +
                          gamma(std::ldexp(1.0, -53)) * magnitude) +
                         2.0 * static_cast<double>(taps.size()) * std::ldexp(1.0, -150);
    return std::isfinite(error) && error < 0.25 && kLargestSample * magnitude < 1e30 ? error : 0.0;
}

} // namespace

template <typename In, typename Out>
TConvolutionFilter<In, Out>::TConvolutionFilter(const double coefficients[], int tapCount)
    : coefficients_(coefficients, coefficients + std::max(tapCount, 0)) {
    if constexpr (std::is_same_v<In, signed char> && std::is_same_v<Out, signed char>) {
        singleCoefficients_.assign(coefficients_.begin(), coefficients_.end());
        singleError_ = singleSumError(coefficients_, singleCoefficients_);
    }
}

template <typename In, typename Out>
void TConvolutionFilter<In, Out>::filterArrays(const In current[], Out out[], const In previous[], const In next[],
                                               int length) const {
    convolve(current, previous, next, length, out);
}

template <typename In, typename Out>
void TConvolutionFilter<In, Out>::filter(const TFilterWindow<In>* window, Out out[]) const {
    convolve(window->getCurrent(), window->getPrevious(), window->getNext(), window->getLength(), out);
}

template <typename In, typename Out>
void TConvolutionFilter<In, Out>::convolve(const In current[], const In previous[], const In next[], int length,
                                           Out out[]) const {
    if (length <= 0) return;
    const std::ptrdiff_t n = getTapCount();
    const std::ptrdiff_t blockLength = length;
    if (n == 0) {
        for (std::ptrdiff_t i = 0; i < blockLength; ++i) out[i] = storeSample<Out>(0.0);
        return;
    }
    const std::ptrdiff_t first = n / 2 - 1 - (n - 1);
    const auto count = static_cast<std::size_t>(blockLength + n - 1);
    // The buffers are kept between calls: a day's filtering would otherwise allocate and free them
    // for every block.
    if constexpr (std::is_same_v<Out, signed char>) {
        if (singleError_ > 0.0) {
            // Sums in single precision, eight side by side, twice as many as in doubles: an 8-bit
            // output needs only the whole step its sum falls in. Where the estimate's error could
            // cross a step, the sum is taken in doubles, with the same steps as every other sum.
            thread_local std::vector<float> x;
            thread_local std::vector<float> estimates;
            thread_local std::vector<std::size_t> unsure;
            x.resize(count);
            estimates.resize(static_cast<std::size_t>(blockLength));
            unsure.clear();
            layOutWindow(previous, current, next, blockLength, first, static_cast<std::ptrdiff_t>(count), x.data());
            convolutionSums(x.data(), singleCoefficients_.data(), static_cast<std::size_t>(n),
                            static_cast<std::size_t>(blockLength), estimates.data());
            narrowWithin(estimates.data(), static_cast<std::size_t>(blockLength), singleError_, out, unsure);
            for (const std::size_t i : unsure) {
                double sum = 0.0;
                const float* source = x.data() + i + static_cast<std::size_t>(n - 1);
                for (std::ptrdiff_t j = 0; j < n; ++j) {
                    sum = sum + static_cast<double>(*(source - j)) * coefficients_[static_cast<std::size_t>(j)];
                }
                out[i] = storeSample<signed char>(sum);
            }
            return;
        }
    }
    thread_local std::vector<double> x;
    x.resize(count);
    layOutWindow(previous, current, next, blockLength, first, static_cast<std::ptrdiff_t>(count), x.data());
    // Double outputs are the sums themselves.
    if constexpr (std::is_same_v<Out, double>) {
        convolutionSums(x.data(), coefficients_.data(), static_cast<std::size_t>(n), static_cast<std::size_t>(blockLength),
                        out);
    } else {
        thread_local std::vector<double> sums;
        sums.resize(static_cast<std::size_t>(blockLength));
        convolutionSums(x.data(), coefficients_.data(), static_cast<std::size_t>(n), static_cast<std::size_t>(blockLength),
                        sums.data());
        narrow(sums.data(), static_cast<std::size_t>(blockLength), out);
    }
}

template class TConvolutionFilter<signed char, signed char>;
template class TConvolutionFilter<signed char, double>;

} // namespace zazudi::signal
