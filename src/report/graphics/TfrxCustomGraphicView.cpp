/*
 * Gives the graphic views a common frame for drawing and for keeping their state. draw() finds the
 * device rectangle, sets clip and font and calls the virtual drawGraphic(), which may use
 * layOnTraceGrid() to work in coarser pixels. stateText() and loadStateText() call the virtual
 * writeState() and readState() and then handle the number forms themselves. Each writing and
 * reading pair must keep the same item order.
 */
#include "report/graphics/TfrxCustomGraphicView.h"

#include <QPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "components/ChartScalePainter.h"
#include "log/Traza.h"
#include "report/graphics/StateText.h"

namespace zazudi::report::graphics {
namespace {

// Separators and date and time patterns are a few characters.
constexpr std::size_t kFormLength = 31;

} // namespace

std::unique_ptr<engine::ReportObject> TfrxCustomGraphicView::clone() const {
    // The copy constructor is protected, so std::make_unique could not reach it.
    return std::unique_ptr<engine::ReportObject>(new TfrxCustomGraphicView(*this));
}

QFont TfrxCustomGraphicView::viewFont(const engine::DrawContext& context) {
    QFont font(QStringLiteral("Liberation Sans"));
    if (context.printing) {
        font.setPointSize(8);
    } else {
        const double height = 10.0 * context.scaleY;
        // A scaleY of 1.37 gives 13.7, cut to 13 pixels. A scale that is not finite or too small
        // gives 1, and the upper limit keeps the conversion to int in range.
        font.setPixelSize(std::isfinite(height) && height >= 1.0 ? static_cast<int>(std::min(height, 1e4)) : 1);
    }
    return font;
}

int TfrxCustomGraphicView::fontPixels(const QPainter& painter, const engine::DrawContext& context) {
    const QFont font = viewFont(context);
    // Qt reports a pixel size of -1 for a font set in points, so the printing font goes on to the
    // conversion: 8 points at 600 dpi are 66.7, rounded to 67 pixels.
    if (font.pixelSize() > 0) return font.pixelSize();
    const int dpi = painter.device() != nullptr ? painter.device()->logicalDpiY() : 96;
    return std::max(1, static_cast<int>(font.pointSizeF() * dpi / 72.0 + 0.5));
}

void TfrxCustomGraphicView::fitChartScales(components::ChartScaleLook& look, const QPainter& painter,
                                           const engine::DrawContext& context, std::string_view widestPattern) {
    // Must be set before fitStrips(), which measures the strips in this font size.
    look.fontPixelSize = fontPixels(painter, context);
    components::ChartScalePainter::fitStrips(look, painter.device(), widestPattern);
}

QRect TfrxCustomGraphicView::layOnTraceGrid(QPainter& painter, const QRect& device, const engine::DrawContext& context,
                                            double& cell) {
    const int dpi = painter.device() != nullptr ? painter.device()->logicalDpiX() : 0;
    // On a 600 dpi device with a trace grid of 200, cell is 3: a 67 pixel font becomes 22 and a
    // width of 1000 becomes 333. A painter without a device counts as 0 dpi and keeps cell at 1.
    cell = context.traceDpi > 0 && dpi > context.traceDpi ? dpi / context.traceDpi : 1.0;
    QFont font = viewFont(context);
    font.setPixelSize(std::max(1, static_cast<int>(fontPixels(painter, context) / cell + 0.5)));
    painter.setFont(font);
    // From here on the painter takes grid pixels, so device coordinates no longer fit. draw()
    // undoes the change with its restore.
    painter.translate(device.topLeft());
    painter.scale(cell, cell);
    return QRect(0, 0, static_cast<int>(device.width() / cell), static_cast<int>(device.height() / cell));
}

void TfrxCustomGraphicView::draw(QPainter& painter, const engine::DrawContext& context) const {
    // Pixels are the device's: a pen of one pixel, a column per pixel, whatever the zoom.
    const QRect device = painter.transform().mapRect(context.target).toRect();
    if (device.isEmpty()) return;
    std::string error;
    // Exceptions are caught inside the save and restore pair, so the painter is restored whatever
    // drawGraphic() does. The error is then logged and not passed on, and the caller can go on
    // with the sheet.
    painter.save();
    try {
        painter.resetTransform();
        painter.setClipRect(device, Qt::IntersectClip);
        painter.setFont(viewFont(context));
        drawGraphic(painter, device, context);
    } catch (const std::exception& e) {
        error = e.what();
    } catch (...) {
        error = "excepción desconocida";
    }
    painter.restore();
    if (!error.empty())
        log::Traza::getInstance().print(log::modules::GUI, "Error al dibujar %s: %s", name().c_str(), error.c_str());
}

void TfrxCustomGraphicView::writeState(StateTextWriter&) const {}

void TfrxCustomGraphicView::readState(StateTextReader&) {}

void TfrxCustomGraphicView::writeLook(StateTextWriter& out, const components::ChartScaleLook& look) {
    out.integer(look.fontPixelSize);
    out.integer(look.leftStripWidth);
    out.integer(look.bottomStripHeight);
    out.flag(look.shadedStrips);
}

// Sets these four fields and leaves the rest of look as the caller passed it. The bounds keep the
// conversions to int in range.
void TfrxCustomGraphicView::readLook(StateTextReader& in, components::ChartScaleLook& look) {
    constexpr long long kMostPixels = 100000;
    look.fontPixelSize = static_cast<int>(in.integer(0, kMostPixels));
    look.leftStripWidth = static_cast<int>(in.integer(0, kMostPixels));
    look.bottomStripHeight = static_cast<int>(in.integer(0, kMostPixels));
    look.shadedStrips = in.flag();
}

std::string TfrxCustomGraphicView::stateText() const {
    StateTextWriter out;
    writeState(out);
    // The flag tells loadStateText() whether seven texts follow; their order here must match the
    // one there.
    out.flag(numberForms_.has_value());
    if (numberForms_) {
        for (const std::string* text : {&numberForms_->decimalSeparator, &numberForms_->thousandSeparator,
                                        &numberForms_->dateSeparator, &numberForms_->timeSeparator,
                                        &numberForms_->shortDateFormat, &numberForms_->shortTimeFormat,
                                        &numberForms_->longTimeFormat})
            out.text(*text);
    }
    return out.str();
}

void TfrxCustomGraphicView::loadStateText(std::string_view text) {
    StateTextReader in(text);
    readState(in);
    if (in.flag()) {
        platform::FormatSettings forms;
        for (std::string* field : {&forms.decimalSeparator, &forms.thousandSeparator, &forms.dateSeparator,
                                   &forms.timeSeparator, &forms.shortDateFormat, &forms.shortTimeFormat,
                                   &forms.longTimeFormat})
            *field = in.text(kFormLength);
        // Reached only when all seven texts were read, so a failure among them leaves the former
        // number forms in place.
        numberForms_ = std::move(forms);
    } else {
        numberForms_.reset();
    }
    // Catches a readState() that took fewer items than were written, if what is left is more than
    // blanks.
    in.finish();
}

void TfrxCustomGraphicView::drawGraphic(QPainter& painter, const QRect& device, const engine::DrawContext&) const {
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::red, 1));
    // A one pixel outline covers one column and one row more than the rectangle's size. Taking 1
    // off keeps the right and bottom edges inside the clip: a width of 10 paints columns 0 to 9.
    painter.drawRect(device.adjusted(0, 0, -1, -1));
    painter.drawLine(device.topLeft(), device.bottomRight());
}

} // namespace zazudi::report::graphics
