#include "beats/ScaleSamples.h"

#include <algorithm>

namespace zazudi::beats {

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
