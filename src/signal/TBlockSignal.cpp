/*
 * Gives access to a signal's samples, which are held in blocks of equal size, and manages the
 * holds on those blocks. Readers turn a sample index into a block and an offset, lock the block,
 * use its values and unlock it; a block that locks as null reads as zeros and is not unlocked.
 * Blocks pass between signals as counted holds through shareBlock and adoptBlock, and freeBlock
 * takes back a hold the cache gives up.
 */
#include "signal/TBlockSignal.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>

#include "signal/VectorPropio.h"
#include "signal/WindowLayout.h"

namespace zazudi::signal {
namespace {

// low and high widened to take in every one of count 8-bit samples, 32 side by side. The lanes are
// folded in halves and the bounds kept in locals: folded a lane at a time into the references, the
// compiler stored both at every step, and that took most of the time.
__attribute__((target_clones("avx2", "default")))
void byteRange(const signed char* values, std::size_t count, int& low, int& high) {
    using Bytes = signed char __attribute__((vector_size(32)));
    using Half = signed char __attribute__((vector_size(16)));
    int least = low;
    int greatest = high;
    std::size_t i = 0;
    // The first 32 samples seed both bounds, so the loop starts at the second register. With 70
    // samples the registers cover 64 and the loop at the end takes the last 6; below 32 that loop
    // does all the work.
    if (count >= sizeof(Bytes)) {
        Bytes lower;
        std::memcpy(&lower, values, sizeof lower);
        Bytes upper = lower;
        for (i = sizeof(Bytes); i + sizeof(Bytes) <= count; i += sizeof(Bytes)) {
            Bytes v;
            std::memcpy(&v, values + i, sizeof v);
            lower = v < lower ? v : lower;
            upper = v > upper ? v : upper;
        }
        Half lowerHalf = __builtin_shufflevector(lower, lower, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
        Half upperHalf = __builtin_shufflevector(upper, upper, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
        const Half lowerRest =
            __builtin_shufflevector(lower, lower, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31);
        const Half upperRest =
            __builtin_shufflevector(upper, upper, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31);
        lowerHalf = lowerRest < lowerHalf ? lowerRest : lowerHalf;
        upperHalf = upperRest > upperHalf ? upperRest : upperHalf;
        for (std::size_t k = 0; k < sizeof(Half); ++k) {
            least = std::min(least, static_cast<int>(lowerHalf[k]));
            greatest = std::max(greatest, static_cast<int>(upperHalf[k]));
        }
    }
    for (; i < count; ++i) {
        least = std::min(least, static_cast<int>(values[i]));
        greatest = std::max(greatest, static_cast<int>(values[i]));
    }
    // The bounds passed in took part from the start, so calls on successive blocks build up one
    // common range.
    low = least;
    high = greatest;
}

} // namespace

template <typename T>
TBlockSignal<T>::TBlockSignal() : TSignal(typeid(T)) {
    // Room made here: freeBlock keeps a block without allocating.
    spare_.reserve(kSpareBlocks);
}

template <typename T>
TBlockSignal<T>::~TBlockSignal() {
    // Here, while freeBlock can still be called: the base destructor comes too late for it.
    freeAllBlocks();
}

template <typename T>
void TBlockSignal<T>::freeBlock(void* block) noexcept {
    // The raw pointer becomes a counted hold again, so each way out of here settles it: moved into
    // spare_, or dropped when held goes out of scope. Only a block without other holders may be
    // kept for reuse, since a twin signal could still be reading its values. The size test keeps
    // push_back within the reserved room, so it cannot allocate and throw out of this noexcept
    // function.
    Block held = Block::adopt(static_cast<T*>(block));
    if (held.isOnlyHolder() && spare_.size() < kSpareBlocks) spare_.push_back(std::move(held));
}

template <typename T>
typename TBlockSignal<T>::Block TBlockSignal<T>::shareBlock(int channel, int block) {
    const auto* values = static_cast<const T*>(lockBlock(channel, block));
    // The extra hold is taken while the block is still locked; after the unlock the cache could
    // let go of it, and the count might already be gone. A null block gives an empty hold.
    Block held = Block::holdAlso(values);
    if (values) unlockBlock(channel, block);
    return held;
}

template <typename T>
void TBlockSignal<T>::adoptBlock(int channel, int block, Block values) {
    // When the cache accepts the pointer, it owns this hold, and release keeps the destructor from
    // dropping it a second time. When it refuses, values still owns the hold and drops it on
    // return.
    if (cacheGivenBlock(channel, block, values.get())) static_cast<void>(values.release());
}

template <typename T>
int TBlockSignal<T>::getSample(int channel, int index) {
    if (index < 0 || index >= getSampleCount()) return 0;
    // One unsigned division: this runs once per sample of every sample-by-sample reader.
    const unsigned blockSize = static_cast<unsigned>(getBlockSize());
    const int block = static_cast<int>(static_cast<unsigned>(index) / blockSize);
    // With blocks of 1000, index 2345 is block 2, offset 345.
    const unsigned offset = static_cast<unsigned>(index) - static_cast<unsigned>(block) * blockSize;
    const auto* values = static_cast<const T*>(lockBlock(channel, block));
    if (!values) return 0;
    // Samples of type double lose their fraction here, toward zero: 3.7 reads as 3.
    const int value = static_cast<int>(values[offset]);
    unlockBlock(channel, block);
    return value;
}

template <typename T>
void TBlockSignal<T>::getSamples(int channel, int start, int count, double out[]) {
    if (count <= 0) return;
    const std::int64_t blockSize = getBlockSize();
    const std::int64_t first = start;
    // Summed in 64 bits, since start + count may exceed the range of int.
    const std::int64_t end = first + count;
    const std::int64_t readableFirst = std::max<std::int64_t>(first, 0);
    // The readable range ends with the last whole block, not at getSampleCount().
    const std::int64_t readableEnd = std::min<std::int64_t>(end, getBlockCount() * blockSize);
    std::int64_t filled = 0;  // positions of out already written
    if (getChannel(channel) && readableFirst < readableEnd) {
        std::fill(out, out + (readableFirst - first), 0.0);
        filled = readableFirst - first;
        // Each pass copies the part of one block that lies in the range. With blocks of 1000,
        // start -10 and count 1020, ten zeros come first, then block 0 from 0 to 1000, then block
        // 1 from 0 to 10.
        for (std::int64_t block = readableFirst / blockSize; block * blockSize < readableEnd; ++block) {
            const std::int64_t blockStart = block * blockSize;
            const std::int64_t from = std::max(readableFirst, blockStart) - blockStart;
            const std::int64_t to = std::min(readableEnd, blockStart + blockSize) - blockStart;
            const auto* values = static_cast<const T*>(lockBlock(channel, static_cast<int>(block)));
            if (values) {
                if constexpr (std::is_same_v<T, signed char>) {
                    widen(values + from, to - from, out + filled);
                } else {
                    std::copy(values + from, values + to, out + filled);
                }
                unlockBlock(channel, static_cast<int>(block));
            } else {
                std::fill(out + filled, out + filled + (to - from), 0.0);
            }
            filled += to - from;
        }
    }
    // Zeros for whatever lies past the last block, or for the whole of out when the channel is
    // missing or nothing overlaps, as filled is then still 0.
    std::fill(out + filled, out + count, 0.0);
}

template <typename T>
void TBlockSignal<T>::getSampleRange(int channel, int start, int count, double& min, double& max) {
    if constexpr (std::is_same_v<T, signed char>) {
        // 8-bit samples convert to doubles exactly, and none is NaN or -0.0: the first least and
        // the first greatest are simply the least and the greatest, found on the blocks themselves.
        const std::int64_t blockSize = getBlockSize();
        const std::int64_t first = start;
        const std::int64_t end = first + std::max(count, 0);
        const std::int64_t readableFirst = std::max<std::int64_t>(first, 0);
        const std::int64_t readableEnd = std::min<std::int64_t>(end, getBlockCount() * blockSize);
        // Set when some requested position would read as zero in getSamples, so that both ways
        // agree on the range. An empty request sets it too.
        bool zero = !getChannel(channel) || readableFirst >= readableEnd || readableFirst > first || readableEnd < end;
        int low = std::numeric_limits<int>::max();
        int high = std::numeric_limits<int>::min();
        if (getChannel(channel) && readableFirst < readableEnd) {
            for (std::int64_t block = readableFirst / blockSize; block * blockSize < readableEnd; ++block) {
                const std::int64_t blockStart = block * blockSize;
                const std::int64_t from = std::max(readableFirst, blockStart) - blockStart;
                const std::int64_t to = std::min(readableEnd, blockStart + blockSize) - blockStart;
                const auto* values = static_cast<const T*>(lockBlock(channel, static_cast<int>(block)));
                if (!values) {
                    zero = true;
                    continue;
                }
                byteRange(values + from, static_cast<std::size_t>(to - from), low, high);
                unlockBlock(channel, static_cast<int>(block));
            }
        }
        // Samples from 5 to 80 with a start before 0 give the range 0 to 80. If no block was read,
        // this also replaces the extreme starting values, and both bounds become 0.
        if (zero) {
            low = std::min(low, 0);
            high = std::max(high, 0);
        }
        min = low;
        max = high;
    } else {
        VectorPropio window(count);
        // Goes through getSamples, so positions outside the signal count as zeros here as well.
        getSamples(channel, start, count, &window[0]);
        window.minMax(min, max);
    }
}

// The member definitions are in this source file, so a further sample type needs its own line here
// to link.
template class TBlockSignal<signed char>;
template class TBlockSignal<double>;

} // namespace zazudi::signal
