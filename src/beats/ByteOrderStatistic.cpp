#include "beats/ByteOrderStatistic.h"

#include <algorithm>
#include <cstring>

namespace zazudi::beats {
namespace {

using ByteThirtyTwo = std::uint8_t __attribute__((vector_size(32)));
using WordFour = std::uint64_t __attribute__((vector_size(32)));

// Counted thirty-two at a time, each lane counting in a byte for at most 31 registers, so that a
// 64-bit word's eight counts sum to under 256 and are added by one product. The values sought are
// mostly a few steps of noise: the values are tried upward from 0 first, then the rest of the range
// halved.
__attribute__((target_clones("avx2", "default")))
int orderStatistic(const std::uint8_t* values, std::size_t count, std::size_t index) {
    constexpr std::size_t kLanes = 32;
    constexpr std::size_t kRegistersPerCount = 31;
    const auto countAtMost = [&](int limit) __attribute__((always_inline)) {
        ByteThirtyTwo limits;
        for (std::size_t lane = 0; lane < kLanes; ++lane) limits[lane] = static_cast<std::uint8_t>(limit);
        std::size_t atMost = 0;
        std::size_t i = 0;
        while (i + kLanes <= count) {
            ByteThirtyTwo counts = {};
            const std::size_t end = std::min(count, i + kLanes * kRegistersPerCount);
            for (; i + kLanes <= end; i += kLanes) {
                ByteThirtyTwo v;
                std::memcpy(&v, values + i, sizeof v);
                counts -= reinterpret_cast<ByteThirtyTwo>(v <= limits);
            }
            WordFour words;
            std::memcpy(&words, &counts, sizeof words);
            for (int w = 0; w < 4; ++w) atMost += (words[w] * 0x0101010101010101ULL) >> 56;
        }
        for (; i < count; ++i) atMost += values[i] <= limit ? 1 : 0;
        return atMost;
    };
    constexpr int kTriedUpward = 4;
    for (int value = 0; value < kTriedUpward; ++value) {
        if (countAtMost(value) > index) return value;
    }
    int low = kTriedUpward;
    int high = 255;
    while (low < high) {
        const int value = (low + high) / 2;
        if (countAtMost(value) > index) {
            high = value;
        } else {
            low = value + 1;
        }
    }
    return low;
}

} // namespace

int byteOrderStatistic(std::span<const std::uint8_t> values, std::size_t index) {
    return orderStatistic(values.data(), values.size(), index);
}

} // namespace zazudi::beats
