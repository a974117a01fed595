// Draws the shipped report template, prepared for the report variables' fixture study, to one PNG
// per sheet, so that a person can look at the layout without the report window:
//   render_report_template <folder> [language]
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "FixtureReport.h"
#include "TestSupport.h"
#include "platform/Translator.h"
#include "report/engine/SheetRenderer.h"
#include "report/layout/ZazudiReportTemplate.h"

int main(int argc, char** argv) {
    // The argc test comes first, so argv[1] is read just when it exists. A first argument starting
    // with '-' is taken as an option, not a folder; -h or --help alone ends with 0, other misuse
    // with 2.
    if (argc < 2 || argc > 3 || argv[1][0] == '-') {
        const bool asked = argc == 2 && (std::string(argv[1]) == "-h" || std::string(argv[1]) == "--help");
        std::fprintf(asked ? stdout : stderr, "usage: render_report_template <folder> [language]\n");
        return asked ? 0 : 2;
    }
    // The last argument 0 keeps a platform already set in the environment. This has to come before
    // QApplication, whose constructor picks the platform plugin.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    try {
        using namespace zazudi;
        const std::string language = argc > 2 ? argv[2] : "es";
        platform::translator().setLocaleFolder(test::programFolder() / "locale");
        report::engine::ReportTemplate layout = report::layout::loadZazudiReportTemplate();
        report::layout::translateReportTemplate(layout, language);
        test::FixtureReport report;
        report.context.language = language;
        const auto prepared = report.prepare(layout);
        constexpr double scale = 1.5;  // pixels per report unit
        for (const report::engine::PreparedSheet& sheet : prepared->sheets()) {
            // The painter below is scaled by the same factor, so the sheet's report units fill the
            // image, rounded to whole pixels.
            QImage image((sheet.paperSize * scale).toSize(), QImage::Format_RGB32);
            image.fill(Qt::white);
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.scale(scale, scale);
            report::engine::renderSheet(painter, sheet);
            painter.end();
            // Sheet 3, made from Page2 in Spanish, goes to "es-03-Page2.png"; the padding to two
            // digits keeps up to 99 sheets in print order when sorted by name.
            const QString file = QString("%1/%2-%3-%4.png")
                                     .arg(argv[1], QString::fromStdString(language))
                                     .arg(sheet.number, 2, 10, QChar('0'))
                                     .arg(QString::fromStdString(sheet.pageName));
            // QImage::save creates no folders, so a missing folder ends the run at the first
            // sheet.
            if (!image.save(file)) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
                return 1;
            }
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
