/*
 * Paints a plot chart from its state: the scales first, then the data over them. One PlotGeometry,
 * built from the canvas size, supplies the layout, the marks and the shapes, so curves and labels
 * share the same mapping. Points take a separate path through raster_, which reduces them to
 * distinct pixels before Qt draws them.
 */
#include "components/PlotRenderer.h"

#include <QPolygon>
#include <QRect>
#include <QString>

#include "components/ChartCanvas.h"
#include "components/ChartPanelLayout.h"
#include "components/ChartScalePainter.h"
#include "components/PlotGeometry.h"
#include "components/PlotValues.h"
#include "components/QtColor.h"

namespace zazudi::components {

namespace {

void drawScales(QPainter& painter, const ChartPanelLayout& layout, const PlotGeometry& geometry,
                const PlotState& state) {
    ChartScalePainter scale(painter, layout, state.fontPixelSize);
    if (state.shadedStrips) scale.shadeStrips();
    // Label sizes are measured first because they set the smallest distance between marks; a
    // larger font therefore gives fewer marks, not overlapping ones.
    const int labelHeight = scale.labelHeight();
    // The x step leaves room for the pattern's own text, not for a formatted value.
    const int labelWidth = scale.labelWidth(QString::fromStdString(state.xNumberFormat));
    const platform::FormatSettings& forms = platform::formatSettingsOr(state.numberForms);
    // Each axis stops at the far end of its own strip: the top for y, the right edge for x.
    for (const ScaleMark& mark : geometry.yMarks(labelHeight, layout.leftStrip().top))
        scale.valueMark(mark.pixel, QString::fromStdString(scaleLabel(state.yNumberFormat, mark.value, forms)));
    for (const ScaleMark& mark : geometry.xMarks(labelWidth, layout.bottomStrip().right)) {
        scale.bottomMark(mark.pixel, QString::fromStdString(scaleLabel(state.xNumberFormat, mark.value, forms)),
                         labelWidth);
    }
}

// Not clipped to the plot area: a segment reaching outside it is drawn over the scale strips.
void drawShapes(QPainter& painter, const std::vector<TrendShape>& shapes, const QColor& colour) {
    // A pen of width 0 is cosmetic in Qt: it stays one pixel wide under any painter scaling, as on
    // a high-resolution printout.
    painter.setPen(QPen(colour, 0));
    painter.setBrush(colour);
    // A bar's corners can come in either order, so its rectangle is normalized before drawing. A
    // line whose ends share a pixel is drawn as a point, so that it still leaves a mark.
    for (const TrendShape& shape : shapes) {
        if (shape.kind == TrendShape::Bar)
            painter.drawRect(QRect(QPoint(shape.x1, shape.y1), QPoint(shape.x2, shape.y2)).normalized());
        else if (shape.x1 == shape.x2 && shape.y1 == shape.y2)
            painter.drawPoint(shape.x1, shape.y1);
        else
            painter.drawLine(shape.x1, shape.y1, shape.x2, shape.y2);
    }
}

} // namespace

void PlotRenderer::draw(QPainter& painter, const QRectF& target, const PlotState& state) const {
    const ChartCanvas canvas(painter, target);
    const PlotGeometry geometry(state, canvas.width(), canvas.height());
    // This refers into geometry, which must stay alive as long as the layout is used.
    const ChartPanelLayout& layout = geometry.layout();
    // Without a source the chart shows no scales.
    if (state.values != nullptr && geometry.usable()) {
        drawScales(painter, layout, geometry, state);
        const QColor colour = toQColor(state.color);
        // The points' pixels are a reference to the raster's own list, which its next call
        // overwrites; they are copied into the polygon and drawn at once.
        if (state.style == PlotState::gsPoint) {
            const std::vector<PixelPoint>& pixels =
                raster_.rasterize(*state.values, geometry.xAxis(), geometry.yAxis(), layout.plotArea());
            QPolygon points(static_cast<int>(pixels.size()));
            for (std::size_t i = 0; i < pixels.size(); ++i) points.setPoint(static_cast<int>(i), pixels[i].x, pixels[i].y);
            painter.setPen(QPen(colour, 0));
            painter.drawPoints(points);
        } else {
            // Style 0 was handled above, so here 1 gives lines and any other number, such as 2 or
            // 7, gives bars.
            drawShapes(painter, geometry.shapes(*state.values, state.style != PlotState::gsLine), colour);
        }
    }
}

} // namespace zazudi::components
