#include "report/ReportPrinting.h"

#include <QPainter>
#include <QPrinter>
#include <algorithm>

#include "platform/ZazudiError.h"
#include "report/engine/ReportUnits.h"
#include "report/engine/SheetRenderer.h"

namespace zazudi::report {

SheetRange sheetRangeOf(const platform::PrintChoice& choice, int sheetCount) noexcept {
    if (sheetCount <= 0) return {};
    if (choice.fromPage <= 0 && choice.toPage <= 0) return {0, sheetCount - 1};
    int from = std::max(1, choice.fromPage);
    int to = choice.toPage <= 0 ? sheetCount : choice.toPage;
    if (to < from) std::swap(from, to);
    return {from - 1, std::min(to, sheetCount) - 1};
}

void printSheets(const engine::PreparedReport& report, SheetRange range, int copies, QPrinter& printer) {
    const std::vector<engine::PreparedSheet>& sheets = report.sheets();
    if (range.empty() || range.last >= static_cast<int>(sheets.size())) return;
    printer.setFullPage(true);
    printer.setPageSize(engine::sheetPageSize(sheets[static_cast<std::size_t>(range.first)]));
    QPainter painter;
    if (!painter.begin(&printer))
        throw platform::ZazudiError("error opening file", "the printer " + printer.printerName().toStdString() +
                                                              " could not be opened");
    const double scale = printer.resolution() / engine::unitsPerInch;
    bool firstSheet = true;
    for (int copy = 0; copy < std::max(1, copies); ++copy) {
        for (int i = range.first; i <= range.last; ++i) {
            const engine::PreparedSheet& sheet = sheets[static_cast<std::size_t>(i)];
            if (!firstSheet) {
                printer.setPageSize(engine::sheetPageSize(sheet));
                printer.newPage();
            }
            firstSheet = false;
            engine::renderSheet(painter, sheet, scale, true);
        }
    }
    painter.end();
}

void printSheets(const engine::PreparedReport& report, const platform::PrintChoice& choice) {
    QPrinter printer(QPrinter::HighResolution);
    if (!choice.printerName.empty()) printer.setPrinterName(QString::fromStdString(choice.printerName));
    if (!choice.outputFile.empty()) printer.setOutputFileName(QString::fromStdString(choice.outputFile.string()));
    printer.setDocName(QStringLiteral("Quenalt Zazudi"));
    printSheets(report, sheetRangeOf(choice, static_cast<int>(report.sheets().size())), choice.copies, printer);
}

} // namespace zazudi::report
