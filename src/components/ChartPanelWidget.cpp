/*
 * Places a chart's picture inside its panel and passes mouse events on to the derived chart in
 * picture pixels. Drawing, resizing and hit tests all take the picture's place from
 * ChartPanelLayout::paintBox, so what is drawn and what is hit agree. Only presses are checked
 * against the picture; moves and releases reach the chart from anywhere the widget receives them.
 * A flag carries a left press over to its release, which decides whether the two make a click.
 */
#include "components/ChartPanelWidget.h"

#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <QString>

#include "components/ChartCursors.h"

namespace zazudi::components {

ChartPanelWidget::ChartPanelWidget(QWidget* parent) : DisplayWidget(parent) {
    // The charts take the keyboard focus when pressed and answer keys while they have it; the pointer
    // shape follows the pointer over the strips without a button held.
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    resize(ChartPanelLayout::kPanelWidth, ChartPanelLayout::kPanelHeight);
}

ChartRect ChartPanelWidget::paintBox() const { return ChartPanelLayout::paintBox(width(), height()); }

void ChartPanelWidget::render(QPainter& painter, const QRectF& target) const {
    painter.fillRect(target, palette().window());
    // The box comes from the target's size, not the widget's, so the panel can be drawn at another
    // size than it has on screen.
    const ChartRect box = ChartPanelLayout::paintBox(static_cast<int>(target.width()), static_cast<int>(target.height()));
    const QRectF picture(target.left() + box.left, target.top() + box.top, box.width(), box.height());
    // The chart may change pen, font or clipping; restoring the painter keeps that from reaching
    // the title drawn next.
    painter.save();
    renderChart(painter, picture);
    painter.restore();
    painter.setPen(palette().windowText().color());
    painter.setFont(font());
    // drawText takes the baseline, so the ascent is added to put the top of the text 2 pixels
    // below the panel's top.
    painter.drawText(target.topLeft() + QPointF(5, 2 + painter.fontMetrics().ascent()), QString::fromStdString(chartTitle()));
}

void ChartPanelWidget::resizeEvent(QResizeEvent* event) {
    DisplayWidget::resizeEvent(event);
    const ChartRect box = paintBox();
    chartResized(box.width(), box.height());
}

QPoint ChartPanelWidget::inPicture(const QPointF& widgetPoint) const {
    const ChartRect box = paintBox();
    const QPoint point = widgetPoint.toPoint();
    return {point.x() - box.left, point.y() - box.top};
}

bool ChartPanelWidget::onPicture(const QPointF& widgetPoint) const {
    const ChartRect box = paintBox();
    const QPoint point = widgetPoint.toPoint();
    // Right and bottom are excluded, so the last column and row that count are box.right - 1 and
    // box.bottom - 1.
    return point.x() >= box.left && point.x() < box.right && point.y() >= box.top && point.y() < box.bottom;
}

QPoint ChartPanelWidget::pointerInPicture() const { return inPicture(QPointF(mapFromGlobal(QCursor::pos()))); }

void ChartPanelWidget::showCursor(ChartCursor shape) { setCursor(chartCursor(shape)); }

void ChartPanelWidget::mousePressEvent(QMouseEvent* event) {
    // The picture alone takes the mouse, as the paint box did; the title strip and margins do not.
    if (!onPicture(event->position())) {
        DisplayWidget::mousePressEvent(event);
        return;
    }
    const MouseButton button = mouseButton(*event);
    if (button == MouseButton::Left) {
        leftPressOnPicture_ = true;
        setFocus(Qt::MouseFocusReason);
    }
    const QPoint at = inPicture(event->position());
    chartPress(button, at.x(), at.y(), keyModifiers(event->modifiers()));
    event->accept();
}

void ChartPanelWidget::mouseMoveEvent(QMouseEvent* event) {
    // The point may be negative or past the picture's size, as when a drag leaves the picture with
    // the button held.
    const QPoint at = inPicture(event->position());
    chartMove(at.x(), at.y(), keyModifiers(event->modifiers()));
    event->accept();
}

void ChartPanelWidget::mouseReleaseEvent(QMouseEvent* event) {
    const MouseButton button = mouseButton(*event);
    const QPoint at = inPicture(event->position());
    if (button == MouseButton::Left) {
        const bool click = leftPressOnPicture_ && onPicture(event->position());
        // Cleared on every left release, also one off the picture, so that an old press cannot
        // pair with a later release.
        leftPressOnPicture_ = false;
        if (click) chartClick(at.x(), at.y());
    }
    chartRelease(button, at.x(), at.y());
    event->accept();
}

void ChartPanelWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    // Qt delivers the second press of a double click as this event instead of a press. Handling it
    // as a press sets the flag again, so the release that follows can make a second click.
    mousePressEvent(event);
    if (event->button() == Qt::LeftButton && onPicture(event->position())) emit doubleClicked();
}

} // namespace zazudi::components
