/*
 * Turns a record's channel lists into index and value pairs and applies them to a signal. Both
 * parsers share forEachEntry, which drops the entries that address no channel, so the appliers can
 * use each index unchecked as long as they pass the same signal's channel count.
 */
#include "database/ChannelLists.h"

#include <algorithm>

#include "platform/Numbers.h"
#include "signal/TSignal.h"

namespace zazudi::database {
namespace {

// Calls visit(index, value text) for every non-empty entry that holds "=" and addresses a channel.
template <typename Visit>
void forEachEntry(std::string_view list, std::string_view separators, int channelCount, Visit visit) {
    while (!list.empty()) {
        // The last entry may lack its separator: find_first_of then gives npos, cut to the length
        // left, and the second min empties the list and ends the loop. "0=I;2=V1" gives "0=I",
        // then "2=V1".
        const std::size_t end = std::min(list.find_first_of(separators), list.size());
        const std::string_view entry = list.substr(0, end);
        list.remove_prefix(std::min(end + 1, list.size()));
        const std::size_t equals = entry.find('=');
        if (equals == std::string_view::npos) continue;
        const long long channel = platform::scanInt(entry);
        if (channel < 0 || channel >= channelCount) continue;
        visit(static_cast<int>(channel), entry.substr(equals + 1));
    }
}

} // namespace

bool isStorableGain(double millivolts) {
    // Negated as a whole so that NaN, which fails every comparison, is refused too.
    if (!(millivolts >= kLowestGainMv && millivolts <= kHighestGainMv)) return false;
    // 2.5 is written "2.50" and reads back equal; 0.125 comes back as a two-decimal number and is
    // refused.
    return platform::parseDouble(platform::formatFixed(millivolts, 2)) == millivolts;
}

std::vector<ChannelName> parseChannelNameList(std::string_view list, int channelCount) {
    std::vector<ChannelName> names;
    forEachEntry(list, ";,", channelCount, [&names](int channel, std::string_view name) {
        names.push_back({channel, std::string(name)});
    });
    return names;
}

std::vector<ChannelGain> parseChannelGainList(std::string_view list, int channelCount) {
    std::vector<ChannelGain> gains;
    forEachEntry(list, ";", channelCount, [&gains](int channel, std::string_view gain) {
        gains.push_back({channel, platform::scanDouble(gain)});
    });
    return gains;
}

void parseChannelValues(const StudyData& record, signal::TSignal& signal) {
    // Entries apply in list order, so a channel named twice is given the later name last.
    for (const ChannelName& entry : parseChannelNameList(record.ECGChannelNames, signal.getChannelCount())) {
        signal.getChannel(entry.channel)->setName(entry.name);
    }
}

void parseChannelGains(const StudyData& record, signal::TSignal& signal) {
    for (const ChannelGain& entry : parseChannelGainList(record.ECGChannelGains, signal.getChannelCount())) {
        signal.getChannel(entry.channel)->setRange(-entry.gain, entry.gain);
    }
}

} // namespace zazudi::database
