/*
 * Checks the list of studies behind the dialogs: sorting by column, the texts of a row, the search
 * filter and the comparison that sorting rests on. Most tests store a few studies, fill a list
 * from that database and compare the numbers it shows, in order, with those expected. Only filling
 * reads the database; filtering and sorting work on the rows already held. The comparison is also
 * tried directly on rows made by hand, since std::sort has undefined behaviour if it is
 * inconsistent.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "StoredStudies.h"
#include "dialogs/StudyList.h"

using zazudi::dialogs::StudyList;
using zazudi::dialogs::StudyRow;
using zazudi::test::listedIds;
using zazudi::test::StoredStudies;
using Ids = std::vector<std::int32_t>;
namespace database = zazudi::database;
namespace dialogs = zazudi::dialogs;

namespace {

// 1 García Ana, 2 Álvarez Luis (acquired), 3 Zapata Eva (new, no date), 4 without patient.
std::vector<zazudi::test::StoredStudy> fourStudies() {
    // The order matters: studies are numbered 1 to 4 as they are stored, and the expectations
    // below refer to them by those numbers.
    return {
        {"García", "Ana", "20240301101500", database::PROCESSED_STUDY},
        {"Álvarez", "Luis", "20240302080000", database::ACQUIRED_STUDY},
        {"Zapata", "Eva", "00000000000000", database::NEW_STUDY},
        {"Pérez", "Juan", "20231224235900", database::PROCESSED_STUDY, false},
    };
}

TEST(StudyList, ColumnClicksSortAndTheDirectionCarriesOverToTheNextColumn) {
    StoredStudies stored(fourStudies());
    StudyList list;
    list.fill(stored.database());
    EXPECT_EQ(listedIds(list), (Ids{4, 3, 2, 1})) << "highest number first";
    EXPECT_FALSE(list.lowestFirst());
    // Clicking the column already sorted by turns the direction from 1 to -1, while a click on
    // another column keeps it. Direction 1 means highest or latest first for number and date but A
    // to Z for surname and state, so lowestFirst is not simply the sign of the direction.
    list.clickColumn(dialogs::ColumnNumber);
    EXPECT_EQ(list.sortDirection(), -1);
    EXPECT_EQ(listedIds(list), (Ids{1, 2, 3, 4})) << "lowest number first";
    EXPECT_TRUE(list.lowestFirst());
    list.clickColumn(dialogs::ColumnSurname);
    // Z to A, accented letters with their plain ones: Zapata, García, Álvarez, and "--" last.
    EXPECT_EQ(listedIds(list), (Ids{3, 1, 2, 4}));
    EXPECT_FALSE(list.lowestFirst());
    list.clickColumn(dialogs::ColumnSurname);
    // The placeholder "--" sorts ahead of the letters, so the study without a patient now leads
    // where it came last before.
    EXPECT_EQ(listedIds(list), (Ids{4, 2, 1, 3}));
    EXPECT_TRUE(list.lowestFirst());
    list.clickColumn(dialogs::ColumnDate);
    EXPECT_EQ(listedIds(list), (Ids{2, 1, 4, 3})) << "latest first, the unset date last";
    EXPECT_FALSE(list.lowestFirst());
    list.clickColumn(dialogs::ColumnState);
    // Ascending: "Adquirido", "Incompleto", then both "Procesado" by number, highest first.
    EXPECT_EQ(listedIds(list), (Ids{2, 3, 4, 1}));
    EXPECT_TRUE(list.lowestFirst());
    list.resetSort();
    EXPECT_EQ(listedIds(list), (Ids{4, 3, 2, 1}));
    EXPECT_FALSE(list.lowestFirst());
}

TEST(StudyList, RowsShowTheMissingPatientTheDateAndTheState) {
    StoredStudies stored(fourStudies());
    StudyList list;
    list.fill(stored.database());
    // The number must be one the list shows: indexOf gives -1 for others, and the cast would turn
    // that into a huge index.
    const auto row = [&](std::int32_t id) { return list.rows()[static_cast<std::size_t>(list.indexOf(id))]; };
    EXPECT_EQ(row(1).surname, QStringLiteral("García"));
    EXPECT_EQ(row(1).name, QStringLiteral("Ana"));
    EXPECT_EQ(row(1).date, QStringLiteral("01/03/2024 10:15"));
    EXPECT_EQ(row(1).state, QStringLiteral("Procesado"));
    EXPECT_EQ(row(2).state, QStringLiteral("Adquirido"));
    EXPECT_EQ(row(3).state, QStringLiteral("Incompleto")) << "a new study: its acquisition was interrupted";
    EXPECT_TRUE(row(3).date.isEmpty()) << "the unset date";
    EXPECT_EQ(row(4).surname, QStringLiteral("--"));
    EXPECT_EQ(row(4).name, QStringLiteral("--"));
    EXPECT_EQ(row(4).date, QStringLiteral("24/12/2023 23:59"));
}

struct FilterCase {
    const char* name;
    const char* filter;
    Ids listed;
};

class StudyListFilter : public ::testing::TestWithParam<FilterCase> {};

TEST_P(StudyListFilter, ListsTheStudiesWhoseSurnameOrNameHoldsTheFilter) {
    StoredStudies stored(fourStudies());
    StudyList list;
    list.fill(stored.database());
    list.setFilter(QString::fromUtf8(GetParam().filter));
    EXPECT_EQ(listedIds(list), GetParam().listed);
}

// Case, accents and surrounding blanks do not count, and a filter left empty after trimming lists
// everything. The "a" row finds García, Álvarez and Zapata but not study 4, whose "--" is only a
// display text and whose former surname is out of reach.
const FilterCase kFilters[] = {
    {"empty", "", {4, 3, 2, 1}},
    {"blanksOnly", " \t ", {4, 3, 2, 1}},
    {"capitalsWithBlanks", " GARCÍA ", {1}},
    {"accentedCapitalInTheName", "álvarez", {2}},
    {"accentedCapitalInTheFilter", "ÁLVAREZ", {2}},
    {"withoutTheAccent", "garcia", {1}},
    {"partOfAName", "lu", {2}},
    {"surnameOrName", "a", {3, 2, 1}},
    {"missingPatientNeverMatches", "--", {}},
    {"missingPatientsStoredSurname", "pérez", {}},
    {"nothing", "xyz", {}},
};
INSTANTIATE_TEST_SUITE_P(Cases, StudyListFilter, ::testing::ValuesIn(kFilters),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StudyList, TheFilterWorksOnTheRowsReadAndOnlyFillReadsTheDatabase) {
    StoredStudies stored(fourStudies());
    StudyList list;
    list.setFilter(QStringLiteral("garcía"));
    list.fill(stored.database());
    EXPECT_EQ(listedIds(list), Ids{1}) << "the filter set before holds for the rows read";
    stored.database().deleteStudy(1);
    list.setFilter({});
    // Study 1 is already deleted but still listed, because clearing the filter goes back to the
    // rows read earlier; the next fill drops it.
    EXPECT_EQ(listedIds(list), (Ids{4, 3, 2, 1}));
    list.fill(stored.database());
    EXPECT_EQ(listedIds(list), (Ids{4, 3, 2}));
    list.clear();
    EXPECT_TRUE(list.rows().empty());
    EXPECT_EQ(list.sortColumn(), dialogs::ColumnNumber);
}

TEST(StudyList, AnEmptyDatabaseListsNothing) {
    StoredStudies stored({});
    StudyList list;
    list.fill(stored.database());
    EXPECT_TRUE(list.rows().empty());
    EXPECT_EQ(list.indexOf(1), -1);
}

// The comparison is what std::sort relies on: irreflexive, asymmetric, transitive, and its
// equivalence (never reached here, numbers being distinct) transitive too. Rows are drawn with few
// distinct surnames, dates and states, so that ties in every column are common.
TEST(StudyList, EveryColumnAndDirectionIsAStrictWeakOrderOnRandomRows) {
    // The fixed seed makes a failing run repeatable with the same standard library.
    std::mt19937 random(29);
    const QString surnames[] = {QStringLiteral("García"), QStringLiteral("garcía"), QStringLiteral("Álvarez"),
                                QStringLiteral("--"), QString()};
    const char* dates[] = {"20240301101500", "20240301101500", "20231224235900", ""};
    const QString states[] = {QStringLiteral("Procesado"), QStringLiteral("Adquirido"), QString()};
    std::vector<std::int32_t> numbers(1000);
    // Numbers 1 to 1000 occur once each. That uniqueness is what lets the test demand that no two
    // rows compare equal, however many columns tie.
    std::iota(numbers.begin(), numbers.end(), 1);
    std::shuffle(numbers.begin(), numbers.end(), random);
    std::vector<StudyRow> rows;
    for (const std::int32_t id : numbers) {
        StudyRow row;
        row.id = id;
        row.surname = surnames[random() % 5];
        // No list fills these rows, so their keys are derived here from the texts they belong to.
        row.surnameKey = StudyList::searchKey(row.surname);
        row.name = surnames[random() % 5];
        row.nameKey = StudyList::searchKey(row.name);
        row.dateKey = dates[random() % 4];
        row.state = states[random() % 3];
        rows.push_back(row);
    }
    for (int column = 0; column < dialogs::StudyColumnCount; ++column) {
        for (const int direction : {1, -1}) {
            SCOPED_TRACE(testing::Message() << "column " << column << " direction " << direction);
            const auto less = [&](const StudyRow& a, const StudyRow& b) {
                return StudyList::compare(a, b, column, direction) < 0;
            };
            for (std::size_t i = 0; i < rows.size(); ++i) {
                ASSERT_FALSE(less(rows[i], rows[i]));
                // Taking every seventh partner checks about 72,000 of the 499,500 pairs for a
                // column and direction, which keeps the run short.
                for (std::size_t j = i + 1; j < rows.size(); j += 7) {
                    ASSERT_EQ(StudyList::compare(rows[i], rows[j], column, direction),
                              -StudyList::compare(rows[j], rows[i], column, direction));
                    ASSERT_NE(StudyList::compare(rows[i], rows[j], column, direction), 0) << "distinct numbers";
                }
            }
            for (int trial = 0; trial < 20000; ++trial) {
                const StudyRow& a = rows[random() % rows.size()];
                const StudyRow& b = rows[random() % rows.size()];
                const StudyRow& c = rows[random() % rows.size()];
                // A triple tests transitivity only when both premises hold. In a proper order of
                // distinct rows that is about one draw in six, some 3,300 of the 20,000.
                if (less(a, b) && less(b, c)) {
                    ASSERT_TRUE(less(a, c));
                }
            }
            // Sorting a copy leaves the shuffled rows as the starting point for the next column
            // and direction.
            std::vector<StudyRow> sorted = rows;
            std::sort(sorted.begin(), sorted.end(), less);
            ASSERT_TRUE(std::is_sorted(sorted.begin(), sorted.end(), less));
        }
    }
}

TEST(StudyList, RowsAlikeInTheColumnAreOrderedByNumber) {
    StudyRow older;
    older.id = 5;
    older.dateKey = "20240301101500";
    StudyRow newer = older;
    newer.id = 9;
    // With equal dates the number decides: 9 comes before 5 in direction 1, and direction -1
    // reverses the tie-break as well.
    EXPECT_LT(StudyList::compare(newer, older, dialogs::ColumnDate, 1), 0);
    EXPECT_GT(StudyList::compare(newer, older, dialogs::ColumnDate, -1), 0);
    newer.dateKey = "20240301101501";
    // The earlier row now has the higher number, 12 against 9, so the result can only come from
    // the date.
    older.id = 12;
    EXPECT_LT(StudyList::compare(newer, older, dialogs::ColumnDate, 1), 0) << "one second later comes first";
}

} // namespace
