/*
 * Drives the colour table of the raw-file database against a COLORS file in a test folder.
 * Constructing a database reads that file, or writes the built-in table on a first start, so a
 * test that needs its own content writes the file before it constructs one. Copying, deleting,
 * renaming and setting values change the table in memory, and saveColorTable brings it to the
 * file; a second database then shows what was really stored. The walk over group names keeps its
 * position in the database object, which is why several tests edit groups in the middle of one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DatabaseTestSupport.h"
#include "database/ColorTableXml.h"
#include "database/TRawFileZazudiDatabase.h"

using namespace zazudi::database;
using zazudi::test::DatabaseFolder;

namespace {

// The search moves on by one character after a hit, so overlapping hits count too: "aa" occurs
// twice in "aaa".
std::size_t occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

// This uses the database's own walk position, so calling it during a walk makes that walk start
// over and run to its end.
std::vector<std::string> groupNames(TRawFileZazudiDatabase& database) {
    std::vector<std::string> names;
    for (auto name = database.firstColorGroupName(); name; name = database.nextColorGroupName()) names.push_back(*name);
    return names;
}

// The groups go in as raw XML without escaping, which lets a test pass broken groups on purpose.
std::string colorsFile(const std::string& groups) {
    return "<?xml version='1.0' encoding='ISO-8859-1'?><ecgColorTable version='1'>" + groups + "</ecgColorTable>";
}

class ColorTableTest : public ::testing::Test {
protected:
    // The fixture is made anew for each test but not for each row of a loop, so rows within a test
    // share one folder and whatever was written to it.
    DatabaseFolder folder_;
};

TEST_F(ColorTableTest, FirstStartWritesTheBuiltInTableByteForByte) {
    TRawFileZazudiDatabase database;
    const std::string text = folder_.read("COLORS");
    EXPECT_EQ(text, defaultColorTableText());
    EXPECT_EQ(text.size(), 6400u);
    // Searching backwards from position 0 can match only at the start, so a result of 0 means the
    // text begins with this.
    EXPECT_EQ(text.rfind("<?xml version='1.0' encoding='ISO-8859-1'?><ecgColorTable version='1'>"
                         "<colorGroup name='Blue' selected='0'><colorBase name='Signal' value='0'></colorBase>"
                         "<colorBase name='Background' value='16775924'></colorBase>",
                         0),
              0u);
    EXPECT_TRUE(text.ends_with("<colorClass name='Marcapasos' value='0'></colorClass></colorGroup></ecgColorTable>"));
    // The totals are five groups times the entries in each: 5 * 11 = 55 base colours, 5 * 5 = 25
    // point colours and 5 * 6 = 30 class colours.
    EXPECT_EQ(occurrences(text, "<colorGroup "), 5u);
    EXPECT_EQ(occurrences(text, "></colorBase>"), 55u);
    EXPECT_EQ(occurrences(text, "></colorPoint>"), 25u);
    EXPECT_EQ(occurrences(text, "></colorClass>"), 30u);
    EXPECT_TRUE(folder_.messages().errors.empty());

    // Names come in byte order, capitals before small letters, which puts "default" last.
    EXPECT_EQ(groupNames(database), (std::vector<std::string>{"Blue", "Dark", "Green", "Negative", "default"}));
    const EcgColorData* dark = database.getColorGroup("Dark");
    ASSERT_NE(dark, nullptr);
    EXPECT_EQ(dark->baseColors.value("Background"), "64");
    // Signal that no beat covers stands out from every group's ground (it was the ground's own
    // colour in the light groups and black on the dark ones).
    EXPECT_EQ(dark->baseColors.value("WeakSignal"), "12632256");
    EXPECT_EQ(database.getColorGroup("default")->baseColors.value("WeakSignal"), "8421504");
    EXPECT_EQ(dark->classColors.value("Supra ventricular"), "16711680");
    EXPECT_EQ(dark->baseColors.entries().size(), 11u);
    EXPECT_EQ(dark->pointColors.entries().size(), 5u);
    EXPECT_EQ(dark->classColors.entries().size(), 6u);
    // Group names are matched by case, so "dark" finds nothing.
    EXPECT_EQ(database.getColorGroup("dark"), nullptr);
}

TEST_F(ColorTableTest, SavedTableReadsBackTheSame) {
    // The groups are copied by value, because the pointers from getColorGroup end with the
    // database at the close of the block.
    std::vector<EcgColorData> before;
    {
        TRawFileZazudiDatabase database;
        for (auto name = database.firstColorGroupName(); name; name = database.nextColorGroupName()) {
            before.push_back(*database.getColorGroup(*name));
        }
        database.saveColorTable();
    }
    // A changed text proves that the save wrote the file. Otherwise the second database could read
    // the untouched built-in table and the comparison would pass without testing the writer.
    EXPECT_NE(folder_.read("COLORS"), defaultColorTableText());  // our own writer's layout
    TRawFileZazudiDatabase database;
    std::vector<EcgColorData> after;
    for (auto name = database.firstColorGroupName(); name; name = database.nextColorGroupName()) {
        after.push_back(*database.getColorGroup(*name));
    }
    EXPECT_EQ(after, before);
    EXPECT_TRUE(folder_.messages().errors.empty());
}

TEST_F(ColorTableTest, EntriesFollowTheListRules) {
    // The file holds "Mine" twice with "Dark" between. Only the first "Mine" has a class colour
    // and an unknown element, which shows whether the second replaces the first or is merged into
    // it.
    folder_.write("COLORS", colorsFile("<colorGroup name='Mine' selected='1'>"
                                       "<colorBase name='Grid' value='1'/><colorBase name='Signal' value='2'/>"
                                       "<colorBase name='grid' value='3'/><colorBase name='Highlight' value=''/>"
                                       "<colorPoint name='PLabel' value='rojo'/><colorPoint name='Odd' value='x'/>"
                                       "<colorClass name='Fusion' value='5'/><other name='a'/></colorGroup>"
                                       "<colorGroup name='Dark' selected='0'><colorBase name='Grid' value='azul'/>"
                                       "</colorGroup><colorGroup name='Mine' selected='0'>"
                                       "<colorBase name='Grid' value='1'/><colorBase name='Signal' value='2'/>"
                                       "<colorBase name='grid' value='3'/><colorBase name='Highlight' value=''/>"
                                       "<colorPoint name='PLabel' value='rojo'/><colorPoint name='Odd' value='x'/>"
                                       "</colorGroup>"));
    TRawFileZazudiDatabase database;
    EXPECT_TRUE(folder_.messages().errors.empty());
    // The walk gives the groups by name, not in the file's order, and the repeated name once.
    EXPECT_EQ(groupNames(database), (std::vector<std::string>{"Dark", "Mine"}));
    const EcgColorData* mine = database.getColorGroup("Mine");
    ASSERT_NE(mine, nullptr);
    // The later group of the name wins; "grid" takes the place of "Grid"; an empty value is no entry.
    EXPECT_FALSE(mine->selected);
    EXPECT_EQ(mine->baseColors.entries(), (std::vector<ColorEntry>{{"grid", "3"}, {"Signal", "2"}}));
    // The Fusion entry of the first "Mine" is gone, so the later group replaces the earlier one
    // whole.
    EXPECT_TRUE(mine->classColors.entries().empty());
    // A colour that is not a number takes the built-in one (of "default" for a group of the user's);
    // one without a built-in colour is left out.
    EXPECT_EQ(mine->pointColors.entries(), (std::vector<ColorEntry>{{"PLabel", "255"}}));
    // "azul" in the built-in group "Dark" falls back to the built-in Grid of that group, whereas
    // "rojo" in "Mine" above had to borrow from "default".
    EXPECT_EQ(database.getColorGroup("Dark")->baseColors.value("Grid"), "8421504");
}

TEST_F(ColorTableTest, EmptyTableLoadsSilently) {
    // A well-formed table without groups is valid content and not damage: the built-in table is
    // not restored and no error is reported.
    folder_.write("COLORS", colorsFile(""));
    TRawFileZazudiDatabase database;
    EXPECT_EQ(database.getColorGroup("default"), nullptr);
    EXPECT_FALSE(database.firstColorGroupName());
    EXPECT_TRUE(folder_.messages().errors.empty());
}

// A plain TEST, since each row needs a fresh folder of its own: an earlier row's backup, messages
// and settings would blur the checks.
TEST(ColorTable, DamagedFileIsKeptAsideAndTheBuiltInTableRestored) {
    const std::string goodGroup = "<colorGroup name='Mine' selected='0'><colorBase name='Grid' value='7'/></colorGroup>";
    struct Case {
        std::string damaged;
        bool keepsMine;  // groups read before the damage stay
    };
    // The rows break the table in three ways: a colour without a value, a group without a name
    // after a good one, and XML cut off in the middle of a tag.
    for (const Case& row : {Case{colorsFile("<colorGroup name='Mine' selected='0'><colorBase name='Grid'/></colorGroup>"),
                                 false},
                            Case{colorsFile(goodGroup + "<colorGroup selected='0'></colorGroup>"), true},
                            Case{"<ecgColorTable><colorGroup name='Mine'", false}}) {
        DatabaseFolder folder;
        // This temporary database makes the first start and stores "Mine" as the chosen group,
        // then is gone at the end of the statement. It has to run before the write below, because
        // a first start creates COLORS itself.
        TRawFileZazudiDatabase(/* first start */).setConfigValue("colorGroup/name", "Mine");
        folder.write("COLORS", row.damaged);
        TRawFileZazudiDatabase database;
        EXPECT_EQ(folder.read("COLORS"), defaultColorTableText());
        EXPECT_EQ(folder.read("COLORS.bad"), row.damaged);
        ASSERT_EQ(folder.messages().errors.size(), 1u);
        EXPECT_NE(folder.messages().errors[0].find("COLORS.bad"), std::string::npos);
        // The stored choice goes back to "default" even in the row where "Mine" survives the
        // damage.
        EXPECT_EQ(database.getConfigValue("colorGroup/name"), "default");
        EXPECT_NE(database.getColorGroup("default"), nullptr);
        // In the second row "Mine" is in memory beside the built-in groups, although the restored
        // file checked above holds the built-in text alone.
        EXPECT_EQ(database.getColorGroup("Mine") != nullptr, row.keepsMine) << row.damaged;
    }
}

TEST_F(ColorTableTest, CopyAndDeleteChangeTheTableUntilSaved) {
    TRawFileZazudiDatabase database;
    EXPECT_TRUE(database.copyColorGroup("default", "Mine"));
    ASSERT_NE(database.getColorGroup("Mine"), nullptr);
    EXPECT_EQ(database.getColorGroup("Mine")->name, "Mine");
    EXPECT_EQ(database.getColorGroup("Mine")->baseColors, database.getColorGroup("default")->baseColors);
    // Copying onto a name that exists replaces that group, so the Background now comes from
    // "Dark".
    EXPECT_TRUE(database.copyColorGroup("Dark", "Mine"));
    EXPECT_EQ(database.getColorGroup("Mine")->baseColors.value("Background"), "64");
    // A missing source still returns true and creates no group, so the result does not tell a
    // caller that a copy was made. Deleting an unknown group returns true as well.
    EXPECT_TRUE(database.copyColorGroup("nothing", "Other"));
    EXPECT_EQ(database.getColorGroup("Other"), nullptr);
    EXPECT_TRUE(database.deleteColorGroup("nothing"));

    // Deleting the group the walk stands on, and the next one, during the walk.
    EXPECT_EQ(database.firstColorGroupName(), "Blue");
    EXPECT_TRUE(database.deleteColorGroup("Dark"));
    EXPECT_TRUE(database.deleteColorGroup("Green"));
    // After "Blue" the order was Dark, Green, Mine, Negative. With the first two deleted, the walk
    // has to go on at "Mine" instead of following a group that is gone.
    EXPECT_EQ(database.nextColorGroupName(), "Mine");
    EXPECT_EQ(database.nextColorGroupName(), "Negative");

    // The file still has its first content, as none of the changes above has been saved.
    EXPECT_EQ(folder_.read("COLORS"), defaultColorTableText());
    database.saveColorTable();
    TRawFileZazudiDatabase restarted;
    EXPECT_EQ(groupNames(restarted), (std::vector<std::string>{"Blue", "Mine", "Negative", "default"}));
}

TEST_F(ColorTableTest, CopyCarriesAllThreeListsOfTheSource) {
    TRawFileZazudiDatabase database;
    // Changing an entry first makes "Dark" differ from its built-in form, so the copy must come
    // from the group as it is now and not from the built-in table.
    ASSERT_TRUE(database.setColorGroupValue("Dark", ColorKind::Class, 1, "12345"));
    database.copyColorGroup("Dark", "Mine");
    const EcgColorData* source = database.getColorGroup("Dark");
    const EcgColorData* copy = database.getColorGroup("Mine");
    ASSERT_NE(copy, nullptr);
    for (ColorKind kind : {ColorKind::Base, ColorKind::Point, ColorKind::Class}) {
        EXPECT_EQ(copy->list(kind), source->list(kind)) << static_cast<int>(kind);
    }
    EXPECT_EQ(copy->classColors.entries()[1].value, "12345");
    // The copy is a group of its own.
    database.setColorGroupValue("Mine", ColorKind::Base, 0, "1");
    // Had the two groups shared their lists, the write to "Mine" would show up here in "Dark".
    EXPECT_NE(database.getColorGroup("Dark")->baseColors.entries()[0].value, "1");
}

TEST_F(ColorTableTest, SetValueChangesOneEntryOnly) {
    struct Case {
        const char* group;
        ColorKind kind;
        std::size_t entry;
        const char* value;
        bool accepted;
    };
    // Entries are addressed by their index from 0. Index 4 is the last of five point colours and 5
    // the last of six class colours, so both are accepted. An empty value is refused, and so is
    // "green", whose case does not match.
    for (const Case& row : {Case{"Green", ColorKind::Base, 0, "255", true}, Case{"Green", ColorKind::Point, 4, "7", true},
                            Case{"Green", ColorKind::Class, 5, "16777215", true},
                            Case{"Green", ColorKind::Point, 5, "7", false},  // five point colours
                            Case{"Green", ColorKind::Base, 1, "", false}, Case{"green", ColorKind::Base, 1, "7", false}}) {
        // A new database for each row starts from the file again, and since nothing is saved, no
        // row sees the change of the one before.
        TRawFileZazudiDatabase database;
        const EcgColorData before = *database.getColorGroup("Green");
        EXPECT_EQ(database.setColorGroupValue(row.group, row.kind, row.entry, row.value), row.accepted) << row.value;
        // The expected group is built from the old copy with one entry replaced under its own
        // name, so the comparison below also catches a change to any other entry. For a refused
        // call it is the old group unchanged.
        EcgColorData expected = before;
        if (row.accepted) {
            ColorList& list = expected.list(row.kind);
            // The entry is copied out of the list, so its name does not depend on the list that
            // set() is about to change.
            const ColorEntry entry = list.entries()[row.entry];
            list.set(entry.name, row.value);
        }
        EXPECT_EQ(*database.getColorGroup("Green"), expected) << row.entry;
    }
}

TEST_F(ColorTableTest, RenameRekeysTheGroup) {
    {
        TRawFileZazudiDatabase database;
        const EcgColorData* group = database.getColorGroup("Dark");
        // A copy is needed here: the pointer follows the live group, whose name changes with the
        // rename.
        const EcgColorData before = *group;
        EXPECT_TRUE(database.renameColorGroup("Dark", "zzz"));
        EXPECT_EQ(database.getColorGroup("Dark"), nullptr);
        EXPECT_EQ(database.getColorGroup("zzz"), group);  // the same object, still valid
        EXPECT_EQ(group->name, "zzz");
        EXPECT_EQ(group->baseColors, before.baseColors);
        // The renamed group moves to the place of its new name, from second to last.
        EXPECT_EQ(groupNames(database), (std::vector<std::string>{"Blue", "Green", "Negative", "default", "zzz"}));
        database.saveColorTable();
    }
    TRawFileZazudiDatabase restarted;
    EXPECT_EQ(groupNames(restarted), (std::vector<std::string>{"Blue", "Green", "Negative", "default", "zzz"}));
    EXPECT_TRUE(restarted.deleteColorGroup("zzz"));
    EXPECT_EQ(restarted.getColorGroup("zzz"), nullptr);
}

TEST_F(ColorTableTest, RenameRefusesWhatWouldLoseAGroup) {
    struct Case {
        const char* from;
        const char* to;
        bool accepted;
    };
    // An empty name, a name another group holds and an unknown source are refused. Renaming a
    // group to its own name is accepted, and so is "dark", which counts as a different name and is
    // free.
    for (const Case& row : {Case{"Dark", "", false}, Case{"Dark", "Green", false}, Case{"Nothing", "Other", false},
                            Case{"Dark", "Dark", true}, Case{"Dark", "dark", true}}) {
        TRawFileZazudiDatabase database;
        EXPECT_EQ(database.renameColorGroup(row.from, row.to), row.accepted) << row.from << " -> " << row.to;
        const std::size_t expected = 5;
        // Five groups remain whether the rename was accepted or not, so neither outcome drops or
        // overwrites one.
        EXPECT_EQ(groupNames(database).size(), expected) << row.to;
        EXPECT_NE(database.getColorGroup("Green"), nullptr);
    }
}

TEST_F(ColorTableTest, RenameDuringTheWalkKeepsTheWalkValid) {
    TRawFileZazudiDatabase database;
    EXPECT_EQ(database.firstColorGroupName(), "Blue");
    // "Aaa" sorts before "Blue", where the walk already is, so the walk does not come to the
    // renamed group and goes on to "Green".
    EXPECT_TRUE(database.renameColorGroup("Dark", "Aaa"));
    EXPECT_EQ(database.nextColorGroupName(), "Green");
}

TEST_F(ColorTableTest, SelectedGroupFallsBackToTheFirst) {
    struct Case {
        const char* setting;
        const char* selected;
    };
    // A setting that names no group, by spelling or by case, gives the first group in name order,
    // "Blue", and not the one called "default".
    for (const Case& row : {Case{"Dark", "Dark"}, Case{"default", "default"}, Case{"Gone", "Blue"},
                            Case{"dark", "Blue"}}) {
        TRawFileZazudiDatabase database;
        database.setConfigValue("colorGroup/name", row.setting);
        const EcgColorData* group = database.selectedColorGroup();
        ASSERT_NE(group, nullptr) << row.setting;
        EXPECT_EQ(group->name, row.selected) << row.setting;
    }
}

TEST_F(ColorTableTest, SelectedGroupOfAnEmptyTableIsNone) {
    folder_.write("COLORS", colorsFile(""));
    TRawFileZazudiDatabase database;
    // With no group to fall back on the result is null, so a caller has to check the pointer
    // before using it.
    EXPECT_EQ(database.selectedColorGroup(), nullptr);
}

} // namespace

// The start-ups of one run keep the last table they read beside its bytes: each must still read
// the file as it is now, whatever an earlier one read.
TEST_F(ColorTableTest, EachStartUpReadsTheFileAsItIsNow) {
    const std::string mine = colorsFile("<colorGroup name='Mine' selected='0'><colorBase name='Grid' value='7'/></colorGroup>");
    // This text differs from the one above in a single digit and has the same length, so comparing
    // sizes would not be enough to notice the change.
    const std::string mineChanged =
        colorsFile("<colorGroup name='Mine' selected='0'><colorBase name='Grid' value='8'/></colorGroup>");
    const std::string damaged = colorsFile("<colorGroup selected='0'></colorGroup>");
    const std::vector<std::string> builtIn = {"Blue", "Dark", "Green", "Negative", "default"};
    struct Start {
        const std::string* file;
        std::vector<std::string> groups;
        const char* grid;  // of the first group
    };
    // The order matters: the same file twice, a changed one, the first again, a damaged one, then
    // the first once more. Each start could go wrong by using what the start before it had kept,
    // including the built-in table that the damaged file led to.
    const Start starts[] = {{&mine, {"Mine"}, "7"},        {&mine, {"Mine"}, "7"},
                            {&mineChanged, {"Mine"}, "8"}, {&mine, {"Mine"}, "7"},
                            {&damaged, builtIn, "13264386"}, {&mine, {"Mine"}, "7"}};
    for (std::size_t start = 0; start < std::size(starts); ++start) {
        // The file is replaced before the database is constructed, because the constructor is what
        // reads it.
        folder_.write("COLORS", *starts[start].file);
        TRawFileZazudiDatabase database;
        EXPECT_EQ(groupNames(database), starts[start].groups) << "start " << start;
        EXPECT_EQ(database.getColorGroup(starts[start].groups.front())->baseColors.value("Grid"), starts[start].grid)
            << "start " << start;
    }
    // The last start read a good file and left the backup of the damaged one alone.
    EXPECT_EQ(folder_.read("COLORS.bad"), damaged);
}
