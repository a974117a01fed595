/*
 * Opens a full study window on its report view, saves it in two zoom modes, then writes the report
 * it built as a PDF and as one picture per sheet. The window works on the context's own study, so
 * closing it at the end also ends the study for the context.
 */
#include "ReportFrameSnapshots.h"

#include <QApplication>
#include <cstdio>
#include <memory>
#include <string>

#include "SnapshotContext.h"
#include "app/TMDIChild.h"
#include "database/PhraseLibrary.h"
#include "platform/Folders.h"
#include "report/ReportPageView.h"
#include "report/TFrameReport.h"
#include "report/engine/ReportPdf.h"
#include "report/engine/SheetRenderer.h"
#include "workflow/StudyAnalyses.h"

namespace zazudi::tools {

void renderReportFrame(SnapshotContext& context) {
    app::TMDIChild window(context.database(), std::make_shared<database::PhraseLibrary>(platform::dataFolder(), "ES"));
    window.resize(1400, 900);
    window.setStudy(context.study(), context.computedAnalyses());
    window.show();
    window.showView("report");
    QApplication::processEvents();
    report::TFrameReport& frame = window.frameReport();
    context.save(window, "report-frame");
    frame.preview().setZoomMode(report::ZoomMode::ManyPages);
    QApplication::processEvents();
    context.save(window, "report-frame-two-pages");
    // Without a built report the PDF and the sheets are left out, but the window pictures are
    // already saved.
    if (const report::engine::PreparedReport* built = frame.currentReport()) {
        report::engine::PdfInfo info;
        info.title = QStringLiteral("Informe Zazudi");
        report::engine::writeReportPdf(*built, info, context.outputFolder() / "report.pdf");
        int number = 0;
        for (const report::engine::PreparedSheet& sheet : built->sheets()) {
            // Numbers start at 01, and the two digits keep the files in sheet order up to 99.
            char name[32];
            std::snprintf(name, sizeof name, "report-page-%02d", ++number);
            context.save(report::engine::sheetImage(sheet, 1.0), name);
        }
    }
    // The context is told only when the window really closed the study.
    if (window.closeStudy()) context.studyEnded();
}

} // namespace zazudi::tools
