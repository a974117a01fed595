#pragma once

#include <atomic>
#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace zazudi::signal {

// The values of one block, held by each signal that caches them and by whoever is handing them
// from one signal to another. A twin of a signal in another thread (built the same way over the
// same recording) computes a block once and every twin holds it: copying a day's blocks between
// threads cost more than computing them. A block's values are written before it is first shared
// and never after; the last holder to let go frees it, in whichever thread that is.
template <typename T>
class SharedBlock {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

public:
    SharedBlock() noexcept = default;
    SharedBlock(SharedBlock&& other) noexcept : values_(std::exchange(other.values_, nullptr)) {}
    SharedBlock& operator=(SharedBlock&& other) noexcept {
        if (this != &other) {
            drop();
            values_ = std::exchange(other.values_, nullptr);
        }
        return *this;
    }
    ~SharedBlock() { drop(); }

    // count values, left unset, held by the new object alone.
    static SharedBlock make(std::size_t count) {
        void* storage = ::operator new(kValuesOffset + count * sizeof(T), std::align_val_t{kAlignment});
        new (storage) Header{};
        return SharedBlock(reinterpret_cast<T*>(static_cast<std::byte*>(storage) + kValuesOffset));
    }
    // Takes over a hold that release() gave up.
    static SharedBlock adopt(T* values) noexcept { return SharedBlock(values); }
    // One more hold on values that a held block gives.
    static SharedBlock holdAlso(const T* values) noexcept {
        if (!values) return {};
        header(values).holders.fetch_add(1, std::memory_order_relaxed);
        return SharedBlock(const_cast<T*>(values));
    }

    T* get() const noexcept { return values_; }
    T& operator[](std::size_t index) const noexcept { return values_[index]; }
    explicit operator bool() const noexcept { return values_ != nullptr; }
    // No other holder: nobody else reads the values, and none can start to but through this one,
    // so they may be written again.
    bool isOnlyHolder() const noexcept {
        return values_ && header(values_).holders.load(std::memory_order_acquire) == 1;
    }
    // Gives up being the hold's keeper without dropping it: adopt takes it back.
    T* release() noexcept { return std::exchange(values_, nullptr); }

private:
    struct Header {
        std::atomic<int> holders{1};
    };
    // The header on a cache line of its own, the values from the next one.
    static constexpr std::size_t kAlignment = 64;
    static constexpr std::size_t kValuesOffset = kAlignment;
    static_assert(sizeof(Header) <= kValuesOffset);

    explicit SharedBlock(T* values) noexcept : values_(values) {}

    static Header& header(const T* values) noexcept {
        auto* storage = const_cast<std::byte*>(reinterpret_cast<const std::byte*>(values)) - kValuesOffset;
        return *std::launder(reinterpret_cast<Header*>(storage));
    }
    void drop() noexcept {
        if (!values_) return;
        // The last holder frees the block: every other holder's reads come before it.
        if (header(values_).holders.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            header(values_).~Header();
            ::operator delete(reinterpret_cast<std::byte*>(values_) - kValuesOffset, std::align_val_t{kAlignment});
        }
        values_ = nullptr;
    }

    T* values_ = nullptr;
};

} // namespace zazudi::signal
