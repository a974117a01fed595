/*
 * Checks how a beat list is searched by time and walked by validity, on a list of five evenly
 * spaced beats. A table of cases runs the three time searches through run() and checks both the
 * answer and the beat left in the output argument, which a failed search on a filled list
 * overwrites too. Two further tests cover the empty list, where the output stays as it was, and
 * deleted beats, which keep their ids and are stepped over.
 */
#include <gtest/gtest.h>

#include "BeatTestSupport.h"
#include "beats/TBeatList.h"

using zazudi::beats::TBeat;
using zazudi::test::MemoryBeatList;

namespace {

// Beats 0..4 at 1, 2, 3, 4, 5 s, each spanning half a second.
MemoryBeatList fiveBeats() {
    // Returned by value, so each test changes a list of its own. The spans leave gaps: beat 2
    // covers 3.0 up to 3.5, and nothing covers 3.5 up to 4.0.
    MemoryBeatList list;
    for (int i = 0; i < 5; ++i) {
        TBeat beat;
        beat.time = 1.0 + i;
        beat.duration = 0.5;
        list.addBeat(beat);
    }
    return list;
}

enum class Search { At, After, Before };

struct SearchCase {
    const char* name;
    Search search;
    double t;
    bool found;
    int idInOut;  // the beat out holds afterwards, found or not
};

class TBeatListSearch : public ::testing::TestWithParam<SearchCase> {};

bool run(MemoryBeatList& list, Search search, double t, TBeat& out) {
    switch (search) {
    case Search::At: return list.findBeatAt(t, out);
    case Search::After: return list.findBeatAfter(t, out);
    case Search::Before: return list.findBeatBefore(t, out);
    }
    // Reached only by a value outside the enumeration; the switch handles its three members.
    return false;
}

} // namespace

TEST_P(TBeatListSearch, FindsTheBeatOrLeavesTheLastOneRead) {
    const SearchCase& row = GetParam();
    MemoryBeatList list = fiveBeats();
    TBeat out;
    // No listed beat has the id -5, so a search that left out untouched would fail its row.
    out.id = -5;
    EXPECT_EQ(run(list, row.search, row.t, out), row.found);
    EXPECT_EQ(out.id, row.idInOut);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TBeatListSearch,
    ::testing::Values(SearchCase{"AtStartOfSpan", Search::At, 3.0, true, 2},
                      SearchCase{"InsideSpan", Search::At, 4.49, true, 3},
                      SearchCase{"AtEndOfSpanIsOutside", Search::At, 3.5, false, 3},
                      SearchCase{"BeforeFirst", Search::At, 0.2, false, 0},
                      SearchCase{"AfterLast", Search::At, 9.0, false, 4},
                      SearchCase{"AfterEqualTimeGivesNext", Search::After, 2.0, true, 2},
                      SearchCase{"AfterBetween", Search::After, 3.7, true, 3},
                      SearchCase{"AfterLastTimeFails", Search::After, 5.0, false, 4},
                      SearchCase{"AfterEverything", Search::After, 7.0, false, 4},
                      SearchCase{"BeforeEqualTimeGivesPrevious", Search::Before, 4.0, true, 2},
                      SearchCase{"BeforeBetween", Search::Before, 1.2, true, 0},
                      SearchCase{"BeforeFirstTimeFails", Search::Before, 1.0, false, 0},
                      SearchCase{"BeforeEverything", Search::Before, -3.0, false, 0}),
    [](const ::testing::TestParamInfo<SearchCase>& info) { return std::string(info.param.name); });

TEST(TBeatList, EmptyListAnswersNothingAndLeavesTheBeatAlone) {
    MemoryBeatList list;
    TBeat out;
    out.id = 42;
    EXPECT_FALSE(list.findBeatAt(1.0, out));
    EXPECT_FALSE(list.findBeatAfter(1.0, out));
    EXPECT_FALSE(list.findBeatBefore(1.0, out));
    // The walk looks past the id it is given, so -1 asks for the first beat.
    EXPECT_FALSE(list.getNextValidBeat(-1, out));
    EXPECT_EQ(out.id, 42);
    EXPECT_EQ(list.getLastBeatTime(), 0.0);
}

TEST(TBeatList, ValidBeatWalksSkipDeletedBeats) {
    MemoryBeatList list = fiveBeats();
    // Deleting marks a beat without renumbering the others; 0 and 3 remain valid.
    list.deleteBeat(1);
    list.deleteBeat(2);
    list.deleteBeat(4);
    TBeat out;
    ASSERT_TRUE(list.getNextValidBeat(0, out));
    EXPECT_EQ(out.id, 3);
    EXPECT_FALSE(list.getNextValidBeat(3, out)) << "only a deleted beat follows";
    ASSERT_TRUE(list.getPreviousValidBeat(3, out));
    EXPECT_EQ(out.id, 0);
    EXPECT_FALSE(list.getPreviousValidBeat(0, out));
    // The last beat's time counts even though beat 4 is deleted.
    EXPECT_EQ(list.getLastBeatTime(), 5.0);
}
