/*
 * Checks what the hourly tables show: the text of a cell under each rule, the columns, the number
 * and labels of the rows, and the line break in header captions. The value tests put computed
 * numbers into a HourlyStudy and overrides into its edited results. They then read the number
 * through getHourValue and the cell through hourlyRowTexts, because both must prefer the override.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "CellTextCase.h"
#include "HourlyStudy.h"
#include "platform/TDateTime.h"
#include "views/HourlyTables.h"

namespace zazudi::views {
namespace {

using TextCase = test::CellTextCase<CellRule>;

class HourlyCellTextTest : public testing::TestWithParam<TextCase> {};

TEST_P(HourlyCellTextTest, FollowsTheRuleAndTheLocale) { test::expectCellTexts(GetParam(), hourlyCellText); }

// The last two texts are the cell with a decimal point and with a decimal comma. The dash depends
// on the value before rounding: under Whole, 0.3 rounds to "0" and still shows no dash.
// SignedOneDecimal has no dash at all, as 0 and negative levels are readings there. A half goes
// away from zero, so 1.25 gives "1.3", and General stops at 15 significant digits.
INSTANTIATE_TEST_SUITE_P(
    Rules, HourlyCellTextTest,
    testing::Values(TextCase{"WholeZero", CellRule::Whole, 0.0, "-", "-"},
                    TextCase{"WholeNegative", CellRule::Whole, -3.0, "-", "-"},
                    TextCase{"WholeSmallStaysAboveZero", CellRule::Whole, 0.3, "0", "0"},
                    TextCase{"WholeRounds", CellRule::Whole, 2.6, "3", "3"},
                    TextCase{"GeneralZero", CellRule::General, 0.0, "-", "-"},
                    TextCase{"GeneralDecimal", CellRule::General, 2.6, "2.6", "2,6"},
                    TextCase{"GeneralWholeShowsNoDecimals", CellRule::General, 17.0, "17", "17"},
                    TextCase{"GeneralFifteenDigits", CellRule::General, 1.0 / 3.0, "0.333333333333333",
                             "0,333333333333333"},
                    TextCase{"OneDecimalZero", CellRule::OneDecimal, 0.0, "-", "-"},
                    TextCase{"OneDecimal", CellRule::OneDecimal, 1.25, "1.3", "1,3"},
                    TextCase{"SignedZero", CellRule::SignedOneDecimal, 0.0, "0.0", "0,0"},
                    TextCase{"SignedNegative", CellRule::SignedOneDecimal, -0.34, "-0.3", "-0,3"},
                    TextCase{"SignedPositive", CellRule::SignedOneDecimal, 0.16, "0.2", "0,2"}),
    test::cellCaseName<CellRule>);

// The 13 ST columns are the hour and four groups of three channels. Column 5 is therefore channel
// (5 - 1) % 3 = 1 of the second group, and column 12 is channel 11 % 3 = 2 of the fourth.
TEST(HourlyColumns, HaveTheCountsAndTheSTGroupsInChannelOrder) {
    EXPECT_EQ(hourlyColumns(HourlyTable::General).size(), 15U);
    EXPECT_EQ(hourlyColumns(HourlyTable::Bradycardia).size(), 5U);
    const std::vector<HourlyColumn>& st = hourlyColumns(HourlyTable::ST);
    ASSERT_EQ(st.size(), 13U);
    EXPECT_STREQ(st[5].caption, "Eventos ST - canal 2");
    EXPECT_EQ(st[5].editedName(), "ST/EVENT_COUNT_PER_HOUR");
    EXPECT_EQ(st[5].channel, 1);
    EXPECT_EQ(st[12].editedName(), "ST/MAX_DEPRESSION_PER_HOUR");
    EXPECT_EQ(st[12].channel, 2);
}

TEST(HourlyRows, OneRowPerHourLabelledFromTheStartAndRepeatingAfterADay) {
    const test::HourlyStudy day(24);
    for (const HourlyTable table : {HourlyTable::General, HourlyTable::Bradycardia, HourlyTable::ST})
        EXPECT_EQ(hourlyRowCount(day.study, table), 24);
    // The 45 seconds must not show or round the label up. Row 23 starts at 10:23 plus 23 hours,
    // which passes midnight and reads "09:23".
    const double start = platform::encodeDateTime(2026, 12, 14, 10, 23, 45, 0);
    EXPECT_EQ(hourlyRowTexts(day.study, HourlyTable::General, start, 0)[0], "10:23");
    EXPECT_EQ(hourlyRowTexts(day.study, HourlyTable::General, start, 1)[0], "11:23");
    EXPECT_EQ(hourlyRowTexts(day.study, HourlyTable::ST, start, 23)[0], "09:23");

    // Labels carry no day, so row 24 reads "10:23" again like row 0.
    const test::HourlyStudy twoDays(48);
    EXPECT_EQ(hourlyRowCount(twoDays.study, HourlyTable::Bradycardia), 48);
    for (int hour = 0; hour < 24; ++hour)
        EXPECT_EQ(hourlyRowTexts(twoDays.study, HourlyTable::Bradycardia, start, hour + 24)[0],
                  hourlyRowTexts(twoDays.study, HourlyTable::Bradycardia, start, hour)[0]);
}

// Zero hours and a study with no analyses at all both give an empty table, and a value asked of
// the bare study is 0 instead of an error.
TEST(HourlyRows, NoneBeforeTheAnalysesRanOrWithoutThem) {
    const test::HourlyStudy unrun(0);
    EXPECT_EQ(hourlyRowCount(unrun.study, HourlyTable::General), 0);
    study::TZazudiStudy bare;
    EXPECT_EQ(hourlyRowCount(bare, HourlyTable::ST), 0);
    EXPECT_DOUBLE_EQ(getHourValue(bare, 0, "HEART_RATE", "MIN_BPM_PER_HOUR"), 0.0);
    EXPECT_DOUBLE_EQ(getSTHourValue(bare, 0, "ST", "STLEVEL_PER_HOUR", 1), 0.0);
}

// The override of hour 5 of the minimum heart rate is the value of both tables that show it; the
// other hours and the same key for a channel keep the computed value.
TEST(HourlyValues, TheOverrideOfTheHourComesFirst) {
    test::HourlyStudy hours(24);
    hours.set("HEART_RATE", "MIN_BPM_PER_HOUR", 5, 52.0);
    hours.set("HEART_RATE", "MIN_BPM_PER_HOUR", 6, 55.0);
    hours.edited->setGroupValue("HEART_RATE/MIN_BPM_PER_HOUR", 5, 47.0);
    EXPECT_DOUBLE_EQ(getHourValue(hours.study, 5, "HEART_RATE", "MIN_BPM_PER_HOUR"), 47.0);
    EXPECT_DOUBLE_EQ(getHourValue(hours.study, 6, "HEART_RATE", "MIN_BPM_PER_HOUR"), 55.0);
    // Hour 30 lies past the 24 hours of the study and reads 0.
    EXPECT_DOUBLE_EQ(getHourValue(hours.study, 30, "HEART_RATE", "MIN_BPM_PER_HOUR"), 0.0);
    // The same key is column 2 of the general table and column 1 of the bradycardia table, so one
    // override has to appear in both.
    EXPECT_EQ(hourlyRowTexts(hours.study, HourlyTable::General, 0.0, 5)[2], "47");
    EXPECT_EQ(hourlyRowTexts(hours.study, HourlyTable::Bradycardia, 0.0, 5)[1], "47");

    // Channels 0, 1 and 2 fill columns 1, 2 and 3. Channel 1 has only a computed -0.34, shown as
    // "-0.3"; channel 2 has both kinds, and its override is recognised by being present, not by
    // being other than 0.
    hours.setChannel("ST", "STLEVEL_PER_HOUR", 1, 5, -0.34);
    hours.edited->setChannelGroupValue("ST/STLEVEL_PER_HOUR", 2, 5, 0.0);
    hours.setChannel("ST", "STLEVEL_PER_HOUR", 2, 5, 1.5);
    const std::vector<std::string> st = hourlyRowTexts(hours.study, HourlyTable::ST, 0.0, 5);
    EXPECT_EQ(st[1], "0.0");
    EXPECT_EQ(st[2], "-0.3");
    EXPECT_EQ(st[3], "0.0");  // the override of 0 wins over the computed 1.5
}

struct CaptionCase {
    const char* name;
    const char* caption;
    const char* shown;
};

class HeaderCaptionTest : public testing::TestWithParam<CaptionCase> {};

// The line break takes the place of the blank. "Desnivel ST canal 1" has 19 characters, so its
// middle is index 9; of the blanks at 8, 11 and 17 the first is nearest, which leaves "ST canal 1"
// together on the second line.
TEST_P(HeaderCaptionTest, BreaksAtTheBlankNearestTheMiddle) {
    EXPECT_EQ(headerCaption(GetParam().caption), GetParam().shown);
}

// A caption without an inner blank stays on one line. Blanks at either end are no place to break,
// since that would leave an empty line.
INSTANTIATE_TEST_SUITE_P(
    Captions, HeaderCaptionTest,
    testing::Values(CaptionCase{"TwoWords", "Tripletas supraventriculares", "Tripletas\nsupraventriculares"},
                    CaptionCase{"ThreeWords", "Desnivel ST canal 1", "Desnivel\nST canal 1"},
                    CaptionCase{"OneWord", "Bigeminismos", "Bigeminismos"},
                    CaptionCase{"Empty", "", ""},
                    CaptionCase{"EdgeBlanksStay", " Latidos ", " Latidos "}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace zazudi::views
