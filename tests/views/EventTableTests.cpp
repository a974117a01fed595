/*
 * Checks how the event table orders its rows and words its cells. A column click sets what the
 * table compares by and in which direction, and sort then reorders the caller's rows. The event
 * index in each row serves as its identity, so an expected order is just a list of indices. Two
 * further tests examine the comparison itself, which has to be consistent for sorting to work.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "views/EventTable.h"

namespace zazudi::views {
namespace {

EventRow row(int index, std::string text, double startS, double durationS, bool inReport = true) {
    return EventRow{index, std::move(text), startS, durationS, inReport};
}

std::vector<int> indicesOf(const std::vector<EventRow>& rows) {
    std::vector<int> indices;
    for (const EventRow& r : rows) indices.push_back(r.index);
    return indices;
}

// The clicks, in order, and the event indices the rows then show.
struct SortCase {
    const char* name;
    std::vector<int> clicks;
    std::vector<int> expected;
};

class EventTableSortTest : public testing::TestWithParam<SortCase> {};

// Events 0..3: durations 30, 5, 120 and 10.7 s; descriptions "b", "A", "c", "a2"; starts 60, 0, 60
// and 30 s; in report yes, no, yes, no.
TEST_P(EventTableSortTest, SortsByTheClickedColumn) {
    const SortCase& c = GetParam();
    std::vector<EventRow> rows{row(0, "b", 60, 30), row(1, "A", 0, 5, false), row(2, "c", 60, 120),
                               row(3, "a2", 30, 10.7, false)};
    EventTable table;
    // Sorts after each click, as a user would see it, so a later sort starts from the order the
    // earlier one left.
    for (int column : c.clicks) {
        table.columnClicked(column);
        table.sort(rows);
    }
    EXPECT_EQ(indicesOf(rows), c.expected);
}

// Clicking the same column again reverses it, while a new column keeps the direction in force. So
// Duration on a fresh table puts the longest first (120, 30, 10.7, 5 s: events 2, 0, 3, 1), but
// after a click on Number it starts with the shortest. Events 0 and 2 both start at 60 s and stay
// in that order in both directions.
INSTANTIATE_TEST_SUITE_P(
    Clicks, EventTableSortTest,
    testing::Values(SortCase{"NumberFirstClickAscending", {EventTable::Number}, {0, 1, 2, 3}},
                    SortCase{"NumberSecondClickDescending", {EventTable::Number, EventTable::Number}, {3, 2, 1, 0}},
                    SortCase{"DurationsAsNumbersLongestFirst", {EventTable::Duration}, {2, 0, 3, 1}},
                    SortCase{"DurationsAsNumbersShortestFirst", {EventTable::Duration, EventTable::Duration},
                             {1, 3, 0, 2}},
                    SortCase{"DescriptionWithoutCase", {EventTable::Description}, {1, 3, 0, 2}},
                    SortCase{"StartLatestFirstTiesKeepOrder", {EventTable::Start}, {0, 2, 3, 1}},
                    SortCase{"StartEarliestFirst", {EventTable::Start, EventTable::Start}, {1, 3, 0, 2}},
                    SortCase{"InReport", {EventTable::InReport}, {1, 3, 0, 2}},
                    // The direction stays when the column changes: -1 from the first click on "#".
                    SortCase{"DirectionKeptAcrossColumns",
                             {EventTable::Number, EventTable::Duration}, {1, 3, 0, 2}}),
    [](const testing::TestParamInfo<SortCase>& info) { return std::string(info.param.name); });

// Two hundred events at one start: every comparison of the start column is a strict weak ordering
// (irreflexive, asymmetric, ties both ways), so a sort neither misbehaves nor reorders them.
TEST(EventTable, EqualStartsAreTiesBothWays) {
    std::vector<EventRow> rows;
    for (int i = 0; i < 200; ++i) rows.push_back(row(i, "x", 3600.0, 10.0));
    EventTable table;
    table.columnClicked(EventTable::Start);
    // Two passes, one per direction: the click at the end of the first pass reverses the column
    // for the second.
    for (int direction = 0; direction < 2; ++direction) {
        for (const EventRow& a : rows) {
            for (const EventRow& b : rows) {
                ASSERT_EQ(table.compare(a, b), 0) << a.index << " " << b.index;
            }
        }
        // Sorts a copy, so rows keeps the original order to compare with.
        std::vector<EventRow> sorted = rows;
        table.sort(sorted);
        EXPECT_EQ(indicesOf(sorted), indicesOf(rows));
        table.columnClicked(EventTable::Start);
    }
}

TEST(EventTable, ComparisonsAreAntisymmetricOnEveryColumn) {
    // Near ties on purpose: "b" and "B" differ in case alone, two rows share a start, and 30 and
    // 30.9 s differ by a fraction.
    const std::vector<EventRow> rows{row(0, "b", 60, 30), row(1, "B", 60, 30.9), row(2, "c", 59.5, 120, false)};
    EventTable table;
    for (int column = 0; column < EventTable::ColumnCount; ++column) {
        table.columnClicked(column);
        for (const EventRow& a : rows) {
            EXPECT_EQ(table.compare(a, a), 0);
            // Swapping the arguments must give the exact negative, so the size of the result
            // counts as well as its sign.
            for (const EventRow& b : rows) EXPECT_EQ(table.compare(a, b), -table.compare(b, a)) << column;
        }
    }
}

TEST(EventTable, CellTexts) {
    const EventRow event = row(4, "Mareo", 90.0, 12.7, true);
    // Events are numbered from 1 on screen, so index 4 shows as 5.
    EXPECT_EQ(EventTable::cellText(event, EventTable::Number, 0.0), "5");
    EXPECT_EQ(EventTable::cellText(event, EventTable::Description, 0.0), "Mareo");
    // A recording start of 0.5 is noon on day zero, 30/12/1899; 90 s later it is 12:01:30.
    EXPECT_EQ(EventTable::cellText(event, EventTable::Start, 0.5), "30/12/1899 12:01:30");
    // The fraction is cut off, not rounded: 12.7 shows as 12.
    EXPECT_EQ(EventTable::cellText(event, EventTable::Duration, 0.0), "12");
    EXPECT_EQ(EventTable::cellText(event, EventTable::InReport, 0.0), "si");
    EXPECT_EQ(EventTable::cellText(row(0, "", 0, 0, false), EventTable::InReport, 0.0), "-");
}

} // namespace
} // namespace zazudi::views
