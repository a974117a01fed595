#include "components/ChartCursors.h"

#include <QPainter>
#include <QPen>
#include <QPixmap>
#include <utility>

namespace zazudi::components {

namespace {

constexpr int kSide = 32;
constexpr int kLensCentre = 12;
constexpr int kLensRadius = 8;

// A ring with a handle to the lower right and a plus in the lens; drawn in black with a white halo
// so that it shows on dark and light pictures alike.
QPixmap magnifierImage() {
    QPixmap pixmap(kSide, kSide);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(kLensCentre, kLensCentre);
    const QPointF handleStart(kLensCentre + 6.0, kLensCentre + 6.0);
    const QPointF handleEnd(kSide - 4.0, kSide - 4.0);
    for (const auto& [colour, widen] : {std::pair{QColor(Qt::white), 2.0}, std::pair{QColor(Qt::black), 0.0}}) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(colour, 2.0 + widen));
        painter.drawEllipse(centre, kLensRadius, kLensRadius);
        painter.setPen(QPen(colour, 4.0 + widen, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(handleStart, handleEnd);
        painter.setPen(QPen(colour, 1.5 + widen));
        painter.drawLine(QPointF(kLensCentre - 4.0, kLensCentre), QPointF(kLensCentre + 4.0, kLensCentre));
        painter.drawLine(QPointF(kLensCentre, kLensCentre - 4.0), QPointF(kLensCentre, kLensCentre + 4.0));
    }
    return pixmap;
}

} // namespace

QCursor chartCursor(ChartCursor shape) {
    switch (shape) {
    case ChartCursor::Zoom: {
        static const QCursor magnifier(magnifierImage(), kLensCentre, kLensCentre);
        return magnifier;
    }
    case ChartCursor::Pan: return QCursor(Qt::OpenHandCursor);
    case ChartCursor::Default: break;
    }
    return QCursor(Qt::ArrowCursor);
}

} // namespace zazudi::components
