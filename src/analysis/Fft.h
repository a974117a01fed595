#pragma once

#include <complex>
#include <vector>

namespace zazudi::analysis {

// In-place forward discrete Fourier transform, X[k] = sum x[n] e^(-2 pi i k n / N), unscaled. The
// length must be a power of two (radix 2); any other length is left untouched.
void fftInPlace(std::vector<std::complex<double>>& values);

} // namespace zazudi::analysis
