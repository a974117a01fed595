#pragma once

#include <cstdint>
#include <string>

namespace zazudi::analysis {

// The codes held in TResult::kind. Views and the report test them before they cast a result.
namespace resultKinds {
inline constexpr std::int32_t value = 0;
inline constexpr std::int32_t valueArray = 1;
inline constexpr std::int32_t event = 2;
inline constexpr std::int32_t eventList = 3;
// Point series and every kind of binned series alike.
inline constexpr std::int32_t trend = 4;
inline constexpr std::int32_t channelResult = 5;
} // namespace resultKinds

// Base of everything an analysis publishes under a result key. The members are public: readers
// look a key up in an analysis' results, cast to the class the analysis documents for that key and
// read the members directly.
class TResult {
public:
    virtual ~TResult() = default;

    std::int32_t tag;      // given by the creator, never interpreted (0 throughout the analyses)
    std::int32_t kind;     // one of resultKinds, set by the concrete class
    std::string caption;   // empty except for a few heart-rate-variability results

protected:
    TResult(std::int32_t kind, std::int32_t tag, std::string caption)
        : tag(tag), kind(kind), caption(std::move(caption)) {}
    // Protected so that only whole values (an event into an event list) are copied, never sliced.
    TResult(const TResult&) = default;
    TResult& operator=(const TResult&) = default;
};

} // namespace zazudi::analysis
