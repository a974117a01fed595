#include "platform/PageBuffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>

namespace {

using zazudi::platform::PageBuffer;

// The room grows by moving its pages: what was read before stays, at whatever address the room
// ends up, and a move hands the room over whole.
TEST(PageBufferTests, KeepsItsBytesAcrossGrowthAndMoves) {
    PageBuffer buffer(10);
    const std::string head = "<?xml version=\"1.0\"?>";
    buffer.reserve(head.size());
    std::memcpy(buffer.data(), head.data(), head.size());
    buffer.resize(head.size());

    const std::size_t grown = std::size_t{64} << 20;
    buffer.reserve(grown);
    ASSERT_GE(buffer.capacity(), grown);
    buffer.data()[grown - 1] = 'x';
    buffer.resize(grown);
    EXPECT_EQ(buffer.view().substr(0, head.size()), head);
    EXPECT_EQ(buffer.view().back(), 'x');

    PageBuffer moved = std::move(buffer);
    EXPECT_EQ(moved.view().substr(0, head.size()), head);
    EXPECT_EQ(moved.size(), grown);
}

} // namespace
