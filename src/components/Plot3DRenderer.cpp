/*
 * Paints the 3-D chart in two passes over the geometry: the first only measures the depth labels,
 * the second is built with that width reserved and supplies what is drawn. Scales go down before
 * the surface, so the rows cover the grid lines, and each row covers those behind it.
 */
#include "components/Plot3DRenderer.h"

#include <QPolygon>
#include <QRect>
#include <QString>
#include <algorithm>

#include "components/ChartCanvas.h"
#include "components/Plot3DGeometry.h"
#include "components/ChartPanelLayout.h"
#include "components/ChartScalePainter.h"
#include "components/QtColor.h"

namespace zazudi::components {

namespace {

QPolygon polygonOf(const std::vector<PixelPoint>& points) {
    QPolygon polygon(static_cast<int>(points.size()));
    for (std::size_t i = 0; i < points.size(); ++i) polygon.setPoint(static_cast<int>(i), points[i].x, points[i].y);
    return polygon;
}

void drawMarks(QPainter& painter, ChartScalePainter& scale, const ChartPanelLayout& layout,
               const std::vector<Plot3DMark>& marks, const std::string& pattern,
               const platform::FormatSettings& numberForms) {
    for (const Plot3DMark& mark : marks) {
        painter.setPen(toQColor(static_cast<TColor>(ChartScalePainter::kGridColour)));
        painter.drawPolyline(polygonOf(mark.line));
        // A label the picture's edge would cut (the top height, the depth labels near the back) is
        // left out rather than shown in part.
        const QString label = QString::fromStdString(scaleLabel(pattern, mark.value, numberForms));
        const QRect box(mark.label.x, mark.label.y, scale.textWidth(label), scale.labelHeight() - 5);
        // The grid line is already drawn, so only the text is dropped: with a label height of 16,
        // a height mark at y = 4 puts its label at y = -4 and loses it.
        if (!QRect(0, 0, layout.width(), layout.height()).contains(box)) continue;
        scale.text(mark.label.x, mark.label.y, label);
    }
}

void drawRow(QPainter& painter, const Plot3DRow& row) {
    const QColor colour = toQColor(row.colour);
    // Width 0 is Qt's cosmetic pen, one pixel wide whatever the painter's scaling.
    painter.setPen(QPen(colour, 0));
    painter.setBrush(colour);
    for (const std::vector<PixelPoint>& curve : row.curves) {
        // A value standing alone between two non-finite ones gives a one-point curve, which a
        // polyline would not show.
        if (curve.size() == 1)
            painter.drawPoint(curve.front().x, curve.front().y);
        else
            painter.drawPolyline(polygonOf(curve));
    }
    for (const TrendShape& line : row.connectors) painter.drawLine(line.x1, line.y1, line.x2, line.y2);
    // A bar runs from its base up to its value, so y2 is usually less than y1; normalized() swaps
    // the corners before drawing.
    for (const TrendShape& bar : row.bars)
        painter.drawRect(QRect(QPoint(bar.x1, bar.y1), QPoint(bar.x2, bar.y2)).normalized());
}

} // namespace

void Plot3DRenderer::draw(QPainter& painter, const QRectF& target, const Plot3DState& state) const {
    const ChartCanvas canvas(painter, target);
    const ChartPanelLayout layout = state.layout(canvas.width(), canvas.height());
    if (!Plot3DGeometry(state, layout.plotArea()).usable()) return;
    ChartScalePainter scale(painter, layout, state.fontPixelSize);
    const int labelHeight = scale.labelHeight();
    const platform::FormatSettings& forms = platform::formatSettingsOr(state.numberForms);
    // The depth marks fall where the depth alone puts them: measured on the whole plot, their widest
    // label is the room the box leaves at its right for them.
    int depthLabelWidth = 0;
    // Reserving width leaves these marks' values unchanged, since their step comes from the
    // depth's vertical scale.
    for (const Plot3DMark& mark : Plot3DGeometry(state, layout.plotArea()).depthMarks(labelHeight)) {
        const QString label = QString::fromStdString(scaleLabel(state.yNumberFormat, mark.value, forms));
        depthLabelWidth = std::max(depthLabelWidth, scale.textWidth(label) + 2);
    }
    const Plot3DGeometry geometry(state, layout.plotArea(), depthLabelWidth);
    // Checked again because the reserved width can use up the box: a plot 250 wide with depth 200
    // passes at first, but 60 pixels of labels leave 190.
    if (!geometry.usable()) return;
    if (state.shadedStrips) scale.shadeStrips();
    // Measured on the format pattern, since xMarks needs a width to choose its step before any
    // mark value exists.
    const int labelWidth = scale.labelWidth(QString::fromStdString(state.xNumberFormat));
    drawMarks(painter, scale, layout, geometry.heightMarks(labelHeight), state.zNumberFormat, forms);
    drawMarks(painter, scale, layout, geometry.xMarks(labelWidth, layout.height() - labelHeight), state.xNumberFormat,
              forms);
    drawMarks(painter, scale, layout, geometry.depthMarks(labelHeight), state.yNumberFormat, forms);
    // A usable geometry guarantees that values is not null. Every style other than gsLine is drawn
    // as bars.
    for (const Plot3DRow& row : geometry.rows(*state.values, state.style != Plot3DState::gsLine)) drawRow(painter, row);
}

} // namespace zazudi::components
