#pragma once

#include <chrono>
#include <memory>

// The wall clock, replaceable so that tests can stand at midnight or ten days ahead.
namespace zazudi::platform {

struct LocalDateTime {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, millisecond = 0;
};

class Clock {
public:
    virtual ~Clock() = default;
    virtual std::chrono::system_clock::time_point now() const = 0;
};

class SystemClock : public Clock {
public:
    std::chrono::system_clock::time_point now() const override { return std::chrono::system_clock::now(); }
};

const Clock& clock();
// Replaces the process's clock; returns the previous one. Tests only.
std::shared_ptr<const Clock> setClock(std::shared_ptr<const Clock> clock);

// The local date and time of a moment, in the machine's time zone.
LocalDateTime toLocal(std::chrono::system_clock::time_point moment);
LocalDateTime localNow();

} // namespace zazudi::platform
