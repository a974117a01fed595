/*
 * Supplies the wall-clock time through one process-wide, replaceable clock and splits it into
 * local calendar fields. A mutex guards the shared pointer while it is read or swapped.
 */
#include "platform/Clock.h"

#include <ctime>
#include <mutex>

namespace zazudi::platform {
namespace {
std::mutex clockMutex;
std::shared_ptr<const Clock> current = std::make_shared<SystemClock>();
} // namespace

const Clock& clock() {
    const std::lock_guard guard(clockMutex);
    return *current;
}

std::shared_ptr<const Clock> setClock(std::shared_ptr<const Clock> replacement) {
    const std::lock_guard guard(clockMutex);
    // After the swap the parameter holds the previous clock, so the caller can hand it back later
    // to restore it.
    std::swap(current, replacement);
    return replacement;
}

LocalDateTime toLocal(std::chrono::system_clock::time_point moment) {
    const auto sinceEpoch = moment.time_since_epoch();
    // Rounds down, not towards zero, so the milliseconds stay 0 to 999 before 1970 too: -0.25 s
    // gives second -1 and 750 ms.
    const auto seconds = std::chrono::floor<std::chrono::seconds>(sinceEpoch);
    const std::time_t time = static_cast<std::time_t>(seconds.count());
    std::tm local {};
    localtime_r(&time, &local);
    LocalDateTime result;
    result.year = local.tm_year + 1900;
    result.month = local.tm_mon + 1;
    result.day = local.tm_mday;
    result.hour = local.tm_hour;
    result.minute = local.tm_min;
    result.second = local.tm_sec;
    result.millisecond = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch - seconds).count());
    return result;
}

LocalDateTime localNow() { return toLocal(clock().now()); }

} // namespace zazudi::platform
