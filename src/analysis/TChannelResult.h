#pragma once

#include <array>
#include <cstddef>
#include <memory>

#include "analysis/TResult.h"

namespace zazudi::analysis {

// One result of class T per channel slot. A signal has at most four channels; an analysis fills the
// slots of the channels its signal has, and the other slots keep their reset contents.
template <typename T>
class TChannelResult : public TResult {
public:
    static constexpr std::size_t slotCount = 4;

    // Each slot's object gets the same tag and caption as the whole.
    explicit TChannelResult(std::int32_t tag = 0, std::string caption = {})
        : TResult(resultKinds::channelResult, tag, caption) {
        for (auto& slot : channels) slot = std::make_unique<T>(tag, caption);
    }
    TChannelResult(const TChannelResult&) = delete;
    TChannelResult& operator=(const TChannelResult&) = delete;

    // The slot of channel c, 0 to 3.
    T& operator[](std::size_t c) { return *channels.at(c); }
    const T& operator[](std::size_t c) const { return *channels.at(c); }

    std::array<std::unique_ptr<T>, slotCount> channels;
};

} // namespace zazudi::analysis
