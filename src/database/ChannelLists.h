#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "database/StudyData.h"

namespace zazudi::signal {
class TSignal;
}

// The channel lists of a study record: names as "index=name" entries ended by ";" or "," (the study
// save writes "%i=%s;", the recording import "%i=%s,"), gains as "index=gain" entries ended by ";".
// Only entries whose index addresses one of the signal's channels are returned, so a damaged or
// foreign list can never reach a channel the signal does not have.
namespace zazudi::database {

struct ChannelName {
    int channel;
    std::string name;
};

struct ChannelGain {
    int channel;
    double gain;  // the channel's range is -gain to +gain
};

// The channel gains, in millivolts of full scale, a study keeps: what recorders have, from a tenth
// of a millivolt to a hundred (4 mV is the usual one), with no more than the two decimals the study
// and header files write ("%.2f"). A gain past them would be kept as another one (0.001 as 0.00, a
// flat line) or overflow the record's gain list and push the other channels' gains out of it.
constexpr double kLowestGainMv = 0.1;
constexpr double kHighestGainMv = 100.0;
bool isStorableGain(double millivolts);

// Entries without "=" are ignored; the index is the leading integer of the entry (no digits give
// 0), the name everything after the first "=" (possibly empty). In list order.
std::vector<ChannelName> parseChannelNameList(std::string_view list, int channelCount);

// Split at ";" only, so a comma ends no gain entry: "0=2.5,1=1.0" sets channel 0 alone, to 2.5.
// The gain is the leading number after the first "=" (no number gives 0).
std::vector<ChannelGain> parseChannelGainList(std::string_view list, int channelCount);

// Names the signal's channels after the record's ECGChannelNames; a channel without an entry keeps
// its name.
void parseChannelValues(const StudyData& record, signal::TSignal& signal);
// Sets each channel's range to -gain .. +gain after the record's ECGChannelGains; a channel without
// an entry keeps its range.
void parseChannelGains(const StudyData& record, signal::TSignal& signal);

} // namespace zazudi::database
