/*
 * Paints prepared sheets through a QPainter. renderSheet scales the painter once, so the drawing
 * beneath it works in report units, and std::visit sends each item's content to the ContentPainter
 * overload for its type. sheetImage takes the same path onto an image whose resolution it sets
 * first, because the text drawing asks the device for it.
 */
#include "report/engine/SheetRenderer.h"

#include <QAbstractTextDocumentLayout>
#include <QPaintDevice>
#include <QPainter>
#include <QTextDocument>
#include <algorithm>

#include "report/engine/ReportUnits.h"

namespace zazudi::report::engine {

namespace {

// The lines are centred on the rectangle's edges, so a frame 2 units wide reaches 1 unit outside
// it. The pen's default square caps fill the corners where two sides meet.
void drawFrame(QPainter& painter, const QRectF& rect, const Frame& frame) {
    if (!frame.any())
        return;
    painter.setPen(QPen(frame.colour, frame.width));
    if (frame.left)
        painter.drawLine(rect.topLeft(), rect.bottomLeft());
    if (frame.top)
        painter.drawLine(rect.topLeft(), rect.topRight());
    if (frame.right)
        painter.drawLine(rect.topRight(), rect.bottomRight());
    if (frame.bottom)
        painter.drawLine(rect.bottomLeft(), rect.bottomRight());
}

struct ContentPainter {
    QPainter& painter;
    const QRectF& rect;
    bool printing;

    void operator()(const std::monostate&) const {}

    void operator()(const PreparedText& text) const {
        painter.save();
        // The font's points were laid out at 96 dpi; the painter's scale already turns report
        // units into device dots, so a device of another resolution must not enlarge it again.
        QFont font = text.font;
        // A 10-point font on a 1200-dpi printer is set to 10 * 96 / 1200 = 0.8 points, which the
        // painter's scale of 12.5 brings back to 10.
        if (const QPaintDevice* device = painter.device(); device && device->logicalDpiY() > 0)
            font.setPointSizeF(text.font.pointSizeF() * unitsPerInch / device->logicalDpiY());
        painter.setFont(font);
        painter.setPen(text.colour);
        // The origin moves to the bottom left corner before the turn, so the text runs up the page
        // and its lines follow each other from left to right.
        if (text.rotation == 90) {
            painter.translate(rect.bottomLeft());
            painter.rotate(-90);
        } else {
            painter.translate(rect.topLeft());
        }
        for (const TextLine& line : text.lines)
            painter.drawText(line.origin, line.text);
        painter.restore();
    }

    void operator()(const PreparedLine& line) const {
        painter.setPen(QPen(line.colour, line.width));
        painter.drawLine(rect.topLeft(), rect.bottomRight());
    }

    void operator()(const PreparedImage& image) const {
        if (image.image.isNull())
            return;
        // Fitted whole and kept at the top left: an image of 200 x 100 in a square of 100 is drawn
        // 100 x 50, leaving the lower half free.
        QSizeF size = image.image.size();
        size.scale(rect.size(), Qt::KeepAspectRatio);
        painter.drawImage(QRectF(rect.topLeft(), size), image.image);
    }

    void operator()(const PreparedRichText& text) const {
        painter.save();
        // Moves the document up so that its part from fromY to toY starts at the item's top. For a
        // part from 120 to 200 the clip is 80 high, which hides the lines that belong to another
        // sheet.
        painter.translate(rect.left() + text.gapX, rect.top() + text.gapY - text.fromY);
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = QRectF(0, text.fromY, rect.width(), text.toY - text.fromY);
        painter.setClipRect(context.clip, Qt::IntersectClip);
        text.document->documentLayout()->draw(&painter, context);
        painter.restore();
    }

    void operator()(const PreparedGraphic& graphic) const {
        // The painter still carries the sheet's scale here, so m11 and m22 tell the object how
        // many device dots a report unit covers.
        const QTransform& transform = painter.transform();
        graphic.object->draw(painter, DrawContext{rect, transform.m11(), transform.m22(), printing,
                                                  printing ? DrawContext::kPrintTraceDpi : 0.0});
    }
};

} // namespace

void renderSheet(QPainter& painter, const PreparedSheet& sheet, double scale, bool printing) {
    painter.save();
    painter.scale(scale, scale);
    painter.fillRect(QRectF(QPointF(0, 0), sheet.paperSize), Qt::white);
    for (const PreparedItem& item : sheet.items) {
        if (item.fill.alpha() != 0)
            painter.fillRect(item.rect, item.fill);
        // Confines the clip and the content's pen to this item. The restore has to come before
        // drawFrame, or the clip would cut off the outer half of the frame. Intersecting keeps a
        // clip the caller has set.
        painter.save();
        // A line runs along its rectangle's diagonal, which may be flat: clipping would hide it.
        if (!std::holds_alternative<PreparedLine>(item.content))
            painter.setClipRect(item.rect, Qt::IntersectClip);
        std::visit(ContentPainter{painter, item.rect, printing}, item.content);
        painter.restore();
        drawFrame(painter, item.rect, item.frame);
    }
    painter.restore();
}

QPageSize sheetPageSize(const PreparedSheet& sheet) {
    // ExactMatch keeps the sheet's own measures instead of moving them to a standard size that is
    // merely close.
    return QPageSize(sheet.paperSize / unitsPerMm, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
}

QImage sheetImage(const PreparedSheet& sheet, double scale) {
    // At least one pixel each way, since a QImage without an area is null and cannot be painted
    // on.
    const QSize size(std::max(1, qRound(sheet.paperSize.width() * scale)),
                     std::max(1, qRound(sheet.paperSize.height() * scale)));
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    // At scale 2 this is 192 dots per inch, or 7559 per metre. The font correction in
    // ContentPainter then halves the point size and the painter's scale doubles it again; another
    // resolution here would give text of the wrong size.
    const int dotsPerMetre = qRound(unitsPerInch * scale / 0.0254);
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    renderSheet(painter, sheet, scale, false);
    return image;
}

} // namespace zazudi::report::engine
