/*
 * Checks that readRtf turns RTF or plain text into a document of paragraphs and tables, and that
 * plainText flattens that document as expected. Longer inputs are inspected block by block for
 * alignment, runs, formats and cells, while a list of short inputs compares only the flattened
 * text. Damaged input is covered too: open groups, oversized counts and a document cut at
 * successive bytes must still give the text they hold. The tests share no state but the constant
 * kEditorDocument, which the last test extends with a table before cutting it.
 */
#include "platform/RtfReader.h"

#include <gtest/gtest.h>

#include <string>

using namespace zazudi::platform;

namespace {

// What the Windows editor writes for a centred bold title, a red line and a bullet.
const std::string kEditorDocument =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang3082{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}"
    "{\\f1\\fnil\\fcharset2 Symbol;}}\r\n"
    "{\\colortbl ;\\red255\\green0\\blue0;}\r\n"
    "{\\*\\generator Msftedit 5.41.21.2510;}\\viewkind4\\uc1\\pard\\qc\\b\\f0\\fs28 Informe\\b0\\fs20\\par\r\n"
    "\\pard\\cf1 Ritmo \\'93sinusal\\'94\\cf0\\par\r\n"
    "{\\pntext\\f1\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb\\'B7}}\\fi-720\\li720 Extras\\'edstoles\\par\r\n"
    "\\pard Precio 5\\u8364?\\par\r\n"
    "}\r\n";

// The reference points into the document passed in, so that document must outlive it. A wrong
// index or a block that is a table throws, which fails the test instead of reading a wrong block.
const RtfParagraph& paragraphAt(const RtfDocument& document, std::size_t index) {
    return std::get<RtfParagraph>(document.blocks.at(index));
}

TEST(RtfReader, ReadsTheWindowsEditorsParagraphsAndFormats) {
    const RtfDocument document = readRtf(kEditorDocument);
    ASSERT_EQ(document.blocks.size(), 4u);
    // Paragraphs are joined by one newline with none after the last, and the line breaks of the
    // RTF source itself add nothing.
    EXPECT_EQ(document.plainText(), "Informe\nRitmo “sinusal”\nExtrasístoles\nPrecio 5€");

    const RtfParagraph& title = paragraphAt(document, 0);
    EXPECT_EQ(title.alignment, RtfAlignment::Center);
    // The \b0 and \fs20 after the word have no text behind them before \par, so they start no
    // second run.
    ASSERT_EQ(title.runs.size(), 1u);
    EXPECT_EQ(title.runs[0].format.font, "Arial");
    EXPECT_EQ(title.runs[0].format.halfPoints, 28);
    EXPECT_TRUE(title.runs[0].format.bold);
    EXPECT_FALSE(title.mark.bold);  // the \b0 before \par

    const RtfParagraph& red = paragraphAt(document, 1);
    EXPECT_EQ(red.alignment, RtfAlignment::Left);
    // The colour table opens with an empty entry, which is index 0 for the automatic colour, so
    // \cf1 is the first colour listed, the red one.
    EXPECT_EQ(red.runs.at(0).format.colour, 0xFF0000u);
    // The size comes from the \fs20 at the end of the title's paragraph: \pard resets the
    // alignment but leaves the character format in force.
    EXPECT_EQ(red.runs.at(0).format.halfPoints, 20);
    EXPECT_FALSE(red.bullet);

    const RtfParagraph& bullet = paragraphAt(document, 2);
    EXPECT_TRUE(bullet.bullet);
    EXPECT_EQ(bullet.runs.at(0).text, "Extrasístoles");  // the bullet's own text is not text
    EXPECT_FALSE(paragraphAt(document, 3).bullet);       // \pard ends the list
}

TEST(RtfReader, ReadsTablesRowByRow) {
    const RtfDocument document = readRtf(
        "{\\rtf1 antes\\par\\trowd\\cellx1000\\cellx2500\\pard\\intbl a\\cell b\\par b2\\cell\\row"
        "\\trowd\\cellx1000\\cellx2500\\pard\\intbl c\\cell d\\cell\\row\\pard despu\\'e9s\\par}");
    // Rows that follow each other join into one table, so the blocks are the text before, the
    // table and the text after.
    ASSERT_EQ(document.blocks.size(), 3u);
    const auto& table = std::get<RtfTable>(document.blocks[1]);
    ASSERT_EQ(table.rows.size(), 2u);
    ASSERT_EQ(table.rows[0].cells.size(), 2u);
    EXPECT_EQ(table.rows[0].cells[1].paragraphs.size(), 2u);
    EXPECT_EQ(table.rows[0].cells[0].rightEdgeTwips, 1000);
    // Edges are kept as the positions \cellx gives, not as widths: the second cell ends at 2500
    // although it is 1500 wide.
    EXPECT_EQ(table.rows[0].cells[1].rightEdgeTwips, 2500);
    // Cells are joined by tabs, and both rows and the paragraphs within a cell by newlines, which
    // is why b and b2 stand on separate lines.
    EXPECT_EQ(document.plainText(), "antes\na\tb\nb2\nc\td\ndespués");
}

struct TextCase {
    const char* name;
    std::string input;
    std::string text;
};

class RtfReaderText : public testing::TestWithParam<TextCase> {};

TEST_P(RtfReaderText, GivesTheTextShown) {
    EXPECT_EQ(readRtf(GetParam().input).plainText(), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RtfReaderText,
    testing::Values(
        TextCase{"Empty", "", ""},
        TextCase{"EmptyDocument", "{\\rtf1}", ""},
        TextCase{"PlainTextLines", "Hola\r\nmundo\ncon\rtres", "Hola\nmundo\ncon\ntres"},
        TextCase{"PlainTextKeepsBackslashes", " {\\rtf1 A}", " {\\rtf1 A}"},
        TextCase{"PlainTextWindows1252", "Espa\xf1" "a", "España"},
        TextCase{"Windows1252Escapes", "{\\rtf1 \\'80 \\'93x\\'94 \\'f1\\'D1}", "€ “x” ñÑ"},
        TextCase{"RawWindows1252Byte", "{\\rtf1 \xf1}", "ñ"},
        TextCase{"RawUtf8", "{\\rtf1 ñ€}", "ñ€"},
        TextCase{"UnicodeWithFallback", "{\\rtf1\\uc1 a\\u8364?b\\u-10179?\\u-8704?c}", "a€b\xF0\x9F\x98\x80" "c"},
        TextCase{"UnicodeFallbackOfTwo", "{\\rtf1\\uc2\\u241 nx b}", "ñ b"},
        TextCase{"UnicodeFallbackEndsWithItsGroup", "{\\rtf1{\\u241}x}", "ñx"},
        TextCase{"Symbols", "{\\rtf1 a\\~b\\_c\\\\\\{\\}\\tab d\\line e}", "a\xC2\xA0" "b-c\\{}\td\ne"},
        TextCase{"NamedCharacters", "{\\rtf1 \\lquote a\\rquote \\ldblquote b\\rdblquote \\emdash\\endash\\bullet}",
                 "‘a’“b”—–•"},
        TextCase{"SkippedDestinations",
                 "{\\rtf1{\\info{\\title T}}{\\*\\unknown X}{\\stylesheet{\\s0\\ql Normal;}}{\\pict\\pngblip 89ab}"
                 "{\\header H}A}",
                 "A"},
        TextCase{"FieldShowsItsResult", "{\\rtf1{\\field{\\*\\fldinst HYPERLINK x}{\\fldrslt enlace}}}", "enlace"},
        TextCase{"BinaryDataWithBraces", "{\\rtf1{\\*\\blob\\bin3 {{{}B}", "B"},
        TextCase{"BinaryDataPastTheEnd", "{\\rtf1 A\\bin999 xyz", "A"},
        TextCase{"HugeBinaryCount", "{\\rtf1 A\\bin99999999999999 x}", "A"},
        TextCase{"OpenGroupsClosedAtTheEnd", "{\\rtf1 {\\b A{\\i B", "AB"},
        TextCase{"NothingAfterTheRootGroup", "{\\rtf1 A}B", "A"},
        TextCase{"ParagraphsWithoutTheLastPar", "{\\rtf1 A\\par B\\par C}", "A\nB\nC"},
        TextCase{"EscapedLineBreakIsAParagraph", "{\\rtf1 A\\\nB}", "A\nB"},
        TextCase{"FileLineBreaksAreNoText", "{\\rtf1 A\r\nB}", "AB"},
        TextCase{"LongControlWord", "{\\rtf1\\fs99999999999999999\\abcdefghijklmnopqrstuvwxyzabcdefghijklmnop A}", "A"},
        TextCase{"RowWithoutEnd", "{\\rtf1\\trowd\\cellx100\\intbl a\\cell b", "a\tb"},
        TextCase{"MoreCellsThanARowHolds",
                 "{\\rtf1\\intbl " + [] {
                     std::string cells;
                     for (int i = 0; i < 70; ++i) cells += "x\\cell ";
                     return cells;
                 }() + "\\row}",
                 [] {
                     // The first 63 cells stay apart by tabs and the other seven land on lines of
                     // their own, so text beyond the row's limit is kept.
                     std::string text = "x";
                     for (int i = 1; i < 63; ++i) text += "\tx";
                     for (int i = 63; i < 70; ++i) text += "\nx";
                     return text;
                 }()}),
    [](const testing::TestParamInfo<TextCase>& info) { return std::string(info.param.name); });

TEST(RtfReader, SizesAreKeptWithinWhatTheEditorAccepts) {
    // The huge size is brought down to 3276. As the sizes 0 and -4 change nothing, A, B and C
    // share one format and merge into a single run.
    const RtfDocument document = readRtf("{\\rtf1\\fs99999999 A\\fs0 B\\fs-4 C}");
    const auto& runs = std::get<RtfParagraph>(document.blocks.at(0)).runs;
    ASSERT_EQ(runs.size(), 1u);  // a size of 0 or below is no size: the one before stays
    EXPECT_EQ(runs[0].format.halfPoints, 3276);
}

TEST(RtfReader, PlainTextNamesNoFormat) {
    const RtfDocument document = readRtf("Hola");
    const auto& run = std::get<RtfParagraph>(document.blocks.at(0)).runs.at(0);
    // An empty font and a size of 0 stand for a format the text did not name; plain input must not
    // be given a default here.
    EXPECT_TRUE(run.format.font.empty());
    EXPECT_EQ(run.format.halfPoints, 0);
}

// A conclusion cut anywhere after its "{\rtf" (the old database field cut it at 2000 bytes) still
// reads, with the text that stood before the cut.
TEST(RtfReader, EveryCutKeepsTheTextBeforeIt) {
    // Dropping the last three characters, the closing brace and the line break, leaves the root
    // group open so that the table and the final paragraph become part of the same document.
    const std::string document =
        kEditorDocument.substr(0, kEditorDocument.size() - 3) +
        "\\trowd\\cellx1000\\cellx2000\\pard\\intbl uno\\cell dos\\cell\\row\\pard fin \\u8220?x\\u8221?\\par}";
    const std::string full = readRtf(document).plainText();
    std::size_t longest = 0;
    // The first cut leaves just the five characters of the signature, and the last one is the
    // whole document.
    for (std::size_t cut = std::string_view("{\\rtf").size(); cut <= document.size(); ++cut) {
        const std::string text = readRtf(document.substr(0, cut)).plainText();
        ASSERT_EQ(full.compare(0, text.size(), text), 0) << "cut at " << cut << ": " << text;
        // A longer piece may not give less text than a shorter one. With the check after the loop,
        // this shows the text growing until it is complete.
        ASSERT_GE(text.size(), longest) << "cut at " << cut;
        longest = text.size();
    }
    EXPECT_EQ(longest, full.size());
}

} // namespace
