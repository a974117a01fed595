#include "signal/ConvolutionSums.h"

#include <cstring>
#include <utility>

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

// sums[0 .. Registers x lanes - 1] for the outputs from origin on, Registers vectors of them side by
// side, each output's sum in its own lane: with at least four, their adds hide each other's latency.
// Unrolled, so that the sums stay in registers. No fused multiply-add: the build forbids contraction.
template <std::size_t Registers, typename Vector, typename Scalar>
[[gnu::always_inline]] inline void sumsOfRegisters(const Scalar* origin, const Scalar* h, std::size_t n,
                                                   Scalar* sums) {
    constexpr std::size_t lanes = sizeof(Vector) / sizeof(Scalar);
    Vector accumulators[Registers] = {};
    for (std::size_t j = 0; j < n; ++j) {
        Vector tap = {};
        broadcast(tap, h[j]);
        const Scalar* source = origin - j;
#pragma GCC unroll 8
        for (std::size_t r = 0; r < Registers; ++r) {
            Vector v;
            load(v, source + r * lanes);
            accumulators[r] = accumulators[r] + v * tap;
        }
    }
#pragma GCC unroll 8
    for (std::size_t r = 0; r < Registers; ++r) store(sums + r * lanes, accumulators[r]);
}

// Eight vectors of outputs at a time, then the vectors left over all together, then the outputs
// left over one by one.
template <typename Vector, typename Scalar>
[[gnu::always_inline]] inline void sumsBy(const Scalar* x, const Scalar* h, std::size_t n, std::size_t count,
                                          Scalar* sums) {
    constexpr std::size_t lanes = sizeof(Vector) / sizeof(Scalar);
    const Scalar* origin = x + n - 1;
    std::size_t i = 0;
    for (; i + 8 * lanes <= count; i += 8 * lanes) sumsOfRegisters<8, Vector>(origin + i, h, n, sums + i);
    const std::size_t left = (count - i) / lanes;
    // sumsOfRegisters<left>, for the 1 .. 7 registers left over.
    [&]<std::size_t... Less>(std::index_sequence<Less...>) __attribute__((always_inline)) {
        ((left == Less + 1 ? sumsOfRegisters<Less + 1, Vector>(origin + i, h, n, sums + i) : void()), ...);
    }(std::make_index_sequence<7>());
    i += left * lanes;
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

// Four registers of eight or four doubles.
std::size_t convolutionBatch() { return hasOctets() ? 32 : 16; }

void convolutionSums(const float* x, const float* h, std::size_t n, std::size_t count, float* sums) {
    floatSumsByOctets(x, h, n, count, sums);
}

} // namespace zazudi::signal
