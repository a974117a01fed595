/*
 * Parses a two-page template held in one string and checks what can be done with the result:
 * lookup by name or page number, hiding of pages and bands, and replacement of memo texts. Every
 * test parses its own layout, so changes made in one do not reach another. The hiding test goes on
 * to prepareReport and judges by the sheets that come out.
 */
#include <gtest/gtest.h>

#include "PreparedFixture.h"
#include "report/engine/MemoObject.h"
#include "report/engine/ReportPreparer.h"
#include "report/engine/TemplateReader.h"

namespace zazudi::report::engine {
namespace {

using test::textsOf;

const char* const twoPages =
    "<report>"
    "<page name=\"Page1\"><band name=\"bandSummary\" kind=\"masterData\" height=\"30\">"
    "<memo name=\"MemoEventStrip\" left=\"0\" top=\"0\" width=\"200\" height=\"20\">Hoja</memo></band></page>"
    "<page name=\"Page2\"><band name=\"bandOther\" kind=\"masterData\" height=\"30\">"
    "<memo name=\"MemoOther\" left=\"0\" top=\"0\" width=\"200\" height=\"20\">Otra</memo></band></page>"
    "</report>";

struct FindCase {
    const char* query;
    const char* found;  // null: nothing
};

class FindObject : public ::testing::TestWithParam<FindCase> {};

TEST_P(FindObject, NamesAreComparedIgnoringCase) {
    const ReportTemplate layout = parseTemplate(twoPages);
    const ReportComponent* component = layout.findObject(GetParam().query);
    if (!GetParam().found)
        EXPECT_EQ(component, nullptr);
    else {
        // ASSERT_NE leaves the test on failure, so name() is not called through a null pointer.
        ASSERT_NE(component, nullptr);
        EXPECT_EQ(component->name(), GetParam().found);
    }
}

// Pages and bands are found as well as memos. MemoEventStrip2 extends a real name by one
// character, so matching a prefix would fail here.
INSTANTIATE_TEST_SUITE_P(ReportTemplate, FindObject,
                         ::testing::Values(FindCase{"memoEventStrip", "MemoEventStrip"},
                                           FindCase{"MEMOOTHER", "MemoOther"}, FindCase{"bandsummary", "bandSummary"},
                                           FindCase{"page2", "Page2"}, FindCase{"MemoEventStrip2", nullptr},
                                           FindCase{"", nullptr}));

TEST(ReportTemplate, PageByNumberFromOne) {
    const ReportTemplate layout = parseTemplate(twoPages);
    EXPECT_EQ(layout.page(0), nullptr);
    EXPECT_EQ(layout.page(1)->name(), "Page1");
    EXPECT_EQ(layout.page(2)->name(), "Page2");
    EXPECT_EQ(layout.page(3), nullptr);
}

TEST(ReportTemplate, HiddenPagesAndBandsPrintNothing) {
    ReportTemplate layout = parseTemplate(twoPages);
    layout.page(1)->setVisible(false);
    auto report = prepareReport(layout, {});
    ASSERT_EQ(report->sheets().size(), 1u);
    EXPECT_EQ(report->sheets()[0].pageName, "Page2");

    // Page1 is shown again so that only the band is hidden now: Page2 still yields its sheet, at
    // index 1, but without the memo's text.
    layout.page(1)->setVisible(true);
    layout.findObject("BANDOTHER")->setVisible(false);
    report = prepareReport(layout, {});
    ASSERT_EQ(report->sheets().size(), 2u);
    EXPECT_TRUE(textsOf(report->sheets()[1], "MemoOther").empty());
}

TEST(ReportTemplate, TranslateTextsReplacesWholeMemoTexts) {
    ReportTemplate layout = parseTemplate(twoPages);
    layout.translateTexts([](const std::string& text) { return text == "Hoja" ? std::string("Sheet") : text; });
    EXPECT_EQ(layout.find<MemoObject>("MemoEventStrip")->text, "Sheet");
    EXPECT_EQ(layout.find<MemoObject>("MemoOther")->text, "Otra");
}

} // namespace
} // namespace zazudi::report::engine
