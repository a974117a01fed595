/*
 * Reads a file's creation time with a single statx call and turns the kernel's seconds and
 * nanoseconds into a system_clock time point.
 */
#include "platform/FileTimes.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace zazudi::platform {
namespace {
std::chrono::system_clock::time_point fromStatx(const struct statx_timestamp& stamp) {
    return std::chrono::system_clock::time_point(std::chrono::duration_cast<std::chrono::system_clock::duration>(
        std::chrono::seconds(stamp.tv_sec) + std::chrono::nanoseconds(stamp.tv_nsec)));
}
} // namespace

std::optional<FileCreationTime> fileCreationTime(const std::filesystem::path& file) {
    struct statx info {};
    if (::statx(AT_FDCWD, file.c_str(), 0, STATX_BTIME | STATX_MTIME, &info) != 0) return std::nullopt;
    // The call can succeed without a birth time; stx_mask tells which fields were filled, so it is
    // tested before stx_btime is read.
    if ((info.stx_mask & STATX_BTIME) != 0) return FileCreationTime{fromStatx(info.stx_btime), true};
    return FileCreationTime{fromStatx(info.stx_mtime), false};
}

} // namespace zazudi::platform
