#pragma once

#include <cstddef>
#include <cstdint>

namespace zazudi::signal {

// A cheaper way to the sums of one 8-bit convolution filter's taps, for a filter whose taps have
// a structure the general sums cannot use (a cascade of short whole-number stages, say). The filter
// takes the exact sum in doubles only where the estimate, within its deviation, leaves the output
// in doubt.
class ConvolutionEstimate {
public:
    virtual ~ConvolutionEstimate() = default;

    // How far an estimate may lie from the exact sum, in real numbers, of the samples times the
    // filter's taps, for samples from -128 to 127: rounding of the estimate's own steps included.
    virtual double deviation() const = 0;

    // estimates[i] for the outputs i = 0 .. length - 1 of the filter's n taps, from x holding the
    // window positions as the filter lays them out: length + n - 1 whole numbers, output i weighing
    // x[i .. i + n - 1].
    virtual void estimate(const std::int32_t* x, std::size_t length, double* estimates) const = 0;
};

} // namespace zazudi::signal
