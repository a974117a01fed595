#include "beats/ScaleSamples.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <cmath>
#include <cstring>
#include <vector>

namespace zazudi::beats {

namespace {

using DoubleQuad = double __attribute__((vector_size(32)));
using MaskQuad = long long __attribute__((vector_size(32)));
using IndexQuad = int __attribute__((vector_size(16)));

// The lanes of a four-bit mask of passing lanes, packed to the front: a quad's passing positions are
// its first position plus these, written as one quad and kept by the mask's count alone (a branch
// per passing lane cost more than the tests).
constexpr std::array<std::array<int, 4>, 16> kPackedLanes = [] {
    std::array<std::array<int, 4>, 16> packed{};
    for (int mask = 0; mask < 16; ++mask) {
        int kept = 0;
        for (int lane = 0; lane < 4; ++lane) {
            if (mask & (1 << lane)) packed[mask][kept++] = lane;
        }
    }
    return packed;
}();

// Room for the positions a scan tests, kept between scans and cleared only as it grows: found is
// appended only the few that pass, where making room there filled every tested position with zeros
// for every scan.
int* testedRoom(std::size_t positions) {
    thread_local std::vector<int> room;
    if (room.size() < positions) room.resize(positions);
    return room.data();
}

// The distances as a constant: the tests of a quad unroll into straight compares.
template <int Farthest>
[[gnu::always_inline]] inline void scanExtrema(const double* w, int first, int last, double threshold,
                                               std::vector<int>& found) {
    if (first > last) return;
    // A packed quad is written whole however few of its lanes are kept.
    int* out = testedRoom(static_cast<std::size_t>(last - first) + 4);
    std::size_t kept = 0;
    DoubleQuad limit;
    for (int lane = 0; lane < 4; ++lane) limit[lane] = threshold;
    // The four positions from q that pass, as a mask of four bits.
    const auto passes = [w, &limit](int q) {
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
        const MaskQuad pass = ((v >= limit) | (-v >= limit)) & extremum;
        return static_cast<unsigned>((pass[0] & 1) | (pass[1] & 2) | (pass[2] & 4) | (pass[3] & 8));
    };
    const auto keep = [out, &kept](int q, unsigned mask) {
        IndexQuad positions;
        std::memcpy(&positions, kPackedLanes[mask].data(), sizeof positions);
        positions += q;
        std::memcpy(out + kept, &positions, sizeof positions);
        kept += static_cast<std::size_t>(std::popcount(mask));
    };
    int p = first;
    for (; p + 3 <= last; p += 4) {
        if (const unsigned mask = passes(p)) keep(p, mask);
    }
    // The last positions, fewer than four, as the last four, those already tested left out: most
    // scans are of a few positions, where a test one by one took longer than the rest.
    if (p <= last && last - first >= 3) {
        const int untested = p - (last - 3);
        if (const unsigned mask = passes(last - 3) & (0xFu << untested) & 0xFu) keep(last - 3, mask);
        p = last + 1;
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
