#pragma once

#include <cstddef>
#include <string_view>

// Room for a file's bytes, in memory asked for in huge pages where the system gives them. Ordinary
// memory takes a page fault at each 4 KB first written, and on a virtual machine a fault costs as
// much as copying its page many times over: filling the largest index that way, in a string that
// grew by doublings, was half of a start-up. Room not yet filled is address space alone (a sparse
// file refused within its first megabytes costs those megabytes).
namespace zazudi::platform {

// Asks for huge pages over the whole huge pages within the bytes (memory of a large allocation that
// is about to be filled); nothing for fewer bytes than make one.
void askForHugePages(void* data, std::size_t bytes) noexcept;

class PageBuffer {
public:
    // Room for capacity bytes; throws std::bad_alloc when the system gives no such room.
    explicit PageBuffer(std::size_t capacity);
    ~PageBuffer();
    PageBuffer(PageBuffer&& other) noexcept;
    PageBuffer& operator=(PageBuffer&& other) noexcept;
    PageBuffer(const PageBuffer&) = delete;
    PageBuffer& operator=(const PageBuffer&) = delete;

    char* data() noexcept { return data_; }
    std::size_t size() const noexcept { return size_; }
    std::size_t capacity() const noexcept { return capacity_; }
    std::string_view view() const noexcept { return {data_, size_}; }

    // Room for at least capacity bytes, what is held kept; throws std::bad_alloc.
    void reserve(std::size_t capacity);
    // Within the room.
    void resize(std::size_t size) noexcept;

private:
    void release() noexcept;

    char* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
    bool mapped_ = false;  // mapped here, else the C library's
};

} // namespace zazudi::platform
