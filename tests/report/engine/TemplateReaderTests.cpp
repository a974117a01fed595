/*
 * Feeds small XML templates to the reader and checks both the layouts that come out and the errors
 * that bad input raises. A table of faulty bodies shares one test, which wraps each body in a
 * report and a page and compares the complete message. The remaining tests cover a template from
 * the resources, the report's settings, undeclared data sets and files that cannot be opened.
 * Faults in the content arrive as ZazudiError, while a failure to open arrives as FileError with
 * the path and the system error.
 */
#include <gtest/gtest.h>

#include <QString>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/FileError.h"
#include "platform/ZazudiError.h"
#include "report/engine/LineObject.h"
#include "report/engine/MemoObject.h"
#include "report/engine/PictureObject.h"
#include "report/engine/TemplateReader.h"

namespace zazudi::report::engine {
namespace {

struct ErrorCase {
    // Becomes the end of the test's name, so it must be unique in the table and hold only
    // characters that GoogleTest accepts there.
    const char* name;
    const char* body;     // inside <report><page name="Page1"> ... </page></report>, on line 2
    const char* message;  // the whole error text
};

class TemplateErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(TemplateErrors, MessageNamesTheLineAndTheElement) {
    const std::string xml = std::string("<report><page name=\"Page1\">\n") + GetParam().body + "</page></report>";
    try {
        parseTemplate(xml);
        // FAIL records the failure and returns; it is reached only when parseTemplate threw
        // nothing.
        FAIL() << "no error";
    } catch (const platform::ZazudiError& error) {
        EXPECT_EQ(std::string(error.what()), GetParam().message);
    }
}

// The message names the innermost element at fault, so a bad memo is reported as the memo and not
// as its band. An element without a name is shown by its tag alone, as in NoName. Malformed leaves
// its band open, so the page's end tag meets the wrong element; the parser's own reason then
// follows the line number and no element is named.
INSTANTIATE_TEST_SUITE_P(
    TemplateReader, TemplateErrors,
    ::testing::Values(
        ErrorCase{"NotANumber",
                  "<band name=\"B\" kind=\"masterData\" height=\"10\">"
                  "<memo name=\"Title\" left=\"0\" top=\"0\" width=\"wide\" height=\"1\"/></band>",
                  "report template line 2, <memo name=\"Title\">: attribute \"width\" is not a number"},
        ErrorCase{"MissingHeight", "<band name=\"B\" kind=\"masterData\"/>",
                  "report template line 2, <band name=\"B\">: attribute \"height\" is missing"},
        ErrorCase{"UnknownObject",
                  "<band name=\"B\" kind=\"masterData\" height=\"10\"><circle name=\"C\"/></band>",
                  "report template line 2, <circle name=\"C\">: unknown element"},
        ErrorCase{"UnknownKind", "<band name=\"B\" kind=\"groupHeader\" height=\"10\"/>",
                  "report template line 2, <band name=\"B\">: attribute \"kind\" has an unknown value"},
        ErrorCase{"DetailWithoutMaster", "<band name=\"D\" kind=\"detailData\" height=\"10\"/>",
                  "report template line 2, <band name=\"D\">: a detail band follows no master band"},
        ErrorCase{"BadFlag", "<band name=\"B\" kind=\"masterData\" height=\"10\" stretch=\"yes\"/>",
                  "report template line 2, <band name=\"B\">: attribute \"stretch\" is neither \"true\" nor \"false\""},
        ErrorCase{"NoName", "<band kind=\"masterData\" height=\"10\"/>",
                  "report template line 2, <band>: attribute \"name\" is missing"},
        ErrorCase{"BadRotation",
                  "<band name=\"B\" kind=\"masterData\" height=\"10\">"
                  "<memo name=\"M\" left=\"0\" top=\"0\" width=\"1\" height=\"1\" rotation=\"45\"/></band>",
                  "report template line 2, <memo name=\"M\">: attribute \"rotation\" is neither 0 nor 90"},
        ErrorCase{"BadColour",
                  "<band name=\"B\" kind=\"masterData\" height=\"10\">"
                  "<line name=\"L\" left=\"0\" top=\"0\" width=\"1\" height=\"0\" colour=\"greenish\"/></band>",
                  "report template line 2, <line name=\"L\">: attribute \"colour\" is not a colour"},
        ErrorCase{"Malformed", "<band name=\"B\" kind=\"masterData\" height=\"10\">",
                  "report template line 2: Start-end tags mismatch"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TemplateReader, ReadsATemplateFromTheResources) {
    const ReportTemplate layout = loadTemplate(":/report/templates/Small.xml");
    const ReportPage* page = layout.page(1);
    ASSERT_NE(page, nullptr);
    EXPECT_DOUBLE_EQ(page->leftMarginMm, 20);
    // The expected width is given to two decimals only, hence a tolerance in place of
    // EXPECT_DOUBLE_EQ.
    EXPECT_NEAR(page->printableArea().width(), 680.31, 0.01);
    EXPECT_TRUE(page->frame.top);
    EXPECT_FALSE(page->frame.left);
    const auto* header = layout.find<Band>("header");
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->kind(), BandKind::pageHeader);
    EXPECT_TRUE(header->notOnFirstSheet);
    const auto* master = layout.find<Band>("MasterData1");
    EXPECT_EQ(master->dataSet, "dataSummary");
    EXPECT_TRUE(master->stretch);
    const auto* title = layout.find<MemoObject>("MemoTitle");
    EXPECT_EQ(title->text, "Estudio [REPORT_NAME]");
    EXPECT_DOUBLE_EQ(title->font.size, 16);
    EXPECT_TRUE(title->font.bold);
    // Compares pointers: the memo's parent must be the very band that find returned, not an equal
    // copy.
    EXPECT_EQ(title->parent(), master);
    EXPECT_TRUE(layout.find<PictureObject>("PictureSign")->shiftDown());
}

// The settings the report declares; without them, the defaults and no check of data set names.
TEST(TemplateReader, ReadsTheReportSettings) {
    // One data set stands before the page and one after it. Both must be collected, in document
    // order, and neither may be counted among the pages.
    const ReportTemplate declared = parseTemplate(
        "<report previewZoom=\"1.5\" printer=\"Ward 3\"><dataSet name=\"rows\"/><page name=\"Page1\">"
        "<band name=\"B\" kind=\"masterData\" height=\"10\" dataSet=\"rows\"/></page>"
        "<dataSet name=\"more\"/></report>");
    EXPECT_DOUBLE_EQ(declared.settings.previewZoom, 1.5);
    EXPECT_EQ(declared.settings.printer, "Ward 3");
    EXPECT_EQ(declared.settings.dataSets, (std::vector<std::string>{"rows", "more"}));
    EXPECT_EQ(declared.pages().size(), 1u);

    const ReportTemplate plain = parseTemplate(
        "<report><page name=\"Page1\"><band name=\"B\" kind=\"masterData\" height=\"10\" dataSet=\"any\"/>"
        "</page></report>");
    EXPECT_DOUBLE_EQ(plain.settings.previewZoom, 1.0);
    EXPECT_EQ(plain.settings.printer, "Default");
    EXPECT_TRUE(plain.settings.dataSets.empty());
}

// A band naming a data set the report does not declare is a fault of the template, found when it is
// read rather than when a report is prepared.
TEST(TemplateReader, UndeclaredDataSetIsRefused) {
    try {
        parseTemplate("<report><dataSet name=\"rows\"/><page name=\"Page1\">\n"
                      "<band name=\"B\" kind=\"masterData\" height=\"10\" dataSet=\"row\"/></page></report>");
        FAIL() << "no error";
    } catch (const platform::ZazudiError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "report template line 2, <band name=\"B\">: data set \"row\" is not declared");
    }
    // Zero is a readable number, so this refusal concerns the value of the zoom and not its
    // syntax.
    EXPECT_THROW(parseTemplate("<report previewZoom=\"0\"><page name=\"Page1\"/></report>"), platform::ZazudiError);
}

// A template that cannot be opened is a file-layer error with its path and the system's reason,
// which the user's message names.
TEST(TemplateReader, AnUnopenableTemplateNamesItsFileAndWhy) {
    // The temporary folder exists but is no file, which gives a second reason for failure beside
    // the missing resource: EISDIR against ENOENT.
    const std::filesystem::path folder = std::filesystem::temp_directory_path();
    const struct {
        QString path;
        int systemError;
    } rows[] = {{QStringLiteral(":/report/templates/Missing.xml"), ENOENT},
                {QString::fromStdString(folder.string()), EISDIR}};
    for (const auto& row : rows) {
        try {
            loadTemplate(row.path);
            // ADD_FAILURE does not return as FAIL would, so the second row is still tried when the
            // first one fails.
            ADD_FAILURE() << row.path.toStdString() << " was read";
        } catch (const platform::FileError& error) {
            EXPECT_STREQ(error.what(), platform::fileErrors::open);
            EXPECT_EQ(error.path(), std::filesystem::path(row.path.toStdString()));
            EXPECT_EQ(error.systemError(), row.systemError) << row.path.toStdString();
        }
    }
}

} // namespace
} // namespace zazudi::report::engine
