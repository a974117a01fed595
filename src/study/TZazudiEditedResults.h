#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "analysis/EventStretch.h"

namespace zazudi::study {

// The physician's overrides of computed results of one study. A name is the analysis name, "/" and
// the result key ("HEART_RATE/AVG_BPM_PER_HOUR"); the group index is the 0-based hour of the
// recording; the channel is 0-based. The four key forms never mix: a group value is not found as a
// channel-group value. Beside the values, the store keeps the events the physician deleted from a
// computed event list that the next results update would otherwise find again, under the name of
// the list ("ARRHYTHMIA/BRADY_EVENTS"). Changes stay in memory until save.
class TZazudiEditedResults {
public:
    virtual ~TZazudiEditedResults() = default;

    virtual bool hasValue(std::string_view name) const = 0;
    virtual bool hasGroupValue(std::string_view name, std::int32_t groupIndex) const = 0;
    virtual bool hasChannelValue(std::string_view name, std::int32_t channel) const = 0;
    virtual bool hasChannelGroupValue(std::string_view name, std::int32_t channel, std::int32_t groupIndex) const = 0;

    // A key that is not stored is added with the value 0, which is returned: callers ask the
    // matching has operation first.
    virtual double getValue(std::string_view name) = 0;
    virtual double getGroupValue(std::string_view name, std::int32_t groupIndex) = 0;
    virtual double getChannelValue(std::string_view name, std::int32_t channel) = 0;
    virtual double getChannelGroupValue(std::string_view name, std::int32_t channel, std::int32_t groupIndex) = 0;

    virtual void setValue(std::string_view name, double value) = 0;
    virtual void setGroupValue(std::string_view name, std::int32_t groupIndex, double value) = 0;
    virtual void setChannelValue(std::string_view name, std::int32_t channel, double value) = 0;
    virtual void setChannelGroupValue(std::string_view name, std::int32_t channel, std::int32_t groupIndex,
                                      double value) = 0;

    virtual void removeValue(std::string_view name) = 0;
    virtual void removeGroupValue(std::string_view name, std::int32_t groupIndex) = 0;
    virtual void removeChannelValue(std::string_view name, std::int32_t channel) = 0;
    virtual void removeChannelGroupValue(std::string_view name, std::int32_t channel, std::int32_t groupIndex) = 0;

    // The stretches of the deleted events of the list, in time order; a stretch added twice is kept
    // once.
    virtual std::vector<analysis::EventStretch> getDeletedEvents(std::string_view name) const = 0;
    virtual void addDeletedEvent(std::string_view name, const analysis::EventStretch& stretch) = 0;
    virtual void removeDeletedEvent(std::string_view name, const analysis::EventStretch& stretch) = 0;

    // Empties the store; the file is not touched.
    virtual void clear() = 0;
    // Replaces the file with the stored overrides; a failure throws and keeps the old file.
    virtual void save() = 0;
};

} // namespace zazudi::study
