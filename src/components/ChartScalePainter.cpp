#include "components/ChartScalePainter.h"

#include <QPainter>
#include <QRect>
#include <algorithm>

#include "components/QtColor.h"

namespace zazudi::components {

QFont ChartScalePainter::scaleFont(int pixelSize) {
    QFont font(QStringLiteral("Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    if (pixelSize > 0) {
        font.setPixelSize(pixelSize);
    } else {
        font.setPointSize(8);
    }
    return font;
}

ChartScalePainter::ChartScalePainter(QPainter& painter, const ChartPanelLayout& layout, int fontPixelSize)
    : painter_(painter),
      layout_(layout),
      metrics_(scaleFont(fontPixelSize), painter.device()),
      labelHeight_(metrics_.height() + 5) {
    painter_.setFont(scaleFont(fontPixelSize));
    painter_.setBrush(Qt::NoBrush);
    painter_.setBackgroundMode(Qt::TransparentMode);
}

void ChartScalePainter::shadeStrips() {
    for (const ChartShadeLine& line : layout_.stripShading()) {
        painter_.setPen(toQColor(line.colour));
        painter_.drawLine(line.x1, line.y1, line.x2, line.y2);
    }
}

void ChartScalePainter::valueMark(int y, const QString& label) {
    const ChartRect& plot = layout_.plotArea();
    painter_.setPen(toQColor(kGridColour));
    painter_.drawLine(plot.left - kTickLength, y, plot.right - 1, y);
    const int top = std::max(y - labelHeight_ / 2, 0);
    text(layout_.leftStrip().left, top, label);
}

void ChartScalePainter::bottomMark(int x, const QString& label, int labelWidth) {
    const ChartRect& plot = layout_.plotArea();
    painter_.setPen(toQColor(kGridColour));
    painter_.drawLine(x, plot.top, x, plot.bottom + kTickLength - 1);
    const int left = x - labelWidth / 2;
    if (left < 0 || left + textWidth(label) > layout_.width()) return;
    text(left, layout_.height() - labelHeight_, label);
}

void ChartScalePainter::text(int x, int y, const QString& text) {
    painter_.setPen(Qt::black);
    painter_.drawText(QRect(x, y, textWidth(text) + 1, labelHeight_), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip,
                      text);
}

} // namespace zazudi::components
