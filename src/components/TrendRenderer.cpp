/*
 * Paints the trend chart's picture in layers, each over the one before: the band of a range being
 * dragged, the scales with their grid, the data, then the cursor with its label.
 * TrendRenderer::draw takes the size from a ChartCanvas and builds one TrendGeometry from it and
 * the state, and the three drawing steps read their pixels from that geometry, so marks, curve and
 * cursor agree. The cursor has to come last, since it inverts what is already painted.
 */
#include "components/TrendRenderer.h"

#include <QLine>
#include <QPaintEngine>
#include <QPainter>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QVarLengthArray>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "components/ChartCanvas.h"
#include "components/ChartScalePainter.h"
#include "components/QtColor.h"
#include "components/TrendGeometry.h"
#include "platform/FormatDateTime.h"
#include "platform/FormatFloat.h"

namespace zazudi::components {

namespace {

constexpr TColor kWhite = 0xFFFFFF;
constexpr TColor kRangeBand = 0xF0F0F0;
// Where the cursor is combined by exclusive or, white under it turns into 0x3F3F3F and black into
// 0xC0C0C0, so it stands out from both.
constexpr TColor kCursorColour = 0xC0C0C0;
constexpr const char* kTimePattern = "hh:nn:ss";

void drawScales(QPainter& painter, const TrendGeometry& geometry, const TrendState& state) {
    if (!geometry.mapping().usable()) return;
    ChartScalePainter scale(painter, geometry.layout(), state.fontPixelSize);
    if (state.shadedStrips) scale.shadeStrips();
    const int labelHeight = scale.labelHeight();
    // Stands for any text kTimePattern gives. The same width goes to timeMarks and to bottomMark,
    // so the marks are chosen for the room their labels are painted in; a longer pattern needs a
    // longer sample here.
    const int labelWidth = scale.labelWidth(QStringLiteral("00:00:00"));
    const platform::FormatSettings& forms = platform::formatSettingsOr(state.numberForms);
    for (const ScaleMark& mark : geometry.valueMarks(labelHeight))
        scale.valueMark(mark.pixel, QString::fromStdString(platform::formatFloat(state.numberFormat, mark.value, forms)));
    for (const ScaleMark& mark : geometry.timeMarks(labelWidth))
        scale.bottomMark(mark.pixel, QString::fromStdString(platform::formatDateTime(kTimePattern, mark.value)),
                         labelWidth);
}

void drawData(QPainter& painter, const TrendGeometry& geometry, const TrendState& state) {
    const std::vector<TrendShape> shapes = geometry.shapes();
    if (shapes.empty()) return;
    const ChartRect& plot = geometry.layout().plotArea();
    painter.save();
    // The walk takes in a sample on either side of the time window, so strokes can run past the
    // plot; the clip keeps them off the scales. Intersecting leaves a clip the caller has set in
    // force.
    painter.setClipRect(QRect(plot.left, plot.top, plot.width(), plot.height()), Qt::IntersectClip);
    const QColor colour = toQColor(state.color);
    // Width 0 is Qt's cosmetic pen: one device pixel wide whatever the painter's scaling.
    painter.setPen(QPen(colour, 0));
    painter.setBrush(colour);
    // One call per kind: a day of samples gives a few strokes per pixel column.
    QVarLengthArray<QLine, 2048> lines;
    // Strokes whose ends coincide go here, because a QLine with equal ends is a null line.
    QVarLengthArray<QPoint, 256> points;
    for (const TrendShape& shape : shapes) {
        switch (shape.kind) {
        case TrendShape::Segment:
        case TrendShape::Column:
            if (shape.x1 == shape.x2 && shape.y1 == shape.y2)
                points.append(QPoint(shape.x1, shape.y1));
            else
                lines.append(QLine(shape.x1, shape.y1, shape.x2, shape.y2));
            break;
        case TrendShape::Bar: {
            // The corners' rectangle, the far column and row excluded as the bars always were.
            const int left = std::min(shape.x1, shape.x2);
            const int top = std::min(shape.y1, shape.y2);
            // The corners may come in any order: (10, 50) and (14, 20) give left 10, top 20, width
            // 4 and height 30, which fills columns 10 to 13 and rows 20 to 49. Corners sharing a
            // column or a row fill nothing.
            const int width = std::abs(shape.x2 - shape.x1);
            const int height = std::abs(shape.y2 - shape.y1);
            if (width > 0 && height > 0) painter.fillRect(left, top, width, height, colour);
            break;
        }
        }
    }
    // Bars were filled inside the loop; lines and points wait until here. All share one colour, so
    // the order among them does not show.
    painter.drawLines(lines.constData(), static_cast<int>(lines.size()));
    painter.drawPoints(points.constData(), static_cast<int>(points.size()));
    painter.restore();
}

void drawSelection(QPainter& painter, const TrendGeometry& geometry, const TrendState& state) {
    const std::optional<int> x = geometry.cursorX();
    if (!x) return;
    const ChartRect& plot = geometry.layout().plotArea();
    painter.save();
    // The cursor inverts what lies under it, so that it shows on the curve and the grid alike;
    // painters without raster operations (printers, PDF) draw it plainly.
    if (painter.paintEngine() != nullptr && painter.paintEngine()->hasFeature(QPaintEngine::RasterOpModes))
        painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.setPen(QPen(toQColor(kCursorColour), 0));
    // drawLine paints both its end points, hence the - 1 to stay above the row plot.bottom.
    painter.drawLine(*x, plot.top, *x, plot.bottom - 1);
    // Ends the inverting mode before the label, whose white box and black text must replace what
    // lies under them.
    painter.restore();
    const QString label = QString::fromStdString(selectionLabel(state));
    painter.setFont(ChartScalePainter::scaleFont(state.fontPixelSize));
    const QFontMetrics metrics = painter.fontMetrics();
    const int labelWidth = metrics.horizontalAdvance(label) + 1;
    // Right of the cursor; left of it where the picture's edge would cut the label.
    const int left = *x + 5 + labelWidth <= plot.right ? *x + 5 : std::max(*x - 5 - labelWidth, plot.left);
    // With a plot from 40 to 640 and a label 120 wide, a cursor at 500 puts the box at 505, as 625
    // still fits; at 600 the end would be 725, so the box starts at 475. The plot's left edge is
    // the lower bound when neither side has room.
    const QRect box(left, plot.top, labelWidth, metrics.height());
    painter.fillRect(box, toQColor(kWhite));
    painter.setPen(Qt::black);
    painter.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, label);
}

} // namespace

// NaN and both infinities count as no value: a selected time of 0.5 days without a finite value
// reads "12:00:00 -> -".
std::string selectionLabel(const TrendState& state) {
    const std::string value =
        std::isfinite(state.selectedValue) ? platform::formatFloat(state.numberFormat, state.selectedValue) : "-";
    return platform::formatDateTime(kTimePattern, state.selectedTime) + " -> " + value;
}

void TrendRenderer::draw(QPainter& painter, const QRectF& target, const TrendState& state) const {
    const ChartCanvas canvas(painter, target);
    const int width = canvas.width();
    const int height = canvas.height();
    if (state.rangeSelecting) {
        // A drag to the left leaves the start right of the end: 300 and 120 fill columns 120 to
        // 299.
        const int left = std::min(state.rangeStartX, state.rangeEndX);
        const int right = std::max(state.rangeStartX, state.rangeEndX);
        painter.fillRect(QRect(left, 0, right - left, height), toQColor(kRangeBand));
    }
    const TrendGeometry geometry(state, width, height);
    drawScales(painter, geometry, state);
    drawData(painter, geometry, state);
    drawSelection(painter, geometry, state);
}

} // namespace zazudi::components
