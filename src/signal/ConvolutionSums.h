#pragma once

#include <cstddef>

namespace zazudi::signal {

// sums[i] = sum over j = 0 .. n - 1, in ascending order, of x[i + n - 1 - j] x h[j], starting
// from 0.0, a double after each step, for i = 0 .. count - 1 (x holds count + n - 1 values). The
// one kernel behind the filters' and the correlations' sums: neighbouring outputs are computed side
// by side, each with exactly the scalar steps of its own sum, so the result is the same bit for bit
// on every machine and with or without vector instructions.
void convolutionSums(const double* x, const double* h, std::size_t n, std::size_t count, double* sums);

// How many of those outputs are computed side by side at full speed: four registers of them. Fewer
// outputs take as long, each register's adds waiting on each other, and outputs short of a register
// are computed one by one: a caller free to compute more outputs than it needs asks for a multiple.
std::size_t convolutionBatch();

// The same sums in single precision, eight side by side: an estimate whose error the caller
// bounds (the 8-bit convolution filter does, and takes the sums in doubles where it must).
void convolutionSums(const float* x, const float* h, std::size_t n, std::size_t count, float* sums);

} // namespace zazudi::signal
