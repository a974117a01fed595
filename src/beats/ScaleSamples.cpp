#include "beats/ScaleSamples.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>

namespace zazudi::beats {

namespace {

using DoubleQuad = double __attribute__((vector_size(32)));
using MaskQuad = long long __attribute__((vector_size(32)));

// The distances as a constant: the tests of a quad unroll into straight compares. found is given
// room for every tested position, each is written there and kept or not by the count alone (a
// branch per passing lane and a capacity check per push cost more than the tests), and the room
// left over is given back.
template <int Farthest>
[[gnu::always_inline]] inline void scanExtrema(const double* w, int first, int last, double threshold,
                                               std::vector<int>& found) {
    if (first > last) return;
    const std::size_t before = found.size();
    found.resize(before + static_cast<std::size_t>(last - first) + 1);
    int* out = found.data() + before;
    std::size_t kept = 0;
    DoubleQuad limit;
    for (int lane = 0; lane < 4; ++lane) limit[lane] = threshold;
    // The four positions from q, each passing or not.
    const auto passes = [w, &limit](int q, MaskQuad& pass) {
        DoubleQuad v;
        std::memcpy(&v, w + q, sizeof v);
        MaskQuad extremum = {};
#pragma GCC unroll 4
        for (int d = 2; d <= Farthest; ++d) {
            DoubleQuad before;
            DoubleQuad after;
            std::memcpy(&before, w + q - d, sizeof before);
            std::memcpy(&after, w + q + d, sizeof after);
            extremum |= ((before < v) & (v > after)) | ((before > v) & (v < after));
        }
        pass = ((v >= limit) | (-v >= limit)) & extremum;
    };
    int p = first;
    for (; p + 3 <= last; p += 4) {
        MaskQuad pass;
        passes(p, pass);
        if ((pass[0] | pass[1] | pass[2] | pass[3]) == 0) continue;
        for (int lane = 0; lane < 4; ++lane) {
            out[kept] = p + lane;
            kept += pass[lane] != 0;
        }
    }
    // The last positions, fewer than four, as the last four, those already tested left out: most
    // scans are of a few positions, where a test one by one took longer than the rest.
    if (p <= last && last - first >= 3) {
        MaskQuad pass;
        passes(last - 3, pass);
        for (int lane = 0; lane < 4; ++lane) {
            out[kept] = last - 3 + lane;
            kept += (pass[lane] != 0) & (last - 3 + lane >= p);
        }
        p = last + 1;
    }
    for (; p <= last; ++p) {
        bool extremum = false;
        for (int d = 2; d <= Farthest; ++d) extremum |= isExtremumAt(w, p, d);
        out[kept] = p;
        kept += (std::abs(w[p]) >= threshold) & extremum;
    }
    found.resize(before + kept);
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

void ScaleSamples::extrema(int first, int last, double threshold, int farthest, std::vector<int>& found) const {
    if (first > last) return;
    const int inFirst = std::max(first, farthest);
    const int inLast = std::min(last, length_ - 1 - farthest);
    if (blocks_[1] == nullptr || inFirst > inLast) {
        extremaOnCopy(first, last, threshold, farthest, found);
        return;
    }
    extremaOnCopy(first, inFirst - 1, threshold, farthest, found);
    findExtrema(blocks_[1], inFirst, inLast, threshold, farthest, found);
    extremaOnCopy(inLast + 1, last, threshold, farthest, found);
}

void ScaleSamples::extremaOnCopy(int first, int last, double threshold, int farthest, std::vector<int>& found) const {
    if (first > last) return;
    thread_local std::vector<double> local;
    const int origin = first - farthest;
    local.resize(static_cast<std::size_t>(last - first) + 1 + 2 * static_cast<std::size_t>(farthest));
    copyRange(origin, last + farthest, local.data());
    const std::size_t before = found.size();
    findExtrema(local.data(), farthest, farthest + (last - first), threshold, farthest, found);
    for (std::size_t i = before; i < found.size(); ++i) found[i] += origin;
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
