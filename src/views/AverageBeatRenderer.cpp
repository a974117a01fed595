/*
 * Paints one average beat into a rectangle of the painter. The draw method works out the plot area
 * and the pixel scale first, since grid, waveform and mark columns are computed from them. It then
 * paints from back to front: background, grid, waveform, mark lines, labels, corner text and
 * table, so each step may cover the ones before it. Label placement is a separate static
 * calculation without a painter: draw measures the texts, passes their spans in and gets back one
 * box per mark in the same order.
 */
#include "views/AverageBeatRenderer.h"

#include <QFontMetrics>
#include <QPainterPath>
#include <QPolygon>
#include <algorithm>

#include "beats/StoredNumbers.h"

namespace zazudi::views {

int averageRiseOf(double value, double pixelsPerCm, double rangePerCm, int resolutionBits) {
    // The product is cut to a whole number before the shift, so 100 px per cm, a range of 0.5 and
    // a value of 410 give 20500, and 10 bits bring that to 20. The clamp keeps the shift count
    // within what an int allows.
    return beats::truncateSaturated<int>(pixelsPerCm * rangePerCm * value) >> std::clamp(resolutionBits, 0, 30);
}

namespace {

int truncated(double value) { return beats::truncateSaturated<int>(value); }

// The grid: 0.04 s minor and 0.2 s major steps, both ways, from the area's top-left corner. Dense
// grids fall back to dots, then to the major lines only, then to nothing.
void drawGrid(QPainter& painter, const QRect& area, double major, const QColor& colour) {
    const int aw = area.width();
    const int ah = area.height();
    // The major step is the width of 0.2 s in pixels, so an 800-pixel area over 0.8 s has major
    // 200 and minor 40.
    const double minor = 0.2 * major;
    painter.setPen(QPen(colour, 1, Qt::SolidLine));
    // From 50 pixels up the minor lines are dotted and the major ones solid grey; from 20 there
    // are dots at the minor crossings, from 10 major lines alone.
    if (major >= 50.0) {
        painter.setPen(QPen(colour, 1, Qt::DotLine));
        for (int k = 0; k * minor < aw; ++k) {
            // Each position is computed from k and rounded by itself, so rounding errors do not
            // add up: a minor step of 10.4 gives 0, 10, 21, 31.
            const int x = area.left() + truncated(k * minor + 0.5);
            painter.drawLine(x, area.top(), x, area.top() + ah);
        }
        for (int k = 0; k * minor < ah; ++k) {
            const int y = area.top() + truncated(k * minor + 0.5);
            painter.drawLine(area.left(), y, area.left() + aw, y);
        }
        painter.setPen(QPen(QColor(0xC0, 0xC0, 0xC0), 1, Qt::SolidLine));
    } else if (major >= 20.0) {
        for (int k = 0; k * minor < aw; ++k) {
            for (int m = 0; m * minor < ah; ++m)
                painter.drawPoint(area.left() + truncated(k * minor + 0.5), area.top() + truncated(m * minor + 0.5));
        }
    }
    // This return also protects the loops below: an area of width 0 has a major step of 0, and k *
    // major would then never reach the height.
    if (major < 10.0) return;
    for (int k = 0; k * major < aw; ++k) {
        const int x = area.left() + truncated(k * major + 0.5);
        painter.drawLine(x, area.top(), x, area.top() + ah);
    }
    for (int k = 0; k * major < ah; ++k) {
        const int y = area.top() + truncated(k * major + 0.5);
        painter.drawLine(area.left(), y, area.left() + aw, y);
    }
}

// The rows in a white rounded box at the right end of the band, its columns as wide as their texts.
void drawTable(QPainter& painter, const QRect& band, const std::vector<std::pair<QString, QString>>& rows) {
    QFont bold = painter.font();
    bold.setBold(true);
    QFont normal = painter.font();
    normal.setBold(false);
    const QFontMetrics boldMetrics(bold);
    const QFontMetrics normalMetrics(normal);
    int nameWidth = 0;
    int valueWidth = 0;
    for (const auto& [name, value] : rows) {
        nameWidth = std::max(nameWidth, boldMetrics.horizontalAdvance(name));
        valueWidth = std::max(valueWidth, normalMetrics.horizontalAdvance(value));
    }
    const int rowHeight = std::max(15, boldMetrics.height());
    // The 20 pixels are 5 before the name, 10 between the columns and 5 after the value. The cap
    // keeps the box inside the band.
    const int width = std::min(band.width() - 10, nameWidth + valueWidth + 20);
    const QRect box(band.right() - 5 - width, band.top() + 5, width, rowHeight * static_cast<int>(rows.size()) + 15);
    painter.setPen(QPen(Qt::black, 2));
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(box, 5, 5);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(Qt::black);
    int y = box.top() + 5;
    for (const auto& [name, value] : rows) {
        painter.setFont(bold);
        painter.drawText(QRect(box.left() + 5, y, nameWidth, rowHeight), Qt::AlignLeft | Qt::AlignVCenter, name);
        painter.setFont(normal);
        painter.drawText(QRect(box.left() + 15 + nameWidth, y, valueWidth, rowHeight), Qt::AlignLeft | Qt::AlignVCenter,
                         value);
        y += rowHeight;
    }
}

} // namespace

std::vector<components::LabelBox> AverageBeatRenderer::labelBoxes(const std::vector<AverageLabelSpan>& spans,
                                                                  int left, int right, int top, int footTop,
                                                                  int rowHeight) {
    // Results are stored under the index of their span, whatever the placing order, so the caller
    // can pair boxes[i] with its own mark i. Entries that are never assigned mean no label.
    std::vector<components::LabelBox> boxes(spans.size());
    // Placed from left to right, so that a row fills the way the eye reads it.
    std::vector<std::size_t> order(spans.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Stable, so marks on the same column are placed in the order the caller gave them.
    std::stable_sort(order.begin(), order.end(),
                     [&spans](std::size_t a, std::size_t b) { return spans[a].column < spans[b].column; });
    std::vector<components::LabelBox> placed;
    for (const std::size_t i : order) {
        const AverageLabelSpan& span = spans[i];
        int x = span.column + kLabelGapPx;
        // The right edge is inclusive, hence the + 1. With right 99, column 80 and width 30, the
        // label would start at 82 and end past 100, so it moves to 48, left of its line.
        if (x + span.width > right + 1) x = span.column - kLabelGapPx - span.width;
        // Drops labels that fit on neither side and marks without text, which arrive with width 0.
        // A strongly negative row height would also keep y from falling in the loop below.
        if (x < left || span.width <= 0 || rowHeight <= 0) continue;
        // Tries rows from the foot upwards: with footTop 100 and rows of 15 pixels, y is 100, 83,
        // 66 and so on until a row is free or the top is passed.
        for (int y = footTop; y >= top; y -= rowHeight + kLabelGapPx) {
            const components::LabelBox box{x, y, span.width, rowHeight};
            if (std::none_of(placed.begin(), placed.end(),
                             [&box](const components::LabelBox& other) { return box.meets(other, kLabelGapPx); })) {
                boxes[i] = box;
                placed.push_back(box);
                break;
            }
        }
    }
    return boxes;
}

void AverageBeatRenderer::draw(QPainter& painter, const QRectF& target, const AverageBeatPicture& picture) const {
    painter.save();
    const QRect whole = target.toAlignedRect();
    painter.setClipRect(whole);
    painter.fillRect(whole, picture.background);
    const int band = picture.table.empty() ? 0 : std::min(kTableBandPx, whole.width());
    const int margin = picture.viewStyle ? 0 : 4;
    const QRect area = QRect(whole.left(), whole.top(), whole.width() - band, whole.height())
                           .adjusted(margin, margin, -margin, -margin);
    // A window of 0 or less would break the divisions below, so it falls back to the structure's
    // default length.
    const double windowS = picture.windowS > 0.0 ? picture.windowS : 0.8;
    const double major = 0.2 * area.width() / windowS;
    const int baseline =
        picture.viewStyle ? area.top() + area.height() / 2 : area.top() + area.height() * 6 / 10;
    if (picture.viewStyle) drawGrid(painter, area, major, picture.grid);

    const int n = static_cast<int>(picture.average.size());
    if (n > 0) {
        QPolygon line(n);
        for (int i = 0; i < n; ++i) {
            // The widening to long long keeps i * width from overflowing. Dividing by n puts each
            // sample at the start of its slot: of 100 samples over 800 pixels, the last stands at
            // 792.
            line[i] = QPoint(area.left() + static_cast<int>(static_cast<long long>(i) * area.width() / n),
                             baseline - averageRiseOf(picture.average[static_cast<std::size_t>(i)], 2.0 * major,
                                                      picture.rangePerCm, picture.resolutionBits));
        }
        // Tall waves are cut at the plot area, so they cannot run into the table band. The wider
        // clip is set again afterwards for what follows.
        painter.setClipRect(area.adjusted(0, 0, 1, 1));
        painter.setPen(QPen(picture.signal, 1));
        painter.drawPolyline(line);
        painter.setClipRect(whole);
    }

    QFont labelFont = painter.font();
    QFont boldFont = labelFont;
    boldFont.setBold(true);
    const QFontMetrics labelMetrics(labelFont);
    const QFontMetrics boldMetrics(boldFont);
    std::vector<AverageLabelSpan> spans;
    spans.reserve(picture.marks.size());
    for (const AverageBeatPicture::Mark& mark : picture.marks) {
        const int x = area.left() + truncated(area.width() * mark.positionS / windowS);
        painter.setPen(QPen(mark.colour, mark.highlighted ? 2 : 1));
        painter.drawLine(x, area.top() + area.height(), x, area.top());
        const QFontMetrics& metrics = mark.highlighted ? boldMetrics : labelMetrics;
        // Marks without a label still add a span, so that spans, boxes and marks share one index.
        spans.push_back({x, mark.label.isEmpty() ? 0 : metrics.horizontalAdvance(mark.label)});
    }
    // The lines first: a label stands on the ground's colour over the lines it crosses.
    const int rowHeight = std::max(labelMetrics.height(), boldMetrics.height());
    const std::vector<components::LabelBox> boxes =
        labelBoxes(spans, area.left(), area.right(), area.top(), area.bottom() - 20, rowHeight);
    for (std::size_t i = 0; i < picture.marks.size(); ++i) {
        const AverageBeatPicture::Mark& mark = picture.marks[i];
        const components::LabelBox& box = boxes[i];
        // The mark's line is already drawn; only its text is left out here.
        if (box.width <= 0) continue;
        const QRect rect(box.left, box.top, box.width, box.height);
        painter.fillRect(rect, picture.background);
        painter.setPen(mark.colour);
        painter.setFont(mark.highlighted ? boldFont : labelFont);
        painter.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter, mark.label);
    }
    // The last label may have left the bold font set, and both the corner text and the table take
    // their font from the painter.
    painter.setFont(labelFont);
    if (!picture.cornerLabel.isEmpty()) {
        painter.setPen(Qt::darkGray);
        painter.drawText(QRect(area.left(), area.top() + 1, area.width() - 4, area.height()),
                         Qt::AlignRight | Qt::AlignTop, picture.cornerLabel);
    }
    if (band > 0) drawTable(painter, QRect(area.right() + 1, whole.top(), band, whole.height()), picture.table);
    painter.restore();
}

} // namespace zazudi::views
