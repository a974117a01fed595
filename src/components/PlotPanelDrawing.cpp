/*
 * Splits a chart's paint area into a plot and two scale strips, and paints the strips' shading and
 * labels. The strips depend only on the layout. Labels are measured with the font the painter
 * holds, so setUpScaleText has to run before drawScaleLabel for its font to count.
 */
#include "components/PlotPanelDrawing.h"

#include <QFont>
#include <QRect>
#include <QString>

#include "components/QtColor.h"

namespace zazudi::components {

namespace {

constexpr int kValueStrip = 40;
constexpr int kTimeStrip = 30;

} // namespace

// A 300 x 200 area gives a plot from (40, 0) to (300, 170); the corner below the value strip
// belongs to neither strip.
ChartLayout::ChartLayout(int width, int height)
    : width(width),
      height(height),
      plot{kValueStrip, 0, width, height - kTimeStrip},
      valueStrip{0, 0, kValueStrip, height - kTimeStrip},
      timeStrip{kValueStrip, height - kTimeStrip, width, height} {}

void shadeScaleStrips(QPainter& painter, const ChartLayout& layout) {
    TColor shade = 0xFFFFFF;
    for (int x = layout.valueStrip.left; x < layout.valueStrip.right; x += 2) {
        // The shade drops before each line, so the first is already off white; the 20 lines of the
        // 40-pixel strip end at 0xD7D7D7.
        shade -= 0x020202;
        painter.setPen(toQColor(shade));
        painter.drawLine(x, layout.valueStrip.top, x, layout.valueStrip.bottom);
    }
    shade = 0xFFFFFF;
    for (int y = layout.timeStrip.bottom; y > layout.timeStrip.top; y -= 2) {
        shade -= 0x020202;
        painter.setPen(toQColor(shade));
        painter.drawLine(layout.timeStrip.left, y, layout.timeStrip.right, y);
    }
}

QFontMetrics setUpScaleText(QPainter& painter) {
    QFont font(QStringLiteral("Sans Serif"));
    font.setPointSize(8);
    painter.setFont(font);
    painter.setBrush(Qt::NoBrush);
    return QFontMetrics(font);
}

void drawScaleLabel(QPainter& painter, const ChartLayout& layout, PixelPoint at, const std::string& text) {
    const QString label = QString::fromStdString(text);
    const QFontMetrics metrics = painter.fontMetrics();
    const QRect box(at.x, at.y, metrics.horizontalAdvance(label) + 1, metrics.height());
    // The test uses the measured box, one pixel wider than the text's advance, because the text
    // itself is drawn unclipped.
    if (!QRect(0, 0, layout.width, layout.height).contains(box)) return;
    painter.setPen(Qt::black);
    painter.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, label);
}

} // namespace zazudi::components
