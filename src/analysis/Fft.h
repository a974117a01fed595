#pragma once

#include <complex>
#include <cstddef>
#include <vector>

namespace zazudi::analysis {

// The forward discrete Fourier transform of one length, X[k] = sum x[n] e^(-2 pi i k n / N),
// unscaled, radix 2. The twiddle factors are computed once, each from its own angle rather than by
// repeated multiplication, so that rounding does not build up along a long transform.
class Fft {
public:
    // A length that is no power of two of at least 2 transforms nothing.
    explicit Fft(std::size_t length);

    std::size_t length() const noexcept { return twiddles_.size() * 2; }

    // In place; values of any other size than length() are left untouched.
    void transform(std::vector<std::complex<double>>& values) const;

private:
    std::vector<std::complex<double>> twiddles_;  // e^(-2 pi i k / N), k < N / 2
};

} // namespace zazudi::analysis
