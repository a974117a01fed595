#include "beats/TECGWaveletTransform.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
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
        std::array<std::unique_ptr<double[]>, kScaleCount> blocks;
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
