#include "platform/PageBuffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

namespace {

using zazudi::platform::PageBuffer;

// The room grows by moving its pages or by the C library's growth: what was read before stays, at
// whatever address the room ends up, and a move hands the room over whole. A small room comes from
// the C library, a large one (tens of megabytes) is mapped; both grow.
TEST(PageBufferTests, KeepsItsBytesAcrossGrowthAndMoves) {
    const std::string head = "<?xml version=\"1.0\"?>";
    for (const std::size_t first : {std::size_t{10}, std::size_t{40} << 20}) {
        PageBuffer buffer(first);
        const std::size_t filled = std::max(first, head.size() + 1);
        buffer.reserve(filled);
        std::memcpy(buffer.data(), head.data(), head.size());
        buffer.data()[filled - 1] = 'y';
        buffer.resize(filled);

        const std::size_t grown = std::size_t{96} << 20;
        buffer.reserve(grown);
        ASSERT_GE(buffer.capacity(), grown);
        buffer.data()[grown - 1] = 'x';
        buffer.resize(grown);
        EXPECT_EQ(buffer.view().substr(0, head.size()), head) << first;
        EXPECT_EQ(buffer.view()[filled - 1], 'y') << first;
        EXPECT_EQ(buffer.view().back(), 'x') << first;

        PageBuffer moved = std::move(buffer);
        EXPECT_EQ(moved.view().substr(0, head.size()), head) << first;
        EXPECT_EQ(moved.size(), grown) << first;
    }
}

} // namespace
