#include "platform/PageBuffer.h"

#include <sys/mman.h>

#include <cassert>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <utility>

namespace zazudi::platform {
namespace {

// The huge page of x86-64 and ARM64 with 4 KB pages: only whole ones within the room can be huge.
constexpr std::size_t kHugePageBytes = std::size_t{2} << 20;
// Where the C library's allocator maps a room of its own at the latest.
constexpr std::size_t kMappedBytes = std::size_t{32} << 20;

} // namespace

void askForHugePages(void* data, std::size_t bytes) noexcept {
    const auto address = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t from = (address + kHugePageBytes - 1) / kHugePageBytes * kHugePageBytes;
    const std::uintptr_t to = (address + bytes) / kHugePageBytes * kHugePageBytes;
    // Huge pages are a wish: a system without them, or set against them, gives ordinary pages.
    if (to > from) static_cast<void>(::madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE));
}

// A small room comes from the C library, from memory it already holds, which a start-up's many
// small files reuse. A large one is mapped here, without a reservation of swap, so that room for a
// sparse file is address space alone under any allocator (a sanitizer's too), and grows by moving
// its pages, never by copying them.
PageBuffer::PageBuffer(std::size_t capacity) : capacity_(capacity == 0 ? 1 : capacity) {
    mapped_ = capacity_ >= kMappedBytes;
    if (mapped_) {
        void* mapping =
            ::mmap(nullptr, capacity_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        data_ = mapping == MAP_FAILED ? nullptr : static_cast<char*>(mapping);
    } else {
        data_ = static_cast<char*>(std::malloc(capacity_));
    }
    if (data_ == nullptr) throw std::bad_alloc();
    askForHugePages(data_, capacity_);
}

PageBuffer::~PageBuffer() { release(); }

PageBuffer::PageBuffer(PageBuffer&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      capacity_(std::exchange(other.capacity_, 0)),
      mapped_(other.mapped_) {}

PageBuffer& PageBuffer::operator=(PageBuffer&& other) noexcept {
    if (this != &other) {
        release();
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
        capacity_ = std::exchange(other.capacity_, 0);
        mapped_ = other.mapped_;
    }
    return *this;
}

void PageBuffer::release() noexcept {
    if (data_ == nullptr) return;
    if (mapped_) {
        ::munmap(data_, capacity_);
    } else {
        std::free(data_);
    }
}

void PageBuffer::reserve(std::size_t capacity) {
    if (capacity <= capacity_) return;
    void* grown = mapped_ ? ::mremap(data_, capacity_, capacity, MREMAP_MAYMOVE) : std::realloc(data_, capacity);
    if (grown == nullptr || grown == MAP_FAILED) throw std::bad_alloc();
    data_ = static_cast<char*>(grown);
    capacity_ = capacity;
    askForHugePages(data_, capacity_);
}

void PageBuffer::resize(std::size_t size) noexcept {
    assert(size <= capacity_);
    size_ = size;
}

} // namespace zazudi::platform
