#include "signal/WindowLayout.h"

#include <algorithm>
#include <cstring>

namespace zazudi::signal {
namespace {

// out[i] = in[i] as a Value, a register of them at a time: Bytes and Values the vectors of as many
// samples and values.
template <typename Bytes, typename Values, typename Value>
[[gnu::always_inline]] inline void widenBy(const signed char* in, std::ptrdiff_t count, Value* out) {
    constexpr std::ptrdiff_t lanes = sizeof(Bytes);
    static_assert(sizeof(Values) == lanes * sizeof(Value));
    std::ptrdiff_t i = 0;
    for (; i + lanes <= count; i += lanes) {
        Bytes bytes;
        std::memcpy(&bytes, in + i, sizeof bytes);
        const Values values = __builtin_convertvector(bytes, Values);
        std::memcpy(out + i, &values, sizeof values);
    }
    for (; i < count; ++i) out[i] = in[i];
}

} // namespace

__attribute__((target_clones("avx2", "default")))
void widen(const signed char* in, std::ptrdiff_t count, double* out) {
    using ByteQuad = signed char __attribute__((vector_size(4)));
    using DoubleQuad = double __attribute__((vector_size(32)));
    widenBy<ByteQuad, DoubleQuad>(in, count, out);
}

__attribute__((target_clones("avx2", "default")))
void widen(const signed char* in, std::ptrdiff_t count, float* out) {
    using ByteOctet = signed char __attribute__((vector_size(8)));
    using FloatOctet = float __attribute__((vector_size(32)));
    widenBy<ByteOctet, FloatOctet>(in, count, out);
}

__attribute__((target_clones("avx2", "default")))
void widen(const signed char* in, std::ptrdiff_t count, std::int32_t* out) {
    using ByteOctet = signed char __attribute__((vector_size(8)));
    using WholeOctet = std::int32_t __attribute__((vector_size(32)));
    widenBy<ByteOctet, WholeOctet>(in, count, out);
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
