#pragma once

#include <array>
#include <memory>

#include "beats/TWaveletTransform.h"
#include "signal/TConvolutionFilter.h"
#include "signal/TFilter.h"
#include "signal/TGeneratedSignal.h"
#include "signal/VectorPropio.h"

namespace zazudi::beats {

// The undecimated ("a trous") dyadic transform of a 250 Hz ECG with the quadratic-spline wavelet:
// scales 2^1 .. 2^4 as signals of doubles (index 0 .. 3), and an 8-bit band-pass signal (about 6
// to 20 Hz) rebuilt from the scales weighted 0, 0.25, 1 and 0.5. Every output is computed block by
// block, from the input directly, when a reader first locks it.
//
// Sign and alignment, which the detector relies on: scale i at sample t is the sum over j of
// F_i[j] x[t + c_i - j] with c_i = 0, 2, 6, 14, so all scales are centred half a sample before t;
// a rising edge gives negative values and a falling edge positive ones (scale 0 is
// 2 (x[t-1] - x[t])). The rebuilt signal at t is centred on input sample t - 1.
//
// The input is not owned; it must outlive the transform, whose signals observe it.
class TECGWaveletTransform : public TWaveletTransform {
public:
    static constexpr int kScaleCount = 4;
    static constexpr int kSamplingRateHz = 250;

    // Throws "TECGWaveletTransform : input signal must have 250hz sampling rate" for any other rate.
    explicit TECGWaveletTransform(signal::TSignal* input);
    ~TECGWaveletTransform() override;

    signal::TSignal* getScale(int index) override;
    signal::TSignal* getSignal() override;

    // The filter of each scale (2, 6, 14 and 30 taps) and the 91-tap rebuilding filter.
    static signal::VectorPropio scaleFilter(int index);
    static signal::VectorPropio rebuildingFilter();

private:
    // A scale summed in whole numbers, its blocks computed with those of the scales read beside
    // it (see the source).
    class ScaleSignal;
    using RebuildFilter = signal::TConvolutionFilter<signed char, signed char>;
    using RebuiltSignal = signal::TGeneratedSignal<signed char, signed char>;

    std::array<std::unique_ptr<ScaleSignal>, kScaleCount> scales_;
    // Declared before its signal: the signal that reads it is destroyed first.
    std::unique_ptr<RebuildFilter> signalFilter_;
    std::unique_ptr<RebuiltSignal> rebuilt_;
};

} // namespace zazudi::beats
