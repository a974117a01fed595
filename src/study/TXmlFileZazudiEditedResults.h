#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <tuple>

#include "study/TZazudiEditedResults.h"

namespace zazudi::study {

// The edited results kept in a study's ".results" file: an XML document, root
// "zazudiEditedResults", one element per override ("value", "groupValue", "channelValue",
// "channelGroupValue") with the key in attributes and the value as "%g" text. The file lists each
// map in its key order: integers first (channel before group index), the name last. The deleted
// events follow, one "deletedEvent" element each (name, start and duration in seconds as the
// shortest text that reads back exactly, no text), by name and time; readers that do not know the element pass it over, and
// a file without one holds no deletions.
class TXmlFileZazudiEditedResults : public TZazudiEditedResults {
public:
    struct GroupValue {
        std::string name;
        std::int32_t groupIndex = 0;
        bool operator<(const GroupValue& other) const {
            return std::tie(groupIndex, name) < std::tie(other.groupIndex, other.name);
        }
    };
    struct ChannelValue {
        std::string name;
        std::int32_t channel = 0;
        bool operator<(const ChannelValue& other) const {
            return std::tie(channel, name) < std::tie(other.channel, other.name);
        }
    };
    struct ChannelGroupValue {
        std::string name;
        std::int32_t channel = 0;
        std::int32_t groupIndex = 0;
        bool operator<(const ChannelGroupValue& other) const {
            return std::tie(channel, groupIndex, name) < std::tie(other.channel, other.groupIndex, other.name);
        }
    };
    struct DeletedEvent {
        std::string name;
        analysis::EventStretch stretch;
        bool operator<(const DeletedEvent& other) const {
            return std::tie(name, stretch.startS, stretch.durationS) <
                   std::tie(other.name, other.stretch.startS, other.stretch.durationS);
        }
    };

    // With create, writes an empty document at once (replacing a file there); without, loads the
    // file, and a missing file gives an empty store. A file that is not well-formed XML throws
    // XmlParseError.
    TXmlFileZazudiEditedResults(std::filesystem::path fileName, bool create);

    bool hasValue(std::string_view name) const override;
    bool hasGroupValue(std::string_view name, std::int32_t groupIndex) const override;
    bool hasChannelValue(std::string_view name, std::int32_t channel) const override;
    bool hasChannelGroupValue(std::string_view name, std::int32_t channel, std::int32_t groupIndex) const override;

    double getValue(std::string_view name) override;
    double getGroupValue(std::string_view name, std::int32_t groupIndex) override;
    double getChannelValue(std::string_view name, std::int32_t channel) override;
    double getChannelGroupValue(std::string_view name, std::int32_t channel, std::int32_t groupIndex) override;

    void setValue(std::string_view name, double value) override;
    void setGroupValue(std::string_view name, std::int32_t groupIndex, double value) override;
    void setChannelValue(std::string_view name, std::int32_t channel, double value) override;
    void setChannelGroupValue(std::string_view name, std::int32_t channel, std::int32_t groupIndex,
                              double value) override;

    void removeValue(std::string_view name) override;
    void removeGroupValue(std::string_view name, std::int32_t groupIndex) override;
    void removeChannelValue(std::string_view name, std::int32_t channel) override;
    void removeChannelGroupValue(std::string_view name, std::int32_t channel, std::int32_t groupIndex) override;

    std::vector<analysis::EventStretch> getDeletedEvents(std::string_view name) const override;
    void addDeletedEvent(std::string_view name, const analysis::EventStretch& stretch) override;
    void removeDeletedEvent(std::string_view name, const analysis::EventStretch& stretch) override;

    void clear() override;
    void save() override;

private:
    void load();

    std::filesystem::path fileName_;
    std::map<std::string, double, std::less<>> values_;
    std::map<GroupValue, double> groupValues_;
    std::map<ChannelValue, double> channelValues_;
    std::map<ChannelGroupValue, double> channelGroupValues_;
    std::set<DeletedEvent> deletedEvents_;
};

} // namespace zazudi::study
