#include "signal/TConvolutionFilter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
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
template <typename Estimate>
[[gnu::always_inline]] inline void narrowWithinBy(const Estimate* estimates, std::size_t count, double error,
                                                  signed char* out, std::vector<std::size_t>& unsure) {
    using FloatQuad = float __attribute__((vector_size(16)));
    using EstimateQuad = std::conditional_t<std::is_same_v<Estimate, float>, FloatQuad, DoubleQuad>;
    std::size_t i = 0;
    for (; i + 4 <= count; i += 4) {
        EstimateQuad quad;
        std::memcpy(&quad, estimates + i, sizeof quad);
        const DoubleQuad values = __builtin_convertvector(quad, DoubleQuad);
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

__attribute__((target_clones("avx2", "default")))
void narrowWithin(const float* estimates, std::size_t count, double error, signed char* out,
                  std::vector<std::size_t>& unsure) {
    narrowWithinBy(estimates, count, error, out, unsure);
}

__attribute__((target_clones("avx2", "default")))
void narrowWithin(const double* estimates, std::size_t count, double error, signed char* out,
                  std::vector<std::size_t>& unsure) {
    narrowWithinBy(estimates, count, error, out, unsure);
}

// The sum in doubles of output i, taken where an estimate leaves it in doubt: x laid out as for
// the estimate, its values whole numbers.
template <typename Value>
double exactSum(const Value* x, std::size_t i, const std::vector<double>& taps) {
    double sum = 0.0;
    const Value* source = x + i + taps.size() - 1;
    for (std::size_t j = 0; j < taps.size(); ++j) sum = sum + static_cast<double>(*(source - j)) * taps[j];
    return sum;
}

// A block's window, as convolve receives it.
struct Window {
    const signed char* previous;
    const signed char* current;
    const signed char* next;
    std::ptrdiff_t length;
    std::ptrdiff_t first;
};

// The 8-bit outputs of a block from estimates of its sums within error of the sums in doubles:
// estimate(x, estimates) fills them from the window laid out as Values; the outputs they leave in
// doubt are summed in doubles. The buffers are kept between calls.
template <typename Value, typename Estimate, typename Estimator>
void narrowEstimates(const Window& window, std::size_t count, double error, const std::vector<double>& taps,
                     signed char* out, Estimator&& estimate) {
    thread_local std::vector<Value> x;
    thread_local std::vector<Estimate> estimates;
    thread_local std::vector<std::size_t> unsure;
    x.resize(count);
    estimates.resize(static_cast<std::size_t>(window.length));
    unsure.clear();
    layOutWindow(window.previous, window.current, window.next, window.length, window.first,
                 static_cast<std::ptrdiff_t>(count), x.data());
    estimate(x.data(), estimates.data());
    narrowWithin(estimates.data(), estimates.size(), error, out, unsure);
    for (const std::size_t i : unsure) out[i] = storeSample<signed char>(exactSum(x.data(), i, taps));
}

// u / (1 - n u) for the roundings of a sum of n products, each step rounding by at most u.
double gamma(std::size_t n, double u) {
    const double steps = static_cast<double>(n);
    return steps * u / (1.0 - steps * u);
}

constexpr double kLargestSample = 128.0;

// The sum of the taps' magnitudes: not finite where a tap is not.
double tapMagnitude(const std::vector<double>& taps) {
    double magnitude = 0.0;
    for (const double tap : taps) magnitude += std::fabs(tap);
    return magnitude;
}

// How far the sum in doubles of n products x h[j] (x whole, |x| <= 128), taken step by step from 0,
// may lie from the exact sum: n + 1 roundings of at most 2^-53 |x h| each, bounded by gamma(n + 1).
double doubleSumRoundings(const std::vector<double>& taps, double magnitude) {
    return kLargestSample * gamma(taps.size() + 1, std::ldexp(1.0, -53)) * magnitude;
}

// An estimate's error as the filter takes it: 0, for no estimate, where it could reach a whole
// step of the output, or where the largest sum could overflow the estimate (at most `limit`).
double usableError(double error, double largest, double limit) {
    return std::isfinite(error) && error < 0.25 && largest < limit ? error : 0.0;
}

// How far the single-precision sum of n products x h'[j] (h' the taps rounded to floats) may lie
// from the sum in doubles of x h[j]: the rounding of the products and partial sums of each (n + 1
// roundings of at most 2^-24 |x h'| each), products too small for a normal float (at most 2^-150
// off each), the rounding of the taps and the roundings of the sum in doubles, taken twice over to
// cover the roundings of the bound itself.
double singleSumError(const std::vector<double>& taps, const std::vector<float>& singles) {
    const double magnitude = tapMagnitude(taps);
    double tapError = 0.0;
    for (std::size_t j = 0; j < taps.size(); ++j) tapError += std::fabs(static_cast<double>(singles[j]) - taps[j]);
    const double singleRoundings = gamma(taps.size() + 1, std::ldexp(1.0, -24)) * (magnitude + tapError);
    const double error = 2.0 * (kLargestSample * (singleRoundings + tapError) + doubleSumRoundings(taps, magnitude)) +
                         2.0 * static_cast<double>(taps.size()) * std::ldexp(1.0, -150);
    return usableError(error, kLargestSample * magnitude, 1e30);
}

// How far the sum in doubles may lie from a caller's estimate: the estimate's own deviation from
// the exact sum and the sum's roundings (as above, with products too small for a normal double at
// most 2^-1074 off each), taken twice over.
double estimateError(const std::vector<double>& taps, const ConvolutionEstimate& estimate) {
    const double magnitude = tapMagnitude(taps);
    const double roundings =
        doubleSumRoundings(taps, magnitude) + static_cast<double>(taps.size()) * std::ldexp(1.0, -1074);
    return usableError(2.0 * (estimate.deviation() + roundings), kLargestSample * magnitude, 1e300);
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
TConvolutionFilter<In, Out>::TConvolutionFilter(const double coefficients[], int tapCount,
                                                std::unique_ptr<const ConvolutionEstimate> estimate)
    requires std::is_same_v<Out, signed char>
    : TConvolutionFilter(coefficients, tapCount) {
    estimateError_ = estimate ? estimateError(coefficients_, *estimate) : 0.0;
    if (estimateError_ > 0.0) estimate_ = std::move(estimate);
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
        // An 8-bit output needs only the whole step its sum falls in: sums are estimated, and taken
        // in doubles, with the same steps as every other sum, only where the estimate's error could
        // cross a step. A caller's estimate comes first; else sums in single precision, eight side
        // by side, twice as many as in doubles.
        if (estimate_) {
            narrowEstimates<std::int32_t, double>(
                {previous, current, next, blockLength, first}, count, estimateError_, coefficients_, out,
                [&](const std::int32_t* x, double* estimates) {
                    estimate_->estimate(x, static_cast<std::size_t>(blockLength), estimates);
                });
            return;
        }
        if (singleError_ > 0.0) {
            narrowEstimates<float, float>(
                {previous, current, next, blockLength, first}, count, singleError_, coefficients_, out,
                [&](const float* x, float* estimates) {
                    convolutionSums(x, singleCoefficients_.data(), static_cast<std::size_t>(n),
                                    static_cast<std::size_t>(blockLength), estimates);
                });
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
