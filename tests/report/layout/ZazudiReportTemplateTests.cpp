/*
 * Checks the shipped report template from its structure to its printed sheets. Structural tests
 * read one shared constant layout through shippedTemplate(), and the tests of texts gather them by
 * way of forEachObject, memoTexts and printedVariables. Tests that translate a layout or hide its
 * bands load one of their own, so the shared one stays as shipped. Tests of the printed result
 * pass a layout to FixtureReport::prepare and look at the items on the prepared sheets. Long
 * expectations stand in case tables run by parameterised tests, so a change to the template
 * usually needs a change to its row there.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "FixtureReport.h"
#include "TestSupport.h"
#include "platform/MoCatalog.h"
#include "platform/Translator.h"
#include "report/engine/Band.h"
#include "report/engine/LineObject.h"
#include "report/engine/MemoObject.h"
#include "report/engine/PictureObject.h"
#include "report/engine/ReportUnits.h"
#include "report/engine/RichTextObject.h"
#include "report/layout/ZazudiReportTemplate.h"

namespace zazudi::report::layout {
namespace {

using engine::Band;
using engine::MemoObject;
using engine::ReportObject;
using engine::ReportTemplate;

// The template is loaded on the first call and then shared by the tests of this process, which is
// why it is handed out const. If loading throws, the static stays uninitialised and the next call
// tries again.
const ReportTemplate& shippedTemplate() {
    static const ReportTemplate layout = loadZazudiReportTemplate();
    return layout;
}

// Visits pages, then their bands, then the bands' objects, in the order the layout holds them.
// That order decides which text printedVariables keeps as the first one for a name.
void forEachObject(const ReportTemplate& layout,
                   const std::function<void(const engine::ReportPage&, const Band&, const ReportObject&)>& visit) {
    for (const auto& page : layout.pages())
        for (const auto& band : page->bands())
            for (const auto& object : band->objects())
                visit(*page, *band, *object);
}

// Returns copies, so the texts outlive the layout they came from. Repeated texts stay in the list,
// and the empty placeholder memos are left out.
std::vector<std::string> memoTexts(const ReportTemplate& layout) {
    std::vector<std::string> texts;
    forEachObject(layout, [&](const engine::ReportPage&, const Band&, const ReportObject& object) {
        if (const auto* memo = dynamic_cast<const MemoObject*>(&object); memo && !memo->text.empty())
            texts.push_back(memo->text);
    });
    return texts;
}

// The bracketed names of a text, as the engine reads them.
std::vector<std::string> variablesOf(const std::string& text) {
    std::vector<std::string> names;
    // For "[hour] x" the brackets are at 0 and 5, so the name is the 5 - 0 - 1 = 4 characters from
    // 1, "hour". A second '[' before the closing one becomes part of the name: "[a[b]" gives
    // "a[b".
    for (std::size_t open = text.find('['); open != std::string::npos; open = text.find('[', open + 1)) {
        const std::size_t close = text.find(']', open + 1);
        // An unclosed bracket names nothing and ends the scan: "[sin cerrar" gives an empty list.
        if (close == std::string::npos)
            break;
        names.push_back(text.substr(open + 1, close - open - 1));
        // The loop's step searches from open + 1, so this carries on behind the closing bracket
        // and not inside the name just read.
        open = close;
    }
    return names;
}

// The report variables the shipped template prints, each with the first text printing it; the sheet
// number "[PAGE#]" is the engine's own and left out.
std::map<std::string, std::string> printedVariables() {
    // emplace leaves an existing entry alone, so a name keeps the first text that printed it; the
    // text is there to make failure messages easy to trace back to the template.
    std::map<std::string, std::string> printed;
    for (const std::string& text : memoTexts(shippedTemplate()))
        for (const std::string& name : variablesOf(text))
            if (name != "PAGE#")
                printed.emplace(name, text);
    return printed;
}

// Pages by their place in print order, with the margins the sheets are laid out on.
struct PageCase {
    // Counted from 1: it is both the argument to page() and the number at the end of the page's
    // name.
    int number;
    // Page 11 takes 15 + 5 = 20 mm for its sides and the others 20 + 10 = 30 mm, which leaves 190
    // mm of the 210 mm paper against 180 mm. Its event strips are 710 units wide, while no object
    // listed for another page in the TemplateObjects cases is wider than 680.
    double leftMm;
    double rightMm;
};

class TemplatePages : public ::testing::TestWithParam<PageCase> {};

TEST_P(TemplatePages, InPrintOrderOnA4) {
    const PageCase& c = GetParam();
    const engine::ReportPage* page = shippedTemplate().page(c.number);
    // ASSERT ends this case at once, so the lines below do not dereference a null page; the EXPECT
    // checks after it all run and report together.
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->name(), "Page" + std::to_string(c.number));
    EXPECT_DOUBLE_EQ(page->paperWidthMm, 210.0);
    EXPECT_DOUBLE_EQ(page->paperHeightMm, 297.0);
    EXPECT_DOUBLE_EQ(page->leftMarginMm, c.leftMm);
    EXPECT_DOUBLE_EQ(page->rightMarginMm, c.rightMm);
    EXPECT_DOUBLE_EQ(page->topMarginMm, 10.0);
    EXPECT_DOUBLE_EQ(page->bottomMarginMm, 10.0);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Shipped, TemplatePages, ::testing::Values(
    PageCase{1, 20, 10}, PageCase{2, 20, 10}, PageCase{3, 20, 10}, PageCase{4, 20, 10}, PageCase{5, 20, 10},
    PageCase{6, 20, 10}, PageCase{7, 20, 10}, PageCase{8, 20, 10}, PageCase{9, 20, 10}, PageCase{10, 20, 10},
    PageCase{11, 15, 5}, PageCase{12, 20, 10}));

// The page cases would still pass if a thirteenth page were added, so the total is checked
// separately.
TEST(ZazudiReportTemplate, TwelvePagesNothingMore) {
    EXPECT_EQ(shippedTemplate().pages().size(), 12u);
}

// The six data sets of the report form, each declared once; the reader refuses a band naming another.
TEST(ZazudiReportTemplate, SettingsDeclareTheFormsDataSets) {
    const engine::ReportSettings& settings = shippedTemplate().settings;
    // Comparing as sets makes the order of the declarations irrelevant, but it also folds
    // duplicates into one entry; the size check on the vector below is what catches a data set
    // declared twice.
    EXPECT_EQ(std::set<std::string>(settings.dataSets.begin(), settings.dataSets.end()),
              (std::set<std::string>{"data24hourTable", "data48hourTable", "dataEventStrips", "dataEventStripSegments",
                                     "dataFullDisclosureSegments", "dataSummary"}));
    EXPECT_EQ(settings.dataSets.size(), 6u);
    EXPECT_DOUBLE_EQ(settings.previewZoom, 1.0);
    EXPECT_EQ(settings.printer, "Default");
}
// clang-format on

// The bands the report form hides and the data set whose rows repeat them.
struct BandCase {
    const char* name;
    const char* page;
    // Decides how often the band prints. In the fixture dataSummary has one row, so headers and
    // graphics print once, while the two hour tables have 24 rows each: hours 0 to 23 from
    // data24hourTable and 24 to 47 from data48hourTable.
    const char* dataSet;
};

class TemplateBands : public ::testing::TestWithParam<BandCase> {};

TEST_P(TemplateBands, OnTheirPageWithTheirRows) {
    const BandCase& c = GetParam();
    // The band is looked up in the whole template and not within its page, so a band moved to
    // another page is still found here and fails at the page check below.
    const auto* band = shippedTemplate().find<Band>(c.name);
    ASSERT_NE(band, nullptr) << c.name;
    EXPECT_EQ(band->name(), c.name);  // the letter case too
    EXPECT_EQ(band->dataSet, c.dataSet);
    const auto* page = shippedTemplate().find<engine::ReportPage>(c.page);
    ASSERT_NE(page, nullptr);
    // Compares addresses: the page must hold the very band found above, not just one of the same
    // name.
    EXPECT_TRUE(std::any_of(page->bands().begin(), page->bands().end(),
                            [&](const auto& own) { return own.get() == band; }));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Shipped, TemplateBands, ::testing::Values(
    BandCase{"MasterData1", "Page1", "dataSummary"},
    BandCase{"bandSummaryTableHeader", "Page2", "dataSummary"},
    BandCase{"bandSummaryTableDetail", "Page2", "data24hourTable"},
    BandCase{"bandSummaryTableDetail48", "Page2", "data48hourTable"},
    BandCase{"bandBradyTableHeader", "Page2", "dataSummary"},
    BandCase{"bandBradyTableDetail", "Page2", "data24hourTable"},
    BandCase{"bandBradyTableDetail48", "Page2", "data48hourTable"},
    BandCase{"bandBPMGraphic", "Page3", "dataSummary"},
    BandCase{"bandRRGraphic", "Page3", "dataSummary"},
    BandCase{"bandPVCGraphic", "Page3", "dataSummary"},
    BandCase{"bandPSVCGraphic", "Page3", "dataSummary"},
    BandCase{"bandSTGraphic", "Page4", "dataSummary"},
    BandCase{"bandSTTableHeader", "Page4", "dataSummary"},
    BandCase{"bandSTTableDetail", "Page4", "data24hourTable"},
    BandCase{"bandSTTableDetail48", "Page4", "data48hourTable"},
    BandCase{"bandHRVTimeGraphic", "Page5", "dataSummary"},
    BandCase{"bandHRVTimeTableHeader", "Page6", "dataSummary"},
    BandCase{"bandHRVTimeTableDetail", "Page6", "data24hourTable"},
    BandCase{"bandHRVTimeTableDetail48", "Page6", "data48hourTable"},
    BandCase{"bandHRVTimeTableFooter", "Page6", "dataSummary"},
    BandCase{"bandHRVFreqGraphic", "Page7", "dataSummary"},
    BandCase{"bandHRVFreqTableHeader", "Page8", "dataSummary"},
    BandCase{"bandHRVFreqTableDetail", "Page8", "data24hourTable"},
    BandCase{"bandHRVFreqTableDetail48", "Page8", "data48hourTable"},
    BandCase{"bandHRVFreqTableFooter", "Page8", "dataSummary"},
    BandCase{"bandQTGraphic", "Page9", "dataSummary"},
    BandCase{"bandPRGraphic", "Page10", "dataSummary"},
    BandCase{"DatosMaestros5", "Page11", "dataEventStrips"},
    BandCase{"DatosDedetalle1", "Page11", "dataEventStripSegments"},
    BandCase{"DatosMaestros6", "Page12", "dataFullDisclosureSegments"}));

// The event strips: a row per event even without continuation strips, each continuation a detail row.
TEST(ZazudiReportTemplate, EventStripBands) {
    const auto* master = shippedTemplate().find<Band>("DatosMaestros5");
    const auto* detail = shippedTemplate().find<Band>("DatosDedetalle1");
    // Both pointers are checked before either is used, as the expectations below read from both.
    ASSERT_TRUE(master && detail);
    EXPECT_EQ(master->kind(), engine::BandKind::masterData);
    // The fixture gives each event one continuation row, so preparing it does not meet an event
    // without details; the flag has to be checked directly here.
    EXPECT_TRUE(master->printIfDetailEmpty);
    EXPECT_EQ(detail->kind(), engine::BandKind::detailData);
}
// clang-format on

// The objects the report form and its fillings find by name: the placeholders that graphic views
// replace (empty memos of the views' size) and the pictures and rich text filled as they print.
enum class Kind { placeholder, picture, richText, memo };

struct ObjectCase {
    const char* name;
    // Name of the object's parent, which ties the object to the band it prints with.
    const char* band;
    Kind kind;
    // Width and height are in report units and must match exactly, so resizing an object in the
    // template means changing its row here too.
    double width;
    double height;
};

class TemplateObjects : public ::testing::TestWithParam<ObjectCase> {};

TEST_P(TemplateObjects, ExistUnderTheirExactName) {
    const ObjectCase& c = GetParam();
    // Looked up as a plain ReportObject, so a missing name fails here and an object of the wrong
    // class fails later in the switch, with the two causes kept apart.
    const auto* object = shippedTemplate().find<ReportObject>(c.name);
    ASSERT_NE(object, nullptr) << c.name;
    EXPECT_EQ(object->name(), c.name);
    // An object outside a band would have no parent to name, so this is settled before the parent
    // is read.
    ASSERT_NE(object->parent(), nullptr);
    EXPECT_EQ(object->parent()->name(), c.band);
    EXPECT_DOUBLE_EQ(object->width(), c.width);
    EXPECT_DOUBLE_EQ(object->height(), c.height);
    switch (c.kind) {
    case Kind::placeholder: {
        // A placeholder has to be a memo and has to be empty. A text left in it by mistake would
        // otherwise pass as an ordinary memo, which is the difference between this kind and
        // Kind::memo.
        const auto* memo = dynamic_cast<const MemoObject*>(object);
        ASSERT_NE(memo, nullptr);
        EXPECT_EQ(memo->text, "");
        break;
    }
    case Kind::picture: EXPECT_NE(dynamic_cast<const engine::PictureObject*>(object), nullptr); break;
    case Kind::richText: EXPECT_NE(dynamic_cast<const engine::RichTextObject*>(object), nullptr); break;
    // The text is not looked at for this kind, so these memos may carry words of their own.
    case Kind::memo: EXPECT_NE(dynamic_cast<const MemoObject*>(object), nullptr); break;
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Shipped, TemplateObjects, ::testing::Values(
    ObjectCase{"PictureLogo", "ReportTitle1", Kind::picture, 100, 100},
    ObjectCase{"RichTextConclusion", "MasterData1", Kind::richText, 668, 124},
    ObjectCase{"PictureSign", "MasterData1", Kind::picture, 250, 80},
    ObjectCase{"memoBPMTrend", "bandBPMGraphic", Kind::placeholder, 680, 260},
    ObjectCase{"MemoRRHistogram", "bandRRGraphic", Kind::placeholder, 172, 168},
    ObjectCase{"MemoRRAvgTrend", "bandRRGraphic", Kind::placeholder, 500, 168},
    ObjectCase{"MemoPVCTrend", "bandPVCGraphic", Kind::placeholder, 680, 126},
    ObjectCase{"MemoPSVCTrend", "bandPSVCGraphic", Kind::placeholder, 680, 126},
    ObjectCase{"MemoSTHistogram1", "bandSTGraphic", Kind::placeholder, 116, 118},
    ObjectCase{"MemoSTHistogram2", "bandSTGraphic", Kind::placeholder, 116, 118},
    ObjectCase{"MemoSTHistogram3", "bandSTGraphic", Kind::placeholder, 116, 118},
    ObjectCase{"MemoSTTrend1", "bandSTGraphic", Kind::placeholder, 484, 118},
    ObjectCase{"MemoSTTrend2", "bandSTGraphic", Kind::placeholder, 484, 118},
    ObjectCase{"MemoSTTrend3", "bandSTGraphic", Kind::placeholder, 484, 118},
    ObjectCase{"MemoNNHist", "bandHRVTimeGraphic", Kind::placeholder, 180, 116},
    ObjectCase{"MemoNNDiffHist", "bandHRVTimeGraphic", Kind::placeholder, 180, 116},
    ObjectCase{"MemoLorenzPlot", "bandHRVTimeGraphic", Kind::placeholder, 180, 116},
    ObjectCase{"MemoSDNN24Trend", "bandHRVTimeGraphic", Kind::placeholder, 364, 118},
    ObjectCase{"MemoRMSSD24Trend", "bandHRVTimeGraphic", Kind::placeholder, 364, 118},
    ObjectCase{"MemoPNN5024Trend", "bandHRVTimeGraphic", Kind::placeholder, 364, 118},
    ObjectCase{"MemoAVGNN5Trend", "bandHRVTimeGraphic", Kind::placeholder, 552, 145},
    ObjectCase{"MemoSDNN5Trend", "bandHRVTimeGraphic", Kind::placeholder, 552, 145},
    ObjectCase{"MemoPSDPlot", "bandHRVFreqGraphic", Kind::placeholder, 180, 116},
    ObjectCase{"MemoPSDAwakePlot", "bandHRVFreqGraphic", Kind::placeholder, 180, 116},
    ObjectCase{"MemoPSDAsleepPlot", "bandHRVFreqGraphic", Kind::placeholder, 180, 116},
    ObjectCase{"MemoVLFPowerTrend", "bandHRVFreqGraphic", Kind::placeholder, 364, 118},
    ObjectCase{"MemoLFPowerTrend", "bandHRVFreqGraphic", Kind::placeholder, 364, 118},
    ObjectCase{"MemoHFPowerTrend", "bandHRVFreqGraphic", Kind::placeholder, 364, 118},
    ObjectCase{"MemoPSD3DPlot", "bandHRVFreqGraphic", Kind::placeholder, 656, 340},
    ObjectCase{"MemoQTvsRRPlot1", "bandQTGraphic", Kind::placeholder, 132, 118},
    ObjectCase{"MemoQTvsRRPlot2", "bandQTGraphic", Kind::placeholder, 132, 118},
    ObjectCase{"MemoQTvsRRPlot3", "bandQTGraphic", Kind::placeholder, 132, 118},
    ObjectCase{"MemoQTTrend1", "bandQTGraphic", Kind::placeholder, 468, 118},
    ObjectCase{"MemoQTTrend2", "bandQTGraphic", Kind::placeholder, 468, 118},
    ObjectCase{"MemoQTTrend3", "bandQTGraphic", Kind::placeholder, 468, 118},
    ObjectCase{"MemoQTcvsRRPlot1", "bandQTGraphic", Kind::placeholder, 132, 118},
    ObjectCase{"MemoQTcvsRRPlot2", "bandQTGraphic", Kind::placeholder, 132, 118},
    ObjectCase{"MemoQTcvsRRPlot3", "bandQTGraphic", Kind::placeholder, 132, 118},
    ObjectCase{"MemoQTcTrend1", "bandQTGraphic", Kind::placeholder, 468, 118},
    ObjectCase{"MemoQTcTrend2", "bandQTGraphic", Kind::placeholder, 468, 118},
    ObjectCase{"MemoQTcTrend3", "bandQTGraphic", Kind::placeholder, 468, 118},
    ObjectCase{"MemoPRHistogram1", "bandPRGraphic", Kind::placeholder, 116, 118},
    ObjectCase{"MemoPRHistogram2", "bandPRGraphic", Kind::placeholder, 116, 118},
    ObjectCase{"MemoPRHistogram3", "bandPRGraphic", Kind::placeholder, 116, 118},
    ObjectCase{"memoPRTrend1", "bandPRGraphic", Kind::placeholder, 484, 118},
    ObjectCase{"memoPRTrend2", "bandPRGraphic", Kind::placeholder, 484, 118},
    ObjectCase{"memoPRTrend3", "bandPRGraphic", Kind::placeholder, 484, 118},
    ObjectCase{"MemoEventStrip", "DatosMaestros5", Kind::placeholder, 710, 265},
    ObjectCase{"MemoReferenceStrip", "DatosMaestros5", Kind::placeholder, 710, 36},
    ObjectCase{"MemoEventStripExtra", "DatosDedetalle1", Kind::placeholder, 710, 265},
    ObjectCase{"MemoReferenceStripExtra", "DatosDedetalle1", Kind::placeholder, 710, 36},
    ObjectCase{"MemoFullDisclosure", "DatosMaestros6", Kind::placeholder, 676, 895},
    ObjectCase{"MemoRiskIndicatorArea", "bandHRVTimeTableFooter", Kind::placeholder, 168, 96},
    ObjectCase{"MemoRiskIndicator", "bandHRVTimeTableFooter", Kind::memo, 164, 16},
    ObjectCase{"MemoRiskLow", "bandHRVTimeTableFooter", Kind::memo, 80, 32},
    ObjectCase{"MemoRiskMedium", "bandHRVTimeTableFooter", Kind::memo, 80, 32},
    ObjectCase{"MemoRiskHigh", "bandHRVTimeTableFooter", Kind::memo, 80, 32}));
// clang-format on

// Nothing reaches past the printable width: a table wider than the page would be cut at the margin.
TEST(ZazudiReportTemplate, EveryObjectInsideThePrintableWidth) {
    forEachObject(shippedTemplate(), [](const engine::ReportPage& page, const Band& band, const ReportObject& object) {
        // Taken from each page's own margins, so the event page allows wider objects than the
        // rest.
        const double width = page.printableArea().width();
        // An object's left is measured from the left margin, not from the paper's edge, so 0 is
        // the first printable position. The 0.01 absorbs rounding in the conversion from
        // millimetres.
        EXPECT_GE(object.left(), -0.01) << page.name() << " " << object.name();
        EXPECT_LE(object.left() + object.width(), width + 0.01) << page.name() << " " << object.name();
        // Height is held against the object's own band: a taller object would reach into whatever
        // prints below that band.
        EXPECT_LE(object.top() + object.height(), band.height + 0.01) << object.name();
    });
}

// Every page's header prints the study line flush with the same right edge of the paper, 10 mm in,
// as the reader finds it on each sheet (page 9's once stood in the middle, the event pages' 5 mm
// further out).
TEST(ZazudiReportTemplate, EveryHeaderPutsTheStudyLineAtTheRightMargin) {
    // Measured from the left edge of the paper, 200 mm across, because margins differ between
    // pages and a position relative to them could not be compared.
    const double rightEdge = engine::mmToUnits(210.0 - 10.0);
    // Counts the study lines met. Without it the test would pass with no check made if the text
    // were reworded and the filter below matched nothing.
    int headers = 0;
    for (const auto& page : shippedTemplate().pages())
        for (const auto& band : page->bands()) {
            if (band->kind() != engine::BandKind::pageHeader) continue;
            for (const auto& object : band->objects()) {
                const auto* memo = dynamic_cast<const MemoObject*>(object.get());
                // Matches the template's own Spanish wording, so this works on the untranslated
                // layout only.
                if (!memo || !memo->text.starts_with("Estudio:")) continue;
                ++headers;
                EXPECT_EQ(memo->hAlign, engine::HAlign::right) << page->name();
                // Adds the left margin to get a position on the paper. On most pages the memo must
                // end 180 mm into the printable area, 20 + 180 = 200; on page 11 it must end at
                // 185 mm, 15 + 185 = 200, which is 5 mm short of that page's right margin.
                EXPECT_NEAR(page->printableArea().left() + memo->left() + memo->width(), rightEdge, 1.0)
                    << page->name();
            }
        }
    // One study line for each of the twelve pages.
    EXPECT_EQ(headers, 12);
}

// The rules of the page headers and footers run over one stretch of paper on every sheet, the event
// pages' too, whose wider margins are there for longer strips and once stretched their rules.
TEST(ZazudiReportTemplate, EverySheetsHeaderAndFooterRulesSpanTheSameStretchOfPaper) {
    // Names of the lines found in headers and footers. Prepared items carry the name of the object
    // they came from, so the names lead from the template to what was printed.
    std::set<std::string> rules;
    for (const auto& page : shippedTemplate().pages())
        for (const auto& band : page->bands()) {
            // Lines in other bands, such as those of tables, may have any length and are kept out
            // of the set.
            if (band->kind() != engine::BandKind::pageHeader && band->kind() != engine::BandKind::pageFooter) continue;
            for (const auto& object : band->objects())
                if (dynamic_cast<const engine::LineObject*>(object.get())) rules.insert(object->name());
        }
    test::FixtureReport report;
    const auto prepared = report.prepare(shippedTemplate());
    ASSERT_NE(prepared, nullptr);
    // Collects page names and not sheets, so a page that runs over several sheets counts once.
    std::set<std::string> pagesWithRules;
    for (const engine::PreparedSheet& sheet : prepared->sheets())
        for (const engine::PreparedItem& item : sheet.items) {
            if (!rules.contains(item.name)) continue;
            pagesWithRules.insert(sheet.pageName);
            // Prepared rectangles are measured from the edge of the paper. On page 11, whose
            // margin is 15 mm, a rule therefore has to start 5 mm inside the printable area to
            // begin at 20 mm like the others.
            EXPECT_NEAR(item.rect.left(), engine::mmToUnits(20.0), 0.01) << sheet.pageName << " " << item.name;
            EXPECT_NEAR(item.rect.right(), engine::mmToUnits(20.0) + 680.0, 0.01) << sheet.pageName << " " << item.name;
        }
    // Shows that each page printed at least one of its rules; a page without any would otherwise
    // go unnoticed, as the loop has nothing to check for it.
    EXPECT_EQ(pagesWithRules.size(), 12u);
}

// The report variables the template prints, each somewhere; the sheet number "[PAGE#]" is the engine's own.
const std::set<std::string> kReportVariables{
    "REPORT_NAME", "recordingDateTime", "hoursCount", "hour", "channelName(0)", "channelName(1)", "channelName(2)",
    "eventDescription", "heightScale", "widthScale", "fullDisclosurePageStartTime",
    "classification/beatCountPerLabel", "institution/name", "institution/department", "institution/data",
    "demo/patient/name", "demo/patient/surname", "demo/patient/personID", "demo/patient/gender", "demo/patient/age",
    "demo/patient/weight", "demo/patient/height", "demo/patient/hospitalID", "demo/patient/socialSecurity",
    "demo/patient/phoneNumber", "demo/patient/address", "demo/patient/city", "demo/patient/state",
    "demo/patient/paceMakerModel", "demo/doctorName", "demo/referringDoctorName", "demo/indication", "demo/treatment",
    "demo/comments", "HEART_RATE/avgBPMvalue", "HEART_RATE/minBPMvalue", "HEART_RATE/minBPMtimestamp",
    "HEART_RATE/maxBPMvalue", "HEART_RATE/maxBPMtimestamp", "HEART_RATE/totalBeatCount", "HEART_RATE/beatCountPerHour",
    "HEART_RATE/minBPMPerHour",
    "HEART_RATE/avgBPMPerHour", "HEART_RATE/maxBPMPerHour", "PVC/TotalCount", "PVC/PairCount", "PVC/TripletCount",
    "PVC/RunCount", "PVC/MaxRunValue", "PVC/MaxRunTimestamp", "PVC/BigeminyCount", "PVC/TrigeminyCount",
    "PVC/CountPerHour", "PVC/PairCountPerHour", "PVC/TripletCountPerHour", "PVC/RunCountPerHour",
    "PVC/BigeminyCountPerHour", "PVC/TrigeminyCountPerHour", "PSVC/TotalCount", "PSVC/PairCount", "PSVC/TripletCount",
    "PSVC/RunCount", "PSVC/MaxRunValue", "PSVC/MaxRunTimestamp", "PSVC/CountPerHour", "PSVC/PairCountPerHour",
    "PSVC/TripletCountPerHour", "PSVC/RunCountPerHour", "ARRHYTHMIA/bradyBPMLimit", "ARRHYTHMIA/BRADY_COUNT",
    "ARRHYTHMIA/BRADY_COUNT_PER_HOUR", "ARRHYTHMIA/BRADY_BEAT_COUNT_PER_HOUR", "PAUSE/pauseInterval",
    "PAUSE/PAUSE_COUNT", "PAUSE/PAUSE_MAX", "PAUSE/PAUSE_COUNT_PER_HOUR", "ST/STLEVEL_AVG(0)", "ST/STLEVEL_AVG(1)",
    "ST/STLEVEL_AVG(2)", "ST/STLEVEL_PER_HOUR(0)", "ST/STLEVEL_PER_HOUR(1)", "ST/STLEVEL_PER_HOUR(2)",
    "ST/EVENT_COUNT_PER_HOUR(0)", "ST/EVENT_COUNT_PER_HOUR(1)", "ST/EVENT_COUNT_PER_HOUR(2)",
    "ST/MAX_ELEVATION_PER_HOUR(0)", "ST/MAX_ELEVATION_PER_HOUR(1)", "ST/MAX_ELEVATION_PER_HOUR(2)",
    "ST/MAX_DEPRESSION_PER_HOUR(0)", "ST/MAX_DEPRESSION_PER_HOUR(1)", "ST/MAX_DEPRESSION_PER_HOUR(2)",
    "QT/QTINTERVAL_AVG(0)", "QT/QTINTERVAL_AVG(1)", "QT/QTINTERVAL_AVG(2)", "HRV/SDNN", "HRV/SDNN_IDX",
    "HRV/SDANN_IDX", "HRV/RMSSD", "HRV/PNN50", "HRV/TINN_INDEX", "HRV/HRV_INDEX", "HRV/SDNN_AWAKE", "HRV/SDNN_ASLEEP",
    "HRV/RMSSD_AWAKE", "HRV/RMSSD_ASLEEP", "HRV/PNN50_AWAKE", "HRV/PNN50_ASLEEP", "HRV/NN_COUNT_PER_HOUR",
    "HRV/AVGNN_PER_HOUR", "HRV/SDNN_PER_HOUR", "HRV/RMSSD_PER_HOUR", "HRV/PNN50_PER_HOUR", "HRV/ULF_POWER",
    "HRV/ULF_POWER_AWAKE", "HRV/ULF_POWER_ASLEEP", "HRV/ULF_POWER_PER_HOUR", "HRV/VLF_POWER", "HRV/VLF_POWER_AWAKE",
    "HRV/VLF_POWER_ASLEEP", "HRV/VLF_POWER_PER_HOUR", "HRV/LF_POWER", "HRV/LF_POWER_AWAKE", "HRV/LF_POWER_ASLEEP",
    "HRV/LF_POWER_PER_HOUR", "HRV/HF_POWER", "HRV/HF_POWER_AWAKE", "HRV/HF_POWER_ASLEEP", "HRV/HF_POWER_PER_HOUR",
    "HRV/LF_NORM", "HRV/LF_NORM_AWAKE", "HRV/LF_NORM_ASLEEP", "HRV/LF_NORM_PER_HOUR", "HRV/HF_NORM",
    "HRV/HF_NORM_AWAKE", "HRV/HF_NORM_ASLEEP", "HRV/HF_NORM_PER_HOUR", "HRV/LF_HF_RATIO", "HRV/LF_HF_RATIO_AWAKE",
    "HRV/LF_HF_RATIO_ASLEEP", "HRV/LF_HF_RATIO_PER_HOUR", "HRV/TOTAL_POWER", "HRV/TOTAL_POWER_AWAKE",
    "HRV/TOTAL_POWER_ASLEEP", "HRV/TOTAL_POWER_PER_HOUR"
};

// Checks both directions one name at a time, so that a failure names the variable concerned
// instead of showing two long sets.
TEST(ZazudiReportTemplate, PrintsEachReportVariableAndNoOther) {
    const std::map<std::string, std::string> printed = printedVariables();
    // Names are compared whole, index included: "channelName(0)" and "channelName(1)" are separate
    // entries, and adding one to the template means adding it to the set.
    for (const auto& [name, text] : printed)
        EXPECT_TRUE(kReportVariables.contains(name)) << "[" << name << "] is no report variable";
    for (const std::string& name : kReportVariables)
        EXPECT_TRUE(printed.contains(name)) << "[" << name << "] is printed nowhere";
}

// The risk scale: the boxes and numbers put 150 at y 70, 100 at 102, 50 at 134 and 0 at 166. The form
// moves the pointer down by the area's height (96) times 1 - SDNN / 150, so the pointer's middle must
// start on 150 (top 62, 16 high) for it to point into the box the form marks: from top 80 it would
// point 18 units low, into "MEDIO" for an SDNN of 100 that marks "BAJO".
struct PlaceCase {
    const char* name;
    // Left and top are in report units, measured within the parent band.
    double left;
    double top;
};

// Worked through for an SDNN of 100: the pointer moves 96 * (1 - 100 / 150) = 32 units, from top
// 62 to 94, and its middle is at 94 + 8 = 102, where 100 stands. For 0 it moves the full 96 and
// its middle reaches 166. The boxes are 32 high, so their tops at 70, 102 and 134 join without a
// gap, and 404 + 80 = 484 puts the pointer at their right edge.
class RiskScale : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(RiskScale, Placed) {
    // The five objects must keep these places relative to each other: moving one of them alone
    // would make the pointer disagree with the scale, so a shift of the whole drawing has to
    // change all five rows.
    const auto* object = shippedTemplate().find<ReportObject>(GetParam().name);
    ASSERT_NE(object, nullptr);
    EXPECT_DOUBLE_EQ(object->left(), GetParam().left);
    EXPECT_DOUBLE_EQ(object->top(), GetParam().top);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Shipped, RiskScale, ::testing::Values(
    PlaceCase{"MemoRiskLow", 404, 70}, PlaceCase{"MemoRiskMedium", 404, 102}, PlaceCase{"MemoRiskHigh", 404, 134},
    PlaceCase{"MemoRiskIndicatorArea", 484, 64}, PlaceCase{"MemoRiskIndicator", 484, 62}));
// clang-format on

// Every bracketed name is a variable the resolver answers, and it answers it for the fixture study.
TEST(ZazudiReportTemplate, EveryVariableIsAnsweredForTheFixture) {
    test::FixtureReport report;
    const std::map<std::string, std::string> printed = printedVariables();
    // The resolver is asked directly, without preparing a report, so no data set has moved the
    // cursors and the context is as the fixture's constructor left it. std::monostate is the
    // answer that holds no value; an empty string would still count as answered.
    for (const auto& [name, text] : printed)
        EXPECT_FALSE(std::holds_alternative<std::monostate>(report.resolver.resolve(name)))
            << "[" << name << "] in \"" << text << "\"";
    // With no names collected the loop above would pass without checking anything.
    EXPECT_FALSE(printed.empty());
}

// Every message of the template is in the built catalogue of each language, with a text.
TEST(ZazudiReportTemplate, EveryMessageIsInEachLanguagesCatalogue) {
    // Spanish is included although the template is written in it, so a new text needs an entry in
    // its catalogue as well.
    for (const char* language : {"en", "es", "it", "pt"}) {
        const std::filesystem::path file =
            test::programFolder() / "locale" / language / "LC_MESSAGES" / (std::string(kReportDomain) + ".mo");
        const platform::MoCatalog catalogue = platform::MoCatalog::load(file);
        for (const std::string& text : memoTexts(shippedTemplate())) {
            // Texts such as "[hour]" or "150" have no words to translate and need no entry.
            if (!isReportMessage(text))
                continue;
            const std::string* translation = catalogue.find(text);
            // An entry with an empty text counts as missing too, since gettext catalogues use that
            // for a message not yet translated.
            EXPECT_TRUE(translation && !translation->empty()) << language << ": \"" << text << "\"";
        }
    }
}

struct MessageCase {
    const char* text;
    bool message;
};

class ReportMessages : public ::testing::TestWithParam<MessageCase> {};

// The cases fix the rule that letters outside closed brackets make a message, while digits, blanks
// and punctuation do not: "[ST/STLEVEL_AVG(0)] mm." has "mm" left over, "[channelName(0)]:" just a
// colon. An unclosed bracket encloses no variable, so its words count, in step with variablesOf.
TEST_P(ReportMessages, WordsBesideTheVariablesMakeAMessage) {
    EXPECT_EQ(isReportMessage(GetParam().text), GetParam().message) << GetParam().text;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Texts, ReportMessages, ::testing::Values(
    MessageCase{"Hoja [PAGE#]", true},
    MessageCase{"[hour]", false},
    MessageCase{"[channelName(0)]:", false},
    MessageCase{"[HRV/NN_COUNT_PER_HOUR] / [HEART_RATE/beatCountPerHour]", false},
    MessageCase{"[ST/STLEVEL_AVG(0)] mm.", true},
    MessageCase{"<< SDNN [hoursCount]hs. = [HRV/SDNN] ms.", true},
    MessageCase{"150", false},
    MessageCase{"Sueño", true},
    MessageCase{"º", true},
    MessageCase{"[sin cerrar", true},
    MessageCase{"", false}));
// clang-format on

// The translation step takes the report language's catalogue and leaves the application's language
// alone; texts without words and languages without a catalogue stay as they are.
struct TranslationCase {
    const char* language;
    // The text as the template holds it before translation.
    const char* spanish;
    // The text expected afterwards; equal to the one above where translation must change nothing.
    const char* shown;
};

// The application's language is set to Italian, which differs from the report language in all
// cases but one, so a translation step that switched the shared translator would be noticed.
class ReportTranslation : public ::testing::TestWithParam<TranslationCase> {
protected:
    void SetUp() override {
        platform::translator().setLocaleFolder(test::programFolder() / "locale");
        platform::translator().setLanguage("it");
    }
    // The translator is shared by the whole process, so the language is put back for the tests
    // that follow; googletest calls this even when the test body has failed.
    void TearDown() override { platform::translator().setLanguage("es"); }
};

TEST_P(ReportTranslation, ByTheReportLanguagesCatalogue) {
    const TranslationCase& c = GetParam();
    // Translation rewrites the layout's texts in place, so it must not be done on the shared
    // template.
    ReportTemplate layout = loadZazudiReportTemplate();
    translateReportTemplate(layout, c.language);
    const std::vector<std::string> texts = memoTexts(layout);
    EXPECT_NE(std::find(texts.begin(), texts.end(), c.shown), texts.end()) << c.shown;
    // Where the wording changes, the Spanish text must be gone from all memos, which catches a
    // step that translates just the first of several equal texts. Cases with equal texts skip
    // this, as it would contradict the check above. The std::string makes this a comparison of
    // contents, not of two pointers.
    if (std::string(c.spanish) != c.shown) {
        EXPECT_EQ(std::find(texts.begin(), texts.end(), c.spanish), texts.end()) << c.spanish;
    }
    // Still the language from SetUp, whatever language the report was translated into.
    EXPECT_EQ(platform::translator().language(), "it");
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Languages, ReportTranslation, ::testing::Values(
    TranslationCase{"en", "Hoja [PAGE#]", "Page [PAGE#]"},
    TranslationCase{"pt", "Conclusiones", "Conclusões"},
    TranslationCase{"it", "Sumario [hoursCount] hs.", "Riepilogo [hoursCount] ore"},
    TranslationCase{"en", "Bradicardia - pausas", "Bradycardia - pauses"},
    TranslationCase{"es", "Conclusiones", "Conclusiones"},
    TranslationCase{"de", "Conclusiones", "Conclusiones"},
    TranslationCase{"en", "[hour]", "[hour]"}));
// clang-format on

// With the 48-hour rows hidden, as on a study of a day, each page but the repeated ones fits one sheet
// (two events with a continuation strip each take two sheets, two full-disclosure pages two), and no
// bracket is left on any of them: every variable was answered or is the sheet number.
TEST(ZazudiReportTemplate, DayStudyPagesFitOneSheetEach) {
    // A layout of its own, because hiding bands changes it. The fixture supplies the 24 rows of
    // data48hourTable regardless, so hiding these five bands is what keeps the second day's rows
    // off the sheets.
    ReportTemplate layout = loadZazudiReportTemplate();
    for (const char* band : {"bandSummaryTableDetail48", "bandBradyTableDetail48", "bandSTTableDetail48",
                             "bandHRVTimeTableDetail48", "bandHRVFreqTableDetail48"})
        layout.findObject(band)->setVisible(false);
    test::FixtureReport report;
    const auto prepared = report.prepare(layout);
    ASSERT_NE(prepared, nullptr);
    // Sheets counted by page name. Reading a name that printed nothing gives 0, so a page that
    // vanished fails the counts below instead of being passed over.
    std::map<std::string, int> sheets;
    for (const engine::PreparedSheet& sheet : prepared->sheets()) {
        ++sheets[sheet.pageName];
        for (const engine::PreparedItem& item : sheet.items) {
            // Null for items with other content, such as lines and pictures, which then go through
            // the loop below with an empty list.
            const auto* text = std::get_if<engine::PreparedText>(&item.content);
            // The conditional yields a temporary copy of the lines, which the range-based for
            // keeps alive until the loop ends.
            for (const engine::TextLine& line : text ? text->lines : std::vector<engine::TextLine>{}) {
                // Looks for the opening bracket alone, so a name left in place is found even when
                // it wraps and its closing bracket falls on the next line.
                EXPECT_EQ(line.text.indexOf(u'['), -1)
                    << sheet.pageName << " " << item.name << ": " << line.text.toStdString();
            }
        }
    }
    for (const char* page : {"Page1", "Page2", "Page3", "Page4", "Page5", "Page6", "Page7", "Page8", "Page9", "Page10"})
        EXPECT_EQ(sheets[page], 1) << page;
    // Two events of one continuation strip each: master and detail (329 + 309) twice do not fit one sheet.
    EXPECT_EQ(sheets["Page11"], 2);
    // The fixture supplies two rows here. The placeholder is 895 units high, so two of them would
    // need 1790, more than one sheet has, and each row gets its own.
    EXPECT_EQ(sheets["Page12"], 2);
}

} // namespace
} // namespace zazudi::report::layout
