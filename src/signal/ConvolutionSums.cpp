#include "signal/ConvolutionSums.h"

#include <cstring>

namespace zazudi::signal {
namespace {

using DoubleQuad = double __attribute__((vector_size(32)));
constexpr std::size_t kLanes = 4;

// Loaded in place: a returned 32-byte vector would change the ABI.
inline void load(DoubleQuad& out, const double* source) { std::memcpy(&out, source, sizeof out); }
inline void store(double* target, const DoubleQuad& value) { std::memcpy(target, &value, sizeof value); }

} // namespace

// Eight accumulators of four outputs each: enough independent sums to hide the adds' latency, and
// written out one by one so that they stay in registers. The AVX2 clone only widens the lanes (no
// fused multiply-add: the build forbids contraction).
__attribute__((target_clones("avx2", "default")))
void convolutionSums(const double* x, const double* h, std::size_t n, std::size_t count, double* sums) {
    const double* origin = x + n - 1;
    std::size_t i = 0;
    for (; i + 8 * kLanes <= count; i += 8 * kLanes) {
        DoubleQuad a0 = {}, a1 = {}, a2 = {}, a3 = {}, a4 = {}, a5 = {}, a6 = {}, a7 = {};
        for (std::size_t j = 0; j < n; ++j) {
            const DoubleQuad tap = {h[j], h[j], h[j], h[j]};
            const double* source = origin + i - j;
            DoubleQuad v;
            load(v, source);
            a0 = a0 + v * tap;
            load(v, source + 4);
            a1 = a1 + v * tap;
            load(v, source + 8);
            a2 = a2 + v * tap;
            load(v, source + 12);
            a3 = a3 + v * tap;
            load(v, source + 16);
            a4 = a4 + v * tap;
            load(v, source + 20);
            a5 = a5 + v * tap;
            load(v, source + 24);
            a6 = a6 + v * tap;
            load(v, source + 28);
            a7 = a7 + v * tap;
        }
        store(sums + i, a0);
        store(sums + i + 4, a1);
        store(sums + i + 8, a2);
        store(sums + i + 12, a3);
        store(sums + i + 16, a4);
        store(sums + i + 20, a5);
        store(sums + i + 24, a6);
        store(sums + i + 28, a7);
    }
    for (; i + kLanes <= count; i += kLanes) {
        DoubleQuad a = {};
        for (std::size_t j = 0; j < n; ++j) {
            const DoubleQuad tap = {h[j], h[j], h[j], h[j]};
            DoubleQuad v;
            load(v, origin + i - j);
            a = a + v * tap;
        }
        store(sums + i, a);
    }
    for (; i < count; ++i) {
        double sum = 0.0;
        const double* source = origin + i;
        for (std::size_t j = 0; j < n; ++j) sum = sum + *(source - j) * h[j];
        sums[i] = sum;
    }
}

} // namespace zazudi::signal
