#include "beats/ScaleSamples.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>

namespace zazudi::beats {

namespace {

using DoubleQuad = double __attribute__((vector_size(32)));
using MaskQuad = long long __attribute__((vector_size(32)));

// The distances as a constant: the tests of a quad unroll into straight compares. Each tested
// position is written to a buffer with room for all of them and kept or not by the count alone (a
// branch per passing lane and a capacity check per push cost more than the tests); the kept ones
// are then appended to found. The buffer is kept between calls, so that its room is not cleared
// for every scan.
template <int Farthest>
[[gnu::always_inline]] inline void scanExtrema(const double* w, int first, int last, double threshold,
                                               std::vector<int>& found) {
    if (first > last) return;
    thread_local std::vector<int> tested;
    const auto positions = static_cast<std::size_t>(last - first) + 1;
    if (tested.size() < positions) tested.resize(positions);
    int* out = tested.data();
    std::size_t kept = 0;
    DoubleQuad limit;
    for (int lane = 0; lane < 4; ++lane) limit[lane] = threshold;
    int p = first;
    for (; p + 3 <= last; p += 4) {
        DoubleQuad v;
        std::memcpy(&v, w + p, sizeof v);
        MaskQuad extremum = {};
        for (int d = 2; d <= Farthest; ++d) {
            DoubleQuad before;
            DoubleQuad after;
            std::memcpy(&before, w + p - d, sizeof before);
            std::memcpy(&after, w + p + d, sizeof after);
            extremum |= ((before < v) & (v > after)) | ((before > v) & (v < after));
        }
        const MaskQuad pass = ((v >= limit) | (-v >= limit)) & extremum;
        if ((pass[0] | pass[1] | pass[2] | pass[3]) == 0) continue;
        for (int lane = 0; lane < 4; ++lane) {
            out[kept] = p + lane;
            kept += pass[lane] != 0;
        }
    }
    for (; p <= last; ++p) {
        bool extremum = false;
        for (int d = 2; d <= Farthest; ++d) extremum |= isExtremumAt(w, p, d);
        out[kept] = p;
        kept += (std::abs(w[p]) >= threshold) & extremum;
    }
    found.insert(found.end(), out, out + kept);
}

} // namespace

// Four positions side by side: a scan touches every sample of a block and few pass. The
// comparisons are those of isExtremumAt; -v >= threshold is |v| >= threshold for a negative v.
__attribute__((target_clones("avx2", "default")))
void findExtrema(const double* w, int first, int last, double threshold, int farthest, std::vector<int>& found) {
    assert(farthest >= 2 && farthest <= 4);
    switch (farthest) {
    case 2:
        scanExtrema<2>(w, first, last, threshold, found);
        break;
    case 3:
        scanExtrema<3>(w, first, last, threshold, found);
        break;
    default:
        scanExtrema<4>(w, first, last, threshold, found);
        break;
    }
}

void ScaleSamples::copyRange(int first, int last, double out[]) const noexcept {
    for (int k = first; k <= last;) {
        // The block that holds k (index 0 .. 2 for previous, current, next), or none.
        const int block = k < -length_ ? -1 : k < 0 ? 0 : k < length_ ? 1 : k < 2 * length_ ? 2 : -1;
        if (block < 0) {
            const int stop = k < -length_ ? std::min(last, -length_ - 1) : last;
            std::fill(out + (k - first), out + (stop - first) + 1, 0.0);
            k = stop + 1;
            continue;
        }
        const int blockStart = (block - 1) * length_;
        const int stop = std::min(last, blockStart + length_ - 1);
        const double* values = blocks_[block];
        if (values) {
            std::copy(values + (k - blockStart), values + (stop - blockStart) + 1, out + (k - first));
        } else {
            std::fill(out + (k - first), out + (stop - first) + 1, 0.0);
        }
        k = stop + 1;
    }
}

} // namespace zazudi::beats
