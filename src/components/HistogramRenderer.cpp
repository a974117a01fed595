#include "components/HistogramRenderer.h"

#include <QFont>
#include <QFontMetrics>
#include <QPolygon>
#include <QRect>
#include <QString>
#include <algorithm>
#include <limits>

#include "components/ChartCanvas.h"
#include "components/ChartScale.h"
#include "components/ChartScalePainter.h"
#include "components/HistogramBars.h"
#include "components/QtColor.h"
#include "platform/FormatFloat.h"
#include "platform/FormatSettings.h"

namespace zazudi::components {

namespace {

constexpr TColor kWhite = 0xFFFFFF;
constexpr TColor kMarkColour = 0xD0D0D0;
constexpr TColor kShadeStep = 0x020202;
constexpr int kShadeLines = 11;
constexpr int kMarkInset = 5;  // marks end 5 rows into the band

void drawAxisBand(QPainter& painter, int width, int height) {
    TColor shade = kWhite;
    for (int i = 0; i < kShadeLines; ++i) {
        shade -= kShadeStep;
        painter.setPen(toQColor(shade));
        const int y = height - 2 * i;
        painter.drawLine(0, y, width - 1, y);
    }
}

void drawScale(QPainter& painter, int width, int height, int band, const HistogramState& state) {
    const QFont font = ChartScalePainter::scaleFont(state.fontPixelSize);
    painter.setFont(font);
    const QFontMetrics metrics(font);
    const platform::FormatSettings& forms = platform::formatSettingsOr(state.numberForms);
    const auto label = [&](double value) {
        return QString::fromStdString(platform::formatFloat(state.numberFormat, value, forms));
    };
    // The widest label the range writes: a range that took in an ST level of -10 mm writes "-10,4",
    // two characters wider than the pattern "0.0", and labels measured by the pattern touched.
    const int widest = std::max({metrics.horizontalAdvance(QString::fromStdString(state.numberFormat)),
                                 metrics.horizontalAdvance(label(state.minValue)),
                                 metrics.horizontalAdvance(label(state.maxValue))});
    const int labelWidth = ChartScalePainter::labelRoom(widest, 10, state.fontPixelSize);
    // The text stands on the picture's bottom edge.
    const int labelHeight = state.fontPixelSize > 0 ? metrics.height() : metrics.height() + 3;
    const double pixelsPerUnit = width / (state.maxValue - state.minValue);
    const ScaleStep step = markStep(labelWidth, pixelsPerUnit, state.scaleInterval);
    if (!step.usable()) return;
    int lastRight = std::numeric_limits<int>::min();
    for (const ScaleMark& mark : scaleMarks({0, state.minValue, pixelsPerUnit}, step.step, width)) {
        painter.setPen(toQColor(kMarkColour));
        painter.drawLine(mark.pixel, 0, mark.pixel, height - band + kMarkInset - 1);
        painter.setPen(Qt::black);
        const QString text = label(mark.value);
        const int textWidth = metrics.horizontalAdvance(text) + 1;
        // Centred under its mark; a label the edge of the picture would cut (the first mark stands at
        // 0) is left out rather than shown in part, and one that would meet the label before it too.
        const int left = mark.pixel - (state.fontPixelSize > 0 ? textWidth : labelWidth) / 2;
        if (left < 0 || left + textWidth > width || left < lastRight + 3) continue;
        lastRight = left + textWidth;
        painter.drawText(QRect(left, height - labelHeight, textWidth, labelHeight),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, text);
    }
}

// The count of the values beyond an edge, beside an arrow pointing past that edge, at the top of
// the chart where the bars rise least far.
void drawOffScale(QPainter& painter, int width, int count, bool right, const HistogramState& state) {
    if (count <= 0) return;
    const QFont font = ChartScalePainter::scaleFont(state.fontPixelSize);
    painter.setFont(font);
    const QFontMetrics metrics(font);
    const QString text = QString::number(count);
    const int size = metrics.ascent();
    const int arrow = size / 2 + 1;
    const int textWidth = metrics.horizontalAdvance(text);
    const int left = right ? width - 2 - arrow - 2 - textWidth : 2;
    const int textLeft = right ? left : left + arrow + 2;
    const int tip = right ? width - 2 : 2;
    const int back = right ? tip - arrow : tip + arrow;
    const int middle = 2 + size / 2;
    painter.setPen(Qt::black);
    painter.setBrush(Qt::black);
    painter.drawPolygon(QPolygon({QPoint(tip, middle), QPoint(back, middle - arrow), QPoint(back, middle + arrow)}));
    painter.setBrush(Qt::NoBrush);
    painter.drawText(QPoint(textLeft, 2 + metrics.ascent()), text);
}

} // namespace

void HistogramRenderer::draw(QPainter& painter, const QRectF& target, const HistogramState& state) const {
    const ChartCanvas canvas(painter, target);
    const int width = canvas.width();
    const int height = canvas.height();
    const int band = state.bottomStripHeight > 0 ? state.bottomStripHeight : kAxisBand;
    const std::vector<HistogramBar> bars = histogramBars(state.bins, state.color, width, height - band);
    if (state.values != nullptr && !bars.empty()) {
        if (state.shadedStrips) drawAxisBand(painter, width, height);
        drawScale(painter, width, height, band, state);
        const int base = height - band;
        for (const HistogramBar& bar : bars) {
            const QColor colour = toQColor(bar.colour);
            painter.setPen(colour);
            painter.setBrush(colour);
            // Outlined and filled: the rectangle's edges are its last columns and rows.
            painter.drawRect(bar.left, base - bar.height, bar.right - bar.left - 1, bar.height - 1);
        }
    }
    if (state.values != nullptr) {
        drawOffScale(painter, width, state.belowScale, false, state);
        drawOffScale(painter, width, state.aboveScale, true, state);
    }
}

} // namespace zazudi::components
