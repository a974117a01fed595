/*
 * Finds which concrete kind of channel result a TResult is by trying eight casts, and returns the
 * chosen slot as a plain TTrend.
 */
#include "analysis/ChannelSeries.h"

#include <cstddef>

#include "analysis/TAvgGroupTrend.h"
#include "analysis/TChannelResult.h"
#include "analysis/TCountGroupTrend.h"
#include "analysis/TMaxGroupTrend.h"
#include "analysis/TMedianGroupTrend.h"
#include "analysis/TMinGroupTrend.h"
#include "analysis/TStDevGroupTrend.h"
#include "analysis/TSumGroupTrend.h"
#include "analysis/TTrend.h"

namespace zazudi::analysis {

namespace {

template <typename Kind>
const TTrend* slot(const TResult* result, std::size_t channel) {
    // The channel result of each kind is a class of its own, even where the series derive from
    // each other, so every kind needs its own cast.
    const auto* typed = dynamic_cast<const TChannelResult<Kind>*>(result);
    return typed == nullptr ? nullptr : &(*typed)[channel];
}

template <typename... Kinds>
const TTrend* slotOfAny(const TResult* result, std::size_t channel) {
    const TTrend* found = nullptr;
    ((found = found != nullptr ? found : slot<Kinds>(result, channel)), ...);
    return found;
}

} // namespace

const TTrend* channelSeries(const TResult* result, int channel) {
    constexpr int kSlots = static_cast<int>(TChannelResult<TTrend>::slotCount);
    // Checked before the index becomes unsigned: a channel of -1 would turn into a huge slot
    // number.
    if (result == nullptr || channel < 0 || channel >= kSlots) return nullptr;
    return slotOfAny<TTrend, TAvgGroupTrend, TCountGroupTrend, TMaxGroupTrend, TMinGroupTrend, TSumGroupTrend,
                     TMedianGroupTrend, TStDevGroupTrend>(result, static_cast<std::size_t>(channel));
}

} // namespace zazudi::analysis
