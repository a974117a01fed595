/*
 * Parses the channel name and gain lists, which are text entries of the form number=value, and
 * checks which entries survive for a given channel count and in what order.
 */
#include <gtest/gtest.h>

#include "database/ChannelLists.h"

using namespace zazudi::database;

namespace {

struct NamesCase {
    const char* name;
    const char* list;
    // Channels are counted from 0, so an entry is kept when its number is below this.
    int channelCount;
    std::vector<std::pair<int, std::string>> expected;
};

class ChannelNameList : public ::testing::TestWithParam<NamesCase> {};

} // namespace

TEST_P(ChannelNameList, GivesTheNamesOfExistingChannels) {
    std::vector<std::pair<int, std::string>> names;
    for (const ChannelName& entry : parseChannelNameList(GetParam().list, GetParam().channelCount)) {
        names.emplace_back(entry.channel, entry.name);
    }
    EXPECT_EQ(names, GetParam().expected);
}

// With 4 channels, -1, 4 and 99999999999 are dropped, and 3 stays ahead of 1 because the list's
// order is kept. Empty entries give nothing, but "1=" gives an empty name.
INSTANTIATE_TEST_SUITE_P(
    Lists, ChannelNameList,
    ::testing::Values(NamesCase{"SaveForm", "0=I;1=II;2=V5;", 3, {{0, "I"}, {1, "II"}, {2, "V5"}}},
                      NamesCase{"ImportForm", "0=I,1=II,", 3, {{0, "I"}, {1, "II"}}},
                      NamesCase{"Mixed", "0=I,1=II;2=III", 3, {{0, "I"}, {1, "II"}, {2, "III"}}},
                      NamesCase{"EntryWithoutEquals", "x;1=V2", 3, {{1, "V2"}}},
                      NamesCase{"EmptyName", ";;1=;", 2, {{1, ""}}},
                      NamesCase{"NoDigitsIsChannelZero", "a=aVR", 1, {{0, "aVR"}}},
                      NamesCase{"BlanksAndSign", " +1=V1", 2, {{1, "V1"}}},
                      NamesCase{"OutsideTheSignal", "-1=A;3=B;4=C;99999999999=D;1=E", 4, {{3, "B"}, {1, "E"}}},
                      NamesCase{"NoChannels", "0=I", 0, {}}),
    [](const ::testing::TestParamInfo<NamesCase>& info) { return std::string(info.param.name); });

TEST(ChannelGainList, SplitsAtSemicolonsOnly) {
    // The comma does not split here, so "0=2.5,1=1.0" is one entry with gain 2.5. The text "x"
    // reads as 0.0 and its entry stays, while channel 7 of 3 is dropped.
    const std::vector<ChannelGain> gains = parseChannelGainList("0=2.5,1=1.0;1=1;2=x;7=3;", 3);
    ASSERT_EQ(gains.size(), 3u);
    EXPECT_EQ(gains[0].channel, 0);
    EXPECT_DOUBLE_EQ(gains[0].gain, 2.5);
    EXPECT_EQ(gains[1].channel, 1);
    EXPECT_DOUBLE_EQ(gains[1].gain, 1.0);
    EXPECT_EQ(gains[2].channel, 2);
    EXPECT_DOUBLE_EQ(gains[2].gain, 0.0);
}
