#pragma once

#include <QString>
#include <filesystem>

#include "report/engine/PreparedReport.h"

namespace zazudi::report::engine {

// What a PDF of the report says about itself. The creator and the author are the product; the
// title is the document's own (the patient's report).
struct PdfInfo {
    static constexpr const char* kProduct = "Quenalt Zazudi";

    QString title;
    QString creator = QString::fromLatin1(kProduct);
    QString author = QString::fromLatin1(kProduct);
};

// The PDF of the report's sheets, each on paper of its own size, text as text with its fonts
// embedded, dense traces on the printing grid (DrawContext::kPrintTraceDpi).
QByteArray reportPdf(const PreparedReport& report, const PdfInfo& info);

// Writes the PDF to the file through a temporary file beside it, renamed over it once complete: a
// failure leaves an earlier file of that name as it was and throws "error writing file".
void writeReportPdf(const PreparedReport& report, const PdfInfo& info, const std::filesystem::path& file);

// The metadata packet the PDF carries: the title, the author (dc:creator) and the creating tool.
QByteArray pdfXmpMetadata(const PdfInfo& info);

} // namespace zazudi::report::engine
