#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace zazudi::beats {

// The value that sorting `values` would put at `index` (index < values.size()): the least byte
// value with more than `index` of them at or below it. Without sorting or a histogram: the bytes
// are counted a register at a time, which for a few hundred of them is several times as fast.
int byteOrderStatistic(std::span<const std::uint8_t> values, std::size_t index);

} // namespace zazudi::beats
