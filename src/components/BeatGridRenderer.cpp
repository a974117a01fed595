/*
 * Paints a finished grid picture with a QPainter, holding no state of its own between calls. The
 * layers go down in a fixed order: white ground, fills of flagged cells, the current cell, the
 * cell lines, then the curves and texts, so that no fill covers a curve. Cells are twice as high
 * as wide, and their places follow from their index in the picture, whose first cell is the top
 * left one on screen.
 */
#include "components/BeatGridRenderer.h"

#include <QFontMetrics>
#include <QPolygon>
#include <algorithm>
#include <cmath>

#include "components/QtColor.h"

namespace zazudi::components {

namespace {
const QColor kFlaggedFill(232, 232, 232);
const QColor kCurrentPen(208, 208, 208);
const QColor kCurrentFill(240, 240, 240);
const QColor kHighlight(255, 255, 255);
const QColor kShadow(160, 160, 160);

// A cell size of 50 with two channels gives (100 - 10) / 2 = 45 pixels per band. Without channels
// the result is 0, which avoids the division.
int bandOf(const BeatGridPicture& picture) {
    return picture.channels > 0 ? (2 * picture.cellSize - 10) / picture.channels : 0;
}
} // namespace

void BeatGridRenderer::draw(QPainter& painter, const QRectF& target, const BeatGridPicture& picture) const {
    // Translation, clip, font, pens and brushes set below are undone by the restore at the end,
    // which is reached on every path. The clip covers the whole target, not each cell, so a large
    // deflection can run into a neighbouring cell.
    painter.save();
    painter.translate(target.topLeft());
    painter.setClipRect(QRectF(QPointF(0, 0), target.size()));
    painter.fillRect(QRectF(QPointF(0, 0), target.size()), Qt::white);
    if (!picture.blank) {
        const int w = picture.cellSize;
        const int h = 2 * picture.cellSize;
        const int columns = picture.visibleColumns;
        for (std::size_t i = 0; i < picture.cells.size(); ++i) {
            if (!picture.cells[i].flagged) continue;
            const int index = static_cast<int>(i);
            painter.fillRect(index % columns * w + 1, index / columns * h + 1, w - 1, h - 1, kFlaggedFill);
        }
        // Comes after the flagged fills, so a cell both flagged and current shows the current
        // fill.
        drawCurrentCell(painter, picture);
        drawCellLines(painter, picture);
        QFont font = painter.font();
        // Must precede the measuring below: the widths count only if taken in the font that
        // drawCell writes with.
        font.setPointSize(8);
        painter.setFont(font);
        // An RR label too wide for its cell would touch or cover the neighbour's: then no cell shows
        // one, so that the grid does not show some beats' RR and hide others'.
        int widest = 0;
        for (const BeatGridCell& cell : picture.cells)
            widest = std::max(widest, painter.fontMetrics().horizontalAdvance(QString::fromStdString(cell.text)));
        // At a cell size of 50 a widest label of 46 pixels is still shown, one of 47 hides them
        // all. Texts that are not RR labels, such as beat counts, are drawn whatever their width.
        const bool withText = !picture.rrLabels || rrLabelsFit(widest, w);
        for (std::size_t i = 0; i < picture.cells.size(); ++i) {
            const int index = static_cast<int>(i);
            drawCell(painter, picture, picture.cells[i], index % columns * w, index / columns * h, withText);
        }
    }
    painter.restore();
}

void BeatGridRenderer::drawCurrentCell(QPainter& painter, const BeatGridPicture& picture) {
    // currentIndex counts from the start of the list, unlike the cell vector, so the scrolled-off
    // rows are subtracted: index 13 with 5 columns and firstRow 1 lands in row 1, column 3.
    // visibleColumns must not be 0.
    const int row = picture.currentIndex / picture.visibleColumns - picture.firstRow;
    // The index needs its own test: -1 / 5 is 0 in C++, so the row test alone would take -1 for a
    // cell of the first row.
    if (picture.currentIndex < 0 || row < 0 || row >= picture.visibleRows) return;
    const int w = picture.cellSize;
    const int h = 2 * picture.cellSize;
    const QRect cell(picture.currentIndex % picture.visibleColumns * w, row * h, w + 1, h + 1);
    painter.setPen(QPen(kCurrentPen, 2));
    painter.setBrush(kCurrentFill);
    painter.drawRect(cell.adjusted(1, 1, -1, -1));
    if (!picture.focused) return;
    // A raised frame 3 pixels wide: light top and left, dark bottom and right.
    painter.setBrush(Qt::NoBrush);
    for (int k = 0; k < 3; ++k) {
        // QRect corners are inclusive and the cell rectangle is one pixel larger than the cell, so
        // the extra -1 keeps the frame's right and bottom edges off the cell lines.
        const QRect ring = cell.adjusted(k, k, -k - 1, -k - 1);
        painter.setPen(QPen(kHighlight, 1));
        painter.drawLine(ring.topLeft(), ring.topRight());
        painter.drawLine(ring.topLeft(), ring.bottomLeft());
        painter.setPen(QPen(kShadow, 1));
        painter.drawLine(ring.bottomLeft(), ring.bottomRight());
        painter.drawLine(ring.topRight(), ring.bottomRight());
    }
}

void BeatGridRenderer::drawCellLines(QPainter& painter, const BeatGridPicture& picture) {
    const int w = picture.cellSize;
    const int h = 2 * picture.cellSize;
    painter.setPen(QPen(toQColor(BeatGridPicture::kSilver), 1));
    // Lines start at 1, leaving the top and left edges of the area without one, and are drawn for
    // positions without an entry as well.
    for (int k = 1; k <= picture.visibleRows; ++k) painter.drawLine(0, k * h, picture.visibleColumns * w, k * h);
    for (int k = 1; k <= picture.visibleColumns; ++k) painter.drawLine(k * w, 0, k * w, picture.visibleRows * h);
}

void BeatGridRenderer::drawCell(QPainter& painter, const BeatGridPicture& picture, const BeatGridCell& cell, int left,
                                int top, bool withText) {
    const int w = picture.cellSize;
    const int plotWidth = w - 10;
    const int band = bandOf(picture);
    const int channels = static_cast<int>(cell.patterns.size());
    painter.setBrush(Qt::NoBrush);
    for (int c = 0; c < channels; ++c) {
        const signal::VectorPropio& v = cell.patterns[static_cast<std::size_t>(c)];
        const int n = v.getCount();
        // Element 1 is read below, both for the curve's start and for the ticks, so a shorter
        // pattern is skipped.
        if (n < 2) continue;
        if (picture.pacemakerTicks && std::ceil(v[0]) <= picture.pacemakerMark + 1) {
            painter.setPen(QPen(toQColor(BeatGridPicture::kMaroon), 1));
            // One channel's marker is enough to draw the tick in the bands of all channels that
            // have a pattern, each centred on that channel's own starting value.
            for (int i = 0; i < channels; ++i) {
                const signal::VectorPropio& other = cell.patterns[static_cast<std::size_t>(i)];
                if (other.getCount() < 2) continue;
                const int y = bandY(top, i, band, other[1]);
                painter.drawLine(left + 5, y + 5, left + 5, y - 5);
            }
        }
        // Element 0 is a marker slot: the curve starts level at element 1.
        QPolygon line;
        line.reserve(n);
        line << QPoint(left + 5, bandY(top, c, band, v[1]));
        // Element s is placed at s / n of the plot width, so the last one stops a step short of
        // the full width: with 40 elements over 40 pixels it stands at left + 44.
        for (int s = 1; s < n; ++s) line << QPoint(bandX(left, s, plotWidth, n), bandY(top, c, band, v[s]));
        painter.setPen(QPen(toQColor(cell.colour), 1));
        painter.drawPolyline(line);
    }
    if (!withText || cell.text.empty()) return;
    const QString text = QString::fromStdString(cell.text);
    const QFontMetrics metrics = painter.fontMetrics();
    painter.setPen(toQColor(cell.textColour));
    // drawText takes the baseline, so the ascent is added to put the top of the text 2 pixels
    // below the cell's top; subtracting the text's width aligns it to the right.
    painter.drawText(left + w - kRrLabelMargin - metrics.horizontalAdvance(text), top + 2 + metrics.ascent(), text);
}

} // namespace zazudi::components
