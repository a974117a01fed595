/*
 * Checks the rows of the report data editor: their order as read from and written to an XML file,
 * the buttons that move them, and the storing of typed values. An order is a list of indices into
 * reportDataKeys(), one for each row. It goes from readOrder into fill, which pairs every key with
 * its user value; moves then carry both along, and apply writes the values back to the report
 * data. An order file is taken whole or not at all, with the built-in order as the substitute.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "platform/FileIO.h"
#include "report/ReportDataEditorRows.h"
#include "study/TXmlFileZazudiReportData.h"

namespace zazudi::report {
namespace {

using Source = ReportDataEditorRows::OrderSource;

// The value attribute holds the row number as text, not the user's data; keeping it a string lets
// cases write "doce" or "70".
struct Element {
    std::string tag;
    std::string name;
    std::string value;
};

// The 66 elements of a file in the built-in order, each key at its own row.
std::vector<Element> builtInElements() {
    std::vector<Element> elements;
    for (std::size_t i = 0; i < kReportDataKeyCount; ++i)
        elements.push_back({"descriptions", reportDataKeys()[i].key, std::to_string(i)});
    return elements;
}

std::string fileText(const std::vector<Element>& elements) {
    std::string text = R"(<?xml version="1.0" encoding="ISO-8859-1"?><reportDataEditorList>)";
    // Nothing is escaped, so names and values must not contain quotes, ampersands or angle
    // brackets.
    for (const Element& element : elements)
        text += "<" + element.tag + " name=\"" + element.name + "\" value=\"" + element.value + "\"/>";
    return text + "</reportDataEditorList>\r\n";
}

// Row 0 gets key 65 and row 65 gets key 0. No row keeps its key, so falling back to the built-in
// order cannot be mistaken for this one.
std::vector<std::size_t> reversedOrder() {
    std::vector<std::size_t> order = ReportDataEditorRows::builtInOrder();
    std::reverse(order.begin(), order.end());
    return order;
}

struct OrderCase {
    const char* name;
    // A function and not a string, so the bytes are built when the test runs.
    std::function<std::string()> file;  // the file's bytes
    // Tells apart results that look alike: the built-in order may come from a good file or stand
    // in for a bad one.
    Source source;
    std::vector<std::size_t> order;
};

class ReadOrderTest : public testing::TestWithParam<OrderCase> {};

// Each user value must stay under its own key, whatever the file holds: the rows put the key and
// the value side by side.
TEST_P(ReadOrderTest, EachValueStaysUnderItsKey) {
    const OrderCase& row = GetParam();
    const test::TempFolder folder;
    const auto file = folder / ReportDataEditorRows::kFileName;
    platform::replaceFileAtomically(file, row.file());

    const ReportDataEditorRows::RowOrder order = ReportDataEditorRows::readOrder(file);
    EXPECT_EQ(order.source, row.source);
    EXPECT_EQ(order.keys, row.order);

    // Values are set under three keys, among them the first and the last of the table, and the
    // remaining rows must show an empty text.
    study::TXmlFileZazudiReportData data(folder / "1.report", true);
    data.setUserData("HEART_RATE/avgBPMvalue", "71");
    data.setUserData("PVC/TotalCount", "12");
    data.setUserData("HRV/LF_HF_RATIO_ASLEEP", "1.9");
    ReportDataEditorRows rows;
    rows.fill(order.keys, data);
    ASSERT_EQ(rows.size(), kReportDataKeyCount);
    std::set<std::string> keys;
    // Key and value are compared row by row, and the set then proves that the 66 rows hold 66
    // different keys, none lost or doubled.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::string key = rows.keyOf(i).key;
        keys.insert(key);
        EXPECT_EQ(rows.value(i), data.hasUserData(key) ? data.getUserData(key) : "") << key;
    }
    EXPECT_EQ(keys.size(), kReportDataKeyCount);
}

std::string withElements(const std::function<void(std::vector<Element>&)>& change) {
    std::vector<Element> elements = builtInElements();
    change(elements);
    return fileText(elements);
}

// The elements list the keys in the built-in order but give each one the row of the reverse order.
std::string reversedRows() {
    return withElements([](std::vector<Element>& elements) {
        // Element 0 is given row 65 and element 65 row 0, so a reader that went by document order
        // instead of the number would be caught.
        for (std::size_t i = 0; i < elements.size(); ++i) elements[i].value = std::to_string(65 - i);
    });
}

// Extra elements with another tag or a row beyond the table are ignored and the file still counts.
// A gap, a repeated key or row, a text in place of a number or an unknown key makes the file
// incomplete, and then no part of its order is used.
const OrderCase kOrderCases[] = {
    {"BuiltInFile", [] { return fileText(builtInElements()); }, Source::File, ReportDataEditorRows::builtInOrder()},
    {"RowsOutOfDocumentOrder", reversedRows, Source::File, reversedOrder()},
    {"ElementOfAnotherNameIgnored",
     [] { return withElements([](auto& elements) { elements.push_back({"description", "PVC/TotalCount", "3"}); }); },
     Source::File, ReportDataEditorRows::builtInOrder()},
    {"RowSeventyIgnored",
     [] { return withElements([](auto& elements) { elements.push_back({"descriptions", "PVC/TotalCount", "70"}); }); },
     Source::File, ReportDataEditorRows::builtInOrder()},
    {"Gap", [] { return withElements([](auto& elements) { elements.erase(elements.begin() + 5); }); },
     Source::Incomplete, ReportDataEditorRows::builtInOrder()},
    {"DuplicateKey",
     [] { return withElements([](auto& elements) { elements[7].name = elements[6].name; }); }, Source::Incomplete,
     ReportDataEditorRows::builtInOrder()},
    {"DuplicateRow",
     [] {
         // Moves the eighth element onto row 6 and adds another for row 7, so every row is still
         // named and the file cannot be refused for a gap.
         return withElements([](auto& elements) {
             elements[7].value = "6";
             elements.push_back({"descriptions", "PVC/TotalCount", "7"});
         });
     },
     Source::Incomplete, ReportDataEditorRows::builtInOrder()},
    {"RowNotANumber", [] { return withElements([](auto& elements) { elements[12].value = "doce"; }); },
     Source::Incomplete, ReportDataEditorRows::builtInOrder()},
    {"UnknownKey", [] { return withElements([](auto& elements) { elements[3].name = "HEART_RATE/other"; }); },
     Source::Incomplete, ReportDataEditorRows::builtInOrder()},
    {"FirstRowOnly",
     [] {
         // Starts from the reversed rows and cuts before the second element: the inner find gives
         // the first one and + 1 starts the search past it. What remains is well-formed XML
         // placing key 0 at row 65, so an order used in part would differ from the built-in one.
         std::string text = reversedRows();
         return text.substr(0, text.find("<descriptions", text.find("<descriptions") + 1)) + "</reportDataEditorList>";
     },
     Source::Incomplete, ReportDataEditorRows::builtInOrder()},
    {"NotXml", [] { return std::string("<reportDataEditorList><descriptions name="); }, Source::Unreadable,
     ReportDataEditorRows::builtInOrder()},
};

INSTANTIATE_TEST_SUITE_P(Files, ReadOrderTest, testing::ValuesIn(kOrderCases),
                         [](const testing::TestParamInfo<OrderCase>& info) { return info.param.name; });

// Absence has its own source value, so a caller can tell a first start from a damaged file while
// getting a usable order in both cases.
TEST(ReportDataEditorRows, MissingFileGivesTheBuiltInOrder) {
    const test::TempFolder folder;
    const auto order = ReportDataEditorRows::readOrder(folder / ReportDataEditorRows::kFileName);
    EXPECT_EQ(order.source, Source::Missing);
    EXPECT_EQ(order.keys, ReportDataEditorRows::builtInOrder());
}

TEST(ReportDataEditorRows, WrittenFileIsDeclaredLatin1AndReadsBack) {
    const test::TempFolder folder;
    const auto file = folder / ReportDataEditorRows::kFileName;
    ReportDataEditorRows::writeOrder(file, reversedOrder());
    const std::string text = platform::readWholeFile(file);
    // The first element pairs key 65 with row 0, which shows that the position in the order
    // becomes the value attribute. The declared encoding and the separate closing tags are part of
    // the expected bytes, although the reader also accepts self-closing elements, as fileText
    // writes them.
    EXPECT_EQ(text.rfind(R"(<?xml version="1.0" encoding="ISO-8859-1"?><reportDataEditorList>)"
                         R"(<descriptions name="HRV/LF_HF_RATIO_ASLEEP" value="0"></descriptions>)",
                         0),
              0U)
        << text.substr(0, 200);
    const auto order = ReportDataEditorRows::readOrder(file);
    EXPECT_EQ(order.source, Source::File);
    EXPECT_EQ(order.keys, reversedOrder());
    // Nothing but the file itself is left in the folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
}

TEST(ReportDataEditorRows, KeyTableHoldsEachKeyOnce) {
    std::set<std::string> keys, descriptions;
    for (const ReportDataKey& key : reportDataKeys()) {
        keys.insert(key.key);
        descriptions.insert(key.description);
    }
    // The sets drop repeats, so a size equal to the table's means no key or description occurs
    // twice.
    EXPECT_EQ(keys.size(), kReportDataKeyCount);
    EXPECT_EQ(descriptions.size(), kReportDataKeyCount);
    // The first and last entries are fixed because other cases rely on these indices, for example
    // the written file that must begin with key 65.
    EXPECT_STREQ(reportDataKeys()[0].key, "HEART_RATE/avgBPMvalue");
    EXPECT_STREQ(reportDataKeys()[65].key, "HRV/LF_HF_RATIO_ASLEEP");
}

struct MoveCase {
    const char* name;
    // A pointer to the member function lets one test body serve all four buttons.
    std::size_t (ReportDataEditorRows::*move)(std::size_t);
    std::size_t from;
    // The returned index is where the row ended up, so that the selection can follow it.
    std::size_t selected;
    std::vector<std::size_t> firstKeys;  // the keys of rows 0.. after the move
    std::vector<std::size_t> lastKeys;   // the keys of the last rows after the move
};

class MoveTest : public testing::TestWithParam<MoveCase> {};

TEST_P(MoveTest, MovesTheRowAndItsValue) {
    const MoveCase& row = GetParam();
    const test::TempFolder folder;
    study::TXmlFileZazudiReportData data(folder / "1.report", true);
    ReportDataEditorRows rows;
    rows.fill(ReportDataEditorRows::builtInOrder(), data);
    // In the built-in order row i holds key i, so each value is labelled with its key's index.
    // After the move, row i must show "v" followed by order[i], which fails if the key moves
    // without its value.
    for (std::size_t i = 0; i < rows.size(); ++i) rows.setValue(i, "v" + std::to_string(i));

    EXPECT_EQ((rows.*row.move)(row.from), row.selected);
    const std::vector<std::size_t> order = rows.order();
    // Only the ends of the list are compared, as far as the case lists them; the cast gives the
    // signed offset that iterator arithmetic takes.
    EXPECT_EQ(std::vector<std::size_t>(order.begin(), order.begin() + static_cast<long>(row.firstKeys.size())),
              row.firstKeys);
    EXPECT_EQ(std::vector<std::size_t>(order.end() - static_cast<long>(row.lastKeys.size()), order.end()),
              row.lastKeys);
    for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows.value(i), "v" + std::to_string(order[i]));
}

// Up and down swap neighbours: key 5 moved up gives 3, 5, 4, 6 and returns row 4. Moving to the
// top or bottom shifts the rows in between by one and keeps their order, so key 5 at the top is
// followed by 0, 1, 2. At the edge a move changes nothing and returns the same row.
const MoveCase kMoveCases[] = {
    {"UpFromFive", &ReportDataEditorRows::moveUp, 5, 4, {0, 1, 2, 3, 5, 4, 6}, {64, 65}},
    {"UpAtTheTop", &ReportDataEditorRows::moveUp, 0, 0, {0, 1}, {64, 65}},
    {"DownFromFive", &ReportDataEditorRows::moveDown, 5, 6, {0, 1, 2, 3, 4, 6, 5, 7}, {64, 65}},
    {"DownAtTheBottom", &ReportDataEditorRows::moveDown, 65, 65, {0, 1}, {64, 65}},
    {"FiveToTheTop", &ReportDataEditorRows::moveToTop, 5, 0, {5, 0, 1, 2, 3, 4, 6}, {64, 65}},
    {"TopToTheTop", &ReportDataEditorRows::moveToTop, 0, 0, {0, 1}, {64, 65}},
    {"FiveToTheBottom", &ReportDataEditorRows::moveToBottom, 5, 65, {0, 1, 2, 3, 4, 6}, {64, 65, 5}},
    {"BottomToTheBottom", &ReportDataEditorRows::moveToBottom, 65, 65, {0, 1}, {64, 65}},
};

INSTANTIATE_TEST_SUITE_P(Buttons, MoveTest, testing::ValuesIn(kMoveCases),
                         [](const testing::TestParamInfo<MoveCase>& info) { return info.param.name; });

struct ApplyCase {
    const char* name;
    const char* typed;
    // Null stands for a removed entry, which differs from an entry holding an empty text.
    const char* stored;  // null: no user data left
};

class ApplyTest : public testing::TestWithParam<ApplyCase> {};

TEST_P(ApplyTest, TypedValueIsStoredTrimmed) {
    const ApplyCase& row = GetParam();
    const test::TempFolder folder;
    study::TXmlFileZazudiReportData data(folder / "1.report", true);
    // An earlier value is there first, so the blank cases must remove it and not merely skip
    // writing.
    data.setUserData("PVC/PairCount", "8");
    ReportDataEditorRows rows;
    rows.fill(ReportDataEditorRows::builtInOrder(), data);
    // Row 13 is used by number below; this stops the test if the table changes and another key
    // takes that place.
    ASSERT_STREQ(rows.keyOf(13).key, "PVC/PairCount");
    rows.setValue(13, row.typed);
    rows.apply(data);
    if (row.stored == nullptr) {
        EXPECT_FALSE(data.hasUserData("PVC/PairCount"));
    } else {
        EXPECT_EQ(data.getUserData("PVC/PairCount"), row.stored);
    }
    // The rows left blank store nothing.
    EXPECT_FALSE(data.hasUserData("PVC/TotalCount"));
}

// Blanks, tabs and line breaks go from both ends only, so " 1 de 3 " keeps its inner spaces. A
// value with nothing left after trimming removes the stored 8.
const ApplyCase kApplyCases[] = {
    {"BlanksAround", " 120 ", "120"},
    {"TabsAndLineBreak", "\t120\r\n", "120"},
    {"InnerBlanksKept", " 1 de 3 ", "1 de 3"},
    {"Accents", " 45 lpm (sueño) ", "45 lpm (sueño)"},
    {"OnlyBlanksRemoves", "   ", nullptr},
    {"EmptyRemoves", "", nullptr},
};

INSTANTIATE_TEST_SUITE_P(Values, ApplyTest, testing::ValuesIn(kApplyCases),
                         [](const testing::TestParamInfo<ApplyCase>& info) { return info.param.name; });

} // namespace
} // namespace zazudi::report
