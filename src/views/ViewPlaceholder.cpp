/*
 * Paints one title, centred and word-wrapped inside a dashed frame, in an enlarged bold font. The
 * constructor sets that font on the widget, and sizeHint measures the title with it, so a new
 * title must renew the layout as well as repaint.
 */
#include "views/ViewPlaceholder.h"

#include <QFontMetrics>
#include <QPainter>
#include <utility>

namespace zazudi::views {

ViewPlaceholder::ViewPlaceholder(QString title, QWidget* parent) : QWidget(parent), title_(std::move(title)) {
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
    QFont large = font();
    large.setPointSizeF(large.pointSizeF() * 1.5);
    large.setBold(true);
    setFont(large);
}

void ViewPlaceholder::setTitle(QString title) {
    title_ = std::move(title);
    updateGeometry();
    update();
}

QSize ViewPlaceholder::sizeHint() const {
    const QFontMetrics metrics(font());
    return QSize(metrics.horizontalAdvance(title_) + 4 * metrics.height(), 4 * metrics.height());
}

// Small enough for the narrow panes (the beat data pane is 176 pixels wide): a long title wraps.
QSize ViewPlaceholder::minimumSizeHint() const {
    return QSize(40, 40);
}

void ViewPlaceholder::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // drawRect with a one-pixel pen reaches one pixel beyond the rectangle, hence 7 on the right
    // and bottom: 100 pixels wide gives a frame from x = 6 to x = 93, 6 free on both sides.
    const QRect area = rect().adjusted(6, 6, -7, -7);
    painter.setPen(QPen(palette().color(QPalette::Mid), 1, Qt::DashLine));
    painter.drawRect(area);
    painter.setPen(palette().color(QPalette::Text));
    painter.drawText(area.adjusted(6, 6, -6, -6), Qt::AlignCenter | Qt::TextWordWrap, title_);
}

} // namespace zazudi::views
