/*
 * Keeps the physician's overrides of computed results in memory and stores them as one XML file.
 * Values live in four maps, keyed by name alone or by name with a channel, a group index or both;
 * deleted events are kept apart as a name with a stretch of time. Construction either writes an
 * empty file or loads the existing one. After that, edits change memory only, and the file follows
 * when save rebuilds it whole from the containers.
 */
#include "study/TXmlFileZazudiEditedResults.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <optional>

#include "platform/Numbers.h"
#include "platform/Cp1252Xml.h"

namespace zazudi::study {
namespace {

// Used for writing only; load accepts a root of another name.
constexpr const char* kRoot = "zazudiEditedResults";

// Integer attributes read as atol reads them (leading number, 0 without one); values beyond 32 bits
// stop at the limits, as the 32-bit atol of the Windows program did.
std::int32_t attributeInteger(const pugi::xml_node& element, const char* name) {
    // A missing attribute reads as empty text and so gives 0; callers that must tell the two apart
    // test for the attribute first, as load does. A value of 3000000000 is stored as 2147483647.
    const long long value = platform::scanInt(element.attribute(name).value());
    return static_cast<std::int32_t>(std::clamp<long long>(value, std::numeric_limits<std::int32_t>::min(),
                                                           std::numeric_limits<std::int32_t>::max()));
}

// One override: the name attribute, then the integer attributes of its key form, then the value.
void appendEntry(pugi::xml_node& root, const char* tag, const std::string& name,
                 std::initializer_list<std::pair<const char*, std::int32_t>> integers, double value) {
    pugi::xml_node element = root.append_child(tag);
    element.append_attribute("name").set_value(name.c_str());
    // The attributes appear in the order the caller lists them; load finds them by name, so the
    // order does not matter for reading.
    for (const auto& [attribute, integer] : integers) {
        element.append_attribute(attribute).set_value(platform::formatInt(integer).c_str());
    }
    // The value is the element's text, not an attribute, and load reads it back from there.
    element.append_child(pugi::node_pcdata).set_value(platform::formatG(value).c_str());
}

// A stretch as the file holds it; none when an attribute is missing, is not one number, or makes no
// stretch (not finite, a negative start or length).
std::optional<analysis::EventStretch> attributeStretch(const pugi::xml_node& element) {
    const std::optional<double> start = platform::parseDouble(element.attribute("start").value());
    const std::optional<double> duration = platform::parseDouble(element.attribute("duration").value());
    // The finite tests are needed beside the sign tests: a NaN compares false with 0.0 and would
    // pass as not negative. A start or duration of exactly 0 is accepted.
    if (!start || !duration || !std::isfinite(*start) || !std::isfinite(*duration) || *start < 0.0 || *duration < 0.0)
        return std::nullopt;
    return analysis::EventStretch{*start, *duration};
}

} // namespace

TXmlFileZazudiEditedResults::TXmlFileZazudiEditedResults(std::filesystem::path fileName, bool create)
    : fileName_(std::move(fileName)) {
    // The containers are still empty here, so a new file holds just the root element.
    if (create) {
        save();
    } else {
        load();
    }
}

bool TXmlFileZazudiEditedResults::hasValue(std::string_view name) const { return values_.contains(name); }

bool TXmlFileZazudiEditedResults::hasGroupValue(std::string_view name, std::int32_t groupIndex) const {
    // The lookup key owns its name, so the view is copied into a string for each query; hasValue
    // searches with the view itself.
    return groupValues_.contains({std::string(name), groupIndex});
}

bool TXmlFileZazudiEditedResults::hasChannelValue(std::string_view name, std::int32_t channel) const {
    return channelValues_.contains({std::string(name), channel});
}

bool TXmlFileZazudiEditedResults::hasChannelGroupValue(std::string_view name, std::int32_t channel,
                                                       std::int32_t groupIndex) const {
    return channelGroupValues_.contains({std::string(name), channel, groupIndex});
}

// Indexing the map adds the name with 0.0 when it is absent, after which hasValue is true and save
// writes the entry. Callers ask hasValue first; the other three getters work the same way with
// their own keys.
double TXmlFileZazudiEditedResults::getValue(std::string_view name) { return values_[std::string(name)]; }

double TXmlFileZazudiEditedResults::getGroupValue(std::string_view name, std::int32_t groupIndex) {
    return groupValues_[{std::string(name), groupIndex}];
}

double TXmlFileZazudiEditedResults::getChannelValue(std::string_view name, std::int32_t channel) {
    return channelValues_[{std::string(name), channel}];
}

double TXmlFileZazudiEditedResults::getChannelGroupValue(std::string_view name, std::int32_t channel,
                                                         std::int32_t groupIndex) {
    // The key order is name, channel, group index, the same in every method on this map. Both
    // numbers are 32-bit integers, so swapping them would compile and reach another entry.
    return channelGroupValues_[{std::string(name), channel, groupIndex}];
}

void TXmlFileZazudiEditedResults::setValue(std::string_view name, double value) {
    // Adds the override or replaces the one already there; nothing reaches the file until save.
    values_[std::string(name)] = value;
}

void TXmlFileZazudiEditedResults::setGroupValue(std::string_view name, std::int32_t groupIndex, double value) {
    groupValues_[{std::string(name), groupIndex}] = value;
}

void TXmlFileZazudiEditedResults::setChannelValue(std::string_view name, std::int32_t channel, double value) {
    channelValues_[{std::string(name), channel}] = value;
}

void TXmlFileZazudiEditedResults::setChannelGroupValue(std::string_view name, std::int32_t channel,
                                                       std::int32_t groupIndex, double value) {
    channelGroupValues_[{std::string(name), channel, groupIndex}] = value;
}

void TXmlFileZazudiEditedResults::removeValue(std::string_view name) {
    // Finds by view and erases by iterator, so no string is built; an absent name is left as a
    // no-op.
    if (const auto found = values_.find(name); found != values_.end()) values_.erase(found);
}

void TXmlFileZazudiEditedResults::removeGroupValue(std::string_view name, std::int32_t groupIndex) {
    // Erasing an absent key does nothing, so callers need not check first.
    groupValues_.erase({std::string(name), groupIndex});
}

void TXmlFileZazudiEditedResults::removeChannelValue(std::string_view name, std::int32_t channel) {
    channelValues_.erase({std::string(name), channel});
}

void TXmlFileZazudiEditedResults::removeChannelGroupValue(std::string_view name, std::int32_t channel,
                                                          std::int32_t groupIndex) {
    channelGroupValues_.erase({std::string(name), channel, groupIndex});
}

std::vector<analysis::EventStretch> TXmlFileZazudiEditedResults::getDeletedEvents(std::string_view name) const {
    std::vector<analysis::EventStretch> stretches;
    for (const DeletedEvent& deleted : deletedEvents_) {
        // The result holds copies, so a caller may remove deleted events while going through it.
        if (deleted.name == name) stretches.push_back(deleted.stretch);
    }
    return stretches;
}

void TXmlFileZazudiEditedResults::addDeletedEvent(std::string_view name, const analysis::EventStretch& stretch) {
    deletedEvents_.insert({std::string(name), stretch});
}

void TXmlFileZazudiEditedResults::removeDeletedEvent(std::string_view name, const analysis::EventStretch& stretch) {
    // The stretch must match the stored one in name, start and duration; a time that differs
    // slightly leaves the entry in place. This relies on save writing the times exactly, so that a
    // stretch still matches after a reload.
    deletedEvents_.erase({std::string(name), stretch});
}

void TXmlFileZazudiEditedResults::clear() {
    // Empties memory alone; the file keeps its old contents until the next save.
    values_.clear();
    groupValues_.clear();
    channelValues_.clear();
    channelGroupValues_.clear();
    deletedEvents_.clear();
}

void TXmlFileZazudiEditedResults::save() {
    // The document is built from nothing, so elements that load skipped are gone from the file
    // after a save.
    pugi::xml_document document;
    pugi::xml_node root = document.append_child(kRoot);
    for (const auto& [name, value] : values_) appendEntry(root, "value", name, {}, value);
    for (const auto& [key, value] : groupValues_) {
        // An override for hour 5 becomes a groupValue element with its name, a groupIndex of 5 and
        // the value as text. The tag and attribute names here must stay in step with those load
        // tests for.
        appendEntry(root, "groupValue", key.name, {{"groupIndex", key.groupIndex}}, value);
    }
    for (const auto& [key, value] : channelValues_) {
        appendEntry(root, "channelValue", key.name, {{"channel", key.channel}}, value);
    }
    for (const auto& [key, value] : channelGroupValues_) {
        appendEntry(root, "channelGroupValue", key.name, {{"channel", key.channel}, {"groupIndex", key.groupIndex}},
                    value);
    }
    for (const DeletedEvent& deleted : deletedEvents_) {
        pugi::xml_node element = root.append_child("deletedEvent");
        element.append_attribute("name").set_value(deleted.name.c_str());
        // Exact, where "%g" would keep only tenths of a second of a time late in a day's recording.
        element.append_attribute("start").set_value(platform::formatShortest(deleted.stretch.startS).c_str());
        element.append_attribute("duration").set_value(platform::formatShortest(deleted.stretch.durationS).c_str());
    }
    platform::writeCp1252XmlFile(fileName_, document);
}

void TXmlFileZazudiEditedResults::load() {
    std::error_code error;
    // A file that does not exist leaves the results empty and is no error. Any other status,
    // including a failed query, goes on to the read below.
    if (std::filesystem::status(fileName_, error).type() == std::filesystem::file_type::not_found) return;
    pugi::xml_document document;
    platform::readCp1252XmlFile(fileName_, document);
    // Any root name is read; only its direct children count, and a later key replaces an earlier one.
    for (const pugi::xml_node element : document.document_element().children()) {
        // Text and comments between the elements are children too and are passed over.
        if (element.type() != pugi::node_element) continue;
        const std::string_view tag = element.name();
        // An element without a name attribute has no key to be stored under; one whose name is
        // present but empty is kept.
        if (!element.attribute("name")) continue;
        const std::string name = element.attribute("name").value();
        if (tag == "deletedEvent") {
            // A deleted event with an unusable stretch is dropped by itself, and the loop goes on
            // with the next element.
            if (const std::optional<analysis::EventStretch> stretch = attributeStretch(element))
                deletedEvents_.insert({name, *stretch});
            continue;
        }
        const double value = platform::scanDouble(platform::textContent(element));
        const bool hasChannel = static_cast<bool>(element.attribute("channel"));
        const bool hasGroupIndex = static_cast<bool>(element.attribute("groupIndex"));
        // The tag picks the map, and each index its key needs must be present: a groupValue
        // without groupIndex is skipped rather than stored under 0. Surplus attributes are
        // ignored, so a value element carrying a channel is still stored by name alone.
        if (tag == "value") {
            values_[name] = value;
        } else if (tag == "groupValue" && hasGroupIndex) {
            groupValues_[{name, attributeInteger(element, "groupIndex")}] = value;
        } else if (tag == "channelValue" && hasChannel) {
            channelValues_[{name, attributeInteger(element, "channel")}] = value;
        } else if (tag == "channelGroupValue" && hasChannel && hasGroupIndex) {
            channelGroupValues_[{name, attributeInteger(element, "channel"), attributeInteger(element, "groupIndex")}] =
                value;
        }
    }
}

} // namespace zazudi::study
