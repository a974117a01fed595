/*
 * Checks writeRtf in two ways. Documents built by the small helpers format and paragraph are
 * written, read back with readRtf and compared whole, which shows that writer and reader agree.
 * Further tests search the written RTF itself for exact pieces, such as escapes, the font and
 * colour tables, bullets and cell edges, because a round trip alone cannot tell which form was
 * written. The tests share no state; on a mismatch they print the RTF.
 */
#include "platform/RtfWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>

#include "platform/RtfReader.h"

using namespace zazudi::platform;

namespace {

// A colour left out means the automatic one, which differs from 0, an explicit black.
RtfCharFormat format(std::string font, int halfPoints, bool bold = false, bool italic = false, bool underline = false,
                     std::optional<std::uint32_t> colour = std::nullopt) {
    return RtfCharFormat{std::move(font), halfPoints, bold, italic, underline, colour};
}

RtfParagraph paragraph(std::vector<RtfRun> runs, RtfAlignment alignment = RtfAlignment::Left, bool bullet = false) {
    RtfParagraph p;
    // This has to come before the move, since runs gives up its contents on the next line. The
    // mark takes the format of the last run, and a paragraph without runs still gets a named
    // format to bring back.
    p.mark = runs.empty() ? format("Arial", 20) : runs.back().format;
    p.runs = std::move(runs);
    p.alignment = alignment;
    p.bullet = bullet;
    return p;
}

struct RoundTripCase {
    const char* name;
    RtfDocument document;
};

class RtfWriterRoundTrip : public testing::TestWithParam<RoundTripCase> {};

TEST_P(RtfWriterRoundTrip, ReadsBackAsWritten) {
    const std::string rtf = writeRtf(GetParam().document);
    // The whole document is compared by its own equality, so a new field in the document types is
    // covered only if that equality includes it.
    EXPECT_EQ(readRtf(rtf), GetParam().document) << rtf;
}

// Builds two rows of three cells with edges at 1500, 3000 and 4500. The middle cell of each row
// gets a second paragraph that is bold and right-aligned, to show that formats and cell limits
// survive together. The paragraphs around the table test the way into it and out of it.
RtfDocument tableDocument() {
    RtfTable table;
    for (int r = 0; r < 2; ++r) {
        RtfTableRow row;
        for (int c = 0; c < 3; ++c) {
            RtfTableCell cell;
            cell.paragraphs.push_back(paragraph({{"c" + std::to_string(r) + std::to_string(c), format("Arial", 20)}}));
            cell.rightEdgeTwips = 1500 * (c + 1);
            row.cells.push_back(cell);
        }
        row.cells[1].paragraphs.push_back(paragraph({{"second", format("Arial", 20, true)}}, RtfAlignment::Right));
        table.rows.push_back(row);
    }
    return RtfDocument{{paragraph({{"before", format("Arial", 20)}}), table, paragraph({{"after", format("Arial", 20)}})}};
}

// The cases sit at points where information is easily lost. Empty must come back with no block,
// while EmptyParagraphKeepsItsFormat must come back with one paragraph that has no runs. Sizes are
// half points, so 17 is 8.5 points and cannot pass through whole points. Colours sets black beside
// the automatic colour, which must stay distinct. The last font case uses names that Windows-1252
// cannot express.
INSTANTIATE_TEST_SUITE_P(
    Cases, RtfWriterRoundTrip,
    testing::Values(
        RoundTripCase{"Empty", RtfDocument{}},
        RoundTripCase{"EmptyParagraphKeepsItsFormat", RtfDocument{{paragraph({})}}},
        RoundTripCase{"FontsAndSizes",
                      RtfDocument{{paragraph({{"Times ", format("Times New Roman", 22)},
                                              {"Courier ", format("Courier New", 17)},
                                              {"Arial", format("Arial", 72)}})}}},
        RoundTripCase{"Styles", RtfDocument{{paragraph({{"b", format("Arial", 20, true)},
                                                        {"i", format("Arial", 20, false, true)},
                                                        {"u", format("Arial", 20, false, false, true)},
                                                        {"biu", format("Arial", 20, true, true, true)},
                                                        {"plain", format("Arial", 20)}})}}},
        RoundTripCase{"Colours", RtfDocument{{paragraph({{"red", format("Arial", 20, false, false, false, 0xFF0000)},
                                                         {"auto", format("Arial", 20)},
                                                         {"blue", format("Arial", 20, false, false, false, 0x0000FF)},
                                                         {"black", format("Arial", 20, false, false, false, 0)}})}}},
        RoundTripCase{"Alignments", RtfDocument{{paragraph({{"l", format("Arial", 20)}}, RtfAlignment::Left),
                                                 paragraph({{"r", format("Arial", 20)}}, RtfAlignment::Right),
                                                 paragraph({{"c", format("Arial", 20)}}, RtfAlignment::Center),
                                                 paragraph({{"j", format("Arial", 20)}}, RtfAlignment::Justify)}}},
        RoundTripCase{"Bullets", RtfDocument{{paragraph({{"uno", format("Arial", 20)}}, RtfAlignment::Left, true),
                                              paragraph({{"dos", format("Arial", 20)}}, RtfAlignment::Center, true),
                                              paragraph({{"fin", format("Arial", 20)}})}}},
        RoundTripCase{"Characters",
                      RtfDocument{{paragraph({{"5 € “citado” año {\\} \ttab\nlínea Ω \xF0\x9F\x98\x80 ¿?",
                                               format("Arial", 20)}})}}},
        RoundTripCase{"FontNameWithAccent", RtfDocument{{paragraph({{"x", format("Señal Sans", 20)}})}}},
        RoundTripCase{"FontNamesBeyondCodePage1252",
                      RtfDocument{{paragraph({{"m", format("ＭＳ 明朝", 20)}, {"y", format("微软雅黑", 20)}})}}},
        RoundTripCase{"Table", tableDocument()}),
    [](const testing::TestParamInfo<RoundTripCase>& info) { return std::string(info.param.name); });

TEST(RtfWriter, WritesAsciiOnlyAndNoZeroByte) {
    const RtfDocument document{{paragraph({{"€ “” ñ Ω \xF0\x9F\x98\x80", format("Señal", 20)}})}};
    const std::string rtf = writeRtf(document);
    // Where char is signed, the first comparison already refuses both zero and bytes from 0x80 up;
    // where it is unsigned, the second one is needed for the high bytes.
    EXPECT_TRUE(std::all_of(rtf.begin(), rtf.end(), [](char c) { return c > 0 && static_cast<unsigned char>(c) < 0x80; }))
        << rtf;
    EXPECT_EQ(rtf.back(), '}');
    EXPECT_NE(rtf.find("\\'80 \\'93\\'94 \\'f1 \\u937?"), std::string::npos) << rtf;
}

TEST(RtfWriter, ListsTheFontsAndColoursUsedAndNoOthers) {
    const RtfDocument document{{paragraph({{"a", format("Arial", 20, false, false, false, 0x00FF00)},
                                           {"b", format("Courier New", 20, false, false, false, 0x00FF00)},
                                           {"c", format("Arial", 20)}})}};
    const std::string rtf = writeRtf(document);
    // Fonts are numbered in order of first use, and the third run's return to Arial adds no second
    // entry.
    EXPECT_NE(rtf.find("{\\fonttbl{\\f0\\fnil Arial;}{\\f1\\fnil Courier New;}}"), std::string::npos) << rtf;
    // Green is used by two runs but listed once. The lone semicolon before it is the automatic
    // colour's entry, so the first real colour has index 1.
    EXPECT_NE(rtf.find("{\\colortbl ;\\red0\\green255\\blue0;}"), std::string::npos) << rtf;
}

TEST(RtfWriter, BulletsUseTheWindowsEditorsForm) {
    const std::string rtf = writeRtf(RtfDocument{{paragraph({{"x", format("Arial", 20)}}, RtfAlignment::Left, true)}});
    // The search stops before the font number, because that number depends on where the symbol
    // font falls in the font table.
    EXPECT_NE(rtf.find("{\\*\\pn\\pnlvlblt\\pnf"), std::string::npos) << rtf;
    EXPECT_NE(rtf.find("Symbol;"), std::string::npos) << rtf;
}

// A cell edge read at the largest int (a damaged or hostile conclusion): the cells after it end
// there too, instead of an edge that wraps round to a negative one.
TEST(RtfWriter, CellsAfterAnEdgeAtTheLargestIntStayThere) {
    // The second cell keeps its default edge, so the writer has to find a place for it after the
    // first. Adding any width to the largest int would overflow, which is undefined for signed
    // numbers in C++.
    RtfTableRow row;
    row.cells.resize(2);
    row.cells[0].rightEdgeTwips = std::numeric_limits<int>::max();
    RtfTable table;
    table.rows.push_back(row);
    const std::string rtf = writeRtf(RtfDocument{{table}});
    const std::string edge = "\\cellx" + std::to_string(std::numeric_limits<int>::max());
    const std::size_t first = rtf.find(edge);
    ASSERT_NE(first, std::string::npos) << rtf;
    // Searching from one character past the first match cannot find the same edge again, so a hit
    // here has to be a second one.
    EXPECT_NE(rtf.find(edge, first + 1), std::string::npos) << rtf;
}

} // namespace
