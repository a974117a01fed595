/*
 * Checks a list of event descriptions kept in a file, down to the bytes on disk. Each table row
 * goes from a starting file through reload and a series of remember calls, then the file is
 * compared and read back by a second object. Two plain tests cover an empty folder path and a
 * folder that doesn't exist yet.
 */
#include <gtest/gtest.h>
#include <filesystem>
#include <string>
#include <vector>

#include "BeatTestSupport.h"
#include "TestSupport.h"
#include "platform/FileIO.h"
#include "platform/ZazudiError.h"
#include "views/EventDescriptionHistory.h"

namespace zazudi::views {
namespace {

using Items = std::vector<std::string>;

struct HistoryCase {
    const char* name;
    std::string fileBefore;        // bytes; "<none>" for no file
    Items remembered;              // in the order the dialog accepts them
    std::string fileAfter;         // bytes
};

class EventDescriptionHistoryTest : public testing::TestWithParam<HistoryCase> {};

TEST_P(EventDescriptionHistoryTest, WritesTheSortedListOnce) {
    const HistoryCase& row = GetParam();
    test::TempFolder folder;
    EventDescriptionHistory history(folder.path());
    if (row.fileBefore != "<none>") test::writeFile(history.file(), row.fileBefore);
    history.reload();
    for (const std::string& description : row.remembered) history.remember(description);
    // Comparing bytes makes the line ends, the encoding and the byte order mark part of the
    // result.
    EXPECT_EQ(platform::readWholeFile(history.file()), row.fileAfter);

    EventDescriptionHistory reread(folder.path());
    reread.reload();
    EXPECT_EQ(reread.items(), history.items());
}

// The first spelling wins: "Mareo", "MAREO", "mareo" leave one line, "Mareo". The UTF-16 rows pass
// a length because their text contains zero bytes, at which a plain literal would end: 2 bytes of
// mark and 4 units of 2 bytes make 10, and "z" with its line end adds 6, giving 16.
INSTANTIATE_TEST_SUITE_P(
    Files, EventDescriptionHistoryTest,
    testing::Values(
        HistoryCase{"FirstDescription", "<none>", {"Mareo"}, "Mareo\r\n"},
        HistoryCase{"CaseDuplicateAddsNothing", "<none>", {"Mareo", "MAREO", "mareo"}, "Mareo\r\n"},
        HistoryCase{"SortedWithoutCase", "<none>", {"palpitaciones", "Mareo", "dolor"},
                    "dolor\r\nMareo\r\npalpitaciones\r\n"},
        HistoryCase{"EmptyOnceAndFirst", "<none>", {"Mareo", "", ""}, "\r\nMareo\r\n"},
        HistoryCase{"AccentedInWindows1252", "<none>", {"Síncope"}, "S\xEDncope\r\n"},
        HistoryCase{"AccentedCaseDuplicate", "S\xCDNCOPE\r\n", {"síncope"}, "S\xCDNCOPE\r\n"},
        HistoryCase{"ReadsEveryLineEnd", "b\rc\nA", {"d"}, "A\r\nb\r\nc\r\nd\r\n"},
        HistoryCase{"Utf8MarkKept", "\xEF\xBB\xBFMareo\r\n", {"Síncope"}, "\xEF\xBB\xBFMareo\r\nS\xC3\xADncope\r\n"},
        HistoryCase{"Utf16MarkKept", std::string("\xFF\xFEM\0a\0\r\0\n\0", 10), {"z"},
                    std::string("\xFF\xFEM\0a\0\r\0\n\0z\0\r\0\n\0", 16)},
        HistoryCase{"Utf16BigEndianMarkKept", std::string("\xFE\xFF\0\xED\0\r\0\n", 8), {"a"},
                    std::string("\xFE\xFF\0a\0\r\0\n\0\xED\0\r\0\n", 14)}),
    [](const testing::TestParamInfo<HistoryCase>& info) { return std::string(info.param.name); });

TEST(EventDescriptionHistory, WithoutFolderNeitherReadsNorWrites) {
    test::TempFolder current;
    const std::filesystem::path before = std::filesystem::current_path();
    // An empty folder joined with the file name is a relative path, so a stray read or write would
    // land here, on the file placed as bait.
    std::filesystem::current_path(current.path());
    EventDescriptionHistory history{std::filesystem::path()};
    test::writeFile(current / EventDescriptionHistory::kFileName, "Mareo\r\n");
    history.reload();
    EXPECT_TRUE(history.items().empty());
    EXPECT_FALSE(history.remember("Tos"));
    // Put back because the current directory belongs to the whole process and later tests would
    // inherit it.
    std::filesystem::current_path(before);
    EXPECT_EQ(platform::readWholeFile(current / EventDescriptionHistory::kFileName), "Mareo\r\n");
}

TEST(EventDescriptionHistory, AFailedWriteLeavesTheDescriptionUnlisted) {
    test::TempFolder folder;
    EventDescriptionHistory history(folder / "missing");
    EXPECT_THROW(history.remember("Mareo"), platform::ZazudiError);
    // If the failed description stayed in the list, the second attempt below would pass for a
    // duplicate and never reach the file.
    EXPECT_FALSE(history.contains("Mareo"));
    EXPECT_FALSE(std::filesystem::exists(folder / "missing"));
    // Once the folder is there, the same description is written.
    std::filesystem::create_directory(folder / "missing");
    EXPECT_TRUE(history.remember("Mareo"));
    EXPECT_EQ(platform::readWholeFile(history.file()), "Mareo\r\n");
}

} // namespace
} // namespace zazudi::views
