#include "platform/PageBuffer.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cassert>
#include <new>
#include <utility>

namespace zazudi::platform {
namespace {

std::size_t wholePages(std::size_t bytes) {
    const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    return (bytes + page - 1) / page * page;
}

// Huge pages are a wish: a system without them, or set against them, gives ordinary pages.
void askForHugePages(char* data, std::size_t bytes) { static_cast<void>(::madvise(data, bytes, MADV_HUGEPAGE)); }

} // namespace

PageBuffer::PageBuffer(std::size_t capacity) : capacity_(wholePages(capacity == 0 ? 1 : capacity)) {
    // Without a reservation of swap: only the pages written are memory.
    void* mapping = ::mmap(nullptr, capacity_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (mapping == MAP_FAILED) throw std::bad_alloc();
    data_ = static_cast<char*>(mapping);
    askForHugePages(data_, capacity_);
}

PageBuffer::~PageBuffer() {
    if (data_ != nullptr) ::munmap(data_, capacity_);
}

PageBuffer::PageBuffer(PageBuffer&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      capacity_(std::exchange(other.capacity_, 0)) {}

PageBuffer& PageBuffer::operator=(PageBuffer&& other) noexcept {
    if (this != &other) {
        if (data_ != nullptr) ::munmap(data_, capacity_);
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
        capacity_ = std::exchange(other.capacity_, 0);
    }
    return *this;
}

void PageBuffer::reserve(std::size_t capacity) {
    if (capacity <= capacity_) return;
    const std::size_t grown = wholePages(capacity);
    void* mapping = ::mremap(data_, capacity_, grown, MREMAP_MAYMOVE);
    if (mapping == MAP_FAILED) throw std::bad_alloc();
    data_ = static_cast<char*>(mapping);
    capacity_ = grown;
    askForHugePages(data_, capacity_);
}

void PageBuffer::resize(std::size_t size) noexcept {
    assert(size <= capacity_);
    size_ = size;
}

} // namespace zazudi::platform
