#pragma once

namespace zazudi::analysis {

// The transform length of the heart-rate-variability spectra.
inline constexpr int fftLength = 512;

// In-place forward transform of re + i*im (no scaling), radix 2, decimation in frequency, with the
// power |X[k]|^2 and the phase of every bin, all four arrays in natural order on return. Bins 0 to
// 255 have a power of at least 0.0005 (phase 0 where that floor applies); bins 256 to 511 are not
// floored. The arithmetic follows a fixed recipe (a 15-digit pi, twiddles advanced by complex
// multiplication) so that stored spectra are reproduced bit for bit. Does nothing unless n is 512.
void fft512(double re[], double im[], double power[], double phase[], int n);

// fft512 without the phase: the same re, im and power to the bit.
void fft512Power(double re[], double im[], double power[], int n);

} // namespace zazudi::analysis
