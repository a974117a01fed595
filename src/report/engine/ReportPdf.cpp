/*
 * Renders prepared sheets into a PDF held in memory and, when asked, puts those bytes in a file.
 * The bytes are complete before the file is touched, so a failure while drawing leaves the disk
 * alone. The metadata packet is built apart and handed to the writer before painting begins.
 */
#include "report/engine/ReportPdf.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>

#include "platform/FileIO.h"
#include "platform/Translator.h"
#include "platform/ZazudiError.h"
#include "report/engine/ReportUnits.h"
#include "report/engine/SheetRenderer.h"

namespace zazudi::report::engine {
namespace {

// Text and vectors keep their precision at any resolution; 1200 dpi keeps the traces' points exact
// while DrawContext lays dense traces on the coarser printing grid.
constexpr int kPdfDpi = 1200;

// A title holding an ampersand or an angle bracket would otherwise leave the packet malformed.
QString xmlEscaped(const QString& text) { return text.toHtmlEscaped(); }

} // namespace

QByteArray pdfXmpMetadata(const PdfInfo& info) {
    // The three texts go in through one arg call, which fills the markers in a single pass, so a
    // title that itself contains "%2" prints as typed.
    const QString packet =
        QStringLiteral("<?xpacket begin=\"\uFEFF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
                       "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
                       "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
                       "<rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\"\n"
                       " xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\" xmlns:pdf=\"http://ns.adobe.com/pdf/1.3/\">\n"
                       "<dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">%1</rdf:li></rdf:Alt></dc:title>\n"
                       "<dc:creator><rdf:Seq><rdf:li>%2</rdf:li></rdf:Seq></dc:creator>\n"
                       "<xmp:CreatorTool>%3</xmp:CreatorTool>\n"
                       "<pdf:Producer>%3</pdf:Producer>\n"
                       "</rdf:Description>\n"
                       "</rdf:RDF>\n"
                       "</x:xmpmeta>\n"
                       "<?xpacket end=\"w\"?>")
            .arg(xmlEscaped(info.title), xmlEscaped(info.author), xmlEscaped(info.creator));
    return packet.toUtf8();
}

QByteArray reportPdf(const PreparedReport& report, const PdfInfo& info) {
    QBuffer buffer;
    // The buffer outlives the writer: its bytes are read after the inner block has destroyed the
    // painter and the writer.
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&buffer);
        pdf.setResolution(kPdfDpi);
        pdf.setTitle(info.title);
        pdf.setCreator(info.creator);
        pdf.setDocumentXmpMetadata(pdfXmpMetadata(info));
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        // The first page exists as soon as the painter begins, so its size has to be set before
        // that.
        const std::vector<PreparedSheet>& sheets = report.sheets();
        if (!sheets.empty())
            pdf.setPageSize(sheetPageSize(sheets.front()));
        QPainter painter;
        if (!painter.begin(&pdf))
            throw platform::ZazudiError(platform::tr("No se pudo preparar el PDF del informe."),
                                        "QPdfWriter: QPainter::begin falla");
        const double scale = kPdfDpi / unitsPerInch;
        for (std::size_t i = 0; i < sheets.size(); ++i) {
            // A new size applies from the next page on, hence it is set before newPage; the first
            // sheet uses the page that begin opened.
            if (i > 0) {
                pdf.setPageSize(sheetPageSize(sheets[i]));
                pdf.newPage();
            }
            renderSheet(painter, sheets[i], scale, true);
        }
        painter.end();
    }
    return buffer.data();
}

void writeReportPdf(const PreparedReport& report, const PdfInfo& info, const std::filesystem::path& file) {
    const QByteArray pdf = reportPdf(report, info);
    platform::replaceFileAtomically(file, std::string_view(pdf.constData(), static_cast<std::size_t>(pdf.size())));
}

} // namespace zazudi::report::engine
