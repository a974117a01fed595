/*
 * Feeds small report templates, written as XML in the tests, through the preparer and checks the
 * sheets it returns. The template is parsed once, callbacks supply rows, values and changes before
 * printing, and the result is a list of sheets with placed items that the tests look up by name.
 * Expected positions are worked out from the paper, the margins and the band heights, so changing
 * a height in a template means redoing its sums. The cases cover how bands flow over sheets, how
 * objects grow, shrink and shift within a band, and what remains of a build that is stopped or
 * fails.
 */
#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <string>

#include "PreparedFixture.h"
#include "platform/ZazudiError.h"
#include "report/engine/GraphicObject.h"
#include "report/engine/MemoObject.h"
#include "report/engine/ReportPreparer.h"
#include "report/engine/RichTextObject.h"
#include "report/engine/SheetRenderer.h"
#include "report/engine/ReportUnits.h"
#include "report/engine/TemplateReader.h"
#include "report/engine/TextLayout.h"

namespace zazudi::report::engine {
namespace {

using test::itemNamed;
using test::Rows;
using test::textOf;
using test::textsOf;

// About 37.8 units, by the same scale that turns the 277 mm between the margins into 1046.9.
const double margin = mmToUnits(10);

// A4 with 10 mm margins: 1046.9 units high. A header of 40 and a footer of 30 leave 976.9: nine rows of
// 100 on a sheet with the header, ten on one without it.
std::string rowsPage(const std::string& name, const std::string& headerFlags) {
    // The flags are pasted into the header's tag as they stand, so they must be whole attributes
    // or empty. The object names are the same for each page made here; tests tell the pages apart
    // by the page name.
    return "<page name=\"" + name + "\">"
           "<band name=\"Header\" kind=\"pageHeader\" height=\"40\" " + headerFlags + ">"
           "<memo name=\"MemoHeader\" left=\"0\" top=\"0\" width=\"200\" height=\"20\">Cabecera</memo></band>"
           "<band name=\"Footer\" kind=\"pageFooter\" height=\"30\">"
           "<memo name=\"MemoFooter\" left=\"0\" top=\"0\" width=\"200\" height=\"20\">Hoja [PAGE#]</memo></band>"
           "<band name=\"Rows\" kind=\"masterData\" height=\"100\" dataSet=\"rows\">"
           "<memo name=\"MemoRow\" left=\"0\" top=\"0\" width=\"200\" height=\"20\">[row]</memo></band>"
           "</page>";
}

// Its callbacks hold the address of this object and of its rows, so it must stay where it was
// built: a copy would go on reading the original's rows.
struct RowsReport {
    Rows rows;
    ReportCallbacks callbacks;

    explicit RowsReport(int count) {
        rows.count = count;
        callbacks.dataSets.emplace("rows", rows.dataSet());
        callbacks.getValue = [this](const std::string& name) -> ReportValue {
            if (name == "row")
                return rows.current;
            // An empty value for other names. The sheet number in [PAGE#] does not come from here;
            // the preparer fills it in.
            return {};
        };
    }
};

TEST(ReportPreparer, OverflowOpensSheetsWithHeaderAndFooterNumberedAcrossPages) {
    // Both pages read the same data set, so the second one prints all its rows only if the
    // preparer rewinds it.
    const ReportTemplate layout = parseTemplate("<report>" + rowsPage("Page1", "") + rowsPage("Page2", "") + "</report>");
    RowsReport fixture(20);
    const auto report = prepareReport(layout, fixture.callbacks);
    ASSERT_TRUE(report);
    // 20 rows: 9 + 9 + 2 on Page1, then again on Page2.
    const std::vector<int> rowsPerSheet = {9, 9, 2, 9, 9, 2};
    // Stops the test on a wrong count, as the loop below indexes the sheets by these entries.
    ASSERT_EQ(report->sheets().size(), rowsPerSheet.size());
    int row = 0;
    for (std::size_t s = 0; s < rowsPerSheet.size(); ++s) {
        const PreparedSheet& sheet = report->sheets()[s];
        SCOPED_TRACE("sheet " + std::to_string(s + 1));
        // The number runs on from one page of the template to the next: the first sheet of Page2
        // is 4, not 1.
        EXPECT_EQ(sheet.number, int(s) + 1);
        EXPECT_EQ(sheet.pageName, s < 3 ? "Page1" : "Page2");
        EXPECT_EQ(textsOf(sheet, "MemoHeader"), std::vector<std::string>{"Cabecera"});
        EXPECT_EQ(textsOf(sheet, "MemoFooter"), std::vector<std::string>{"Hoja " + std::to_string(s + 1)});
        const PreparedItem* header = itemNamed(sheet, "MemoHeader");
        const PreparedItem* footer = itemNamed(sheet, "MemoFooter");
        EXPECT_NEAR(header->rect.top(), margin, 0.01);  // the top margin
        // The footer is held to the bottom margin, also on the sheets with only two rows, rather
        // than following the last row.
        EXPECT_NEAR(footer->rect.top(), sheet.paperSize.height() - margin - 30, 0.01);
        const std::vector<std::string> texts = textsOf(sheet, "MemoRow");
        ASSERT_EQ(int(texts.size()), rowsPerSheet[s]);
        // Sheet index 3 is the first of Page2, where the rows start again at 0.
        if (s == 3)
            row = 0;
        for (const std::string& text : texts)
            EXPECT_EQ(text, std::to_string(row++));
        for (const PreparedItem& item : sheet.items)
            if (item.name == "MemoRow") {
                // A row must lie wholly between the header's 40 units and the top of the footer;
                // the small tolerance takes up rounding in the sums.
                EXPECT_GE(item.rect.top(), header->rect.top() + 40 - 1e-6);
                EXPECT_LE(item.rect.top() + 100, footer->rect.top() + 1e-6);
            }
    }
}

TEST(ReportPreparer, RowMovedToTheNextSheetShowsThatSheetsNumber) {
    const ReportTemplate layout = parseTemplate(
        "<report><page name=\"Page1\"><band name=\"Rows\" kind=\"masterData\" height=\"100\" dataSet=\"rows\">"
        "<memo name=\"MemoRow\" left=\"0\" top=\"0\" width=\"200\" height=\"20\">[row]/[PAGE#]</memo></band>"
        "</page></report>");
    RowsReport fixture(12);
    const auto report = prepareReport(layout, fixture.callbacks);
    ASSERT_TRUE(report);
    // Ten rows of 100 fit a sheet without header or footer; the eleventh is laid out for the first
    // sheet, then moved.
    ASSERT_EQ(report->sheets().size(), 2u);
    // Rows count from 0, so the tenth and last row on the first sheet is row 9.
    EXPECT_EQ(textsOf(report->sheets()[0], "MemoRow").back(), "9/1");
    // Row 10 was first laid out while sheet 1 was current. Its text must be made again after the
    // move, or it would read 10/1.
    EXPECT_EQ(textsOf(report->sheets()[1], "MemoRow"), (std::vector<std::string>{"10/2", "11/2"}));
}

TEST(ReportPreparer, FlaggedHeaderIsLeftOffTheFirstSheetOnly) {
    const ReportTemplate layout =
        parseTemplate("<report>" + rowsPage("Page1", "notOnFirstSheet=\"true\"") + "</report>");
    RowsReport fixture(20);
    const auto report = prepareReport(layout, fixture.callbacks);
    ASSERT_TRUE(report);
    // The first sheet has 1046.9 less the footer's 30, room for ten rows; the next takes nine
    // under its header and the last one the row that is left.
    ASSERT_EQ(report->sheets().size(), 3u);
    EXPECT_EQ(itemNamed(report->sheets()[0], "MemoHeader"), nullptr);
    EXPECT_EQ(textsOf(report->sheets()[0], "MemoRow").size(), 10u);  // the header's room is used
    EXPECT_NE(itemNamed(report->sheets()[1], "MemoHeader"), nullptr);
    EXPECT_NE(itemNamed(report->sheets()[2], "MemoHeader"), nullptr);
}

// One run of the master and detail test: the number of detail rows for each master row, and the
// lines expected in print order.
struct DetailCase {
    const char* name;
    bool printIfDetailEmpty;
    std::vector<int> detailRows;  // per master row
    std::vector<std::string> printed;
};

class MasterDetail : public ::testing::TestWithParam<DetailCase> {};

TEST_P(MasterDetail, DetailRestartsForEachMasterRow) {
    const DetailCase& c = GetParam();
    const ReportTemplate layout = parseTemplate(
        std::string("<report><page name=\"Page1\">"
                    "<band name=\"Master\" kind=\"masterData\" height=\"30\" dataSet=\"masters\" printIfDetailEmpty=\"") +
        (c.printIfDetailEmpty ? "true" : "false") +
        "\"><memo name=\"Line\" left=\"0\" top=\"0\" width=\"200\" height=\"20\">M[master]</memo></band>"
        "<band name=\"Detail\" kind=\"detailData\" height=\"30\" dataSet=\"details\">"
        "<memo name=\"Line\" left=\"0\" top=\"0\" width=\"200\" height=\"20\">D[master].[detail]</memo></band>"
        "</page></report>");
    // The number of master rows is the length of the case's list, so the lookup by the current
    // master row stays within it.
    Rows masters{int(c.detailRows.size())};
    Rows details;
    ReportCallbacks callbacks;
    callbacks.dataSets.emplace("masters", masters.dataSet());
    callbacks.dataSets.emplace("details", UserDataSet{[&] {
                                                          // Rewinding the detail set also loads the count for
                                                          // the current master row. This works because the
                                                          // preparer rewinds it anew for each master row,
                                                          // after moving the master on.
                                                          details.current = 0;
                                                          details.count = c.detailRows[std::size_t(masters.current)];
                                                      },
                                                      [&] { ++details.current; },
                                                      [&] { return details.current >= details.count; }});
    // A detail line asks for both names, so the master's row must still be current while its
    // details print.
    callbacks.getValue = [&](const std::string& name) -> ReportValue {
        return name == "master" ? masters.current : details.current;
    };
    const auto report = prepareReport(layout, callbacks);
    ASSERT_TRUE(report);
    ASSERT_EQ(report->sheets().size(), 1u);
    // Both bands call their memo "Line", so one lookup returns master and detail lines mixed in
    // the order they were printed.
    EXPECT_EQ(textsOf(report->sheets()[0], "Line"), c.printed);
}

// With details 0, 2, 0 the flag decides whether masters 0 and 2 print alone or vanish; master 1
// prints either way, followed by its two rows. In the last case each master has a detail, so the
// flag being off drops nothing.
INSTANTIATE_TEST_SUITE_P(
    ReportPreparer, MasterDetail,
    ::testing::Values(DetailCase{"EmptyDetailKeepsItsMaster", true, {0, 2, 0}, {"M0", "M1", "D1.0", "D1.1", "M2"}},
                      DetailCase{"EmptyDetailDropsItsMaster", false, {0, 2, 0}, {"M1", "D1.0", "D1.1"}},
                      DetailCase{"EveryMasterRowHasDetails", false, {1, 1}, {"M0", "D0.0", "M1", "D1.0"}}),
    [](const auto& info) { return std::string(info.param.name); });

struct KeepCase {
    const char* name;
    // The reverse of the template's allowSplit attribute.
    bool keepTogether;
    int sheetOfFirst;
    int sheetOfSecond;
};

class KeepTogether : public ::testing::TestWithParam<KeepCase> {};

TEST_P(KeepTogether, BandThatDoesNotFitMovesWholeOrSplits) {
    const KeepCase& c = GetParam();
    // A filler of 1000 leaves 46.9 units; the band's first memo (40 high) fits there, its second does not.
    const ReportTemplate layout = parseTemplate(
        std::string("<report><page name=\"Page1\">"
                    "<band name=\"Filler\" kind=\"masterData\" height=\"1000\"/>"
                    "<band name=\"Block\" kind=\"masterData\" height=\"100\" allowSplit=\"") +
        (c.keepTogether ? "false" : "true") +
        "\"><memo name=\"First\" left=\"0\" top=\"0\" width=\"200\" height=\"40\">a</memo>"
        "<memo name=\"Second\" left=\"0\" top=\"60\" width=\"200\" height=\"40\">b</memo></band>"
        "</page></report>");
    // No callbacks are needed: a data band that names no data set prints once.
    const auto report = prepareReport(layout, {});
    ASSERT_TRUE(report);
    ASSERT_EQ(report->sheets().size(), 2u);
    // Gives the number of the first sheet holding the object, or 0 when none does, which no
    // expected value equals.
    const auto sheetOf = [&](const std::string& name) {
        for (const PreparedSheet& sheet : report->sheets())
            if (itemNamed(sheet, name))
                return sheet.number;
        return 0;
    };
    EXPECT_EQ(sheetOf("First"), c.sheetOfFirst);
    EXPECT_EQ(sheetOf("Second"), c.sheetOfSecond);
    // On the next sheet the band goes on from the top of the printable area.
    const PreparedItem* second = itemNamed(report->sheets()[1], "Second");
    // Kept whole, the band starts anew and the memo stands 60 below the margin. Split, the band
    // has already used the 46.9 units left on the first sheet, so the memo stands at 60 - 46.9,
    // about 13.1 below the margin.
    EXPECT_NEAR(second->rect.top(), c.keepTogether ? margin + 60 : margin + 60 - (mmToUnits(277) - 1000), 0.01);
}

INSTANTIATE_TEST_SUITE_P(ReportPreparer, KeepTogether,
                         ::testing::Values(KeepCase{"KeptTogether", true, 2, 2}, KeepCase{"Splittable", false, 1, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ReportPreparer, StretchedRichTextSplitsAtALineAndTheShiftedPictureFollows) {
    ReportTemplate layout = parseTemplate(
        "<report><page name=\"Page1\">"
        "<band name=\"Filler\" kind=\"masterData\" height=\"800\"/>"
        "<band name=\"Conclusion\" kind=\"masterData\" height=\"150\" stretch=\"true\" allowSplit=\"true\">"
        "<richText name=\"RichTextConclusion\" left=\"0\" top=\"0\" width=\"600\" height=\"100\" stretch=\"true\"/>"
        "<picture name=\"PictureSign\" left=\"350\" top=\"110\" width=\"250\" height=\"40\" shiftDown=\"true\"/>"
        "<memo name=\"Beside\" left=\"620\" top=\"110\" width=\"50\" height=\"20\">x</memo>"
        "</band></page></report>");
    // The text goes straight into the template's own document, so it must be there before the
    // report is prepared.
    QTextDocument& document = layout.find<RichTextObject>("RichTextConclusion")->document();
    // A set font and size keep the text's height predictable: forty lines must be taller than the
    // 246.9 units left under the filler, or nothing would split.
    document.setDefaultFont(QFont("Liberation Sans", 9));
    QString text;
    for (int i = 0; i < 40; ++i)
        text += QString("Line %1\n").arg(i);
    document.setPlainText(text);

    const auto report = prepareReport(layout, {});
    ASSERT_TRUE(report);
    ASSERT_EQ(report->sheets().size(), 2u);
    const PreparedSheet& first = report->sheets()[0];
    const PreparedSheet& second = report->sheets()[1];
    const PreparedItem* upper = itemNamed(first, "RichTextConclusion");
    const PreparedItem* lower = itemNamed(second, "RichTextConclusion");
    // Stops here if either part is missing, as both are dereferenced next.
    ASSERT_TRUE(upper && lower);
    const auto& upperText = std::get<PreparedRichText>(upper->content);
    const auto& lowerText = std::get<PreparedRichText>(lower->content);
    // The two parts share one document and differ only in the range of heights they show, so the
    // text is laid out once.
    EXPECT_EQ(upperText.document, lowerText.document);
    EXPECT_GT(upperText.toY, 0.0);
    // The second part begins exactly where the first ends, so no line is lost or printed twice.
    EXPECT_DOUBLE_EQ(upperText.toY, lowerText.fromY);
    EXPECT_LE(upper->rect.bottom(), margin + mmToUnits(277) + 1e-6);
    // The cut lies at the bottom of a line of the document.
    bool atLine = false;
    for (QTextBlock block = upperText.document->begin(); block.isValid(); block = block.next())
        for (int i = 0; i < block.layout()->lineCount(); ++i) {
            const QTextLine line = block.layout()->lineAt(i);
            // Adds the block's place in the document to the line's place in its block, which gives
            // heights measured like toY. One match anywhere in the document is enough.
            atLine |= std::abs(block.layout()->position().y() + line.y() + line.height() - upperText.toY) < 1e-6;
        }
    EXPECT_TRUE(atLine);
    // The object that does not overlap the text horizontally keeps its place on the first sheet.
    EXPECT_NE(itemNamed(first, "Beside"), nullptr);
    // The picture stands below the text in the template and shifts with its growth, so it goes to
    // the sheet where the text ends.
    EXPECT_EQ(itemNamed(first, "PictureSign"), nullptr);
    const PreparedItem* picture = itemNamed(second, "PictureSign");
    ASSERT_NE(picture, nullptr);
    // Compared with the lower part alone, since that part's bottom is the end of the whole text.
    EXPECT_GE(picture->rect.top(), lower->rect.bottom() - 1e-6);
    EXPECT_NEAR(picture->rect.top() - lower->rect.bottom(), 10.0, 1e-6);  // the gap of the template
}

TEST(ReportPreparer, BeforePrintChangeHoldsForOneRowOnly) {
    ReportTemplate layout = parseTemplate(
        "<report><page name=\"Page1\"><band name=\"Rows\" kind=\"masterData\" height=\"100\" dataSet=\"rows\">"
        "<memo name=\"MemoValue\" left=\"0\" top=\"10\" width=\"200\" height=\"20\">[row]</memo>"
        "<memo name=\"MemoHidden\" left=\"0\" top=\"40\" width=\"200\" height=\"20\">shown</memo>"
        "</band></page></report>");
    // Built twice from the same template: a change left behind by the first build would show in
    // the second.
    for (int build = 0; build < 2; ++build) {
        SCOPED_TRACE("build " + std::to_string(build));
        RowsReport fixture(2);
        // Called for the band's objects before they print. Returning early at row 1 leaves that
        // row to the template's own values, which is what the test relies on.
        fixture.callbacks.beforePrint = [&](ReportObject& object) {
            if (fixture.rows.current != 0)
                return;
            if (auto* memo = dynamic_cast<MemoObject*>(&object); memo && memo->name() == "MemoValue") {
                memo->text = "changed";
                // The top is measured within the band, so the memo moves from 10 to 50 units below
                // the row's top edge.
                memo->setTop(50);
                memo->font.bold = true;
            }
            if (object.name() == "MemoHidden")
                object.setVisible(false);
        };
        const auto report = prepareReport(layout, fixture.callbacks);
        ASSERT_TRUE(report);
        const PreparedSheet& sheet = report->sheets()[0];
        // Row 1 prints its own number again, which shows that both the text and its variable came
        // back after the change to row 0.
        EXPECT_EQ(textsOf(sheet, "MemoValue"), (std::vector<std::string>{"changed", "1"}));
        EXPECT_EQ(textsOf(sheet, "MemoHidden"), std::vector<std::string>{"shown"});
        std::vector<const PreparedItem*> values;
        for (const PreparedItem& item : sheet.items)
            if (item.name == "MemoValue")
                values.push_back(&item);
        ASSERT_EQ(values.size(), 2u);
        // Row 0 starts at the margin and carries the changed top of 50. Row 1 starts 100 lower and
        // is back at the template's 10.
        EXPECT_NEAR(values[0]->rect.top(), margin + 50, 1e-6);
        EXPECT_NEAR(values[1]->rect.top(), margin + 100 + 10, 1e-6);
        EXPECT_FALSE(std::get<PreparedText>(values[1]->content).font.bold());
    }
    // The template must come out of the builds as it went in, with the variable still unexpanded.
    const auto* memo = layout.find<MemoObject>("MemoValue");
    EXPECT_EQ(memo->text, "[row]");
    EXPECT_EQ(memo->top(), 10);
}

TEST(ReportPreparer, StopFromProgressReturnsNoReport) {
    const ReportTemplate layout = parseTemplate("<report>" + rowsPage("Page1", "") + rowsPage("Page2", "") + "</report>");
    RowsReport fixture(20);
    int starts = 0;
    int stops = 0;
    std::vector<int> sheets;
    fixture.callbacks.progressStart = [&] { ++starts; };
    fixture.callbacks.progressStop = [&] { ++stops; };
    // Answers true for sheet 1 and false for sheet 2. The full report would have six sheets, so
    // the recorded list shows that the build ended at the refusal.
    fixture.callbacks.progress = [&](int sheet) {
        sheets.push_back(sheet);
        return sheet < 2;
    };
    // A stop asked for by the callback gives a null result, not an exception and not the sheets
    // made so far.
    EXPECT_EQ(prepareReport(layout, fixture.callbacks), nullptr);
    EXPECT_EQ(starts, 1);
    // The stop call pairs with the start even when the build is cut short, so a counter on show
    // can be closed.
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(sheets, (std::vector<int>{1, 2}));
}

TEST(ReportPreparer, ProgressStopFollowsAFailingHandler) {
    const ReportTemplate layout = parseTemplate("<report>" + rowsPage("Page1", "") + "</report>");
    ReportCallbacks callbacks;  // no data set "rows"
    int stops = 0;
    callbacks.progressStop = [&] { ++stops; };
    // The band names a data set that the callbacks do not have, and that ends the build with an
    // exception. The stop call must still come before the exception reaches the caller.
    EXPECT_THROW(prepareReport(layout, callbacks), platform::ZazudiError);
    EXPECT_EQ(stops, 1);
}

struct VariableCase {
    const char* name;
    const char* text;
    const char* printed;
};

class Variables : public ::testing::TestWithParam<VariableCase> {};

// The memo is wide and does not wrap, so the text stays on one line and can be compared without
// separators.
TEST_P(Variables, BracketedNamesAreReplaced) {
    const ReportTemplate layout = parseTemplate(
        std::string("<report><page name=\"Page1\"><band name=\"B\" kind=\"masterData\" height=\"30\">"
                    "<memo name=\"M\" left=\"0\" top=\"0\" width=\"600\" height=\"20\" wrap=\"false\">") +
        GetParam().text + "</memo></band></page></report>");
    ReportCallbacks callbacks;
    callbacks.getValue = [](const std::string& name) -> ReportValue {
        if (name == "text")
            return std::string("Pérez");
        // Returned as a number rather than text, so the preparer has to turn it into characters,
        // sign included.
        if (name == "number")
            return -42;
        return {};
    };
    const auto report = prepareReport(layout, callbacks);
    ASSERT_TRUE(report);
    EXPECT_EQ(textOf(*itemNamed(report->sheets()[0], "M")), GetParam().printed);
}

// A name that gets no answer leaves nothing between its neighbours. A bracket without its closing
// partner is printed as it stands, while the complete variable before it is still replaced.
INSTANTIATE_TEST_SUITE_P(ReportPreparer, Variables,
                         ::testing::Values(VariableCase{"Text", "Sr. [text]:", "Sr. Pérez:"},
                                           VariableCase{"Number", "[number] lpm", "-42 lpm"},
                                           VariableCase{"Unanswered", "a[unknown]b", "ab"},
                                           VariableCase{"Sheet", "Hoja [PAGE#]", "Hoja 1"},
                                           VariableCase{"Unclosed", "[number] [text", "-42 [text"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ReportPreparer, AutoWidthRightAlignedKeepsItsRightEdge) {
    const ReportTemplate layout = parseTemplate(
        "<report><page name=\"Page1\"><band name=\"B\" kind=\"masterData\" height=\"30\">"
        "<memo name=\"M\" left=\"500\" top=\"0\" width=\"100\" height=\"20\" halign=\"right\" autoWidth=\"true\">"
        "Hoja 1 de un informe largo</memo></band></page></report>");
    const auto report = prepareReport(layout, {});
    const PreparedItem* item = itemNamed(report->sheets()[0], "M");
    // The template's box ends at 500 + 100 = 600. The wider text must push the left edge out and
    // leave this edge alone.
    EXPECT_NEAR(item->rect.right(), margin + 600, 0.01);
    EXPECT_GT(item->rect.width(), 100);
    // The box grows in width instead of breaking the text over several lines.
    EXPECT_EQ(std::get<PreparedText>(item->content).lines.size(), 1u);
}

TEST(ReportPreparer, WrappedMemoStretchesAndShiftsTheObjectBelow) {
    const ReportTemplate layout = parseTemplate(
        "<report><page name=\"Page1\"><band name=\"B\" kind=\"masterData\" height=\"60\" stretch=\"true\">"
        "<memo name=\"Long\" left=\"0\" top=\"0\" width=\"80\" height=\"20\" stretch=\"true\">"
        "uno dos tres cuatro cinco seis siete ocho</memo>"
        "<line name=\"Rule\" left=\"0\" top=\"30\" width=\"680\" height=\"0\" shiftDown=\"true\"/>"
        "<line name=\"Fixed\" left=\"0\" top=\"40\" width=\"680\" height=\"0\"/>"
        "</band></page></report>");
    const auto report = prepareReport(layout, {});
    // The sheet belongs to the report, so the report has to stay alive for as long as this
    // reference and the items found through it are used.
    const PreparedSheet& sheet = report->sheets()[0];
    const PreparedItem* memo = itemNamed(sheet, "Long");
    EXPECT_GT(std::get<PreparedText>(memo->content).lines.size(), 2u);
    // What the memo gained over its 20 units in the template, and so the distance the line below
    // it must move.
    const double growth = memo->rect.height() - 20;
    EXPECT_GT(growth, 0);
    EXPECT_NEAR(itemNamed(sheet, "Rule")->rect.top(), margin + 30 + growth, 1e-6);
    // This line also lies under the memo but is not marked to shift, so it keeps its place however
    // far the text grows.
    EXPECT_NEAR(itemNamed(sheet, "Fixed")->rect.top(), margin + 40, 1e-6);
}

// A box that cannot grow, as the first page's patient fields, and a typed value longer than it.
struct FitCase {
    const char* name;
    bool wrap;
    double widthShare;  // of the text's width at the template's size, for the box
    double height;
    bool shrinks;
};

// Builds a box from a share of the text's measured width, so the cases hold whatever the exact
// width of the font's letters.
class MemoFit : public ::testing::TestWithParam<FitCase> {};

// A long name or address was cut at the box's edge without a word: the text is drawn smaller,
// every character inside the box; text that fits keeps its size.
TEST_P(MemoFit, TextThatDoesNotFitIsDrawnSmallerAndWhole) {
    const FitCase& c = GetParam();
    const QString typed = QStringLiteral("María de los Ángeles Fernández Quiroga, Avenida del Libertador 1234");
    TextLayout measure;
    FontSpec twelvePoints;
    twelvePoints.size = 12;
    // The width of the whole text on a single line, unwrapped, at the template's twelve points.
    const double natural = TextLayout::layout(typed, measure.font(twelvePoints), 0, false, HAlign::left).size.width();
    // The share applies to the room inside the margins: at 0.7 the text is wider than that room,
    // at 1.1 a tenth is left over.
    const double width = natural * c.widthShare + 4;  // the memo's inner margins are 2 a side
    const ReportTemplate layout = parseTemplate(
        "<report><page name=\"Page1\"><band name=\"B\" kind=\"masterData\" height=\"60\">"
        "<memo name=\"M\" left=\"0\" top=\"0\" width=\"" + std::to_string(width) + "\" height=\"" +
        std::to_string(c.height) + "\" size=\"12\" wrap=\"" + (c.wrap ? "true" : "false") + "\">" +
        typed.toStdString() + "</memo></band></page></report>");
    const auto report = prepareReport(layout, {});
    const PreparedItem* item = itemNamed(report->sheets()[0], "M");
    const PreparedText& text = std::get<PreparedText>(item->content);
    // Taken from the same font conversion as the measuring above, so the size that did not shrink
    // can be compared exactly.
    const double fullPoints = measure.font(twelvePoints).font.pointSizeF();
    if (c.shrinks)
        EXPECT_LT(text.font.pointSizeF(), fullPoints);
    else
        EXPECT_DOUBLE_EQ(text.font.pointSizeF(), fullPoints);
    // Every character is there, and every line lies inside the box.
    QString joined;
    // Measures on the report's own device; with the metrics of a screen the widths would not match
    // those used for the layout.
    const QFontMetricsF metrics(text.font, &TextLayout::reportDevice());
    for (const TextLine& line : text.lines) {
        joined += line.text;
        EXPECT_GE(line.origin.x(), -0.01);
        // Ends the line by its measured advance, so a character cut off at the right edge would be
        // noticed.
        EXPECT_LE(line.origin.x() + metrics.horizontalAdvance(line.text), item->rect.width() + 0.01) << line.text.toStdString();
        // The line's origin is on the baseline, so the descent is added to keep the tails of
        // letters inside the box as well.
        EXPECT_LE(line.origin.y() + metrics.descent(), item->rect.height() + 0.01) << line.text.toStdString();
    }
    // Blanks are left out of the comparison because a line break may swallow one. The texts are
    // copied first, since remove changes the string it is called on.
    EXPECT_EQ(QString(joined).remove(QLatin1Char(' ')), QString(typed).remove(QLatin1Char(' ')));
}

INSTANTIATE_TEST_SUITE_P(Boxes, MemoFit,
                         ::testing::Values(FitCase{"OneLineThatFits", false, 1.1, 16, false},
                                           FitCase{"OneLineTooLong", false, 0.7, 16, true},
                                           FitCase{"OneLineFarTooLongTakesTwo", false, 0.4, 16, true},
                                           FitCase{"TwoLinesTooLong", true, 0.35, 32, true},
                                           FitCase{"TwoLinesThatFit", true, 0.6, 32, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A graphic object that draws its value; counts its draws.
class ValueGraphic : public GraphicObject {
public:
    explicit ValueGraphic(std::string name) : GraphicObject(std::move(name)) {}
    // A full copy, so the value set for a row goes with it into the prepared report.
    std::unique_ptr<ReportObject> clone() const override { return std::make_unique<ValueGraphic>(*this); }
    void draw(QPainter& painter, const DrawContext& context) const override {
        painter.fillRect(context.target, QColor(value * 100, 0, 0));
        // Remembers where the renderer asked it to draw. Drawing is const, hence the mutable
        // member.
        lastTarget = context.target;
    }
    // The starting value marks an object that no handler has touched; the test looks for it in the
    // template afterwards.
    int value = -1;
    mutable QRectF lastTarget;
};

TEST(ReportPreparer, GraphicObjectCopiesMoveIntoThePreparedReport) {
    ReportTemplate layout = parseTemplate(
        "<report><page name=\"Page1\"><band name=\"Rows\" kind=\"masterData\" height=\"100\" dataSet=\"rows\">"
        "<memo name=\"MemoPlaceholder\" left=\"10\" top=\"10\" width=\"200\" height=\"50\"/>"
        "</band></page></report>");
    // Written in small letters on purpose: the lookup finds MemoPlaceholder whatever the case of
    // its letters.
    auto* placeholder = layout.find<MemoObject>("memoplaceholder");
    ASSERT_NE(placeholder, nullptr);
    // Placed in the same band as the memo, so it prints once for each row. The band owns the
    // object and the test keeps a reference to it.
    auto& view = placeholder->parent()->createObject<ValueGraphic>("Graphic");
    view.setBounds(placeholder->bounds());
    RowsReport fixture(2);
    fixture.callbacks.beforePrint = [&](ReportObject& object) {
        if (auto* graphic = dynamic_cast<ValueGraphic*>(&object))
            graphic->value = fixture.rows.current + 1;
    };
    const auto report = prepareReport(layout, fixture.callbacks);
    ASSERT_TRUE(report);
    std::vector<const ValueGraphic*> drawn;
    for (const PreparedItem& item : report->sheets()[0].items)
        if (const auto* graphic = std::get_if<PreparedGraphic>(&item.content))
            drawn.push_back(dynamic_cast<const ValueGraphic*>(graphic->object.get()));
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0]->value, 1);
    EXPECT_EQ(drawn[1]->value, 2);
    // The handler's values went into the printed copies; the object in the template still has its
    // starting value.
    EXPECT_EQ(view.value, -1);

    // Drawn at half scale, the object gets its rectangle in the painter's coordinates and the scale.
    QImage image(400, 600, QImage::Format_RGB32);
    QPainter painter(&image);
    // Half scale brings a whole A4 sheet inside the 400 by 600 image.
    painter.scale(0.5, 0.5);
    renderSheet(painter, report->sheets()[0]);
    painter.end();
    // The second row starts 100 below the first and the graphic 10 below that. The target is given
    // in sheet units, before the painter's scale.
    EXPECT_NEAR(drawn[1]->lastTarget.top(), margin + 110, 0.01);
    EXPECT_NEAR(drawn[1]->lastTarget.left(), margin + 10, 0.01);
    // A point 10 units inside the second graphic, halved to match the scaled image. Its red of 200
    // is value 2 times 100, so this is the second row's copy and not the first's.
    EXPECT_EQ(image.pixelColor(int((margin + 20) / 2), int((margin + 120) / 2)), QColor(200, 0, 0));
}

} // namespace
} // namespace zazudi::report::engine
