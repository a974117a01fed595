#include "beats/TECGWaveletTransform.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "platform/ZazudiError.h"

namespace zazudi::beats {

using signal::addCentered;
using signal::convolveVectors;
using signal::scaleVector;
using signal::upsampleVector;
using signal::VectorPropio;

namespace {

// The level-0 filters of the quadratic spline: low-pass h, high-pass g and the rebuilding
// high-pass k. k's second tap is 0.054685 as the product has always used it, not 7/128.
const VectorPropio kLowPass({0.125, 0.375, 0.375, 0.125});
const VectorPropio kHighPass({-2.0, 2.0});
const VectorPropio kRebuildHighPass({0.0078125, 0.054685, 0.171875, -0.171875, -0.054685, -0.0078125});

// Weights of the scales in the rebuilt signal, scale 0 to 3, and of the approximation.
constexpr double kScaleWeights[TECGWaveletTransform::kScaleCount] = {0.0, 0.25, 1.0, 0.5};
constexpr double kApproximationWeight = 0.0;

// The level filters: levels[i] is the prototype with 2^i - 1 zeros between its taps.
std::array<VectorPropio, TECGWaveletTransform::kScaleCount> levels(const VectorPropio& prototype) {
    std::array<VectorPropio, TECGWaveletTransform::kScaleCount> result;
    result[0] = prototype;
    for (int i = 1; i < TECGWaveletTransform::kScaleCount; ++i) result[i] = upsampleVector(result[i - 1]);
    return result;
}

// h0 conv (h1 conv (... conv last)), with last the level filter at `index` of the given bank.
VectorPropio cascade(int index, const VectorPropio& last) {
    const auto h = levels(kLowPass);
    VectorPropio result = last;
    for (int level = index - 1; level >= 0; --level) result = convolveVectors(h[level], result);
    return result;
}

using WholeOctet = std::int32_t __attribute__((vector_size(32)));
using WholeSixteen = std::int32_t __attribute__((vector_size(64)));
using DoubleOctet = double __attribute__((vector_size(64)));
using DoubleSixteen = double __attribute__((vector_size(128)));

// A scale's taps that are not 0, with where each reads: sums[i] takes x[i + offset] x tap.
struct WholeTap {
    std::ptrdiff_t offset;
    std::int32_t tap;
};

template <typename Vector>
inline void loadWhole(Vector& out, const std::int32_t* source) {
    std::memcpy(&out, source, sizeof out);
}

// out[i] = the sum of x[i + offset] x tap over the taps, divided by `scale`, for i below count.
// The sums are whole numbers, so any order and width gives the same sums, and the division by a
// power of two is exact. Four vectors of outputs at a time, each kept in a register over all the
// taps, instead of a pass over the sums for every tap.
template <typename Vector, typename Doubles>
[[gnu::always_inline]] inline void wholeSumsBy(const std::int32_t* x, const WholeTap* taps, std::size_t tapCount,
                                               std::ptrdiff_t count, double scale, double* out) {
    constexpr std::ptrdiff_t lanes = sizeof(Vector) / sizeof(std::int32_t);
    const auto store = [scale](double* target, const Vector& sums) {
        const Doubles values = __builtin_convertvector(sums, Doubles) / scale;
        std::memcpy(target, &values, sizeof values);
    };
    std::ptrdiff_t i = 0;
    for (; i + 4 * lanes <= count; i += 4 * lanes) {
        Vector a0 = {}, a1 = {}, a2 = {}, a3 = {};
        for (std::size_t j = 0; j < tapCount; ++j) {
            const std::int32_t* source = x + i + taps[j].offset;
            const std::int32_t tap = taps[j].tap;
            Vector v;
            loadWhole(v, source);
            a0 += v * tap;
            loadWhole(v, source + lanes);
            a1 += v * tap;
            loadWhole(v, source + 2 * lanes);
            a2 += v * tap;
            loadWhole(v, source + 3 * lanes);
            a3 += v * tap;
        }
        store(out + i, a0);
        store(out + i + lanes, a1);
        store(out + i + 2 * lanes, a2);
        store(out + i + 3 * lanes, a3);
    }
    for (; i < count; ++i) {
        std::int32_t sum = 0;
        for (std::size_t j = 0; j < tapCount; ++j) sum += x[i + taps[j].offset] * taps[j].tap;
        out[i] = static_cast<double>(sum) / scale;
    }
}

// Sixteen lanes where the processor has them, eight with AVX2, the baseline's two halves
// otherwise: only how many outputs are summed side by side changes.
__attribute__((target("avx512f")))
void wholeSumsBySixteen(const std::int32_t* x, const WholeTap* taps, std::size_t tapCount, std::ptrdiff_t count,
                        double scale, double* out) {
    wholeSumsBy<WholeSixteen, DoubleSixteen>(x, taps, tapCount, count, scale, out);
}

__attribute__((target_clones("avx2", "default")))
void wholeSumsByOctets(const std::int32_t* x, const WholeTap* taps, std::size_t tapCount, std::ptrdiff_t count,
                       double scale, double* out) {
    wholeSumsBy<WholeOctet, DoubleOctet>(x, taps, tapCount, count, scale, out);
}

void wholeSums(const std::int32_t* x, const WholeTap* taps, std::size_t tapCount, std::ptrdiff_t count,
               double scale, double* out) {
    static const bool sixteen = __builtin_cpu_supports("avx512f");
    if (sixteen) {
        wholeSumsBySixteen(x, taps, tapCount, count, scale, out);
    } else {
        wholeSumsByOctets(x, taps, tapCount, count, scale, out);
    }
}

} // namespace

// The scale filters' taps are whole multiples of 2^-10 (products of eighths and twos), and the
// samples whole numbers from -128 to 127: every product and every partial sum of the convolution
// in doubles is such a multiple well below 2^53, so no step of it rounds. Summed as whole numbers
// and scaled once by the power of two, the outputs are the very same doubles, for a fraction of
// the work. The layout is the convolution filter's: out[i] = sum over j of w[i + n / 2 - 1 - j] h[j],
// a missing block read as 0.
class TECGWaveletTransform::WholeScaleFilter : public signal::TFilter<signed char, double> {
public:
    explicit WholeScaleFilter(const VectorPropio& taps) {
        for (const double tap : taps.elements()) {
            const double whole = tap * kTapScale;
            // Beyond this the sums could leave 32 bits; no scale comes near it.
            if (whole != std::trunc(whole) || std::fabs(whole) > 4096.0) {
                throw std::logic_error("a wavelet scale tap is not a small multiple of 2^-10");
            }
            taps_.push_back(static_cast<std::int32_t>(whole));
        }
        const auto n = static_cast<std::ptrdiff_t>(taps_.size());
        for (std::ptrdiff_t j = 0; j < n; ++j) {
            if (taps_[static_cast<std::size_t>(j)] != 0) nonZero_.push_back({n - 1 - j, taps_[static_cast<std::size_t>(j)]});
        }
    }

    void filterArrays(const signed char current[], double out[], const signed char previous[],
                      const signed char next[], int length) const override {
        sums(current, previous, next, length, out);
    }

    void filter(const signal::TFilterWindow<signed char>* window, double out[]) const override {
        sums(window->getCurrent(), window->getPrevious(), window->getNext(), window->getLength(), out);
    }

private:
    static constexpr double kTapScale = 1024.0;

    void sums(const signed char* current, const signed char* previous, const signed char* next, int length,
              double out[]) const {
        if (length <= 0) return;
        const auto n = static_cast<std::ptrdiff_t>(taps_.size());
        const std::ptrdiff_t blockLength = length;
        const std::ptrdiff_t first = n / 2 - 1 - (n - 1);
        const std::ptrdiff_t count = blockLength + n - 1;
        // Positions first .. first + count - 1 of the window, flat; kept between calls.
        thread_local std::vector<std::int32_t> x;
        x.assign(static_cast<std::size_t>(count), 0);
        const signed char* blocks[3] = {previous, current, next};
        for (std::ptrdiff_t b = 0; b < 3; ++b) {
            if (blocks[b] == nullptr) continue;
            const std::ptrdiff_t start = (b - 1) * blockLength;
            const std::ptrdiff_t from = std::max(start, first);
            const std::ptrdiff_t to = std::min(start + blockLength, first + count);
            for (std::ptrdiff_t p = from; p < to; ++p) x[static_cast<std::size_t>(p - first)] = blocks[b][p - start];
        }
        wholeSums(x.data(), nonZero_.data(), nonZero_.size(), blockLength, kTapScale, out);
    }

    std::vector<std::int32_t> taps_;
    std::vector<WholeTap> nonZero_;
};

VectorPropio TECGWaveletTransform::scaleFilter(int index) { return cascade(index, levels(kHighPass)[index]); }

VectorPropio TECGWaveletTransform::rebuildingFilter() {
    const auto h = levels(kLowPass);
    const auto k = levels(kRebuildHighPass);
    // From the coarsest level down: each level adds its weighted scale, rebuilt through k, to the
    // coarser part smoothed by h. Zero-weighted terms are computed like the others.
    VectorPropio approximation = cascade(kScaleCount - 1, h[kScaleCount - 1]);
    VectorPropio rebuilt = scaleVector(kApproximationWeight, approximation);
    for (int level = kScaleCount - 1; level >= 0; --level) {
        rebuilt = addCentered(scaleVector(kScaleWeights[level], convolveVectors(scaleFilter(level), k[level])),
                              convolveVectors(rebuilt, h[level]));
    }
    return rebuilt;
}

TECGWaveletTransform::TECGWaveletTransform(signal::TSignal* input) {
    if (input->getSamplingRate() != kSamplingRateHz) {
        throw platform::ZazudiError("TECGWaveletTransform : input signal must have 250hz sampling rate");
    }
    for (int i = 0; i < kScaleCount; ++i) {
        scaleFilters_[i] = std::make_unique<ScaleFilter>(scaleFilter(i));
        scales_[i] = std::make_unique<ScaleSignal>(input, scaleFilters_[i].get());
        scales_[i]->setResolution(input->getResolution());
    }
    const VectorPropio taps = rebuildingFilter();
    signalFilter_ = std::make_unique<RebuildFilter>(taps.elements().data(), taps.getCount());
    rebuilt_ = std::make_unique<RebuiltSignal>(input, signalFilter_.get());
    rebuilt_->setResolution(input->getResolution());
}

TECGWaveletTransform::~TECGWaveletTransform() = default;

signal::TSignal* TECGWaveletTransform::getScale(int index) {
    if (index < 0 || index >= kScaleCount) return nullptr;
    return scales_[index].get();
}

signal::TSignal* TECGWaveletTransform::getSignal() { return rebuilt_.get(); }

} // namespace zazudi::beats
