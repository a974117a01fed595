#include "signal/ConvolutionSums.h"

#include <cstring>

namespace zazudi::signal {
namespace {

using DoubleQuad = double __attribute__((vector_size(32)));
using DoubleOctet = double __attribute__((vector_size(64)));
using FloatOctet = float __attribute__((vector_size(32)));

// Loaded, stored and filled in place: a returned vector would change the ABI.
template <typename Vector, typename Scalar>
inline void load(Vector& out, const Scalar* source) {
    std::memcpy(&out, source, sizeof out);
}
template <typename Vector, typename Scalar>
inline void store(Scalar* target, const Vector& value) {
    std::memcpy(target, &value, sizeof value);
}

template <typename Vector, typename Scalar>
inline void broadcast(Vector& out, Scalar value) {
    for (std::size_t lane = 0; lane < sizeof(Vector) / sizeof(Scalar); ++lane) out[lane] = value;
}

// Eight accumulators of one vector each: enough independent sums to hide the adds' latency, and
// written out one by one so that they stay in registers. No fused multiply-add: the build forbids
// contraction.
template <typename Vector, typename Scalar>
[[gnu::always_inline]] inline void sumsBy(const Scalar* x, const Scalar* h, std::size_t n, std::size_t count,
                                          Scalar* sums) {
    constexpr std::size_t lanes = sizeof(Vector) / sizeof(Scalar);
    const Scalar* origin = x + n - 1;
    std::size_t i = 0;
    for (; i + 8 * lanes <= count; i += 8 * lanes) {
        Vector a0 = {}, a1 = {}, a2 = {}, a3 = {}, a4 = {}, a5 = {}, a6 = {}, a7 = {};
        for (std::size_t j = 0; j < n; ++j) {
            Vector tap = {};
            broadcast(tap, h[j]);
            const Scalar* source = origin + i - j;
            Vector v;
            load(v, source);
            a0 = a0 + v * tap;
            load(v, source + lanes);
            a1 = a1 + v * tap;
            load(v, source + 2 * lanes);
            a2 = a2 + v * tap;
            load(v, source + 3 * lanes);
            a3 = a3 + v * tap;
            load(v, source + 4 * lanes);
            a4 = a4 + v * tap;
            load(v, source + 5 * lanes);
            a5 = a5 + v * tap;
            load(v, source + 6 * lanes);
            a6 = a6 + v * tap;
            load(v, source + 7 * lanes);
            a7 = a7 + v * tap;
        }
        store(sums + i, a0);
        store(sums + i + lanes, a1);
        store(sums + i + 2 * lanes, a2);
        store(sums + i + 3 * lanes, a3);
        store(sums + i + 4 * lanes, a4);
        store(sums + i + 5 * lanes, a5);
        store(sums + i + 6 * lanes, a6);
        store(sums + i + 7 * lanes, a7);
    }
    for (; i + lanes <= count; i += lanes) {
        Vector a = {};
        for (std::size_t j = 0; j < n; ++j) {
            Vector tap = {};
            broadcast(tap, h[j]);
            Vector v;
            load(v, origin + i - j);
            a = a + v * tap;
        }
        store(sums + i, a);
    }
    for (; i < count; ++i) {
        Scalar sum = 0;
        const Scalar* source = origin + i;
        for (std::size_t j = 0; j < n; ++j) sum = sum + *(source - j) * h[j];
        sums[i] = sum;
    }
}

// The same steps eight lanes wide where the processor has them, four wide with AVX2, two wide
// otherwise: only the number of outputs computed side by side changes.
__attribute__((target("avx512f")))
void sumsByOctets(const double* x, const double* h, std::size_t n, std::size_t count, double* sums) {
    sumsBy<DoubleOctet, double>(x, h, n, count, sums);
}

__attribute__((target_clones("avx2", "default")))
void sumsByQuads(const double* x, const double* h, std::size_t n, std::size_t count, double* sums) {
    sumsBy<DoubleQuad, double>(x, h, n, count, sums);
}

__attribute__((target_clones("avx2", "default")))
void floatSumsByOctets(const float* x, const float* h, std::size_t n, std::size_t count, float* sums) {
    sumsBy<FloatOctet, float>(x, h, n, count, sums);
}

bool hasOctets() {
    static const bool octets = __builtin_cpu_supports("avx512f");
    return octets;
}

} // namespace

void convolutionSums(const double* x, const double* h, std::size_t n, std::size_t count, double* sums) {
    if (hasOctets()) {
        sumsByOctets(x, h, n, count, sums);
    } else {
        sumsByQuads(x, h, n, count, sums);
    }
}

// The eight registers of sumsBy, of eight or four doubles.
std::size_t convolutionBatch() { return hasOctets() ? 64 : 32; }

void convolutionSums(const float* x, const float* h, std::size_t n, std::size_t count, float* sums) {
    floatSumsByOctets(x, h, n, count, sums);
}

} // namespace zazudi::signal
