/*
 * Prints a range of sheets through QPrinter and turns a failed start into an error the user can
 * act on. A print choice becomes a zero-based sheet range and a configured printer; printOn draws
 * the sheets and reports false when the painter cannot begin. The choice is then examined for a
 * likely cause, from which both the translated message and the log detail of the thrown
 * ZazudiError are built.
 */
#include "report/ReportPrinting.h"

#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>
#include <unistd.h>

#include "platform/Translator.h"
#include "platform/UserErrorText.h"
#include "platform/ZazudiError.h"
#include "report/engine/ReportUnits.h"
#include "report/engine/SheetRenderer.h"

namespace zazudi::report {

SheetRange sheetRangeOf(const platform::PrintChoice& choice, int sheetCount) noexcept {
    if (sheetCount <= 0) return {};
    if (choice.fromPage <= 0 && choice.toPage <= 0) return {0, sheetCount - 1};
    int from = std::max(1, choice.fromPage);
    int to = choice.toPage <= 0 ? sheetCount : choice.toPage;
    // With 10 sheets, 8 to 3 is turned into 3 to 8 and gives {2, 7}. From 12 to 15 gives {11, 9}:
    // the start is not cut, so last falls below first and the range is empty.
    if (to < from) std::swap(from, to);
    return {from - 1, std::min(to, sheetCount) - 1};
}

namespace {

// Why the file cannot be written, asked of the system without touching the file: Qt's PDF writer
// opens it and keeps the reason to itself.
int writeErrorOf(const std::filesystem::path& file) {
    std::error_code error;
    // Tested before existence, because a directory exists too and could pass the write test below.
    // The error_code overloads keep these queries from throwing.
    if (std::filesystem::is_directory(file, error)) return EISDIR;
    if (std::filesystem::exists(file, error)) return ::access(file.c_str(), W_OK) == 0 ? 0 : errno;
    // A bare file name has no parent path and belongs to the current directory.
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    if (!std::filesystem::exists(folder, error)) return ENOENT;
    if (!std::filesystem::is_directory(folder, error)) return ENOTDIR;
    // Creating a file needs write and search permission on its folder. Zero means that no reason
    // was found, not that writing will work.
    return ::access(folder.c_str(), W_OK | X_OK) == 0 ? 0 : errno;
}

std::string logDetailOf(const PrintFailure& failure) {
    if (failure.cause == PrintFailure::Cause::File) {
        return failure.file.string() + ": " +
               (failure.systemError ? std::strerror(failure.systemError) : "QPainter::begin falla sin causa conocida");
    }
    // Indexed by the value of Cause, so the order must follow the enum. File comes last there and
    // has returned above; a new cause placed before it needs its text here at the same position.
    const char* causes[] = {"no hay impresoras", "impresora no instalada", "impresora detenida o con error",
                            "QPainter::begin falla"};
    return "impresora '" + failure.printer + "': " + causes[static_cast<int>(failure.cause)];
}

} // namespace

PrintFailure printFailureOf(const platform::PrintChoice& choice) {
    PrintFailure failure;
    // An output file takes precedence over a printer name, as the printer plays no part in why a
    // file cannot be written.
    if (!choice.outputFile.empty()) {
        failure.cause = PrintFailure::Cause::File;
        failure.file = choice.outputFile;
        failure.systemError = writeErrorOf(choice.outputFile);
        return failure;
    }
    failure.printer = choice.printerName.empty() ? QPrinterInfo::defaultPrinterName().toStdString() : choice.printerName;
    if (failure.printer.empty()) {
        failure.cause = PrintFailure::Cause::NoPrinter;
        return failure;
    }
    // Goes from the most specific cause to the least: not installed, then in error or aborted, and
    // refused for whatever state remains.
    const QPrinterInfo info = QPrinterInfo::printerInfo(QString::fromStdString(failure.printer));
    if (info.isNull()) failure.cause = PrintFailure::Cause::PrinterMissing;
    else if (info.state() == QPrinter::Error || info.state() == QPrinter::Aborted)
        failure.cause = PrintFailure::Cause::PrinterStopped;
    else failure.cause = PrintFailure::Cause::PrinterRefused;
    return failure;
}

std::string printFailureText(const PrintFailure& failure) {
    using platform::tr;
    using platform::trWith;
    const std::string checkPrinter =
        tr("Compruebe que la impresora está encendida, conectada y con papel, o elija otra, y vuelva a intentarlo.");
    switch (failure.cause) {
    case PrintFailure::Cause::NoPrinter:
        return tr("No se pudo imprimir el informe: no hay ninguna impresora instalada.") + "\n" +
               tr("Instale una impresora en el sistema, o guarde el informe como PDF con «Guardar».");
    case PrintFailure::Cause::PrinterMissing:
        return trWith("No se pudo imprimir el informe en la impresora %s: no está instalada.", {failure.printer}) +
               "\n" + tr("Elija una impresora instalada, o guarde el informe como PDF con «Guardar».");
    case PrintFailure::Cause::PrinterStopped:
        return trWith("No se pudo imprimir el informe en la impresora %s: está detenida o tiene un error.",
                      {failure.printer}) +
               "\n" + checkPrinter;
    case PrintFailure::Cause::PrinterRefused:
        return trWith("No se pudo imprimir el informe en la impresora %s: el sistema de impresión no la pudo abrir.",
                      {failure.printer}) +
               "\n" + checkPrinter;
    // Handled after the switch, since its wording depends on whether an errno was found.
    case PrintFailure::Cause::File: break;
    }
    const std::string path = failure.file.string();
    // An errno of 0 has no reason text to quote, so the message says only that writing failed.
    if (failure.systemError == 0) {
        return trWith("No se pudo imprimir el informe en el archivo %s: no se pudo escribir en él.", {path}) + "\n" +
               platform::systemAdviceText(0);
    }
    return trWith("No se pudo imprimir el informe en el archivo %s: %s.",
                  {path, platform::systemReasonText(failure.systemError)}) +
           "\n" + platform::systemAdviceText(failure.systemError);
}

namespace {

[[noreturn]] void throwPrintFailure(const platform::PrintChoice& choice) {
    const PrintFailure failure = printFailureOf(choice);
    throw platform::ZazudiError(printFailureText(failure), logDetailOf(failure));
}

// False, with nothing printed, when the printer would not open.
bool printOn(const engine::PreparedReport& report, SheetRange range, int copies, QPrinter& printer) {
    const std::vector<engine::PreparedSheet>& sheets = report.sheets();
    // Nothing to print is not a failure: an empty range, or one that ends beyond this report's
    // sheets, returns true and no error is thrown. The check also keeps the indexing below within
    // the vector.
    if (range.empty() || range.last >= static_cast<int>(sheets.size())) return true;
    printer.setFullPage(true);
    // The size must be set before begin, which opens the first page; a later size takes effect
    // with the next newPage. Full page puts the origin at the corner of the paper instead of the
    // printable area.
    printer.setPageSize(engine::sheetPageSize(sheets[static_cast<std::size_t>(range.first)]));
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    const double scale = printer.resolution() / engine::unitsPerInch;
    bool firstSheet = true;
    // A count of zero or less still prints one copy. Two copies of three sheets come out as 1 2 3
    // 1 2 3, with five newPage calls for six sheets because begin has already opened the first
    // page.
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
    return true;
}

} // namespace

void printSheets(const engine::PreparedReport& report, SheetRange range, int copies, QPrinter& printer) {
    if (printOn(report, range, copies, printer)) return;
    // Rebuilds a choice from the caller's printer, so that this failure is diagnosed and worded
    // like that of the other overload.
    platform::PrintChoice choice;
    choice.printerName = printer.printerName().toStdString();
    choice.outputFile = printer.outputFileName().toStdString();
    throwPrintFailure(choice);
}

void printSheets(const engine::PreparedReport& report, const platform::PrintChoice& choice) {
    // Qt forgets a printer name it does not know and prints on the default printer instead.
    if (!choice.printerName.empty() && QPrinterInfo::printerInfo(QString::fromStdString(choice.printerName)).isNull())
        throwPrintFailure(choice);
    QPrinter printer(QPrinter::HighResolution);
    if (!choice.printerName.empty()) printer.setPrinterName(QString::fromStdString(choice.printerName));
    if (!choice.outputFile.empty()) printer.setOutputFileName(QString::fromStdString(choice.outputFile.string()));
    printer.setDocName(QStringLiteral("Quenalt Zazudi"));
    if (!printOn(report, sheetRangeOf(choice, static_cast<int>(report.sheets().size())), choice.copies, printer))
        throwPrintFailure(choice);
}

} // namespace zazudi::report
