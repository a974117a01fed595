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

void ChartScalePainter::fitStrips(ChartScaleLook& look, const QPaintDevice* device, std::string_view widestPattern) {
    const QFontMetrics metrics = device != nullptr ? QFontMetrics(scaleFont(look.fontPixelSize), device)
                                                   : QFontMetrics(scaleFont(look.fontPixelSize));
    const int pattern = metrics.horizontalAdvance(QString::fromUtf8(widestPattern.data(), static_cast<int>(widestPattern.size())));
    const int room = metrics.horizontalAdvance(QStringLiteral("000.0"));
    look.leftStripWidth = std::max(room * 3 / 2, room / 4 + pattern + metrics.horizontalAdvance(QLatin1Char('0')));
    look.bottomStripHeight = metrics.height() * 3 / 2;
    look.shadedStrips = false;
}

ChartScalePainter::ChartScalePainter(QPainter& painter, const ChartPanelLayout& layout, int fontPixelSize)
    : painter_(painter),
      layout_(layout),
      metrics_(scaleFont(fontPixelSize), painter.device()),
      fontPixelSize_(fontPixelSize),
      labelHeight_(labelRoom(metrics_.height(), 5, fontPixelSize)),
      valueLabelRise_(fontPixelSize > 0 ? metrics_.height() / 2 : labelHeight_ / 2),
      bottomLabelRise_(fontPixelSize > 0 ? metrics_.height() : labelHeight_),
      valueLabelInset_(fontPixelSize > 0 ? metrics_.horizontalAdvance(QStringLiteral("000.0")) / 4 : 0) {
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
    // A label stands centred on its mark or not at all, as the bottom labels do: pushed inside the
    // picture, the top one named a value it no longer stood at and crowded the one below it.
    const int top = y - valueLabelRise_;
    const int bottom = top + metrics_.height();
    if (top < 0 || bottom > layout_.height()) return;
    // Marks a caller places closer than the steps would: the labels keep the steps' margin.
    const int gap = std::max(labelHeight_ - metrics_.height(), 2);
    for (const auto& [otherTop, otherBottom] : valueLabelRows_) {
        if (top < otherBottom + gap && otherTop < bottom + gap) return;
    }
    valueLabelRows_.emplace_back(top, bottom);
    text(layout_.leftStrip().left + valueLabelInset_, top, label);
}

void ChartScalePainter::bottomMark(int x, const QString& label, int labelWidth) {
    const ChartRect& plot = layout_.plotArea();
    painter_.setPen(toQColor(kGridColour));
    painter_.drawLine(x, plot.top, x, plot.bottom + kTickLength - 1);
    // The charts' own labels keep their place in the room of the widest label; a caller's font
    // centres the text itself under its mark.
    const int left = x - (fontPixelSize_ > 0 ? textWidth(label) : labelWidth) / 2;
    if (left < 0 || left + textWidth(label) > layout_.width()) return;
    text(left, layout_.height() - bottomLabelRise_, label);
}

void ChartScalePainter::text(int x, int y, const QString& text) {
    painter_.setPen(Qt::black);
    painter_.drawText(QRect(x, y, textWidth(text) + 1, labelHeight_), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip,
                      text);
}

} // namespace zazudi::components
