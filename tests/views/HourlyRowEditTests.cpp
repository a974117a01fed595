/*
 * Checks how texts typed in a row of an hourly table become overrides in a study's edited results.
 * A row test marks the columns that count as typed, then gives commit the whole row and a Spanish
 * locale. The outcome is read in two places: hours.edited for the values in memory, and
 * savedResults() for what reached the file. The pause column tests follow the same path for
 * changePauseColumn, which changes one key in a run of hours at once.
 */
#include <gtest/gtest.h>
#include <QLocale>
#include <optional>
#include <string>

#include "HourlyStudy.h"
#include "FailWrites.h"
#include "TestLog.h"
#include "views/HourlyPauseColumn.h"
#include "views/HourlyRowEdit.h"

namespace zazudi::views {
namespace {

// In the bradycardia table kMinBpm is column 1 and kPauses column 4, the indices that mark() and
// the row lists below rely on.
constexpr const char* kMinBpm = "HEART_RATE/MIN_BPM_PER_HOUR";
constexpr const char* kPauses = "PAUSE/PAUSE_COUNT_PER_HOUR";
const QLocale kSpanish(QLocale::Spanish, QLocale::Spain);

// The bradycardia row with the minimum heart rate (column 1) typed as the text.
QStringList bradycardiaRow(const QString& minimum) {
    // The "-" cells are harmless only while their columns stay unmarked: commit refuses "-" as an
    // entry, so a test that marks another column must put a number there first.
    return {"10:23", minimum, "-", "-", "-"};
}

struct EntryCase {
    const char* name;
    const char* typed;
    std::optional<double> stored;  // nothing: the override is removed
};

class HourlyRowEntryTest : public testing::TestWithParam<EntryCase> {};

// Hour 3 starts with an override of 60, so a missing value afterwards proves a removal, and
// another number proves a replacement. A result of nullopt means that no column was refused.
TEST_P(HourlyRowEntryTest, StoresTheNumberAsTheUsersFormatReadsItOrRemovesABlank) {
    const EntryCase& row = GetParam();
    test::HourlyStudy hours(24);
    hours.edited->setGroupValue(kMinBpm, 3, 60.0);
    HourlyRowEdit edit(HourlyTable::Bradycardia, 3);
    edit.mark(1);
    EXPECT_EQ(edit.commit(*hours.edited, bradycardiaRow(row.typed), kSpanish), std::nullopt);
    const auto saved = hours.savedResults();
    ASSERT_EQ(saved->hasGroupValue(kMinBpm, 3), row.stored.has_value());
    if (row.stored) {
        EXPECT_DOUBLE_EQ(saved->getGroupValue(kMinBpm, 3), *row.stored);
    }
}

// In this locale the comma starts the decimals and the point groups thousands, so "4.000" is 4000
// and "1.234,5" is 1234.5. A typed "0" is a value and is stored; only an empty or blank text
// removes the override.
INSTANTIATE_TEST_SUITE_P(
    Spanish, HourlyRowEntryTest,
    testing::Values(EntryCase{"Comma", "2,5", 2.5}, EntryCase{"Thousands", "4.000", 4000.0},
                    EntryCase{"GroupedWithDecimals", "1.234,5", 1234.5},
                    EntryCase{"BlanksAround", " \t48 ", 48.0}, EntryCase{"Negative", "-0,15", -0.15},
                    EntryCase{"Zero", "0", 0.0}, EntryCase{"Empty", "", std::nullopt},
                    EntryCase{"OnlyBlanks", "   ", std::nullopt}),
    [](const testing::TestParamInfo<EntryCase>& info) { return std::string(info.param.name); });

// A typo, or a number the Spanish format reads in two ways ("2.5": two and a half, or twenty-five
// with a thousands point misplaced), must not replace the override the report prints: nothing is
// stored, the file is not written, and the column is named for the message.
TEST(HourlyRowEdit, AnEntryThatIsNoNumberKeepsTheOldOverride) {
    for (const char* typed : {"2,5x", "-", "2.5", "12.50", "inf", "abc"}) {
        test::HourlyStudy hours(24);
        hours.edited->setGroupValue(kMinBpm, 3, 60.0);
        // Saved beforehand so that the file holds 60 too; otherwise the last check could not tell
        // an untouched file from an empty one.
        hours.edited->save();
        HourlyRowEdit edit(HourlyTable::Bradycardia, 3);
        edit.mark(1);
        edit.mark(4);
        QStringList row = bradycardiaRow(typed);
        // Column 4 holds a valid 7 and is marked as well, yet it must not be stored: one refused
        // column holds back the whole row.
        row[4] = "7";
        EXPECT_EQ(edit.commit(*hours.edited, row, kSpanish), 1) << typed;
        EXPECT_DOUBLE_EQ(hours.edited->getGroupValue(kMinBpm, 3), 60.0) << typed;
        EXPECT_FALSE(hours.edited->hasGroupValue(kPauses, 3)) << typed;
        EXPECT_DOUBLE_EQ(hours.savedResults()->getGroupValue(kMinBpm, 3), 60.0) << typed;
    }
}

// Only marked columns count; the hour column maps to nothing; the file is saved all the same.
TEST(HourlyRowEdit, OnlyMarkedColumnsAreStored) {
    test::HourlyStudy hours(24);
    // Set in memory only. Finding this 4 in the file at the end shows that commit saves overrides
    // made earlier, not just the row's own.
    hours.edited->setGroupValue(kPauses, 2, 4.0);
    HourlyRowEdit edit(HourlyTable::Bradycardia, 2);
    edit.mark(0);
    edit.mark(2);
    // The "99" sits in the marked hour column and is ignored without an error. The empty last cell
    // would remove the pause override if its unmarked column counted.
    const QStringList row = {"99", "55", "3", "12", ""};
    EXPECT_EQ(edit.commit(*hours.edited, row, kSpanish), std::nullopt);
    const auto saved = hours.savedResults();
    EXPECT_FALSE(saved->hasGroupValue(kMinBpm, 2));
    EXPECT_DOUBLE_EQ(saved->getGroupValue("ARRHYTHMIA/BRADY_COUNT_PER_HOUR", 2), 3.0);
    EXPECT_FALSE(saved->hasGroupValue("ARRHYTHMIA/BRADY_BEAT_COUNT_PER_HOUR", 2));
    EXPECT_DOUBLE_EQ(saved->getGroupValue(kPauses, 2), 4.0);
    EXPECT_TRUE(edit.isMarked(32));  // marks are taken modulo 32
}

// Captions count channels from 1 and the stored channel counts from 0, so "canal 2" is written as
// channel 1. The plain group value of the same key must stay absent, since the two are stored
// apart.
TEST(HourlyRowEdit, TheSTColumnsStoreTheirChannel) {
    test::HourlyStudy hours(24);
    HourlyRowEdit edit(HourlyTable::ST, 7);
    edit.mark(5);  // "Eventos ST - canal 2"
    QStringList row(13, "-");
    row[5] = "3";
    // Counted before the commit because equal lines may already be in the log; only the difference
    // of one belongs to this commit. The logged value has a point and two decimals, whatever the
    // locale of the entry.
    const int logged = test::countLogged("Tablas.Editar: 'ST/EVENT_COUNT_PER_HOUR' Canal: '1' Hora: '7' Valor: '3.00'");
    EXPECT_EQ(edit.commit(*hours.edited, row, kSpanish), std::nullopt);
    const auto saved = hours.savedResults();
    EXPECT_DOUBLE_EQ(saved->getChannelGroupValue("ST/EVENT_COUNT_PER_HOUR", 1, 7), 3.0);
    EXPECT_FALSE(saved->hasGroupValue("ST/EVENT_COUNT_PER_HOUR", 7));
    EXPECT_EQ(test::countLogged("Tablas.Editar: 'ST/EVENT_COUNT_PER_HOUR' Canal: '1' Hora: '7' Valor: '3.00'"),
              logged + 1);
}

// A failed save does not roll the row back: 71 stays in memory and column 3 stays marked, while
// the file has no value for the hour. Compare changePauseColumn below, which does undo its change.
TEST(HourlyRowEdit, AFailingSaveThrowsWithTheValuesInMemory) {
    test::HourlyStudy hours(24);
    HourlyRowEdit edit(HourlyTable::General, 4);
    edit.mark(3);
    QStringList row(15, "-");
    row[3] = "71";
    {
        // Writes fail only while this object lives, so the block ends before the file is read
        // again.
        const test::FailWrites failing;
        EXPECT_ANY_THROW(edit.commit(*hours.edited, row, kSpanish));
    }
    EXPECT_TRUE(edit.isMarked(3));
    EXPECT_DOUBLE_EQ(hours.edited->getGroupValue("HEART_RATE/AVG_BPM_PER_HOUR", 4), 71.0);
    EXPECT_FALSE(hours.savedResults()->hasGroupValue("HEART_RATE/AVG_BPM_PER_HOUR", 4));
}

// Clear stores a 0 for hours 0 to 23, replacing the 2 typed for hour 9, and leaves hour 24 alone.
// Restore removes the overrides altogether, so that 2 does not come back.
TEST(HourlyPauseColumn, ClearStoresZeroEveryHourAndRestoreRemovesThemAll) {
    test::HourlyStudy hours(24);
    hours.edited->setGroupValue(kPauses, 9, 2.0);  // typed in the grid before
    changePauseColumn(*hours.edited, 24, PauseColumnChange::Clear);
    auto saved = hours.savedResults();
    for (int hour = 0; hour < 24; ++hour) {
        ASSERT_TRUE(saved->hasGroupValue(kPauses, hour)) << hour;
        EXPECT_DOUBLE_EQ(saved->getGroupValue(kPauses, hour), 0.0) << hour;
    }
    EXPECT_FALSE(saved->hasGroupValue(kPauses, 24));
    changePauseColumn(*hours.edited, 24, PauseColumnChange::Restore);
    saved = hours.savedResults();
    for (int hour = 0; hour < 24; ++hour) EXPECT_FALSE(saved->hasGroupValue(kPauses, hour)) << hour;
}

// The column must not look cleared while the file keeps the old values.
TEST(HourlyPauseColumn, AFailingSavePutsTheOverridesBack) {
    for (const PauseColumnChange change : {PauseColumnChange::Clear, PauseColumnChange::Restore}) {
        test::HourlyStudy hours(24);
        hours.edited->setGroupValue(kPauses, 9, 2.0);
        // Lives until the end of the loop pass, so the checks below look at memory only. After
        // Clear the undo must drop the new zeros as well as put back the 2 of hour 9; after
        // Restore it must bring back the removed 2.
        const test::FailWrites failing;
        EXPECT_ANY_THROW(changePauseColumn(*hours.edited, 24, change));
        EXPECT_DOUBLE_EQ(hours.edited->getGroupValue(kPauses, 9), 2.0);
        for (int hour = 0; hour < 24; ++hour) {
            if (hour != 9) {
                EXPECT_FALSE(hours.edited->hasGroupValue(kPauses, hour)) << hour;
            }
        }
    }
}

} // namespace
} // namespace zazudi::views
