#include "beats/TECGWaveletTransform.h"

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

} // namespace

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
        const VectorPropio taps = scaleFilter(i);
        scaleFilters_[i] = std::make_unique<ScaleFilter>(taps.elements().data(), taps.getCount());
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
