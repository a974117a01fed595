#include "beats/ByteOrderStatistic.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace zazudi::beats {
namespace {

// Against sorting, for lengths about a register and about the 31 registers a byte counts for,
// values all small (found trying upward), spread over the bytes (found halving) and at both ends,
// at the first, the middle and the last index.
TEST(ByteOrderStatistic, IsTheValueSortingPutsThere) {
    std::mt19937 random(5);
    const std::vector<std::pair<int, int>> ranges = {{0, 3}, {0, 255}, {250, 255}, {0, 0}, {255, 255}, {3, 9}};
    for (const std::size_t length : {1, 2, 31, 32, 33, 221, 992, 993, 5000}) {
        for (const auto& [least, most] : ranges) {
            std::uniform_int_distribution<int> value(least, most);
            std::vector<std::uint8_t> values(length);
            for (auto& v : values) v = static_cast<std::uint8_t>(value(random));
            for (const std::size_t index : {std::size_t{0}, length / 2, length - 1}) {
                std::vector<std::uint8_t> sorted = values;
                std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(index), sorted.end());
                ASSERT_EQ(byteOrderStatistic(values, index), sorted[index])
                    << length << " values from " << least << " to " << most << ", index " << index;
            }
        }
    }
}

} // namespace
} // namespace zazudi::beats
