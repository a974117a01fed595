/*
 * Converts rich text between RTF and a QTextDocument and checks that nothing the model can hold is
 * lost on the way. Small helpers build an RtfDocument by hand; the parameterised test pours it
 * into a document, saves that as RTF and parses the result again to compare models. The other
 * tests start from literal RTF, plain text or clipboard data and look at the document's text,
 * character formats and caret. The paste tests go through QApplication::clipboard(), so an
 * application object must exist before they run.
 */
#include "components/RtfBridge.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>
#include <memory>

#include "components/RtfTextEdit.h"
#include "platform/RtfReader.h"
#include "platform/RtfWriter.h"

using namespace zazudi;
using platform::RtfAlignment;
using platform::RtfCharFormat;
using platform::RtfDocument;
using platform::RtfParagraph;

namespace {

// Sizes are in half points, so 20 is 10 pt and 21 is 10.5 pt. Colours are 0xRRGGBB; leaving the
// colour out is not the same as passing 0, which is an explicit black.
RtfCharFormat format(std::string font, int halfPoints, bool bold = false, bool italic = false, bool underline = false,
                     std::optional<std::uint32_t> colour = std::nullopt) {
    return RtfCharFormat{std::move(font), halfPoints, bold, italic, underline, colour};
}

RtfParagraph paragraph(std::vector<platform::RtfRun> runs, RtfAlignment alignment = RtfAlignment::Left,
                       bool bullet = false) {
    RtfParagraph p;
    // The paragraph mark takes the last run's format. It has to be read before the runs are moved
    // away on the next line, and there must be at least one run, as back() on an empty vector is
    // undefined.
    p.mark = runs.back().format;
    p.runs = std::move(runs);
    p.alignment = alignment;
    p.bullet = bullet;
    return p;
}

const RtfCharFormat kArial = format("Arial", 20);

platform::RtfTable table() {
    platform::RtfTable table;
    for (int r = 0; r < 2; ++r) {
        platform::RtfTableRow row;
        for (int c = 0; c < 2; ++c) {
            platform::RtfTableCell cell;
            cell.paragraphs.push_back(paragraph({{"celda " + std::to_string(r) + std::to_string(c), kArial}}));
            // The edges are positions, not widths: the two cells end at 1500 and 3000 twips, which
            // makes both 1500 wide.
            cell.rightEdgeTwips = 1500 * (c + 1);
            row.cells.push_back(cell);
        }
        // The first cell of each row gets a second paragraph with another format and alignment, so
        // a cell that keeps only one paragraph or one format fails the comparison.
        row.cells[0].paragraphs.push_back(paragraph({{"centro", format("Arial", 20, true)}}, RtfAlignment::Center));
        table.rows.push_back(row);
    }
    return table;
}

struct RoundTripCase {
    const char* name;
    RtfDocument document;
};

class RtfBridgeRoundTrip : public testing::TestWithParam<RoundTripCase> {};

// The rich text through the editor's document and back: what the user sees is what is stored.
TEST_P(RtfBridgeRoundTrip, KeepsEveryFormat) {
    QTextDocument document;
    components::fillDocument(document, GetParam().document);
    const std::string rtf = components::saveRtf(document);
    // Models are compared here, not RTF text, because the same content can be written in RTF in
    // more than one way. The text is printed on failure to show what was written.
    EXPECT_EQ(platform::readRtf(rtf), GetParam().document) << rtf;

    // The second pass starts from the saved text in a fresh document. Saving it again must give
    // the same bytes, so that opening and storing a text repeatedly does not change it.
    QTextDocument again;
    components::loadRtf(again, rtf);
    EXPECT_EQ(components::saveRtf(again), rtf);
}

// Neighbouring runs differ in format, so their borders can be found again after the trip.
// "Colours" keeps automatic (no colour) apart from black (0), "Bullets" has a bulleted paragraph
// that is also right-aligned, and "Characters" holds a tab and a line break that must stay inside
// a single run of one paragraph.
INSTANTIATE_TEST_SUITE_P(
    Cases, RtfBridgeRoundTrip,
    testing::Values(
        RoundTripCase{"Fonts", RtfDocument{{paragraph({{"Times ", format("Times New Roman", 24)},
                                                        {"Courier ", format("Courier New", 24)},
                                                        {"Liberation", format("Liberation Sans", 24)}})}}},
        RoundTripCase{"Sizes", RtfDocument{{paragraph({{"8 ", format("Arial", 16)},
                                                        {"10.5 ", format("Arial", 21)},
                                                        {"72", format("Arial", 144)}})}}},
        RoundTripCase{"Styles", RtfDocument{{paragraph({{"b", format("Arial", 20, true)},
                                                         {"i", format("Arial", 20, false, true)},
                                                         {"u", format("Arial", 20, false, false, true)},
                                                         {"biu", format("Arial", 20, true, true, true)},
                                                         {"plain", kArial}})}}},
        RoundTripCase{"Colours", RtfDocument{{paragraph({{"red", format("Arial", 20, false, false, false, 0xFF0000)},
                                                          {"auto", kArial},
                                                          {"teal", format("Arial", 20, false, false, false, 0x008080)},
                                                          {"black", format("Arial", 20, false, false, false, 0)}})}}},
        RoundTripCase{"Alignments", RtfDocument{{paragraph({{"l", kArial}}, RtfAlignment::Left),
                                                  paragraph({{"r", kArial}}, RtfAlignment::Right),
                                                  paragraph({{"c", kArial}}, RtfAlignment::Center),
                                                  paragraph({{"j", kArial}}, RtfAlignment::Justify)}}},
        RoundTripCase{"Bullets", RtfDocument{{paragraph({{"antes", kArial}}),
                                               paragraph({{"uno", kArial}}, RtfAlignment::Left, true),
                                               paragraph({{"dos", kArial}}, RtfAlignment::Right, true),
                                               paragraph({{"fin", kArial}})}}},
        RoundTripCase{"Characters", RtfDocument{{paragraph({{"5 € “citado” año señal\tcon tab\nsalto", kArial}})}}},
        RoundTripCase{"Table", RtfDocument{{paragraph({{"antes", kArial}}), table(), paragraph({{"fin", kArial}})}}}),
    [](const testing::TestParamInfo<RoundTripCase>& info) { return std::string(info.param.name); });

// Plain text carries no font of its own, so the writer has to fall back on the document's default
// font: 11 pt becomes 22 half points. The colour stays unset and is not written as black.
TEST(RtfBridge, FormatsNotSetAreWrittenAsTheDefaultFontHasThem) {
    QTextDocument document;
    QFont base("Liberation Serif");
    base.setPointSize(11);
    document.setDefaultFont(base);
    document.setPlainText("Hola");
    const RtfDocument rtf = platform::readRtf(components::saveRtf(document));
    const auto& run = std::get<RtfParagraph>(rtf.blocks.at(0)).runs.at(0);
    EXPECT_EQ(run.format.font, "Liberation Serif");
    EXPECT_EQ(run.format.halfPoints, 22);
    EXPECT_EQ(run.format.colour, std::nullopt);
}

// Text that is not RTF is loaded as it stands, and "\r\n" counts as one paragraph break, not two.
// Size and family must be absent from the format, as a value set there would override the editor's
// own font.
TEST(RtfBridge, PlainTextTakesTheEditorsFormat) {
    QTextDocument document;
    components::loadRtf(document, "uno\r\ndos");
    EXPECT_EQ(document.toPlainText(), "uno\ndos");
    const QTextCharFormat format = document.begin().begin().fragment().charFormat();
    EXPECT_FALSE(format.hasProperty(QTextFormat::FontPointSize));
    EXPECT_FALSE(format.hasProperty(QTextFormat::FontFamilies));
}

TEST(RtfBridge, InsertionReplacesTheSelectionAndKeepsTheFormat) {
    QTextDocument document;
    document.setPlainText("Hola mundo cruel");
    QTextCursor cursor(&document);
    // Positions 5 to 10 cover "mundo". The replacement "amigo" also has five letters, which is why
    // the caret is expected at 5 + 5 = 10.
    cursor.setPosition(5);
    cursor.setPosition(10, QTextCursor::KeepAnchor);
    components::insertRtf(cursor, "{\\rtf1{\\fonttbl{\\f0 Arial;}}\\b\\fs30 amigo}");
    EXPECT_EQ(document.toPlainText(), "Hola amigo cruel");
    QTextCursor inserted(&document);
    // QTextCursor::charFormat() describes the character before the position, so 7 looks at the "m"
    // of "amigo". The size \fs30 is in half points and gives 15 pt.
    inserted.setPosition(7);
    EXPECT_EQ(inserted.charFormat().fontWeight(), QFont::Bold);
    EXPECT_DOUBLE_EQ(inserted.charFormat().fontPointSize(), 15.0);
    EXPECT_EQ(cursor.position(), 10);  // the caret after the inserted text
}

// One \par makes one break: the first inserted paragraph joins the text before the caret and the
// last one joins the text after it, without an extra empty paragraph.
TEST(RtfBridge, InsertedParagraphsLandAtTheCaret) {
    QTextDocument document;
    document.setPlainText("AB");
    QTextCursor cursor(&document);
    cursor.setPosition(1);
    components::insertRtf(cursor, "{\\rtf1 uno\\par dos}");
    EXPECT_EQ(document.toPlainText(), "Auno\ndosB");
}

TEST(RtfBridge, SelectionIsCopiedAsRtf) {
    QTextDocument document;
    document.setPlainText("Hola mundo");
    QTextCursor cursor(&document);
    cursor.setPosition(5);
    cursor.setPosition(10, QTextCursor::KeepAnchor);
    EXPECT_EQ(platform::readRtf(components::selectionRtf(cursor)).plainText(), "mundo");
}

// The image is dropped, while the link keeps its text but loses its target. Position 8 lies two
// letters into "negrita", and the end of the text looks at the last letter of the former link.
TEST(RtfTextEdit, PasteKeepsTextAndFormatsOnly) {
    components::RtfTextEdit edit;
    // setMimeData() hands the object to the clipboard, which deletes it; the test must not.
    auto* data = new QMimeData;
    data->setHtml("<p>texto <b>negrita</b><img src=\"foto.png\"> <a href=\"http://x\">enlace</a></p>");
    QApplication::clipboard()->setMimeData(data);
    edit.paste();
    EXPECT_EQ(edit.toPlainText(), "texto negrita enlace");
    QTextCursor cursor(edit.document());
    cursor.setPosition(8);
    EXPECT_EQ(cursor.charFormat().fontWeight(), QFont::Bold);
    cursor.movePosition(QTextCursor::End);
    EXPECT_FALSE(cursor.charFormat().isAnchor());
}

TEST(RtfTextEdit, PasteOfRtfReplacesTheSelection) {
    components::RtfTextEdit edit;
    edit.setRtf("{\\rtf1 uno dos}");
    QTextCursor cursor = edit.textCursor();
    cursor.setPosition(4);
    cursor.setPosition(7, QTextCursor::KeepAnchor);
    // textCursor() returns a copy, so the selection of "dos" reaches the editor only when the
    // cursor is set back.
    edit.setTextCursor(cursor);
    auto* data = new QMimeData;
    data->setData(components::RtfTextEdit::kRtfMimeType, "{\\rtf1\\i tres}");
    QApplication::clipboard()->setMimeData(data);
    edit.paste();
    EXPECT_EQ(edit.toPlainText(), "uno tres");
    // A paste is an edit by the user and marks the document as modified, whereas setRtf() leaves
    // the flag clear.
    EXPECT_TRUE(edit.document()->isModified());
}

TEST(RtfTextEdit, LoadingClearsTheModifiedFlagAndTheUndoHistory) {
    components::RtfTextEdit edit;
    // Typing first gives the document a modified flag and an undo step; without it the checks
    // below would pass even if loading cleared nothing.
    edit.insertPlainText("escrito");
    edit.setRtf("{\\rtf1 guardado}");
    EXPECT_FALSE(edit.document()->isModified());
    EXPECT_FALSE(edit.document()->isUndoAvailable());
    EXPECT_EQ(edit.toPlainText(), "guardado");
}

} // namespace
