#include "beats/TECGWaveletTransform.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <vector>

#include "platform/ZazudiError.h"
#include "signal/TFilterWindow.h"
#include "signal/TGeneratedSignal.h"
#include "signal/WindowLayout.h"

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

// The low-pass taken eight times over, in whole numbers, as the scales' stages sum it.
const VectorPropio kWholeLowPass({1.0, 3.0, 3.0, 1.0});

// h0 conv (h1 conv (... conv last)), with last the level filter at `index` of the given bank and
// h the levels of the low-pass.
VectorPropio cascade(int index, const VectorPropio& last, const VectorPropio& lowPass = kLowPass) {
    const auto h = levels(lowPass);
    VectorPropio result = last;
    for (int level = index - 1; level >= 0; --level) result = convolveVectors(h[level], result);
    return result;
}

using WholeOctet = std::int32_t __attribute__((vector_size(32)));

inline void loadWhole(WholeOctet& out, const std::int32_t* source) { std::memcpy(&out, source, sizeof out); }
inline void storeWhole(std::int32_t* target, const WholeOctet& value) { std::memcpy(target, &value, sizeof value); }

// The stages below run over whole numbers at positions from .. count - 1 of a flat buffer, eight
// side by side; each reads back as far as its span.

// out[q] = in[q] + 3 in[q - d] + 3 in[q - 2d] + in[q - 3d]: a level's low-pass (1, 3, 3, 1) / 8,
// eight times over.
__attribute__((target_clones("avx2", "default")))
void lowPassStage(const std::int32_t* in, std::ptrdiff_t d, std::ptrdiff_t from, std::ptrdiff_t count,
                  std::int32_t* out) {
    std::ptrdiff_t q = from;
    for (; q + 8 <= count; q += 8) {
        WholeOctet now, one, two, three;
        loadWhole(now, in + q);
        loadWhole(one, in + q - d);
        loadWhole(two, in + q - 2 * d);
        loadWhole(three, in + q - 3 * d);
        const WholeOctet middle = one + two;
        storeWhole(out + q, now + three + middle + middle + middle);
    }
    for (; q < count; ++q) out[q] = in[q] + 3 * (in[q - d] + in[q - 2 * d]) + in[q - 3 * d];
}

// out[q - from] = 2 (in[q - d] - in[q]) / divisor for q from `from` on: a level's high-pass (-2, 2),
// the last stage, with the division by the power of two, which is exact, made a product with its
// inverse, exact too and far cheaper.
__attribute__((target_clones("avx2", "default")))
void highPassStage(const std::int32_t* in, std::ptrdiff_t d, std::ptrdiff_t from, std::ptrdiff_t count,
                   double divisor, double* out) {
    using DoubleOctet = double __attribute__((vector_size(64)));
    const double inverse = 1.0 / divisor;
    std::ptrdiff_t q = from;
    for (; q + 8 <= count; q += 8) {
        WholeOctet now, before;
        loadWhole(now, in + q);
        loadWhole(before, in + q - d);
        const WholeOctet difference = before - now;
        const DoubleOctet values = __builtin_convertvector(difference + difference, DoubleOctet) * inverse;
        std::memcpy(out + (q - from), &values, sizeof values);
    }
    for (; q < count; ++q) out[q - from] = static_cast<double>(2 * (in[q - d] - in[q])) * inverse;
}

// Scale i's filter has 2^(i + 2) - 2 taps: 2, 6, 14 and 30.
std::ptrdiff_t scaleTapCount(int index) { return (std::ptrdiff_t{4} << index) - 2; }

// The scales' outputs over one block of `length`, for every scale whose out[i] is set: scale i's
// out[t] = sum over j of w[t + n_i / 2 - 1 - j] F_i[j] (n_i its tap count), a missing block read
// as 0. The stages' values depend only on the window position they stand for, so the scales share
// them: the window is laid out once, from the first position the coarsest scale asked for reads,
// each low-pass stage runs once, and each scale takes its high-pass from the stage it needs.
// Scale i's outputs come from positions t + n_i / 2 - 1, which lie 2^(k + 1) - 2^(i + 1) further
// into the buffer than in a buffer of its own (k the coarsest), and its stages' outputs are whole
// from the same index on in both.
void cascadeScales(const signed char* current, const signed char* previous, const signed char* next, int length,
                   const std::array<double*, TECGWaveletTransform::kScaleCount>& out) {
    if (length <= 0) return;
    int coarsest = -1;
    for (int i = 0; i < TECGWaveletTransform::kScaleCount; ++i) {
        if (out[static_cast<std::size_t>(i)]) coarsest = i;
    }
    if (coarsest < 0) return;
    const std::ptrdiff_t n = scaleTapCount(coarsest);
    const std::ptrdiff_t blockLength = length;
    const std::ptrdiff_t first = n / 2 - 1 - (n - 1);
    const std::ptrdiff_t count = blockLength + n - 1;
    // Positions first .. first + count - 1 of the window, flat, and the stages' outputs; kept
    // between calls.
    thread_local std::vector<std::int32_t> x;
    thread_local std::vector<std::int32_t> y;
    x.resize(static_cast<std::size_t>(count));
    y.resize(static_cast<std::size_t>(count));
    signal::layOutWindow(previous, current, next, blockLength, first, count, x.data());
    std::int32_t* in = x.data();
    std::int32_t* result = y.data();
    std::ptrdiff_t reach = 0;
    for (int level = 0;; ++level) {
        const std::ptrdiff_t d = std::ptrdiff_t{1} << level;
        if (double* scale = out[static_cast<std::size_t>(level)]) {
            const std::ptrdiff_t from =
                scaleTapCount(level) - 1 + ((std::ptrdiff_t{2} << coarsest) - (std::ptrdiff_t{2} << level));
            highPassStage(in, d, from, from + blockLength, std::ldexp(1.0, 3 * level), scale);
        }
        if (level == coarsest) break;
        reach += 3 * d;
        lowPassStage(in, d, reach, count, result);
        std::swap(in, result);
    }
}

// The rebuilt signal's sums, from the stages of the scales it weighs. Scale i's term in the
// rebuilding taps is w(i) g(i) k(i) H(i) H(i), H(i) := h0 .. h(i-1) (see rebuildingFilter), and
// k(i) = kA(i) / 128 + c kB(i) with kA and kB whole (c := the rebuilding high-pass's second tap,
// the one not a multiple of 2^-7): the terms with w(i) != 0 are, but for the rounding of the taps,
// A + c B with A and B whole numbers times powers of two. Their sums come through the low-pass
// stages, each H(i) twice over, then g(i) kA(i) and g(i) kB(i) (seven and four taps of small whole
// numbers): some 40 additions a sample where the 91 taps take as many products and sums.
//
// Buffers of the window's positions, from x (see signal::ConvolutionEstimate): output t reads
// scale i's A and B at position t + 90 - offset(i), offset(i) being where its 12 x 2^i - 5 taps
// lie among the 91: 36, 24 and 0 for scales 1, 2 and 3.
constexpr std::ptrdiff_t kRebuildTapCount = 91;
constexpr std::array<std::ptrdiff_t, TECGWaveletTransform::kScaleCount> kRebuildOffsets = {0, 36, 24, 0};

// Scale i's whole sums A and B at position q of u, its low-passed window, d = 2^i:
//   A = u[q - d] - u[q] + u[q - 5d] - u[q - 6d] + 22 (2 u[q - 3d] - u[q - 2d] - u[q - 4d]),
//   B = u[q - 2d] - u[q - d] + u[q - 4d] - u[q - 5d],
// eight positions side by side. A's partial sums may pass 31 bits, A itself does not: both are
// taken in wrapping whole numbers.
using Wrapping = std::uint32_t __attribute__((vector_size(32)));

[[gnu::always_inline]] inline void scaleSums(const std::int32_t* u, std::ptrdiff_t q, std::ptrdiff_t d, Wrapping& a,
                                             Wrapping& b) {
    Wrapping at[7];
#pragma GCC unroll 7
    for (std::ptrdiff_t back = 0; back < 7; ++back) std::memcpy(&at[back], u + q - back * d, sizeof at[back]);
    const Wrapping middle = at[3] + at[3] - at[2] - at[4];
    a = at[1] - at[0] + at[5] - at[6] + (middle << 4) + (middle << 2) + (middle << 1);
    b = at[2] - at[1] + at[4] - at[5];
}

// estimates[t] = (a + c b) / 2^18 for t = 0 .. length - 1, from scale i's A(i) and B(i) at
// position t + 90 - offset(i): scale i's term is w(i) 2 / 8^(2i) times g(i) kA(i) / 128 + c g(i)
// kB(i) in whole numbers, so that, with the weights 1/4, 1 and 1/2,
//   a = A(3) / 2^7 + A(2) + 2^4 A(1)   and   b = B(3) + 2^7 B(2) + 2^11 B(1),
// under 2^25 and 2^28. b is exact and a lies under A(3)'s by less than 1 (the division by 2^7
// rounds down); the only roundings after are c b's and the last sum's. length at least 8: the last
// eight outputs are computed again where length is not a multiple of 8.
__attribute__((target_clones("avx2", "default")))
void rebuiltSums(const std::array<const std::int32_t*, TECGWaveletTransform::kScaleCount>& lowPassed, double c,
                 std::ptrdiff_t length, double* estimates) {
    using Whole = std::int32_t __attribute__((vector_size(32)));
    using DoubleOctet = double __attribute__((vector_size(64)));
    const auto sumsAt = [&](std::size_t scale, std::ptrdiff_t t, Wrapping& a, Wrapping& b)
        __attribute__((always_inline)) {
        scaleSums(lowPassed[scale], t + kRebuildTapCount - 1 - kRebuildOffsets[scale], std::ptrdiff_t{1} << scale, a,
                  b);
    };
    const double step = std::ldexp(1.0, -18);
    const double cStep = c * step;
    for (std::ptrdiff_t next = 0; next < length; next += 8) {
        const std::ptrdiff_t t = std::min(next, length - 8);
        Wrapping a1, b1, a2, b2, a3, b3;
        sumsAt(1, t, a1, b1);
        sumsAt(2, t, a2, b2);
        sumsAt(3, t, a3, b3);
        Whole signedA3;
        std::memcpy(&signedA3, &a3, sizeof signedA3);
        const Whole shiftedA3 = signedA3 >> 7;
        Wrapping a;
        std::memcpy(&a, &shiftedA3, sizeof a);
        a = a + a2 + (a1 << 4);
        const Wrapping b = b3 + (b2 << 7) + (b1 << 11);
        Whole signedA;
        Whole signedB;
        std::memcpy(&signedA, &a, sizeof signedA);
        std::memcpy(&signedB, &b, sizeof signedB);
        const DoubleOctet aPart = __builtin_convertvector(signedA, DoubleOctet) * step;
        const DoubleOctet sum = aPart + __builtin_convertvector(signedB, DoubleOctet) * cStep;
        std::memcpy(estimates + t, &sum, sizeof sum);
    }
}

// The estimate of the rebuilt signal's sums for its convolution filter, built on rebuiltSums.
class RebuildEstimate final : public signal::ConvolutionEstimate {
public:
    // Throws std::logic_error where the stages are not taps's sums within a few units in the last
    // place.
    explicit RebuildEstimate(const VectorPropio& taps) {
        const double fromTaps = deviationFrom(taps);
        if (!(fromTaps < 1e-9)) throw std::logic_error("the rebuilt signal's stages are not its filter");
        // A(3) / 2^7 rounds down by less than 1, which is 2^-18 of the estimate.
        deviation_ = fromTaps + std::ldexp(1.0, -18);
    }

    double deviation() const override { return deviation_; }

    void estimate(const std::int32_t* x, std::size_t length, double* estimates) const override {
        sums(x, static_cast<std::ptrdiff_t>(length), c(), estimates);
    }

private:
    static double c() { return kRebuildHighPass[1]; }

    // The estimates with any c, so that a and b can be told apart.
    void sums(const std::int32_t* x, std::ptrdiff_t length, double factor, double* estimates) const {
        if (length < 8) {
            // A short last block: its window padded with zeros, which reach only the outputs past
            // its end.
            std::array<std::int32_t, 8 + kRebuildTapCount - 1> padded{};
            std::copy(x, x + length + kRebuildTapCount - 1, padded.begin());
            std::array<double, 8> all;
            sums(padded.data(), 8, factor, all.data());
            std::copy(all.begin(), all.begin() + length, estimates);
            return;
        }
        const std::ptrdiff_t count = length + kRebuildTapCount - 1;
        // Kept between calls: the positions low-passed once, twice and three times over (each
        // H(i) twice), and the stage between.
        thread_local std::array<std::vector<std::int32_t>, TECGWaveletTransform::kScaleCount> lowPassed;
        thread_local std::vector<std::int32_t> between;
        between.resize(static_cast<std::size_t>(count));
        std::array<const std::int32_t*, TECGWaveletTransform::kScaleCount> stages{x};
        std::ptrdiff_t reach = 0;
        for (std::size_t i = 1; i < TECGWaveletTransform::kScaleCount; ++i) {
            std::vector<std::int32_t>& out = lowPassed[i];
            out.resize(static_cast<std::size_t>(count));
            const std::ptrdiff_t d = std::ptrdiff_t{1} << (i - 1);
            reach += 3 * d;
            lowPassStage(stages[i - 1], d, reach, count, between.data());
            reach += 3 * d;
            lowPassStage(between.data(), d, reach, count, out.data());
            stages[i] = out.data();
        }
        rebuiltSums(stages, factor, length, estimates);
    }

    // How far the estimate may lie from the sum of samples from -128 to 127 times the taps, but
    // for the rounding down of A(3) / 2^7: with a and b the sums of A's and B's taps,
    // a + c b - sum(taps x) and the two roundings of a + c b, each at most 2^-53 (|a| + |c b|). A's and
    // B's taps come from the estimate itself, one impulse of 128 at a time (A(3) then a multiple
    // of 2^7, and c 0 and 1, so that nothing rounds), and the roundings of the bound's own steps
    // are covered by 2^-50 of the magnitudes it adds.
    double deviationFrom(const VectorPropio& taps) const {
        if (taps.getCount() != kRebuildTapCount) return std::numeric_limits<double>::infinity();
        constexpr double kLargestSample = 128.0;
        std::array<std::int32_t, kRebuildTapCount> impulse{};
        double bound = 0.0;
        for (std::ptrdiff_t j = 0; j < kRebuildTapCount; ++j) {
            // Output 0 weighs position 90 - j by tap j.
            impulse.fill(0);
            impulse[static_cast<std::size_t>(kRebuildTapCount - 1 - j)] = static_cast<std::int32_t>(kLargestSample);
            double a = 0.0;
            double aPlusB = 0.0;
            sums(impulse.data(), 1, 0.0, &a);
            sums(impulse.data(), 1, 1.0, &aPlusB);
            const double b = (aPlusB - a) / kLargestSample;
            a /= kLargestSample;
            const double tap = taps[static_cast<int>(j)];
            bound += std::fabs(tap - (a + c() * b)) +
                     std::ldexp(1.0, -50) * (std::fabs(tap) + std::fabs(a) + std::fabs(c() * b));
        }
        return kLargestSample * bound;
    }

    double deviation_ = 0.0;
};

} // namespace

// A scale's filter is the cascade h0 h1 .. h(i-1) g(i) of the level filters (see cascade). Its
// taps are multiples of 2^-10 and the samples whole numbers from -128 to 127, so the convolution in
// doubles never rounds: the same sums come in whole numbers, stage by stage through the cascade
// with the low-pass taps taken eight times over, and divided once by 8^i, they are the very same
// doubles (cascadeScales). The stages take 2 to 14 additions a sample where the scale's own taps
// take 2 to 30 multiplications and as many additions.
//
// The detector reads the scales side by side, block after block: a block of one is computed with
// the same block of every other scale already being read and not yet holding it, which are handed
// to those scales, so that their shared stages run once. The generated signal gives each scale the
// input's shape and follows its growth; the blocks come from loadBlock below, not from a filter.
class TECGWaveletTransform::ScaleSignal : public signal::TGeneratedSignal<signed char, double> {
public:
    ScaleSignal(signal::TSignal* input, int index,
                const std::array<std::unique_ptr<ScaleSignal>, kScaleCount>& scales)
        : TGeneratedSignal(input, nullptr), index_(index), scales_(scales) {
        // The stages, convolved, must be the scale's filter taken 8^i times, of the tap count the
        // layout takes.
        const VectorPropio stages = cascade(index, levels(kHighPass)[index], kWholeLowPass);
        if (stages.elements() != scaleVector(std::ldexp(1.0, 3 * index), scaleFilter(index)).elements() ||
            stages.getCount() != scaleTapCount(index)) {
            throw std::logic_error("a wavelet scale's stages are not its filter");
        }
    }

protected:
    void* loadBlock(int channel, int block) override {
        if (block < 0 || block >= getBlockCount()) return nullptr;
        std::array<Block, kScaleCount> blocks;
        std::array<double*, kScaleCount> outputs{};
        for (int i = 0; i < kScaleCount; ++i) {
            ScaleSignal* scale = scales_[static_cast<std::size_t>(i)].get();
            const bool wanted = i == index_ || (scale && scale->holdsAnyBlock() && !scale->holdsBlock(channel, block));
            if (!wanted) continue;
            // From the scale's own blocks, which its cache gives back to it.
            blocks[static_cast<std::size_t>(i)] = i == index_ ? newBlock() : scale->newBlock();
            outputs[static_cast<std::size_t>(i)] = blocks[static_cast<std::size_t>(i)].get();
        }
        const signal::TFilterWindow<signed char> window(getInput(), channel, block);
        cascadeScales(window.getCurrent(), window.getPrevious(), window.getNext(), window.getLength(), outputs);
        for (std::size_t i = 0; i < kScaleCount; ++i) {
            if (static_cast<int>(i) == index_ || !blocks[i]) continue;
            scales_[i]->adoptBlock(channel, block, std::move(blocks[i]));
        }
        return blocks[static_cast<std::size_t>(index_)].release();
    }

private:
    int index_;
    const std::array<std::unique_ptr<ScaleSignal>, kScaleCount>& scales_;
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
        scales_[i] = std::make_unique<ScaleSignal>(input, i, scales_);
        scales_[i]->setResolution(input->getResolution());
    }
    const VectorPropio taps = rebuildingFilter();
    signalFilter_ = std::make_unique<RebuildFilter>(taps.elements().data(), taps.getCount(),
                                                    std::make_unique<RebuildEstimate>(taps));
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
