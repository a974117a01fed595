#pragma once

#include <cstddef>
#include <cstring>

// The steps of screening rows of values against a target four entries at a time, for functions
// built for the wide registers: the clusters a beat or a cluster meets, the classes a class may
// resemble. Inline, with vectors passed by reference: a vector argument or result would change
// the ABI between the builds of such a function.
namespace zazudi::beats::screen {

using DoubleQuad = double __attribute__((vector_size(32)));
using MaskQuad = long long __attribute__((vector_size(32)));

// Each lane of out := value.
template <typename Quad, typename Value>
[[gnu::always_inline]] inline void fill(Quad& out, Value value) {
    for (int lane = 0; lane < 4; ++lane) out[lane] = value;
}

// A target value and how far a row's value may lie from it, in every lane.
struct Within {
    DoubleQuad target;
    DoubleQuad tolerance;

    [[gnu::always_inline]] Within(double value, double most) {
        fill(target, value);
        fill(tolerance, most);
    }
};

// The lanes of row[e .. e + 3] that lie further than the tolerance from the target: |d| > t, taken
// as d > t or -d > t, which a d that is not a number never is.
[[gnu::always_inline]] inline void beyond(const double* row, std::size_t e, const Within& within, MaskQuad& out) {
    DoubleQuad values;
    std::memcpy(&values, row + e, sizeof values);
    const DoubleQuad distance = values - within.target;
    out = (distance > within.tolerance) | (-distance > within.tolerance);
}

// Writes entries e .. e + 3 to near from kept on, keeping those whose lane of fails is clear by
// the count alone; returns the new count.
[[gnu::always_inline]] inline std::size_t keep(const MaskQuad& fails, std::size_t e, std::size_t kept,
                                               std::size_t* near) {
    for (std::size_t lane = 0; lane < 4; ++lane) {
        near[kept] = e + lane;
        kept += fails[lane] == 0;
    }
    return kept;
}

} // namespace zazudi::beats::screen
