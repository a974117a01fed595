/*
 * Paints the about picture and the program icon from one shared heartbeat curve. The curve is
 * given in fractions of a rectangle, and pen widths, corners and margins derive from the requested
 * size, so the same code serves every size. The picture adds a gradient and a grid behind the
 * trace, while the icon is drawn on a QImage first and converted to a pixmap only on request.
 */
#include "app/ProductArt.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace zazudi::app {

namespace {

// One heartbeat across the rectangle: baseline, P wave, QRS and T wave, as fractions of its width
// and height (0 the baseline, 1 the top).
QPainterPath heartbeat(const QRectF& box) {
    static constexpr QPointF kPoints[] = {
        {0.00, 0.0}, {0.18, 0.0}, {0.22, 0.10}, {0.26, 0.0}, {0.36, 0.0}, {0.39, -0.15}, {0.45, 1.0},
        {0.51, -0.35}, {0.55, 0.0}, {0.64, 0.0}, {0.70, 0.22}, {0.77, 0.0}, {1.00, 0.0}};
    // Screen y grows downwards, so heights are subtracted from the baseline. In a box 100 high
    // from top 0, the baseline lies at 62, the peak (1.0) at 12 and the lowest point (-0.35) at
    // 79.5; the trace therefore stays inside the box.
    const double baseline = box.top() + box.height() * 0.62;
    const double scale = box.height() * 0.5;
    QPainterPath path;
    for (std::size_t i = 0; i < std::size(kPoints); ++i) {
        const QPointF point(box.left() + kPoints[i].x() * box.width(), baseline - kPoints[i].y() * scale);
        if (i == 0)
            path.moveTo(point);
        else
            path.lineTo(point);
    }
    return path;
}

// The step must be above zero, or the loops would never reach the far edge.
void drawPaper(QPainter& painter, const QRectF& box, double step) {
    painter.setPen(QPen(QColor(255, 255, 255, 28), 1));
    for (double x = box.left(); x <= box.right(); x += step) painter.drawLine(QPointF(x, box.top()), QPointF(x, box.bottom()));
    for (double y = box.top(); y <= box.bottom(); y += step) painter.drawLine(QPointF(box.left(), y), QPointF(box.right(), y));
}

} // namespace

QPixmap productPicture(int width, int height) {
    QPixmap pixmap(width, height);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient background(0, 0, 0, height);
    background.setColorAt(0, QColor(24, 74, 92));
    background.setColorAt(1, QColor(10, 36, 48));
    painter.fillRect(pixmap.rect(), background);
    drawPaper(painter, QRectF(pixmap.rect()), width / 8.0);
    const QRectF trace(width * 0.05, height * 0.30, width * 0.90, height * 0.40);
    painter.setPen(QPen(QColor(120, 230, 170), std::max(2.0, width / 40.0), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(heartbeat(trace));
    return pixmap;
}

QPixmap programIcon(int size) { return QPixmap::fromImage(programIconImage(size)); }

QImage programIconImage(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels; clearing them also leaves the corners outside the
    // rounded square transparent.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(0.5, 0.5, size - 1.0, size - 1.0);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(24, 74, 92));
    painter.drawRoundedRect(box, size / 6.0, size / 6.0);
    painter.setPen(QPen(QColor(120, 230, 170), std::max(1.5, size / 14.0), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // At size 32 the trace is inset by 2.56 at the sides and 3.84 above and below.
    painter.drawPath(heartbeat(box.adjusted(size * 0.08, size * 0.12, -size * 0.08, -size * 0.12)));
    // Painting ends before the image is handed back, so no active painter still refers to it.
    painter.end();
    return image;
}

} // namespace zazudi::app
