#pragma once

#include <cstddef>
#include <cstdint>

// The 8-bit samples a filter's sums touch, laid out flat for its kernels.
namespace zazudi::signal {

// out[i] := in[i] for i in 0 .. count - 1, a register of samples at a time.
void widen(const signed char* in, std::ptrdiff_t count, double* out);
void widen(const signed char* in, std::ptrdiff_t count, float* out);
void widen(const signed char* in, std::ptrdiff_t count, std::int32_t* out);

// out[p - first] for the window positions first .. first + count - 1, where position p is
// previous[length + p] for p < 0, next[p - length] for p >= length, current[p] otherwise, and 0
// for a missing block or a position outside the three. Each position is written once, widened a
// register of samples at a time.
void layOutWindow(const signed char* previous, const signed char* current, const signed char* next,
                  std::ptrdiff_t length, std::ptrdiff_t first, std::ptrdiff_t count, double* out);
void layOutWindow(const signed char* previous, const signed char* current, const signed char* next,
                  std::ptrdiff_t length, std::ptrdiff_t first, std::ptrdiff_t count, float* out);
void layOutWindow(const signed char* previous, const signed char* current, const signed char* next,
                  std::ptrdiff_t length, std::ptrdiff_t first, std::ptrdiff_t count, std::int32_t* out);

} // namespace zazudi::signal
