/*
 * Follows a prepared report along its ways out: drawn into an image, paged on screen, written as a
 * PDF, or printed. Most reports come from smallReport() with a chosen number of sheets, while the
 * drawing tests also build a sheet or template of their own. Drawing is judged by looking for dark
 * and white pixels, PDFs by asking the external pdfinfo tool, and those tests are skipped where it
 * is missing. The failure tests switch the shared translator between languages, and their fixtures
 * set it back to Spanish, which the last test's expected text needs.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QScrollBar>
#include <QPrinterInfo>
#include <QStandardPaths>
#include <array>
#include <cerrno>

#include "SmallReport.h"
#include "TestSupport.h"
#include "platform/FileFaults.h"
#include "platform/FileIO.h"
#include "platform/Translator.h"
#include "platform/ZazudiError.h"
#include "report/ReportPageView.h"
#include "report/ReportPrinting.h"
#include "report/engine/ReportPdf.h"
#include "report/engine/ReportPreparer.h"
#include "report/engine/ReportUnits.h"
#include "report/engine/TemplateReader.h"
#include "report/engine/SheetRenderer.h"

namespace zazudi::report {
namespace {

// Lightness runs from 0 to 255, so the pale grey of smoothed edges does not count as ink.
bool isDark(QColor colour) { return colour.lightness() < 80; }

// What pdfinfo says of a PDF, "Key: value" lines and then its metadata packet; empty when
// poppler's tools are missing.
QString pdfInfo(const std::filesystem::path& file) {
    QString said;
    // Two runs, one for the listed fields and one for the XML packet; their outputs are joined so
    // that a test can search both.
    for (const QStringList& options : {QStringList{}, QStringList{QStringLiteral("-meta")}}) {
        QProcess process;
        // Passed as an argument list without a shell, so blanks and accents in the file name need
        // no quoting.
        process.start(QStringLiteral("pdfinfo"), options + QStringList{QString::fromStdString(file.string())});
        process.waitForFinished();
        said += QString::fromUtf8(process.readAllStandardOutput());
    }
    return said;
}

// A macro because GTEST_SKIP returns from the function it stands in; inside a helper function it
// would leave the test running. It expands to an if without braces, so it must stand as a
// statement of its own.
#define REQUIRE_PDFINFO()                                                                      \
    if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())                   \
    GTEST_SKIP() << "pdfinfo (poppler-utils, installed by scripts/setup.sh) is missing"

TEST(SheetRenderer, DrawsAtTheScaleOfTheDevice) {
    const auto report = test::smallReport(1);
    const engine::PreparedSheet& sheet = report->sheets()[0];
    for (const double scale : {0.25, 0.5, 2.0}) {
        const QImage image = engine::sheetImage(sheet, scale);
        EXPECT_EQ(image.width(), qRound(sheet.paperSize.width() * scale)) << scale;
        // The bar lies 30 units below the top margin: dark at its middle, white below it at every scale.
        const int margin = qRound(sheet.items.front().rect.top() * scale);
        const int x = qRound((sheet.items.front().rect.left() + 100) * scale);
        EXPECT_TRUE(isDark(image.pixelColor(x, margin + qRound(15 * scale)))) << scale;
        EXPECT_EQ(image.pixelColor(x, margin + qRound(34 * scale)), QColor(Qt::white)) << scale;
    }
}

TEST(SheetRenderer, ClipsEveryItemToItsRectangle) {
    engine::PreparedReport report;
    engine::PreparedSheet sheet;
    sheet.paperSize = QSizeF(200, 200);
    engine::PreparedItem item;
    // Covers x from 50 to 90 and y from 50 to 70, so row 60 runs through its middle.
    item.rect = QRectF(50, 50, 40, 20);
    engine::PreparedText text;
    text.font.setPixelSize(30);
    text.colour = Qt::black;
    // Ten letters of this size are far wider than the 40 units of the rectangle, so without
    // clipping they would run on past its right edge.
    text.lines.push_back({QPointF(0, 25), QStringLiteral("WWWWWWWWWW")});
    item.content = std::move(text);
    sheet.items.push_back(std::move(item));
    const QImage image = engine::sheetImage(sheet, 1.0);
    bool inside = false;
    for (int x = 50; x < 90 && !inside; ++x) inside = isDark(image.pixelColor(x, 60));
    EXPECT_TRUE(inside);
    // Starts two pixels beyond the edge at 90, leaving room for smoothing. The assertion stops at
    // the first stray pixel instead of reporting each one.
    for (int x = 92; x < 200; ++x) ASSERT_EQ(image.pixelColor(x, 60), QColor(Qt::white)) << x;
}

// The rows of the image that hold a dark pixel: the height of what is drawn.
int inkHeight(const QImage& image) {
    // Start values that any dark row replaces. A blank image keeps both and gives minus its
    // height, not zero, so callers must check for ink first.
    int top = image.height();
    int bottom = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (isDark(image.pixelColor(x, y))) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
                // One dark pixel settles the row, so the rest of it need not be read.
                break;
            }
    return bottom - top + 1;
}

// A sheet of one memo printed by the engine.
std::unique_ptr<engine::PreparedReport> oneText() {
    // The H reaches the top of the capitals and the g goes below the baseline, so the ink spans
    // nearly the full height of the font. Margins are zero, and the memo is large enough not to
    // cut the text.
    const engine::ReportTemplate layout = engine::parseTemplate(
        "<report><page name=\"Page1\" width=\"60\" height=\"30\" left=\"0\" right=\"0\" top=\"0\" bottom=\"0\">"
        "<band name=\"Title\" kind=\"reportTitle\" height=\"100\">"
        "<memo name=\"Text\" left=\"10\" top=\"10\" width=\"200\" height=\"60\" size=\"30\">Hg</memo>"
        "</band></page></report>");
    return engine::prepareReport(layout, {});
}

TEST(SheetRenderer, TextKeepsItsSizeOnDevicesOfAnyResolution) {
    const auto report = oneText();
    const engine::PreparedSheet& sheet = report->sheets()[0];
    const int atScreen = inkHeight(engine::sheetImage(sheet, 1.0));
    // Guards the ratios below: a blank or tiny drawing would make them meaningless.
    ASSERT_GT(atScreen, 10);
    // A 300-dpi device, as a printer or a PDF page is.
    const double scale = 300.0 / engine::unitsPerInch;
    QImage printed(qRound(sheet.paperSize.width() * scale), qRound(sheet.paperSize.height() * scale), QImage::Format_RGB32);
    // 300 dots per inch come to 11811 per metre. Qt sizes point fonts by this value, so a renderer
    // that let the resolution count twice would draw letters far too tall here, while an ordinary
    // screen image would not show it.
    printed.setDotsPerMeterX(qRound(300 / 0.0254));
    printed.setDotsPerMeterY(qRound(300 / 0.0254));
    // A new QImage holds undefined pixels, and leftovers could pass for ink.
    printed.fill(Qt::white);
    {
        // The block ends the painter before the image is read.
        QPainter painter(&printed);
        engine::renderSheet(painter, sheet, scale, true);
    }
    // Letter heights snap to whole pixels, so exact scaling cannot be expected. At half size one
    // pixel weighs more, hence the wider margin in the next check.
    EXPECT_NEAR(inkHeight(printed), atScreen * scale, atScreen * scale * 0.15);
    EXPECT_NEAR(inkHeight(engine::sheetImage(sheet, 0.5)), atScreen * 0.5, atScreen * 0.5 * 0.2);
}

class ReportPageViewTest : public testing::Test {
protected:
    ReportPageViewTest() : report_(test::smallReport(5)) {
        view_.resize(500, 400);
        view_.show();
        view_.setReport(report_.get());
        QApplication::processEvents();
    }

    // Must stay declared before view_. The view gets a plain pointer to this report, and members
    // are destroyed in reverse order, so the report outlives it.
    std::unique_ptr<engine::PreparedReport> report_;
    ReportPageView view_;
};

TEST_F(ReportPageViewTest, DrawsOnlyTheSheetsInViewAndKeepsThem) {
    // repaint() draws at once, whereas update() would wait for the event loop and leave the
    // counter behind.
    view_.viewport()->repaint();
    EXPECT_EQ(view_.sheetsDrawn(), 1);
    view_.viewport()->repaint();
    // The second repaint shows the same sheet from the cache, so the count stays at one.
    EXPECT_EQ(view_.sheetsDrawn(), 1);
    view_.last();
    view_.viewport()->repaint();
    // Jumping from the first sheet to the fifth draws just one more; the three in between are
    // passed over.
    EXPECT_EQ(view_.sheetsDrawn(), 2);
    EXPECT_LE(view_.sheetsCached(), ReportPageView::kCachedSheets);
    view_.setZoom(0.5);
    // The cached images were drawn for the old factor, so a new one empties the cache.
    EXPECT_EQ(view_.sheetsCached(), 0u);
}

TEST_F(ReportPageViewTest, PagingMovesBetweenSheets) {
    EXPECT_EQ(view_.currentPage(), 0);
    view_.next();
    EXPECT_EQ(view_.currentPage(), 1);
    view_.last();
    EXPECT_EQ(view_.currentPage(), 4);
    view_.next();
    // Pages count from 0, so 4 is the last of five. Moving past either end stays where it is.
    EXPECT_EQ(view_.currentPage(), 4);
    view_.prior();
    EXPECT_EQ(view_.currentPage(), 3);
    view_.first();
    EXPECT_EQ(view_.currentPage(), 0);
    view_.prior();
    EXPECT_EQ(view_.currentPage(), 0);
}

TEST_F(ReportPageViewTest, ZoomKeepsTheSheetInViewAndModesFollowTheSize) {
    view_.showPage(2);
    view_.setZoom(0.25);
    EXPECT_EQ(view_.currentPage(), 2);
    view_.setZoomMode(ZoomMode::WholePage);
    const double whole = view_.zoom();
    // The fitted sheet is a little lower than the viewport, not just equal to it.
    EXPECT_LT(whole * report_->sheets()[0].paperSize.height(), view_.viewport()->height());
    view_.resize(500, 800);
    QApplication::processEvents();
    // The width has not changed, so a larger factor means that the height was what limited the
    // fit.
    EXPECT_GT(view_.zoom(), whole);
    view_.setZoom(1.0);
    // Setting a factor by hand leaves the fitting mode, which is why the resize below must not
    // change the zoom.
    EXPECT_EQ(view_.zoomMode(), ZoomMode::Default);
    view_.resize(300, 300);
    QApplication::processEvents();
    EXPECT_DOUBLE_EQ(view_.zoom(), 1.0);
    // Two pages side by side, then a factor equal to the fitted one: back to one column.
    view_.setZoomMode(ZoomMode::ManyPages);
    // The factor does not change here, but the mode must. If setZoom() returned early on an equal
    // value, the two columns would remain.
    view_.setZoom(view_.zoom());
    view_.first();
    view_.next();
    EXPECT_EQ(view_.currentPage(), 1);
}

TEST_F(ReportPageViewTest, WheelScrollsAndANewReportStartsAtItsTop) {
    view_.scrollByWheel(-120);
    EXPECT_EQ(view_.verticalScrollBar()->value(), 120);
    view_.scrollByWheel(240);
    // 240 back from 120 would lead to -120; the scroll bar stops at 0.
    EXPECT_EQ(view_.verticalScrollBar()->value(), 0);
    view_.last();
    const auto other = test::smallReport(2);
    view_.setReport(other.get());
    EXPECT_EQ(view_.currentPage(), 0);
    EXPECT_EQ(view_.pageCount(), 2);
    // The local report is destroyed before the fixture's view, so the view has to let go of it
    // first. Without a report the current page is -1.
    view_.setReport(nullptr);
    view_.viewport()->repaint();
    EXPECT_EQ(view_.currentPage(), -1);
}

TEST(ReportPdf, WritesEverySheetWithItsMetadataThroughATemporaryFile) {
    REQUIRE_PDFINFO();
    zazudi::test::TempFolder folder;
    const auto report = test::smallReport(3);
    const std::filesystem::path file = folder / "Pérez Ana - Informe.pdf";
    engine::PdfInfo info;
    info.title = QStringLiteral("Pérez Ana - Informe");
    engine::writeReportPdf(*report, info, file);
    const QString said = pdfInfo(file);
    // The word boundary keeps "30" or "31" from passing for 3.
    EXPECT_TRUE(said.contains(QRegularExpression(QStringLiteral("Pages: +3\\b")))) << said.toStdString();
    EXPECT_TRUE(said.contains(QRegularExpression(QStringLiteral("Title: +Pérez Ana - Informe\n")))) << said.toStdString();
    EXPECT_TRUE(said.contains(QRegularExpression(QStringLiteral("Creator: +Quenalt Zazudi\n")))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("<dc:creator><rdf:Seq><rdf:li>Quenalt Zazudi</rdf:li>")))
        << said.toStdString();
    // A4 in points is about 595 by 842. The pattern accepts 841 as well, and decimals, since the
    // size may be rounded differently.
    EXPECT_TRUE(said.contains(QRegularExpression(QStringLiteral("Page size: +595(\\.\\d+)? x 84[12](\\.\\d+)? pts"))))
        << said.toStdString();
    // Lists the whole folder, so a temporary file left behind would show up as a second name.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) names.push_back(entry.path().filename());
    EXPECT_EQ(names, std::vector<std::string>{"Pérez Ana - Informe.pdf"});
}

TEST(ReportPdf, MetadataEscapesMarkup) {
    engine::PdfInfo info;
    info.title = QStringLiteral("<x> & \"y\"");
    const QByteArray xmp = engine::pdfXmpMetadata(info);
    EXPECT_TRUE(xmp.contains("&lt;x&gt; &amp; &quot;y&quot;"));
    // The escaped form could stand beside a raw one, so the raw one is ruled out separately.
    EXPECT_FALSE(xmp.contains("<x>"));
}

// Makes every write of the product's files fail for its scope, as a full disc does.
class FullDisc : public platform::IFileFaultHook {
public:
    // Registers itself for its lifetime. The destructor clears the hook and does not bring back an
    // earlier one, so two such objects must not be nested.
    FullDisc() { platform::setFileFaultHook(this); }
    ~FullDisc() override { platform::setFileFaultHook(nullptr); }
    int beforeOperation(platform::FileOperation operation) override {
        // The returned value acts as the error of the operation, and 0 lets it go ahead. Just the
        // writing fails, so the steps before it run as usual and there may be a temporary file to
        // clean up.
        return operation == platform::FileOperation::WriteRest ? ENOSPC : 0;
    }
};

TEST(ReportPdf, AFailedWriteLeavesTheOldFileAndNoTemporary) {
    zazudi::test::TempFolder folder;
    const std::filesystem::path file = folder / "informe.pdf";
    // Written before the hook is in place, since this write would fail under it too.
    platform::replaceFileAtomically(file, "old");
    const auto report = test::smallReport(1);
    {
        const FullDisc full;
        EXPECT_THROW(engine::writeReportPdf(*report, {}, file), platform::ZazudiError);
    }
    EXPECT_EQ(platform::readWholeFile(file), "old");
    // One entry is the old file itself; a second would be a forgotten temporary.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), std::filesystem::directory_iterator()), 1);
}

struct RangeCase {
    const char* name;
    // from and to are page numbers as the user gives them, from 1, with 0 for an open end. first
    // and last are sheet indexes from 0, both included.
    int from;
    int to;
    int first;
    int last;
};

class SheetRange : public testing::TestWithParam<RangeCase> {};

TEST_P(SheetRange, FollowsThePrintChoice) {
    platform::PrintChoice choice;
    choice.fromPage = GetParam().from;
    choice.toPage = GetParam().to;
    // The test class above has the same name, so the range type needs its namespace.
    const report::SheetRange range = sheetRangeOf(choice, 12);
    EXPECT_EQ(range.first, GetParam().first);
    EXPECT_EQ(range.last, GetParam().last);
}

// With 12 sheets, pages 2 to 5 become indexes 1 to 4. An end beyond the report is cut, so 10 to 40
// gives 9 to 11, and a reversed 6 to 3 is swapped to 2 to 5. A start beyond the report is not cut:
// 20 to 30 gives 19 to 11, a range whose first lies after its last and so holds no sheet.
INSTANTIATE_TEST_SUITE_P(Ranges, SheetRange,
                         testing::Values(RangeCase{"All", 0, 0, 0, 11}, RangeCase{"Middle", 2, 5, 1, 4},
                                         RangeCase{"One", 12, 12, 11, 11}, RangeCase{"PastTheEnd", 10, 40, 9, 11},
                                         RangeCase{"Reversed", 6, 3, 2, 5}, RangeCase{"StartsPastTheEnd", 20, 30, 19, 11},
                                         RangeCase{"OpenEnd", 4, 0, 3, 11}),
                         [](const testing::TestParamInfo<RangeCase>& info) { return info.param.name; });

TEST(ReportPrinting, PrintsTheChosenSheetsAndCopiesAtHighResolution) {
    REQUIRE_PDFINFO();
    zazudi::test::TempFolder folder;
    const auto report = test::smallReport(4);
    platform::PrintChoice choice;
    // With an output file the print becomes a PDF, so the test needs no installed printer.
    choice.outputFile = folder / "printed.pdf";
    choice.fromPage = 2;
    choice.toPage = 3;
    choice.copies = 2;
    printSheets(*report, choice);
    // Two sheets, 2 and 3, in two copies make four pages.
    EXPECT_TRUE(pdfInfo(choice.outputFile).contains(QRegularExpression(QStringLiteral("Pages: +4\\b"))));
    QPrinter printer(QPrinter::HighResolution);
    EXPECT_GE(printer.resolution(), 300);
}

// What a failed print tells, in each of the four languages: the first line says what could not be
// printed where and why, naming the printer or the file; the second what to do.
struct PrintFailureRow {
    const char* name;
    // Cause, printer name, file and system error number, in this order; the parts a cause does not
    // use stay empty or 0.
    PrintFailure failure;
    std::array<const char*, 4> said;  // es, en, it, pt: a part of the first line
};

// The order is shared with the texts in each row. Spanish must stay first, because the test
// compares the other languages with it.
constexpr std::array<const char*, 4> kLanguages = {"es", "en", "it", "pt"};

// A file failure with an error number names its reason, as ENOENT does with "it does not exist";
// with 0 there is none to name and a general text takes its place.
const PrintFailureRow kPrintFailures[] = {
    {"NoPrinter",
     {PrintFailure::Cause::NoPrinter, "", {}, 0},
     {"no hay ninguna impresora instalada", "no printer is installed", "non è installata nessuna stampante",
      "não há nenhuma impressora instalada"}},
    {"PrinterMissing",
     {PrintFailure::Cause::PrinterMissing, "Sala 3", {}, 0},
     {"impresora Sala 3: no está instalada", "printer Sala 3: it is not installed", "stampante Sala 3: non è installata",
      "impressora Sala 3: ela não está instalada"}},
    {"PrinterStopped",
     {PrintFailure::Cause::PrinterStopped, "Sala 3", {}, 0},
     {"Sala 3: está detenida o tiene un error", "Sala 3: it is stopped or has an error",
      "Sala 3: è ferma o ha un errore", "Sala 3: ela está parada ou com um erro"}},
    {"PrinterRefused",
     {PrintFailure::Cause::PrinterRefused, "Sala 3", {}, 0},
     {"Sala 3: el sistema de impresión no la pudo abrir", "Sala 3: the print system could not open it",
      "Sala 3: il sistema di stampa non è riuscito ad aprirla", "Sala 3: o sistema de impressão não conseguiu abri-la"}},
    {"FileInAMissingFolder",
     {PrintFailure::Cause::File, "", "/media/usb/informes/ana.pdf", ENOENT},
     {"archivo /media/usb/informes/ana.pdf: no existe.", "file /media/usb/informes/ana.pdf: it does not exist.",
      "file /media/usb/informes/ana.pdf: non esiste.", "arquivo /media/usb/informes/ana.pdf: não existe."}},
    {"FileWithoutAReason",
     {PrintFailure::Cause::File, "", "/tmp/ana.pdf", 0},
     {"archivo /tmp/ana.pdf: no se pudo escribir en él", "file /tmp/ana.pdf: it could not be written",
      "file /tmp/ana.pdf: non è stato possibile scriverlo", "arquivo /tmp/ana.pdf: não foi possível gravá-lo"}},
};

class PrintFailureText : public testing::TestWithParam<PrintFailureRow> {
protected:
    // Runs even when an assertion leaves the test early, so a foreign language cannot carry over
    // into later tests.
    void TearDown() override { platform::translator().setLanguage("es"); }
};

TEST_P(PrintFailureText, SaysWhereAndWhyInEachLanguage) {
    const PrintFailureRow& row = GetParam();
    std::string spanish;
    for (std::size_t language = 0; language < kLanguages.size(); ++language) {
        platform::translator().setLanguage(kLanguages[language]);
        const std::string text = printFailureText(row.failure);
        SCOPED_TRACE(std::string(kLanguages[language]) + ": " + text);
        const std::size_t lineEnd = text.find('\n');
        ASSERT_NE(lineEnd, std::string::npos);
        // Searched in the first line alone, so a match in the advice below it does not count.
        EXPECT_NE(text.substr(0, lineEnd).find(row.said[language]), std::string::npos);
        EXPECT_GT(text.size(), lineEnd + 1);
        // Kept for the later passes: the advice after the line break must differ from the Spanish
        // one, which catches a text left untranslated.
        if (language == 0) spanish = text;
        else EXPECT_NE(text.substr(lineEnd), spanish.substr(spanish.find('\n')));
    }
}

INSTANTIATE_TEST_SUITE_P(Causes, PrintFailureText, testing::ValuesIn(kPrintFailures),
                         [](const testing::TestParamInfo<PrintFailureRow>& info) { return info.param.name; });

// A print that cannot start throws the message of its real cause, and writes nothing.
struct FailedPrintRow {
    // The choice is built by a function because its paths depend on a folder that exists only
    // while the test runs.
    const char* name;
    // The choice, given a folder of the test's own.
    platform::PrintChoice (*choice)(const std::filesystem::path& folder);
    const char* spanish;  // a part of the first line
    const char* english;
};

const FailedPrintRow kFailedPrints[] = {
    {"FileInAMissingFolder",
     [](const std::filesystem::path& folder) {
         platform::PrintChoice choice;
         // The folder "falta" is not created, so opening the file fails as not existing.
         choice.outputFile = folder / "falta" / "informe.pdf";
         return choice;
     },
     "falta/informe.pdf: no existe.", "falta/informe.pdf: it does not exist."},
    {"FileThatIsAFolder",
     [](const std::filesystem::path& folder) {
         // A folder already holds the file's name, so the path exists but cannot be written as a
         // file.
         std::filesystem::create_directory(folder / "informe.pdf");
         platform::PrintChoice choice;
         choice.outputFile = folder / "informe.pdf";
         return choice;
     },
     "informe.pdf: es una carpeta.", "informe.pdf: it is a folder."},
    {"PrinterNotInstalled",
     [](const std::filesystem::path&) {
         platform::PrintChoice choice;
         choice.printerName = "Zazudi sin instalar";
         return choice;
     },
     "impresora Zazudi sin instalar: no está instalada.", "printer Zazudi sin instalar: it is not installed."},
};

class FailedPrint : public testing::TestWithParam<FailedPrintRow> {
protected:
    void TearDown() override { platform::translator().setLanguage("es"); }
};

TEST_P(FailedPrint, ThrowsTheRealCauseInTheUsersLanguage) {
    const FailedPrintRow& row = GetParam();
    const auto report = test::smallReport(2);
    for (const char* language : {"es", "en"}) {
        platform::translator().setLanguage(language);
        // A new folder for each language, so what one pass creates cannot affect the next.
        zazudi::test::TempFolder folder;
        const platform::PrintChoice choice = row.choice(folder.path());
        try {
            printSheets(*report, choice);
            ADD_FAILURE() << language << ": the print started";
        } catch (const platform::ZazudiError& error) {
            const std::string said = error.what();
            EXPECT_NE(said.find(std::string(language) == "es" ? row.spanish : row.english), std::string::npos)
                << language << ": " << said;
            // The log keeps the cause untranslated.
            EXPECT_FALSE(error.detail().empty());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Causes, FailedPrint, testing::ValuesIn(kFailedPrints),
                         [](const testing::TestParamInfo<FailedPrintRow>& info) { return info.param.name; });

TEST(ReportPrinting, WithoutAnyPrinterSaysSo) {
    // With a default printer the empty choice below would not fail but send a real sheet to it.
    if (!QPrinterInfo::defaultPrinterName().isEmpty()) GTEST_SKIP() << "this machine has a default printer";
    const auto report = test::smallReport(1);
    try {
        // Neither printer nor file is named, which leaves the default printer as the target, and
        // there is none.
        printSheets(*report, platform::PrintChoice{});
        ADD_FAILURE() << "the print started";
    } catch (const platform::ZazudiError& error) {
        EXPECT_NE(std::string(error.what()).find("no hay ninguna impresora instalada"), std::string::npos)
            << error.what();
    }
}

} // namespace
} // namespace zazudi::report
