#include "components/PlotRenderer.h"

#include <QFontMetrics>
#include <QPolygon>
#include <QRect>
#include <QString>

#include "components/PlotPanelDrawing.h"
#include "components/PlotGeometry.h"
#include "components/PlotValues.h"
#include "components/QtColor.h"

namespace zazudi::components {

namespace {

void drawScales(QPainter& painter, const ChartLayout& layout, const PlotGeometry& geometry, const PlotState& state) {
    shadeScaleStrips(painter, layout);
    const QFontMetrics metrics = setUpScaleText(painter);
    const int labelHeight = metrics.height() + 5;
    const int labelWidth = metrics.horizontalAdvance(QString::fromStdString(state.xNumberFormat)) + 10;
    const ChartRect& plot = layout.plot;
    for (const ScaleMark& mark : geometry.yMarks(labelHeight, layout.valueStrip.top)) {
        painter.setPen(toQColor(kGridColour));
        painter.drawLine(plot.left - 10, mark.pixel, plot.right, mark.pixel);
        drawScaleLabel(painter, layout, {layout.valueStrip.left, mark.pixel - labelHeight / 2},
                       scaleLabel(state.yNumberFormat, mark.value));
    }
    for (const ScaleMark& mark : geometry.xMarks(labelWidth, layout.timeStrip.right)) {
        painter.setPen(toQColor(kGridColour));
        painter.drawLine(mark.pixel, plot.top, mark.pixel, plot.bottom + 10);
        drawScaleLabel(painter, layout, {mark.pixel - labelWidth / 2, layout.height - labelHeight},
                       scaleLabel(state.xNumberFormat, mark.value));
    }
}

void drawStrokes(QPainter& painter, const std::vector<PlotStroke>& strokes, const QColor& colour) {
    painter.setPen(QPen(colour, 0));
    painter.setBrush(colour);
    for (const PlotStroke& stroke : strokes) {
        if (stroke.kind == PlotStroke::Bar) {
            painter.drawRect(QRect(QPoint(stroke.from.x, stroke.from.y), QPoint(stroke.to.x, stroke.to.y)).normalized());
        } else if (stroke.from == stroke.to) {
            painter.drawPoint(stroke.from.x, stroke.from.y);
        } else {
            painter.drawLine(stroke.from.x, stroke.from.y, stroke.to.x, stroke.to.y);
        }
    }
}

} // namespace

void PlotRenderer::draw(QPainter& painter, const QRectF& target, const PlotState& state) const {
    const QRect area = target.toRect();
    painter.save();
    painter.setClipRect(area);
    painter.translate(area.topLeft());
    painter.fillRect(QRect(0, 0, area.width(), area.height()), Qt::white);
    const ChartLayout layout(area.width(), area.height());
    const PlotGeometry geometry(state, layout.plot);
    // Without a source the chart shows no scales.
    if (state.values != nullptr && geometry.usable()) {
        drawScales(painter, layout, geometry, state);
        const QColor colour = toQColor(state.color);
        if (state.style == PlotState::gsPoint) {
            const std::vector<PixelPoint>& pixels =
                raster_.rasterize(*state.values, geometry.xAxis(), geometry.yAxis(), layout.plot);
            QPolygon points(static_cast<int>(pixels.size()));
            for (std::size_t i = 0; i < pixels.size(); ++i) points.setPoint(static_cast<int>(i), pixels[i].x, pixels[i].y);
            painter.setPen(QPen(colour, 0));
            painter.drawPoints(points);
        } else {
            drawStrokes(painter, geometry.strokes(*state.values, state.style != PlotState::gsLine), colour);
        }
    }
    painter.restore();
}

} // namespace zazudi::components
