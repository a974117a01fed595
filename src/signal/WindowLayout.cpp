#include "signal/WindowLayout.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

namespace zazudi::signal {
namespace {

using ByteSixteen = signed char __attribute__((vector_size(16)));
using WholeQuad = std::int32_t __attribute__((vector_size(16)));
using WholeOctet = std::int32_t __attribute__((vector_size(32)));
using FloatOctet = float __attribute__((vector_size(32)));
using DoubleQuad = double __attribute__((vector_size(32)));

// Samples First .. First + 3 of the register as whole numbers. Each goes to the top byte of its
// lane and the arithmetic shift carries its sign down: this compiler converts a vector of fewer
// than sixteen bytes one lane at a time, through the general registers.
template <int First>
[[gnu::always_inline]] inline WholeQuad wholeQuadAt(ByteSixteen bytes) {
    const ByteSixteen placed = __builtin_shufflevector(bytes, bytes, 0, 0, 0, First, 0, 0, 0, First + 1, 0, 0, 0,
                                                       First + 2, 0, 0, 0, First + 3);
    WholeQuad whole;
    std::memcpy(&whole, &placed, sizeof whole);
    return whole >> 24;
}

// Samples First .. First + 3 of the register written to out[First ..] as doubles or whole numbers.
template <int First, typename Value>
[[gnu::always_inline]] inline void storeQuad(ByteSixteen bytes, Value* out) {
    const WholeQuad whole = wholeQuadAt<First>(bytes);
    if constexpr (std::is_same_v<Value, double>) {
        const DoubleQuad values = __builtin_convertvector(whole, DoubleQuad);
        std::memcpy(out + First, &values, sizeof values);
    } else {
        std::memcpy(out + First, &whole, sizeof whole);
    }
}

// Samples First .. First + 7 written to out[First ..] as floats, a register of them.
template <int First>
[[gnu::always_inline]] inline void storeFloats(ByteSixteen bytes, float* out) {
    const WholeOctet whole = __builtin_shufflevector(wholeQuadAt<First>(bytes), wholeQuadAt<First + 4>(bytes), 0, 1,
                                                     2, 3, 4, 5, 6, 7);
    const FloatOctet values = __builtin_convertvector(whole, FloatOctet);
    std::memcpy(out + First, &values, sizeof values);
}

// out[i] = in[i] as a Value, sixteen samples at a time.
template <typename Value>
[[gnu::always_inline]] inline void widenBy(const signed char* in, std::ptrdiff_t count, Value* out) {
    constexpr std::ptrdiff_t lanes = sizeof(ByteSixteen);
    std::ptrdiff_t i = 0;
    for (; i + lanes <= count; i += lanes) {
        ByteSixteen bytes;
        std::memcpy(&bytes, in + i, sizeof bytes);
        if constexpr (std::is_same_v<Value, float>) {
            storeFloats<0>(bytes, out + i);
            storeFloats<8>(bytes, out + i);
        } else {
            storeQuad<0>(bytes, out + i);
            storeQuad<4>(bytes, out + i);
            storeQuad<8>(bytes, out + i);
            storeQuad<12>(bytes, out + i);
        }
    }
    for (; i < count; ++i) out[i] = in[i];
}

} // namespace

__attribute__((target_clones("avx2", "default")))
void widen(const signed char* in, std::ptrdiff_t count, double* out) {
    widenBy(in, count, out);
}

__attribute__((target_clones("avx2", "default")))
void widen(const signed char* in, std::ptrdiff_t count, float* out) {
    widenBy(in, count, out);
}

__attribute__((target_clones("avx2", "default")))
void widen(const signed char* in, std::ptrdiff_t count, std::int32_t* out) {
    widenBy(in, count, out);
}

namespace {

template <typename Value>
void layOut(const signed char* previous, const signed char* current, const signed char* next,
            std::ptrdiff_t length, std::ptrdiff_t first, std::ptrdiff_t count, Value* out) {
    // Cleared where no block holds the position: a missing block, or beyond the three when the
    // taps outreach a block.
    const signed char* blocks[5] = {nullptr, previous, current, next, nullptr};
    for (std::ptrdiff_t b = 0; b < 5; ++b) {
        const std::ptrdiff_t blockStart = (b - 2) * length;
        const std::ptrdiff_t from = b == 0 ? first : std::max(blockStart, first);
        const std::ptrdiff_t to = b == 4 ? first + count : std::min(blockStart + length, first + count);
        if (from >= to) continue;
        Value* part = out + (from - first);
        if (blocks[b] == nullptr) {
            std::fill(part, part + (to - from), Value{0});
        } else {
            widen(blocks[b] + (from - blockStart), to - from, part);
        }
    }
}

} // namespace

void layOutWindow(const signed char* previous, const signed char* current, const signed char* next,
                  std::ptrdiff_t length, std::ptrdiff_t first, std::ptrdiff_t count, double* out) {
    layOut(previous, current, next, length, first, count, out);
}

void layOutWindow(const signed char* previous, const signed char* current, const signed char* next,
                  std::ptrdiff_t length, std::ptrdiff_t first, std::ptrdiff_t count, float* out) {
    layOut(previous, current, next, length, first, count, out);
}

void layOutWindow(const signed char* previous, const signed char* current, const signed char* next,
                  std::ptrdiff_t length, std::ptrdiff_t first, std::ptrdiff_t count, std::int32_t* out) {
    layOut(previous, current, next, length, first, count, out);
}

} // namespace zazudi::signal
